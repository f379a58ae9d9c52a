// The buttons of every window as the program asks for them: buttons that paint themselves
// (CaptionButton), with flat faces in the layout's colours, a grey caption while disabled, a
// sunken frame while pressed and a dotted focus rectangle, read from the record of what
// their paint code draws; and Enter pressing the button that has the focus.

#include <algorithm>
#include <set>
#include <utility>

#include "app/form4.h"
#include "app/form6.h"
#include "export/export_dialog.h"
#include "support/window_fixture.h"
#include "ui/colours.h"
#include "windows/form1.h"
#include "windows/form7.h"
#include "windows/paint_record.h"

namespace {

using Kind = PaintedItem::Kind;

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

// The colours the caption is written in, each once.
std::vector<QColor> CaptionColours(const PaintRecord& painting) {
  std::vector<QColor> colours;
  for (const PaintedItem& text : ItemsOf(painting, Kind::Text)) {
    if (std::find(colours.begin(), colours.end(), text.colour) == colours.end()) {
      colours.push_back(text.colour);
    }
  }
  return colours;
}

// The caption as written, without the blanks (a wrapped caption loses the one at its break).
QString CaptionWritten(const PaintRecord& painting) {
  QString caption;
  for (const PaintedItem& text : ItemsOf(painting, Kind::Text)) caption += text.text;
  return caption.remove(QLatin1Char(' '));
}

// Whether a level or upright line lies on the frame: in the two outermost pixel rows or
// columns of a button of the size.
bool OnTheFrame(const QLineF& line, QSize size) {
  auto edge = [](double at, int length) { return at <= 1 || at >= length - 2; };
  if (line.y1() == line.y2()) return edge(line.y1(), size.height());
  if (line.x1() == line.x2()) return edge(line.x1(), size.width());
  return false;
}

}  // namespace

// Every face is flat in its colour: the program gives each button the face of the layout
// (light yellow, or yellow for "⇒") as its palette's Button colour; the button paints
// itself, filling only with that colour, drawing lines only on its frame, no shapes and no
// pictures but its icon, and writes its caption.
TEST_F(ButtonsTest, FacesAreFlatInTheLayoutsColours) {
  Form1* f1 = openForm1();
  ASSERT_NE(f1, nullptr) << notOpened("unrestricted");
  ClickFile(f1->File1, "Aluminum.stp");
  Click(f1->Command2);
  Click(f1->Command5);
  auto* f5 = ExistingAs<ExportDialog>(WindowId::Form5);
  ASSERT_NE(f5, nullptr) << notOpened("export");
  std::vector<std::pair<QPushButton*, QColor>> buttons = {{startWindow->Command1, kLightYellow},
                                                          {startWindow->Command3, kLightYellow},
                                                          {f1->Command2, kLightYellow},
                                                          {f1->Command4, kLightYellow},
                                                          {f1->Command3, kYellow},
                                                          {f5->Command3, kLightYellow},
                                                          {f5->Command1, kLightYellow}};
  Click(f1->Command1);
  Click(startWindow->Command2);
  auto* f7 = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f7, nullptr) << notOpened("restricted");
  buttons.push_back({f7->Command3, kYellow});
  buttons.push_back({f7->Command5, kLightYellow});
  for (const auto& [button, face] : buttons) {
    SCOPED_TRACE(button->text().toStdString());
    ASSERT_NE(qobject_cast<CaptionButton*>(button), nullptr);
    EXPECT_EQ(button->palette().color(QPalette::Button), face);
    const PaintRecord painting = RecordPainting(*button);
    const PaintRecord fills = ItemsOf(painting, Kind::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().rect, QRectF(button->rect()));
    for (const PaintedItem& fill : fills) EXPECT_EQ(fill.colour, face);
    for (const PaintedItem& line : ItemsOf(painting, Kind::Line)) {
      EXPECT_TRUE(OnTheFrame(line.line, button->size()))
          << line.line.x1() << "," << line.line.y1() << " to " << line.line.x2() << ","
          << line.line.y2();
    }
    EXPECT_TRUE(ItemsOf(painting, Kind::Shape).empty());
    // No picture but the icon of a button that has one: nothing painted from a cache.
    EXPECT_EQ(ItemsOf(painting, Kind::Picture).size(), button->icon().isNull() ? 0u : 1u);
    EXPECT_EQ(CaptionWritten(painting), button->text().remove(QLatin1Char(' ')));
  }
}

