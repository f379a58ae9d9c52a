// The buttons of every window as a desktop user meets them: flat faces in the layout's
// colours, a grey caption while disabled, a visible pressed state and focus, and Enter
// pressing the button that has the focus.

#include <QImage>

#include "app/form4.h"
#include "app/form6.h"
#include "export/export_dialog.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

const QColor kFace(255, 255, 192);
const QColor kArrowFace(255, 255, 0);

class ButtonsTest : public WindowTest {
 protected:
  Form1* openForm1() {
    Click(startWindow->Command1);
    return ExistingAs<Form1>(WindowId::Form1);
  }

  // Makes the window the active one, so that its focus widget has the keyboard, and
  // presses Return or keypad Enter there; the key goes where the desktop would send it.
  static void PressEnter(QWidget* window, Qt::Key key = Qt::Key_Return) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  }
};

// The inside of a button, within its frame and its focus rectangle.
QImage Inside(QWidget* button) {
  const QImage picture = button->grab().toImage();
  return picture.copy(picture.rect().adjusted(5, 5, -5, -5));
}

int CountColour(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  }
  return n;
}

// The darkest ink of the caption: the least, over the pixels, of each pixel's brightest
// channel (255 on both faces, 128 on grey ink, 0 on black).
int DarkestInk(const QImage& image) {
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      darkest = std::min(darkest, std::max({c.red(), c.green(), c.blue()}));
    }
  }
  return darkest;
}

}  // namespace

// Every face is flat in its colour: the middle of the band above the caption, and most of
// the inside, is exactly light yellow, or yellow for "⇒".
TEST_F(ButtonsTest, FacesAreFlatInTheLayoutsColours) {
  Form1* f1 = openForm1();
  ASSERT_NE(f1, nullptr) << notOpened("unrestricted");
  ClickFile(f1->File1, "Aluminum.stp");
  Click(f1->Command2);
  Click(f1->Command5);
  auto* f5 = ExistingAs<ExportDialog>(WindowId::Form5);
  ASSERT_NE(f5, nullptr) << notOpened("export");
  std::vector<std::pair<QPushButton*, QColor>> buttons = {
      {startWindow->Command1, kFace}, {startWindow->Command3, kFace}, {f1->Command2, kFace},
      {f1->Command4, kFace},          {f1->Command3, kArrowFace},     {f5->Command3, kFace},
      {f5->Command1, kFace}};
  Click(f1->Command1);
  Click(startWindow->Command2);
  auto* f7 = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f7, nullptr) << notOpened("restricted");
  buttons.push_back({f7->Command3, kArrowFace});
  buttons.push_back({f7->Command5, kFace});
  for (const auto& [button, face] : buttons) {
    SCOPED_TRACE(button->text().toStdString());
    const QImage picture = button->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), face);
    const QImage inside = Inside(button);
    EXPECT_GT(CountColour(inside, face), inside.width() * inside.height() / 2);
  }
}

// A disabled caption is grey, an enabled one black, on the same face.
TEST_F(ButtonsTest, DisabledCaptionsAreGrey) {
  Form1* f = openForm1();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ASSERT_FALSE(f->Command5->isEnabled());
  ASSERT_FALSE(f->Command3->isEnabled());
  EXPECT_EQ(DarkestInk(Inside(f->Command5)), 128);  // the grey of a disabled caption
  EXPECT_EQ(DarkestInk(Inside(f->Command3)), 128);
  EXPECT_EQ(Inside(f->Command5).pixelColor(0, 0), kFace);

  ClickFile(f->File2, "Water, Liquid.stc");
  Click(f->Command2);
  ASSERT_TRUE(f->Command5->isEnabled());
  EXPECT_EQ(DarkestInk(Inside(f->Command5)), 0);  // black
  EXPECT_EQ(DarkestInk(Inside(f->Command3)), 0);

  // The export dialog's Save, before and after Calculation.
  Click(f->Command5);
  auto* dialog = ExistingAs<ExportDialog>(WindowId::Form5);
  ASSERT_NE(dialog, nullptr) << notOpened("export");
  EXPECT_EQ(DarkestInk(Inside(dialog->Command1)), 128);
  Click(dialog->Command3);
  EXPECT_EQ(DarkestInk(Inside(dialog->Command1)), 0);
}

