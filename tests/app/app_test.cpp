#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "app/form3.h"
#include "app/form4.h"
#include "app/form6.h"
#include "app/start_picture.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {
class StartWindowTest : public WindowTest {
 protected:
  // The glossary, opened by the unrestricted window that the start window opens; nullptr when
  // either did not open.
  Form4* openGlossary() {
    Click(startWindow->Command1);
    auto* unrestricted = ExistingAs<Form1>(WindowId::Form1);
    if (unrestricted == nullptr) return nullptr;
    Click(unrestricted->Command4);
    return ExistingAs<Form4>(WindowId::Form4);
  }
};
}  // namespace

TEST_F(StartWindowTest, LooksAsLaidOut) {
  Form6* f = startWindow;
  EXPECT_EQ(f->windowTitle(), "  Vestrel   ( 2026 version )");
  EXPECT_EQ(f->size(), QSize(971, 586));
  EXPECT_EQ(f->Label1->text(), "Vestrel");
  EXPECT_EQ(f->Label2->geometry().topLeft() - f->Label1->geometry().topLeft(), QPoint(2, 2));
  EXPECT_EQ(f->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(f->Label2->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_TRUE(f->Label2->font().italic());
  EXPECT_EQ(f->Command3->toolTip(), " bye ");
  EXPECT_EQ(f->Command1->palette().color(QPalette::Button), QColor(255, 255, 192));
  EXPECT_EQ(f->Command2->text(), "Restricted mass collision stopping power");
  EXPECT_EQ(f->Command4->text(), "Data sources, Reference");
  // The background is the program's own 1128 x 636 picture, cut off at the window's edge.
  EXPECT_EQ(StartPicture().size(), QSize(1128, 636));
  EXPECT_EQ(f->Background->pos(), QPoint(0, 0));
  // Tab order: Command1, Command2, Command3 (Exit), Command4, then Command5 (Compare).
  EXPECT_EQ(f->Command1->nextInFocusChain(), f->Command2);
  EXPECT_EQ(f->Command2->nextInFocusChain(), f->Command3);
  EXPECT_EQ(f->Command3->nextInFocusChain(), f->Command4);
  EXPECT_EQ(f->Command4->nextInFocusChain(), f->Command5);
  // The buttons where they were laid out; "Compare materials" in the free area beside them,
  // with the look of the first two.
  EXPECT_EQ(f->Command1->geometry(), QRect(56, 272, 265, 57));
  EXPECT_EQ(f->Command2->geometry(), QRect(56, 344, 265, 57));
  EXPECT_EQ(f->Command4->geometry(), QRect(56, 416, 265, 41));
  EXPECT_EQ(f->Command3->geometry(), QRect(56, 480, 80, 40));
  EXPECT_EQ(f->Command5->geometry(), QRect(336, 272, 265, 57));
  EXPECT_EQ(f->Command5->text(), "Compare materials");
  EXPECT_EQ(f->Command5->font(), f->Command1->font());
  EXPECT_EQ(f->Command5->palette().color(QPalette::Button), QColor(255, 255, 192));
  // Only the start window exists at start.
  for (WindowId id : {WindowId::Form1, WindowId::Form3, WindowId::Form4, WindowId::Form5,
                      WindowId::Form7, WindowId::Form11, WindowId::Compare}) {
    EXPECT_EQ(ExistingWindow(id), nullptr);
  }
}

TEST_F(StartWindowTest, ExitAndCloseEndTheProgram) {
  Form6* f = startWindow;
  Click(f->Command1);
  Form1* unrestricted = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(unrestricted, nullptr) << notOpened("unrestricted");
  Click(unrestricted->Command4);  // glossary open
  Click(unrestricted->Command1);
  Click(f->Command3);
  EXPECT_TRUE(programEnded);
  programEnded = false;
  f->close();
  EXPECT_TRUE(programEnded);
}

// The windows list and read the data folder they were given, wherever the working directory
// is, and never change the working directory.
TEST_F(StartWindowTest, TheWindowsReadTheirDataFolderWhateverTheWorkingDirectory) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const QString working = QDir::currentPath();
  ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/STC")).removeRecursively());

  Click(startWindow->Command1);
  Form1* unrestricted = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(unrestricted, nullptr) << notOpened("unrestricted");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            QStringLiteral("The folder \"STC\" was not found in %1; its list stays empty.")
                .arg(dir.path()));
  EXPECT_EQ(unrestricted->File1->fileNames(),
            (QStringList{QStringLiteral("Aluminum.stp"), QStringLiteral("Lead.stp")}));
  ClickFile(unrestricted->File1, QStringLiteral("Lead.stp"));
  Click(unrestricted->Command2);
  EXPECT_EQ(unrestricted->List1->count(), 97);
  EXPECT_EQ(TableSet.CurrentDataFile, QStringLiteral("STP/Lead.stp"));
  Click(unrestricted->Command1);

  Click(startWindow->Command2);  // reads the air reference of the data folder
  Form7* restricted = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(restricted, nullptr) << notOpened("restricted");
  ClickFile(restricted->File2, QStringLiteral("Water, Liquid.rsc"));
  Click(restricted->Command2);
  EXPECT_EQ(restricted->List1->count(), 81);
  EXPECT_EQ(messages.size(), 1u) << lastMessage().toStdString();
  EXPECT_EQ(QDir::currentPath(), working);
}

