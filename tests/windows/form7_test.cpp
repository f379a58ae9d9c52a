/*
 * Drives the restricted window (Form7), opened by the start window's Command2, which reads the air
 * table RSC/Air.rsc on every opening before the window shows. Files come from File1 (RST,
 * elements) or File2 (RSC, compounds). Command2 loads the chosen file into the shared TableSet,
 * where chartFlags[2] marks a loaded table. Picture3 is shown until a compound is loaded; then
 * Picture4, the ratio chart, takes its place. Failure tests check that a rejected air or table
 * file leaves the start window, this window and TableSet as they were.
 */
#include "windows/form7.h"

#include <QDir>
#include <cmath>

#include "app/form6.h"
#include "numbers/numbers_qt.h"
#include "support/window_fixture.h"

namespace {

class Form7Test : public WindowTest {
 protected:
  // Returns null when opening failed, for example on a bad air file, so callers must check it.
  Form7* open() {
    Click(startWindow->Command2);
    return ExistingAs<Form7>(WindowId::Form7);
  }
  // True picks the compound list File2 (RSC), false the element list File1 (RST).
  Form7* openAndLoad(bool compound, const QString& file) {
    Form7* f = open();
    if (f == nullptr) return nullptr;
    ClickFile(compound ? f->File2 : f->File1, file);
    Click(f->Command2);
    return f;
  }
};

}  // namespace

TEST_F(Form7Test, OpeningLoadsAirAndShowsAnEmptyWindow) {
  Form6* start = startWindow;
  start->show();
  Form7* f = open();
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(start->isVisible());
  EXPECT_EQ(f->windowTitle(), "Mass Restricted Collision Stopping Powers");
  // The air table is read at opening, before any file is chosen; FixtureRestricted(0.01, 1.1) is
  // the value the fixture air file holds at its first energy.
  EXPECT_TRUE(TableSet.airLoaded);
  EXPECT_NEAR(TableSet.airRestricted[1], FixtureRestricted(0.01, 1.1), 1e-5);
  EXPECT_EQ(f->File1->fileNames(), QStringList({"Aluminum.rst"}));
  EXPECT_EQ(f->File2->fileNames(), QStringList({"Air.rsc", "Water, Liquid.rsc"}));
  for (TextBox* box : {f->Text1, f->Text2, f->Text3, f->Text7, f->Text8, f->Text4}) {
    EXPECT_TRUE(box->text().isEmpty());
  }
  EXPECT_FALSE(f->Command3->isEnabled());
  EXPECT_FALSE(f->Command5->isEnabled());
  EXPECT_TRUE(f->Picture3->isVisibleTo(f));
  EXPECT_FALSE(f->Picture4->isVisibleTo(f));
  EXPECT_EQ(TableSet.chartFlags[2], 0);
  EXPECT_TRUE(TableSet.CurrentDataFile.isEmpty());
  // The tooltip text differs from Form1's only in its trailing blanks, so it is compared exactly.
  EXPECT_EQ(f->Command3->toolTip(), " 任意エネルギー入力 ");
}

TEST_F(Form7Test, FileClicksNameTheFileAndTheCutOff) {
  Form7* f = open();
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  ClickFile(f->File2, "Water, Liquid.rsc");
  EXPECT_EQ(f->Text1->text(), "Water, Liquid");
  EXPECT_EQ(f->Text2->text(), "Cut-off energy ⊿ = 10 (keV)");
  EXPECT_EQ(TableSet.CurrentDataFile, "RSC/Water, Liquid.rsc");
  // compoundSelected tells which list the current file came from: 1 for File2, 0 for File1.
  EXPECT_EQ(TableSet.compoundSelected, 1);
  EXPECT_EQ(f->focusWidget(), f->Command2);
  ClickFile(f->File1, "Aluminum.rst");
  EXPECT_EQ(TableSet.CurrentDataFile, "RST/Aluminum.rst");
  EXPECT_EQ(TableSet.compoundSelected, 0);
  EXPECT_EQ(f->File2->currentRow(), -1);
}

TEST_F(Form7Test, OkWithoutSelectionShowsTheJapaneseWarning) {
  Form7* f = open();
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  Click(f->Command2);
  ASSERT_EQ(messages.size(), 1u);
  // This window's warning for OK without a file is in Japanese, unlike Form1's English one.
  EXPECT_EQ(messages[0].text, "元素または物質を選択して下さい");
  EXPECT_EQ(f->List1->count(), 0);
  EXPECT_TRUE(f->File1->isEnabled());
}