// The program sets black captions, grey ones while disabled, and the buttons write them so.
TEST_F(ButtonsTest, DisabledCaptionsAreGrey) {
  Form1* f = openForm1();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  for (QPushButton* button : {f->Command5, f->Command3}) {
    EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), kBlack);
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText), kGrayText);
  }
  ASSERT_FALSE(f->Command5->isEnabled());
  ASSERT_FALSE(f->Command3->isEnabled());
  const std::vector<QColor> grey{kGrayText}, black{kBlack};
  EXPECT_EQ(CaptionColours(RecordPainting(*f->Command5)), grey);
  EXPECT_EQ(CaptionColours(RecordPainting(*f->Command3)), grey);
  EXPECT_EQ(ItemsOf(RecordPainting(*f->Command5), Kind::Fill).front().colour, kLightYellow);

  ClickFile(f->File2, "Water, Liquid.stc");
  Click(f->Command2);
  ASSERT_TRUE(f->Command5->isEnabled());
  EXPECT_EQ(CaptionColours(RecordPainting(*f->Command5)), black);
  EXPECT_EQ(CaptionColours(RecordPainting(*f->Command3)), black);

  // The export dialog's Save, before and after Calculation.
  Click(f->Command5);
  auto* dialog = ExistingAs<ExportDialog>(WindowId::Form5);
  ASSERT_NE(dialog, nullptr) << notOpened("export");
  EXPECT_EQ(CaptionColours(RecordPainting(*dialog->Command1)), grey);
  Click(dialog->Command3);
  EXPECT_EQ(CaptionColours(RecordPainting(*dialog->Command1)), black);
}

// Raised, the frame is white at the top left and dark at the bottom right; pressed, it is
// sunken (dark at the top left) and the caption moves one pixel right and down. With the
// focus, black dots stand on every second pixel of a rectangle four pixels inside the edges.
TEST_F(ButtonsTest, PressedAndFocusedStatesAreVisible) {
  Form1* f = openForm1();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  QPushButton* reset = f->Command6;
  const QPoint corner(reset->width() - 1, reset->height() - 1);
  const PaintRecord raised = RecordPainting(*reset);
  EXPECT_EQ(StrokeAt(raised, {0, 0}), kWhite);
  EXPECT_EQ(StrokeAt(raised, corner), kDarkShadow);
  EXPECT_EQ(StrokeAt(raised, corner - QPoint(1, 1)), kShadow);
  QTest::mousePress(reset, Qt::LeftButton);
  EXPECT_TRUE(reset->isDown());
  const PaintRecord pressed = RecordPainting(*reset);
  QTest::mouseRelease(reset, Qt::LeftButton);
  EXPECT_EQ(StrokeAt(pressed, {0, 0}), kDarkShadow);
  EXPECT_EQ(StrokeAt(pressed, {1, 1}), kShadow);
  const PaintRecord raisedCaption = ItemsOf(raised, Kind::Text);
  const PaintRecord pressedCaption = ItemsOf(pressed, Kind::Text);
  ASSERT_FALSE(raisedCaption.empty());
  ASSERT_EQ(pressedCaption.size(), raisedCaption.size());
  for (std::size_t i = 0; i < raisedCaption.size(); ++i) {
    EXPECT_EQ(pressedCaption[i].point - raisedCaption[i].point, QPointF(1, 1));
  }

  ClickFile(f->File1, "Lead.stp");  // puts the focus on OK
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  ASSERT_TRUE(f->Command2->hasFocus());
  const QRect dotted = f->Command2->rect().adjusted(4, 4, -4, -4);
  std::set<std::pair<int, int>> dots;
  for (int x = dotted.left(); x <= dotted.right(); x += 2) {
    dots.insert({x, dotted.top()});
    dots.insert({x, dotted.bottom()});
  }
  for (int y = dotted.top(); y <= dotted.bottom(); y += 2) {
    dots.insert({dotted.left(), y});
    dots.insert({dotted.right(), y});
  }
  std::set<std::pair<int, int>> drawn;
  for (const PaintedItem& point : ItemsOf(RecordPainting(*f->Command2), Kind::Point)) {
    EXPECT_EQ(point.colour, kBlack);
    drawn.insert({qRound(point.point.x()), qRound(point.point.y())});
  }
  EXPECT_EQ(drawn, dots);
  EXPECT_TRUE(ItemsOf(RecordPainting(*f->Command1), Kind::Point).empty());  // no focus, no dots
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