// Pressed, the frame is sunken (dark at the top left, where it is white when raised); with
// the focus, a dotted rectangle stands inside the caption area.
TEST_F(ButtonsTest, PressedAndFocusedStatesAreVisible) {
  Form1* f = openForm1();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  QPushButton* reset = f->Command6;
  EXPECT_EQ(reset->grab().toImage().pixelColor(0, 0), QColor(255, 255, 255));
  QTest::mousePress(reset, Qt::LeftButton);
  EXPECT_TRUE(reset->isDown());
  EXPECT_EQ(reset->grab().toImage().pixelColor(0, 0), QColor(64, 64, 64));
  QTest::mouseRelease(reset, Qt::LeftButton);

  ClickFile(f->File1, "Lead.stp");  // puts the focus on OK
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  ASSERT_TRUE(f->Command2->hasFocus());
  const QImage focused = f->Command2->grab().toImage();
  const QImage other = f->Command1->grab().toImage();
  // Every second pixel of a rectangle four pixels inside the edges.
  const int right = focused.width() - 5, bottom = focused.height() - 5;
  for (int x = 4; x < right; ++x) {
    const QColor expected = (x - 4) % 2 == 0 ? QColor(0, 0, 0) : kFace;
    EXPECT_EQ(focused.pixelColor(x, 4), expected) << "x " << x;
    EXPECT_EQ(focused.pixelColor(x, bottom), expected) << "x " << x;
  }
  for (int y = 4; y < bottom; ++y) {
    const QColor expected = (y - 4) % 2 == 0 ? QColor(0, 0, 0) : kFace;
    EXPECT_EQ(focused.pixelColor(4, y), expected) << "y " << y;
    EXPECT_EQ(focused.pixelColor(right, y), expected) << "y " << y;
  }
  EXPECT_EQ(other.pixelColor(4, 4), kFace);  // no focus, no dots
}

// Enter and keypad Enter press the focused button in every window; in a list or a box they
// press nothing, and in the energy box Enter keeps its meaning.
TEST_F(ButtonsTest, EnterPressesTheFocusedButton) {
  startWindow->Command1->setFocus();
  PressEnter(startWindow, Qt::Key_Enter);
  Form1* f = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ASSERT_TRUE(f->isVisible());

  ClickFile(f->File1, "Aluminum.stp");
  f->File1->setFocus();
  PressEnter(f);  // in the file list: nothing
  EXPECT_EQ(f->List1->count(), 0);
  ClickFile(f->File1, "Aluminum.stp");  // the focus goes to OK
  PressEnter(f);
  EXPECT_EQ(f->List1->count(), 97);  // the table is loaded
  EXPECT_EQ(TableSet.chartFlags[1], 1);

  f->Text3->setFocus();
  QTest::keyClicks(f->Text3, "1");
  PressEnter(f);  // evaluates, presses nothing
  EXPECT_EQ(f->Text3->text(), "1.000E+00");
  EXPECT_EQ(f->List1->count(), 97);

  f->Command6->setFocus();  // Reset, by keypad Enter
  PressEnter(f, Qt::Key_Enter);
  EXPECT_EQ(f->List1->count(), 0);
  EXPECT_TRUE(f->File1->isEnabled());

  ClickFile(f->File2, "Water, Liquid.stc");
  Click(f->Command2);
  f->Command4->setFocus();  // Glossary of terms; its Close by Enter
  PressEnter(f);
  auto* glossary = ExistingAs<Form4>(WindowId::Form4);
  ASSERT_NE(glossary, nullptr) << notOpened("glossary");
  EXPECT_TRUE(glossary->isVisible());
  glossary->Command1->setFocus();
  PressEnter(glossary);
  EXPECT_FALSE(glossary->isVisible());

  // The export dialog: Enter in the name box saves nothing; on Calculation and Save it
  // presses them.
  QTemporaryDir out;
  f->Command5->setFocus();
  PressEnter(f);
  auto* dialog = ExistingAs<ExportDialog>(WindowId::Form5);
  ASSERT_NE(dialog, nullptr) << notOpened("export");
  dialog->Dir1->setPath(out.path());
  QTest::keyClicks(dialog->Text2, "table");
  PressEnter(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->Command1->isEnabled());
  dialog->Command3->setFocus();
  PressEnter(dialog, Qt::Key_Enter);
  EXPECT_EQ(dialog->List1->count(), 100);
  dialog->Command1->setFocus();
  PressEnter(dialog);
  EXPECT_TRUE(QFile::exists(out.filePath("table.csv")));
  EXPECT_FALSE(dialog->isVisible());

  // The restricted window's OK, with the focus its file click gives it.
  f->Command1->setFocus();
  PressEnter(f);
  EXPECT_TRUE(startWindow->isVisible());
  startWindow->Command2->setFocus();
  PressEnter(startWindow);
  auto* f7 = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f7, nullptr) << notOpened("restricted");
  ClickFile(f7->File2, "Air.rsc");
  PressEnter(f7, Qt::Key_Enter);
  EXPECT_EQ(f7->List1->count(), 81);
  EXPECT_EQ(messages.size(), 1u);  // the confirmation of the save
}