TEST_F(Form7Test, AirAsCompoundHasRatioOneEverywhere) {
  Form7* f = openAndLoad(true, "Air.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  ASSERT_EQ(f->List1->count(), 81);
  EXPECT_EQ(f->Text1->text(), "Air");
  // Air divided by air gives exactly 1.0 at every one of the 81 energies, so the comparison needs
  // no tolerance.
  for (int i = 1; i <= 81; ++i) EXPECT_EQ(TableSet.ratioToAir[i], 1.0);
  // Rows here start at 1.000E-02 and use three blanks between columns, and no radiative or total
  // columns are shown.
  EXPECT_EQ(f->List1->item(0)->text(), " 1.000E-02   " + BoxText(TableSet.collision[1]) + "   " +
                                           BoxText(TableSet.restricted[1]));
  EXPECT_FALSE(f->File1->isEnabled() || f->File2->isEnabled());
  EXPECT_TRUE(f->Command3->isEnabled() && f->Command5->isEnabled());
  EXPECT_EQ(TableSet.chartFlags[2], 1);
  EXPECT_TRUE(f->Text4->text().isEmpty());
  EXPECT_FALSE(f->Picture3->isVisibleTo(f));
  EXPECT_TRUE(f->Picture4->isVisibleTo(f));
  // Row 40 is table index 41. The ratio box shows four decimals, and Line5 marks the ratio 1.0 on
  // Picture4.
  ClickRow(f->List1, 40);
  EXPECT_EQ(f->Text4->text(), "1.0000");
  EXPECT_EQ(f->Text3->text(), BoxText(TableSet.energy[41]));
  EXPECT_TRUE(f->Line4->isVisible() && f->Line5->isVisible());
  EXPECT_FLOAT_EQ(f->Line5->y1(), 1.0f);
  // OK twice: again exactly 81 rows.
  Click(f->Command2);
  EXPECT_EQ(f->List1->count(), 81);
}

TEST_F(Form7Test, ElementShowsDashesAndNoRatioChart) {
  Form7* f = openAndLoad(false, "Aluminum.rst");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  // For an element the ratio box reads "---" at once and after a row click, and Line4 and Line5
  // stay hidden.
  EXPECT_EQ(f->Text4->text(), "---");
  EXPECT_EQ(f->List1->count(), 81);
  EXPECT_TRUE(f->Picture3->isVisibleTo(f));
  EXPECT_FALSE(f->Picture4->isVisibleTo(f));
  ClickRow(f->List1, 10);
  EXPECT_EQ(f->Text4->text(), "---");
  EXPECT_EQ(f->Text8->text(), BoxText(TableSet.restricted[11]));
  EXPECT_TRUE(f->Line1->isVisible() && f->Line2->isVisible() && f->Line3->isVisible());
  EXPECT_FALSE(f->Line4->isVisible() || f->Line5->isVisible());
  // Marker positions are logs plus fixed offsets, one offset for the restricted axis and one for
  // the energy axis.
  EXPECT_FLOAT_EQ(f->Line3->y1(), static_cast<float>(std::log(TableSet.restricted[11]) + 2.303));
  EXPECT_FLOAT_EQ(f->Line1->x1(), static_cast<float>(std::log(TableSet.energy[11]) + 4.606));
}

// Label16's ρ lies in the blanks of Label12 at its place of the layout and covers nothing
// of it: every pixel of Label12's own caption, the ")" included, shows in the window, which
// reads "(L/ρ) ratio : med/air".
TEST_F(Form7Test, TheRatioLabelKeepsItsClosingParenthesis) {
  Form7* f = open();
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  QLabel *label12 = nullptr, *label16 = nullptr;
  for (QLabel* label : f->findChildren<QLabel*>()) {
    if (label->text() == " (L/   ) ratio : med/air") label12 = label;
    if (label->text() == "ρ" && label->font().bold()) label16 = label;
  }
  ASSERT_NE(label12, nullptr);
  ASSERT_NE(label16, nullptr);
  EXPECT_EQ(label12->geometry(), QRect(416, 832, 227, 27));  // 6240, 12480, 3405, 405 twips
  EXPECT_EQ(label16->geometry(), QRect(477, 835, 20, 19));   // 7155, 12525, 300, 285 twips

  // Counts a pixel as ink when every channel is below 160, so antialiased dark text counts but the
  // light background does not.
  auto ink = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) < 160; };
  const QImage own = label12->grab().toImage();
  // Compares the label's own image with the window's image of the same rectangle, so anything
  // drawn over the caption shows as a difference.
  const QImage shown = f->grab(label12->geometry()).toImage();
  ASSERT_EQ(own.size(), shown.size());
  // Moves ρ's rectangle into Label12's own coordinates, so both images are indexed alike.
  const QRect rho = label16->geometry().translated(-label12->pos());
  int inkUnderRho = 0, rhoInk = 0;
  for (int y = 0; y < own.height(); ++y) {
    for (int x = 0; x < own.width(); ++x) {
      const bool under = rho.contains(x, y);
      if (ink(own.pixelColor(x, y))) {
        EXPECT_TRUE(ink(shown.pixelColor(x, y)))
            << "Label12's caption covered at " << x << ", " << y;
        inkUnderRho += under;
      } else if (under && ink(shown.pixelColor(x, y))) {
        ++rhoInk;
      }
    }
  }
  EXPECT_GT(inkUnderRho, 0);  // the ")" reaches into Label16's place
  EXPECT_GT(rhoInk, 20);      // and the ρ shows there too
}

