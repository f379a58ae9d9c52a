// window_pictures: saves pictures of the windows, with the committed tables, as PNG files
// for a developer to look at (after a change of the layout or the charts) or to put in the
// documentation. Not a test: it asserts nothing and is not run by CTest.
//
//     build/tests/app/window_pictures [FOLDER]
//
// writes start.png, unrestricted-frames.png, unrestricted.png, export.png,
// restricted-frames.png, restricted.png, restricted-element.png, reference.png and compare.png
// (three materials, the marker at 1 MeV) into FOLDER
// (by default window-pictures in the working directory), each the window as the program
// shows it, at the screen's pixel ratio (QT_SCALE_FACTOR=2 gives pictures of twice the
// size). It runs offscreen unless QT_QPA_PLATFORM names another platform. It stops with exit
// status 1 at the first window that does not open, message box or picture it cannot save.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "app/form3.h"
#include "app/form6.h"
#include "app/windows_setup.h"
#include "compare/compare_window.h"
#include "export/export_dialog.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "window_pictures: %s\n", qPrintable(why));
  UnloadAllWindows();
  std::exit(1);
}

template <typename T>
T* Opened(WindowId id, const char* name) {
  auto* window = qobject_cast<T*>(ExistingWindow(id));
  if (window == nullptr || !window->isVisible()) {
    Fail(QStringLiteral("the %1 window did not open").arg(QLatin1String(name)));
  }
  return window;
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Chooses the table file in the list of a working window, presses OK and chooses the row.
template <typename Form>
void ShowTable(Form* window, FileListBox* list, const QString& file, int row) {
  if (!list->selectFile(file)) Fail(QStringLiteral("no table \"%1\" to choose").arg(file));
  Click(window->Command2);
  window->List1->setCurrentRow(row);
}

class Pictures {
 public:
  explicit Pictures(const QString& folder) : folder_(folder) {}

  void save(QWidget* window, const char* name) const {
    QApplication::processEvents();
    const QString path = QDir(folder_).filePath(QLatin1String(name) + QStringLiteral(".png"));
    if (!window->grab().save(path)) Fail(QStringLiteral("could not save %1").arg(path));
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
  }

 private:
  QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // As the program starts.
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-'))) {
    std::fprintf(stderr, "usage: window_pictures [FOLDER]\n");
    return 2;
  }
  const QString folder = QDir().absoluteFilePath(
      arguments.size() == 2 ? arguments[1] : QStringLiteral("window-pictures"));
  if (!QDir().mkpath(folder)) Fail(QStringLiteral("could not make the folder %1").arg(folder));
  const Pictures pictures(folder);

  SetMessageSink([](MessageKind, const QString& text) {
    Fail(QStringLiteral("a message box said: %1").arg(text));
  });
  RegisterAllWindows(QStringLiteral(VESTREL_TABLES_DIR));
  RegisterCompareWindow(QStringLiteral(VESTREL_TABLES_DIR),
                        QStringLiteral(VESTREL_ESTAR_INPUT_DIR));
  auto* start = qobject_cast<Form6*>(Window(WindowId::Form6));
  start->show();
  pictures.save(start, "start");

  Click(start->Command1);
  auto* unrestricted = Opened<Form1>(WindowId::Form1, "unrestricted");
  pictures.save(unrestricted, "unrestricted-frames");
  ShowTable(unrestricted, unrestricted->File2, QStringLiteral("Water, Liquid.stc"), 48);
  pictures.save(unrestricted, "unrestricted");
  Click(unrestricted->Command5);
  auto* exportDialog = Opened<ExportDialog>(WindowId::Form5, "export");
  Click(exportDialog->Command3);
  pictures.save(exportDialog, "export");
  exportDialog->hide();
  Click(unrestricted->Command1);

  Click(start->Command2);
  auto* restricted = Opened<Form7>(WindowId::Form7, "restricted");
  pictures.save(restricted, "restricted-frames");
  ShowTable(restricted, restricted->File2, QStringLiteral("Water, Liquid.rsc"), 36);
  pictures.save(restricted, "restricted");
  Click(restricted->Command4);  // Reset, for another table
  ShowTable(restricted, restricted->File1, QStringLiteral("Aluminum.rst"), 36);
  pictures.save(restricted, "restricted-element");

  Click(start->Command4);
  pictures.save(Opened<Form3>(WindowId::Form3, "reference"), "reference");

  Click(start->Command5);
  auto* compare = Opened<CompareWindow>(WindowId::Compare, "Compare");
  for (const char* name : {"Water, Liquid", "Air, Dry (near sea level)", "Lead"}) {
    QString why;
    if (!compare->addMaterial(QString::fromUtf8(name), &why)) Fail(why);
  }
  compare->energyBox->setText(QStringLiteral("1"));
  QTest::keyClick(compare->energyBox, Qt::Key_Return);
  pictures.save(compare, "compare");
  UnloadAllWindows();
  return 0;
}