TEST_F(StartWindowTest, ReferenceWindowOpensBesideTheStartWindow) {
  Form6* f = startWindow;
  Click(f->Command4);
  Form3* reference = ExistingAs<Form3>(WindowId::Form3);
  ASSERT_NE(reference, nullptr) << notOpened("reference");
  EXPECT_TRUE(reference->isVisible());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(reference->windowTitle(), "    Data reference");
  EXPECT_EQ(reference->Label5->text(),
            "NIST standard reference database 124, NISTIR 4999, (2017).");
  EXPECT_FALSE(reference->windowFlags() & Qt::WindowMinimizeButtonHint);
  Click(f->Command4);
  EXPECT_EQ(ExistingWindow(WindowId::Form3), reference);
  // It stays open when a working window is opened.
  Click(f->Command1);
  EXPECT_TRUE(reference->isVisible());
  Click(reference->Command1);
  EXPECT_FALSE(reference->isVisible());
}

// Opening a window that is already shown brings it forward: restored if it was minimised
// and made the active window, in front of the window its button is on.
TEST_F(StartWindowTest, OpeningAnOpenWindowBringsItForward) {
  auto bringsForward = [](QWidget* opener, QPushButton* button, QWidget* window) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    ASSERT_TRUE(window->isVisible());
    for (bool minimised : {false, true}) {
      opener->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(opener));
      if (minimised) window->setWindowState(Qt::WindowMinimized);
      Click(button);
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
      EXPECT_TRUE(window->isVisible());
    }
  };
  Click(startWindow->Command4);
  auto* reference = ExistingAs<Form3>(WindowId::Form3);
  ASSERT_NE(reference, nullptr) << notOpened("reference");
  bringsForward(startWindow, startWindow->Command4, reference);

  Click(startWindow->Command1);
  auto* unrestricted = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(unrestricted, nullptr) << notOpened("unrestricted");
  Click(unrestricted->Command4);
  auto* glossary = ExistingAs<Form4>(WindowId::Form4);
  ASSERT_NE(glossary, nullptr) << notOpened("glossary");
  bringsForward(unrestricted, unrestricted->Command4, glossary);
}

TEST_F(StartWindowTest, GlossaryTexts) {
  Form4* g = openGlossary();
  ASSERT_NE(g, nullptr) << notOpened("glossary");
  EXPECT_EQ(g->windowTitle(), "   Meaning of the term");
  EXPECT_EQ(g->Label7->text(),
            "the average energy loss per init pathlength due to the emission of bremsstrahlung ");
  EXPECT_EQ(g->Label4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(g->Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  Click(g->Command1);
  EXPECT_FALSE(g->isVisible());
}

// Escape closes the reference and the glossary window as their Close button does, wherever it
// is pressed in them.
TEST_F(StartWindowTest, EscapeClosesTheReferenceAndTheGlossary) {
  Click(startWindow->Command4);
  auto* reference = ExistingAs<Form3>(WindowId::Form3);
  ASSERT_NE(reference, nullptr) << notOpened("reference");
  Form4* glossary = openGlossary();
  ASSERT_NE(glossary, nullptr) << notOpened("glossary");
  const std::pair<QWidget*, QPushButton*> windows[] = {{reference, reference->Command1},
                                                       {glossary, glossary->Command1}};
  for (const auto& [window, close] : windows) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    for (QWidget* target : {window, static_cast<QWidget*>(close)}) {
      ShowInFront(window);
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      QTest::keyClick(target, Qt::Key_Escape);
      EXPECT_FALSE(window->isVisible());
      EXPECT_EQ(ExistingWindow(window == reference ? WindowId::Form3 : WindowId::Form4), window);
    }
  }
  EXPECT_TRUE(ExistingWindow(WindowId::Form1)->isVisible());
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
}