TEST_F(Form7Test, ResetThenOkReloadsTheChosenFile) {
  Form7* f = openAndLoad(true, "Water, Liquid.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  // In this window Command4 is Reset; unlike OK it does not redraw Picture4, which stays shown.
  Click(f->Command4);
  EXPECT_TRUE(f->File1->isEnabled() && f->File2->isEnabled());
  EXPECT_EQ(f->List1->count(), 0);
  for (TextBox* box : {f->Text1, f->Text2, f->Text3, f->Text7, f->Text8, f->Text4}) {
    EXPECT_TRUE(box->text().isEmpty());
  }
  EXPECT_FALSE(f->Command3->isEnabled() || f->Command5->isEnabled());
  EXPECT_EQ(TableSet.chartFlags[2], 0);
  EXPECT_TRUE(f->Picture4->isVisibleTo(f));  // the charts keep their drawing
  Click(f->Command2);
  EXPECT_EQ(f->List1->count(), 81);
  EXPECT_TRUE(f->Text1->text().isEmpty());
  EXPECT_EQ(TableSet.CurrentDataFile, "RSC/Water, Liquid.rsc");
}

TEST_F(Form7Test, ExitCloseAndReopen) {
  Form7* f = openAndLoad(true, "Water, Liquid.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  Click(f->Command1);
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(startWindow->isVisible());
  // A changed air file is taken up by the next opening.
  dir.write("RSC/Air.rsc", RestrictedFixture(false, 2.0));
  Form7* again = open();
  ASSERT_NE(again, nullptr) << notOpened("restricted");
  EXPECT_EQ(again, f);
  EXPECT_NEAR(TableSet.airRestricted[1], FixtureRestricted(0.01, 2.0), 1e-5);
  EXPECT_EQ(f->List1->count(), 0);
  EXPECT_TRUE(f->File2->isEnabled());
  EXPECT_TRUE(TableSet.CurrentDataFile.isEmpty());
  f->close();
  // Delivers the deferred delete from close(), so the window is gone before the check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExistingWindow(WindowId::Form7), nullptr);
  EXPECT_TRUE(startWindow->isVisible());
  Form7* fresh = open();
  ASSERT_NE(fresh, nullptr) << notOpened("restricted");
  EXPECT_TRUE(fresh->isVisible());
}

TEST_F(Form7Test, AirReferenceFailuresKeepTheStartWindow) {
  Form6* start = startWindow;
  start->show();
  QByteArray zero = RestrictedFixture(false, 1.1);
  // The first line break after offset 60 ends the first table row. The last blank before it starts
  // that row's last field, which is replaced by "0"; for example "... 1.2 3.4\r\n" becomes "...
  // 1.2 0\r\n".
  const int end = zero.indexOf("\r\n", 60);  // first table row
  zero.replace(zero.lastIndexOf(' ', end) + 1, end - zero.lastIndexOf(' ', end) - 1, "0");
  dir.write("RSC/Air.rsc", zero);
  // A zero in the air file is rejected before the window is created, so only the start window
  // stays.
  Click(start->Command2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("RSC/Air.rsc"));
  EXPECT_TRUE(messages[0].text.contains("greater than 0"));
  EXPECT_TRUE(start->isVisible());
  EXPECT_EQ(ExistingWindow(WindowId::Form7), nullptr);
  // A missing air file also refuses the opening and names the file.
  dir.remove("RSC/Air.rsc");
  Click(start->Command2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].text.contains("RSC/Air.rsc"));
  EXPECT_TRUE(start->isVisible());
}

TEST_F(Form7Test, MissingElementFolderIsNamed) {
  QDir(dir.path()).rename("RST", "elsewhere");
  Form7* f = open();
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("\"RST\""));
  EXPECT_TRUE(f->isVisible());
  // Only the element list is empty; the window still opens after the warning.
  EXPECT_EQ(f->File1->count(), 0);
}

TEST_F(Form7Test, BadOrVanishedFileKeepsEverythingAsItWas) {
  Form7* f = openAndLoad(true, "Water, Liquid.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  const QStringList rows = [&] {
    QStringList r;
    for (int i = 0; i < f->List1->count(); ++i) r << f->List1->item(i)->text();
    return r;
  }();
  const auto restricted = TableSet.restricted;
  // Rows, data and chart image are copied to prove that a rejected reload changes none of them.
  const QImage chart = f->Picture1->image();
  // The selected file goes bad on disk; OK again refuses it.
  dir.write("RSC/Water, Liquid.rsc", "header\r\n1\r\n2\r\n3\r\n0.01 abc 1\r\n");
  Click(f->Command2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("RSC/Water, Liquid.rsc"));
  EXPECT_TRUE(messages[0].text.contains("Line 5"));
  EXPECT_EQ(f->List1->count(), 81);
  EXPECT_EQ(f->List1->item(0)->text(), rows[0]);
  EXPECT_EQ(TableSet.restricted, restricted);
  EXPECT_EQ(f->Picture1->image(), chart);
  // The chart flag stays 1, since the old table is kept.
  EXPECT_EQ(TableSet.chartFlags[2], 1);
  // A removed file fails the same way, with its name in the warning, and the 81 rows stay.
  dir.remove("RSC/Water, Liquid.rsc");
  Click(f->Command2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].text.contains("RSC/Water, Liquid.rsc"));
  EXPECT_EQ(f->List1->count(), 81);
}
