// The focus of the windows as a user tabbing through them sees it.

#include <set>
#include <string>

#include "app/form6.h"
#include "export/export_dialog.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

class FocusTest : public WindowTest {
 protected:
  // Tabs once round the window from the widget that has the focus, and checks at each tab stop
  // that the widget looks different with the focus than without it. The tab stops visited.
  static std::set<QWidget*> TabRound(QWidget* window) {
    std::set<QWidget*> visited;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* widget = QApplication::focusWidget();
    while (widget != nullptr && visited.insert(widget).second) {
      SCOPED_TRACE(std::string(widget->metaObject()->className()) + " at " +
                   std::to_string(widget->x()) + "," + std::to_string(widget->y()));
      const QImage focused = widget->grab().toImage();
      widget->clearFocus();
      const QImage unfocused = widget->grab().toImage();
      EXPECT_FALSE(focused == unfocused) << "the focus does not show";
      widget->setFocus(Qt::TabFocusReason);
      QTest::keyClick(widget, Qt::Key_Tab);
      widget = QApplication::focusWidget();
    }
    return visited;
  }
};

// Every tab stop of the working windows and the export dialog shows the focus, the lists too:
// those with no current row (nothing chosen yet) and the empty table lists.
TEST_F(FocusTest, EveryTabStopShowsTheFocus) {
  Click(startWindow->Command1);
  auto* f1 = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(f1, nullptr) << notOpened("unrestricted");
  ASSERT_EQ(f1->File1->currentItem(), nullptr);
  ASSERT_EQ(f1->List1->count(), 0);
  std::set<QWidget*> visited = TabRound(f1);
  for (QWidget* list : std::initializer_list<QWidget*>{f1->File1, f1->File2, f1->List1}) {
    EXPECT_TRUE(visited.contains(list));
  }

  ClickFile(f1->File1, QStringLiteral("Aluminum.stp"));
  Click(f1->Command2);
  Click(f1->Command5);
  auto* dialog = ExistingAs<ExportDialog>(WindowId::Form5);
  ASSERT_NE(dialog, nullptr) << notOpened("export");
  ASSERT_EQ(dialog->File1->currentItem(), nullptr);
  visited = TabRound(dialog);
  for (QWidget* list :
       std::initializer_list<QWidget*>{dialog->Dir1, dialog->File1, dialog->List1}) {
    EXPECT_TRUE(visited.contains(list));
  }
  Click(dialog->Command2);
  Click(f1->Command1);

  Click(startWindow->Command2);
  auto* f7 = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f7, nullptr) << notOpened("restricted");
  visited = TabRound(f7);
  for (QWidget* list : std::initializer_list<QWidget*>{f7->File1, f7->File2, f7->List1}) {
    EXPECT_TRUE(visited.contains(list));
  }
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
}

}  // namespace
