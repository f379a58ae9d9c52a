#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>

#include "app/form6.h"
#include "charts/chart_image.h"
#include "support/when_shown.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

class ChartImagesOfTheWindows : public WindowTest {
 protected:
  // Right-clicks the chart, chooses the menu's entry ("Save chart as PNG..." or "... SVG...")
  // and gives the file dialog `path`; `replace` answers Yes to its question whether to replace
  // the file that is there.
  static void SaveFromMenu(ChartSurface* chart, const QString& entry, const QString& path,
                           bool replace) {
    WhenShown([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
              [entry, path, replace](QWidget* shown) {
                auto* menu = static_cast<QMenu*>(shown);
                QAction* chosen = nullptr;
                for (QAction* action : menu->actions()) {
                  if (action->text() == entry) chosen = action;
                }
                ASSERT_NE(chosen, nullptr) << entry.toStdString();
                WhenShown(ModalAs<QFileDialog>, [path, replace](QWidget* dialog) {
                  if (replace) {
                    WhenShown(ModalAs<QMessageBox>, [](QWidget* box) {
                      static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                    });
                  }
                  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  ASSERT_NE(name, nullptr) << "the file dialog has no name box";
                  name->setText(path);
                  QTest::keyClick(name, Qt::Key_Return);
                });
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
              });
    QTest::mouseClick(chart, Qt::RightButton, {}, chart->rect().center());
  }
};

// Every chart of both windows offers the image menu on a right-click, and what it saves is
// the chart as the window shows it, legend pictures and marker lines included.
TEST_F(ChartImagesOfTheWindows, EveryChartSavesWhatTheWindowShows) {
  Click(startWindow->Command1);
  auto* form1 = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(form1, nullptr) << notOpened("unrestricted");
  ClickFile(form1->File1, QStringLiteral("Aluminum.stp"));
  Click(form1->Command2);
  TypeAndEnter(form1->Text3, QStringLiteral("1"));
  Click(form1->Command1);

  Click(startWindow->Command2);
  auto* form7 = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(form7, nullptr) << notOpened("restricted");
  ClickFile(form7->File2, QStringLiteral("Water, Liquid.rsc"));
  Click(form7->Command2);
  TypeAndEnter(form7->Text3, QStringLiteral("1"));
  ASSERT_TRUE(messages.empty()) << lastMessage().toStdString();

  QTemporaryDir dir;
  int n = 0;
  for (ChartSurface* chart : {form1->Picture1, form1->Picture2, form7->Picture1, form7->Picture2}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(chart->contextMenuPolicy(), Qt::CustomContextMenu);
    const QImage shown =
        chart
            ->grab(QRect(QPoint(ChartSurface::kBorder, ChartSurface::kBorder), chart->clientSize()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QString png = dir.filePath(QStringLiteral("chart%1.png").arg(n++));
    QString reason;
    ASSERT_TRUE(SaveChartImage(*chart, png, &reason)) << reason.toStdString();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), shown);
  }
}

// A chart picture is never saved over a table or into a table folder in use, through a link or
// otherwise: the menu's save is refused with a warning naming the table file or folder, and the
// table and the window stay as they were.
TEST_F(ChartImagesOfTheWindows, NoPictureLandsOnATable) {
  Click(startWindow->Command1);
  auto* form1 = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(form1, nullptr) << notOpened("unrestricted");
  ClickFile(form1->File1, QStringLiteral("Aluminum.stp"));
  Click(form1->Command2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));

  QTemporaryDir out;
  const QString table = dir.path() + QStringLiteral("/STC/Water, Liquid.stc");
  const QString link = out.filePath(QStringLiteral("stclink.png"));
  ASSERT_TRUE(QFile::link(table, link));
  QFile file(table);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  struct Case {
    const char* what;
    QString entry, path, named;
    bool replace;
  };
  const Case cases[] = {
      {"a PNG through a link to a table file", QStringLiteral("Save chart as PNG..."), link, table,
       true},
      {"an SVG in a table folder", QStringLiteral("Save chart as SVG..."),
       dir.path() + QStringLiteral("/STP/chart.svg"), dir.path() + QStringLiteral("/STP"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    SaveFromMenu(form1->Picture1, c.entry, c.path, c.replace);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral(" The chart could not be saved: ")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(c.named)) << messages[0].text.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), table);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/STP/chart.svg")));
    EXPECT_EQ(form1->List1->count(), 97);
    EXPECT_TRUE(form1->isVisible());
  }
}

}  // namespace
