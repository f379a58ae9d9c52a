/*
 * Drives the unrestricted window (Form1) through the shared WindowTest fixture. Tests open it with
 * the start window's Command1 and pick a table from File1 (the STP folder) or File2 (the STC
 * folder). Command2 (OK) then loads that table into the shared TableSet, and the window's boxes,
 * list, marker lines and charts are checked against it. TableSet's arrays are read 1-based, so
 * list row i shows table index i + 1. Failure paths are checked through the collected messages,
 * whose count grows by one per warning across a test.
 */
#include "windows/form1.h"

#include <QDir>
#include <cmath>

#include "app/form3.h"
#include "app/form4.h"
#include "app/form6.h"
#include "charts/chart_record.h"
#include "numbers/numbers_qt.h"
#include "support/window_fixture.h"

namespace {

class Form1Test : public WindowTest {
 protected:
  // Returns null when the click did not leave a Form1 registered, so callers must ASSERT_NE before
  // using it.
  Form1* open() {
    Click(startWindow->Command1);
    return ExistingAs<Form1>(WindowId::Form1);
  }
  // Any list name other than "STP" selects File2, the STC list. Command2 is OK, which loads the
  // clicked file.
  Form1* openAndLoad(const QString& list, const QString& file) {
    Form1* f = open();
    if (f == nullptr) return nullptr;
    ClickFile(list == "STP" ? f->File1 : f->File2, file);
    Click(f->Command2);
    return f;
  }
  // Adds kBorder on both axes to the point toPixel gives, because the mouse works in widget
  // coordinates while the chart's drawing area sits inside the border.
  static void MoveTo(ChartSurface* chart, double x, double y) {
    const QPointF p = chart->toPixel(x, y) + QPointF(ChartSurface::kBorder, ChartSurface::kBorder);
    QTest::mouseMove(chart, p.toPoint());
  }
};

// Lists the controls that are disabled on a fresh window, enabled by a successful OK, and disabled
// again in a freshly created window.
std::vector<QWidget*> ValueControls(Form1* f) {
  return {f->Text3, f->Text4, f->Text5, f->Text7, f->Text8, f->Command3, f->Command5};
}

}  // namespace

// Shows the start window first so the test can check that opening Form1 hides it.
TEST_F(Form1Test, FirstOpeningShowsAnEmptyWindow) {
  Form6* start = startWindow;
  start->show();
  EXPECT_EQ(ExistingWindow(WindowId::Form1), nullptr);
  Form1* f = open();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(start->isVisible());
  EXPECT_EQ(f->windowTitle(), "Mass Stopping Power, csda range, Radiation yield");
  EXPECT_EQ(f->File1->fileNames(), QStringList({"Aluminum.stp", "Lead.stp"}));
  EXPECT_EQ(f->File2->fileNames(), QStringList({"Air.stc", "Water, Liquid.stc"}));
  for (TextBox* box :
       {f->Text1, f->Text2, f->Text6, f->Text3, f->Text7, f->Text8, f->Text4, f->Text5, f->Text9}) {
    EXPECT_TRUE(box->text().isEmpty());
  }
  EXPECT_EQ(f->List1->count(), 0);
  for (QWidget* w : ValueControls(f)) EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(f->File1->isEnabled() && f->File2->isEnabled() && f->Text9->isEnabled());
  EXPECT_EQ(f->Text6->toolTip(), "平均励起エネルギー");
  EXPECT_EQ(f->Command3->toolTip(), " 任意エネルギー入力  　");
  // CurrentDataFile lives in the shared TableSet rather than in the window, so it must be empty
  // before any file is clicked.
  EXPECT_TRUE(TableSet.CurrentDataFile.isEmpty());
  EXPECT_TRUE(messages.empty());
}

// Each case is written as its own STC file, so that clicking it in File2 shows how density and
// excitation energy are formatted.
TEST_F(Form1Test, FileClickShowsNameDensityAndExcitationEnergy) {
  struct Case {
    double density, excitation;
    const char *text2, *text6;
  };
  // The density switches to exponent form only below 0.1. For example, 0.1 shows as "0.100", while
  // 0.09999 shows as "9.999E-02". The excitation energy is always shown with one decimal.
  const Case cases[] = {{2.699, 166, "2.699", "I = 166.0 eV"},
                        {0.1, 75, "0.100", "I = 75.0 eV"},
                        {0.09999, 85.7, "9.999E-02", "I = 85.7 eV"},
                        {0.001205, 85.7, "1.205E-03", "I = 85.7 eV"}};
  int n = 0;
  for (const Case& c : cases) {
    // The files M0.stc to M3.stc are written before open(), so File2 lists them beside Air.stc and
    // Water, Liquid.stc.
    const QString name = QStringLiteral("M%1.stc").arg(n++);
    dir.write("STC/" + name,
              UnrestrictedFixture("Tables for Electrons in  SOMETHING", c.density, c.excitation));
  }
  Form1* f = open();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ClickFile(f->File1, "Aluminum.stp");
  EXPECT_EQ(f->Text1->text(), " ALUMINUM");
  EXPECT_EQ(f->Text2->text(), "2.699");
  EXPECT_EQ(f->Text6->text(), "I = 166.0 eV");
  EXPECT_EQ(TableSet.CurrentDataFile, "STP/Aluminum.stp");
  // After a file click the focus moves to OK, so Enter loads the file.
  EXPECT_EQ(f->focusWidget(), f->Command2);
  for (int k = 0; k < n; ++k) {
    ClickFile(f->File2, QStringLiteral("M%1.stc").arg(k));
    EXPECT_EQ(f->Text2->text(), cases[k].text2);
    EXPECT_EQ(f->Text6->text(), cases[k].text6);
    EXPECT_EQ(f->File1->currentRow(), -1);  // only the clicked list shows a selection
  }
}

TEST_F(Form1Test, OkWithoutSelectionWarnsAndChangesNothing) {
  Form1* f = open();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  Click(f->Command2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, " Select an element or material ");
  EXPECT_EQ(messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(f->List1->count(), 0);
  EXPECT_TRUE(f->File1->isEnabled());
  // chartFlags[1] is the unrestricted window's flag for a loaded table; it stays 0 when OK finds
  // nothing to load.
  EXPECT_EQ(TableSet.chartFlags[1], 0);
}

TEST_F(Form1Test, OkListsLocksAndEnables) {
  Form1* f = openAndLoad("STC", "Water, Liquid.stc");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  // Water, Liquid.stc yields 97 rows, and later tests rely on that count.
  ASSERT_EQ(f->List1->count(), 97);
  const auto& t = TableSet;
  // Table index 1 appears as list row 0; each row is the energy followed by the collision,
  // radiative and total values, in the BoxText format.
  EXPECT_EQ(f->List1->item(0)->text(), " 1.000E-03  " + BoxText(t.collision[1]) + "  " +
                                           BoxText(t.radiative[1]) + "  " + BoxText(t.total[1]));
  EXPECT_EQ(f->List1->item(96)->text().left(11), " 1.000E+03 ");
  // listRowText is 1-based like the other arrays: entry 97 is the last list row, 96.
  EXPECT_EQ(t.listRowText[97], f->List1->item(96)->text());
  EXPECT_FALSE(f->File1->isEnabled());
  EXPECT_FALSE(f->File2->isEnabled());
  for (QWidget* w : ValueControls(f)) EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(t.chartFlags[1], 1);
  // Locked lists do not react.
  QTest::mouseClick(f->File1->viewport(), Qt::LeftButton, {},
                    f->File1->visualItemRect(f->File1->item(0)).center());
  EXPECT_EQ(t.CurrentDataFile, "STC/Water, Liquid.stc");
  // A second OK lists exactly 97 rows again.
  Click(f->Command2);
  // A second OK rebuilds the list rather than appending to it.
  EXPECT_EQ(f->List1->count(), 97);
}

// OK draws the csda range four decades up its axis: the yellow curve of the lower chart runs
// through the point of every row from 17 (the first with a csda range) to 97.
TEST_F(Form1Test, OkDrawsTheCsdaCurveThroughItsRowsPoints) {
  Form1* f = openAndLoad("STC", "Water, Liquid.stc");
  ASSERT_NE(f, nullptr) << "the unrestricted window was not opened";
  const double ln10 = std::log(10.0);
  std::vector<QPointF> rows;
  // Both axes are shifted by a whole number of decades: energy by 3·ln 10 and csda range by 4·ln
  // 10. The rows 17 to kUnrestrictedRows give one polyline of 81 points. The floats match the
  // precision PolylinesOf reports.
  for (int row = 17; row <= kUnrestrictedRows; ++row) {
    rows.emplace_back(static_cast<float>(std::log(TableSet.energy[row]) + 3 * ln10),
                      static_cast<float>(std::log(TableSet.csdaRange[row]) + 4 * ln10));
  }
  EXPECT_EQ(PolylinesOf(*f->Picture2, Palette::Yellow), std::vector<std::vector<QPointF>>{rows});
}

// The rows are drawn without text shaping, which is much cheaper; they must look exactly
// as the shaped text would, the chosen row included, at the top and at the end of the list.
TEST_F(Form1Test, RowsLookAsShapedText) {
  // Row 2 is made current so that the top view holds a highlighted row.
  Form1* f = openAndLoad("STC", "Water, Liquid.stc");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  f->List1->setCurrentRow(2);
  QFont shaped = f->List1->font();
  // A copy of the list's own font with the style strategy reset to PreferDefault stands for the
  // shaped rendering of the same rows.
  shaped.setStyleStrategy(QFont::PreferDefault);
  for (int row : {0, 96}) {
    // Rows 0 and 96 cover the top of the list and its scrolled end; the list's font is put back
    // after each comparison so the next grab is again unshaped.
    f->List1->scrollToItem(f->List1->item(row));
    const QImage unshaped = f->List1->viewport()->grab().toImage();
    const QFont kept = f->List1->font();
    f->List1->setFont(shaped);
    EXPECT_EQ(f->List1->viewport()->grab().toImage(), unshaped) << "around row " << row + 1;
    f->List1->setFont(kept);
  }
}

TEST_F(Form1Test, RowClicksShowTheRowAndPlaceTheMarkers) {
  Form1* f = openAndLoad("STP", "Aluminum.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  const auto& t = TableSet;
  // Row 0 is table index 1: energy 1.000E-03, before the first csda range, so the csda and yield
  // boxes read "no data" and Line6 stays hidden.
  ClickRow(f->List1, 0);
  EXPECT_EQ(f->Text3->text(), "1.000E-03");
  EXPECT_EQ(f->Text7->text(), BoxText(t.collision[1]));
  EXPECT_EQ(f->Text8->text(), BoxText(t.radiative[1]));
  EXPECT_EQ(f->Text4->text(), BoxText(t.total[1]));
  EXPECT_EQ(f->Text5->text(), "no data");
  EXPECT_EQ(f->Text9->text(), "no data");
  EXPECT_FALSE(f->Line6->isVisible());
  for (MarkerLine* l : {f->Line1, f->Line2, f->Line3, f->Line4, f->Line5})
    EXPECT_TRUE(l->isVisible());
  // Row 15 (index 16) is still before the csda data; row 16 (index 17) is the first row that has
  // it, and so the first that shows Line6.
  ClickRow(f->List1, 15);
  EXPECT_EQ(f->Text5->text(), "no data");
  ClickRow(f->List1, 16);
  EXPECT_EQ(f->Text3->text(), "1.000E-02");
  EXPECT_EQ(f->Text5->text(), BoxText(t.csdaRange[17]));
  EXPECT_EQ(f->Text9->text(), BoxText(t.radiationYield[17]));
  EXPECT_TRUE(f->Line6->isVisible());
  // The marker x is the log of the energy plus a constant offset. Line1 is vertical (x2 equals
  // x1), and Line5 shares its x.
  EXPECT_FLOAT_EQ(f->Line1->x1(), static_cast<float>(std::log(0.01) + 6.909));
  EXPECT_FLOAT_EQ(f->Line1->x2(), f->Line1->x1());
  EXPECT_FLOAT_EQ(f->Line1->y1(), 13.80f);  // the fixed extent stays
  EXPECT_FLOAT_EQ(f->Line5->x1(), f->Line1->x1());
  EXPECT_FLOAT_EQ(f->Line2->y1(), static_cast<float>(std::log(t.collision[17]) + 6.909));
  EXPECT_FLOAT_EQ(f->Line6->y2(), static_cast<float>(std::log(t.csdaRange[17]) + 9.212));
}

TEST_F(Form1Test, ResetUnlocksAndOkReloadsTheSameFile) {
  Form1* f = openAndLoad("STP", "Lead.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ClickRow(f->List1, 30);
  // Command6 is Reset: it clears the boxes, list, markers and chart flag and unlocks the file
  // lists, but keeps CurrentDataFile.
  Click(f->Command6);
  EXPECT_TRUE(f->File1->isEnabled() && f->File2->isEnabled());
  EXPECT_EQ(f->List1->count(), 0);
  for (TextBox* box :
       {f->Text1, f->Text2, f->Text6, f->Text3, f->Text7, f->Text8, f->Text4, f->Text5, f->Text9}) {
    EXPECT_TRUE(box->text().isEmpty());
  }
  EXPECT_FALSE(f->Command3->isEnabled());
  EXPECT_FALSE(f->Command5->isEnabled());
  EXPECT_TRUE(f->Text3->isEnabled());  // Reset leaves the value boxes as they are
  EXPECT_EQ(TableSet.chartFlags[1], 0);
  for (MarkerLine* l : {f->Line1, f->Line2, f->Line3, f->Line4, f->Line5, f->Line6}) {
    EXPECT_FALSE(l->isVisible());
  }
  // OK after Reset reloads the kept file without a click, so the name box stays empty; only a file
  // click fills Text1.
  Click(f->Command2);
  EXPECT_EQ(f->List1->count(), 97);
  EXPECT_TRUE(f->Text1->text().isEmpty());
  EXPECT_EQ(TableSet.CurrentDataFile, "STP/Lead.stp");
}

TEST_F(Form1Test, ExitAndReopenKeepTheValueBoxesEnabled) {
  Form1* f = openAndLoad("STP", "Lead.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  // A second Command4 click reuses the existing glossary window instead of creating another.
  Click(f->Command4);  // glossary
  Form4* glossary = ExistingAs<Form4>(WindowId::Form4);
  ASSERT_NE(glossary, nullptr) << notOpened("glossary");
  Click(f->Command4);
  EXPECT_EQ(ExistingWindow(WindowId::Form4), glossary);  // one glossary window
  Click(startWindow->Command4);                          // the reference window is open too
  Form3* reference = ExistingAs<Form3>(WindowId::Form3);
  ASSERT_NE(reference, nullptr) << notOpened("reference");
  // Exit (Command1) hides this window and its glossary, leaves the reference window open and
  // brings back the start window.
  Click(f->Command1);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(glossary->isVisible());
  EXPECT_TRUE(reference->isVisible());
  EXPECT_TRUE(startWindow->isVisible());
  // Reopening returns the same object, cleared like a first opening, but Text3 stays enabled as
  // before.
  Form1* again = open();
  ASSERT_NE(again, nullptr) << notOpened("unrestricted");
  EXPECT_EQ(again, f);
  EXPECT_EQ(f->List1->count(), 0);
  EXPECT_TRUE(f->Text1->text().isEmpty());
  EXPECT_TRUE(f->File1->isEnabled());
  EXPECT_TRUE(f->Text3->isEnabled());
  EXPECT_FALSE(f->Command3->isEnabled());
  EXPECT_TRUE(TableSet.CurrentDataFile.isEmpty());
}

TEST_F(Form1Test, CloseBoxUnloadsTheWindow) {
  Form1* f = openAndLoad("STP", "Lead.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  Click(f->Command4);
  Form4* glossary = ExistingAs<Form4>(WindowId::Form4);
  ASSERT_NE(glossary, nullptr) << notOpened("glossary");
  // Unlike Exit, the close box destroys the window; processEvents lets the close take effect
  // first.
  f->close();
  QApplication::processEvents();
  EXPECT_TRUE(startWindow->isVisible());
  EXPECT_FALSE(glossary->isVisible());
  // Delivers pending deleteLater calls, so the window is truly gone before ExistingWindow is
  // checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExistingWindow(WindowId::Form1), nullptr);
  Form1* fresh = open();
  ASSERT_NE(fresh, nullptr) << notOpened("unrestricted");
  // The fresh window starts with the value controls disabled again, unlike a reopened one.
  for (QWidget* w : ValueControls(fresh)) EXPECT_FALSE(w->isEnabled());
  EXPECT_EQ(fresh->List1->count(), 0);
}

TEST_F(Form1Test, BadFilesWarnAndKeepTheWindowAsItWas) {
  QByteArray broken = UnrestrictedFixture("Electrons in  BROKEN", 1, 50);
  // Cutting 200 bytes off the end keeps the header readable (the click shows " BROKEN") but makes
  // OK fail with a warning that the file ends too soon.
  broken.truncate(broken.size() - 200);
  dir.write("STP/Broken.stp", broken);
  dir.write("STP/Short.stp", "Too short\r\n");
  Form1* f = openAndLoad("STP", "Lead.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  // This copy lets the test prove that a failed load leaves the energy array untouched.
  const auto energy = TableSet.energy;
  // Reset unlocks the lists so that further files can be clicked.
  Click(f->Command6);
  ClickFile(f->File1, "Short.stp");
  // Short.stp fails already at the click, so CurrentDataFile stays on Lead.stp.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("STP/Short.stp"));
  EXPECT_EQ(TableSet.CurrentDataFile, "STP/Lead.stp");
  ClickFile(f->File1, "Broken.stp");
  EXPECT_EQ(f->Text1->text(), " BROKEN");
  Click(f->Command2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].kind, MessageKind::Warning);
  EXPECT_TRUE(messages[1].text.contains("STP/Broken.stp"));
  EXPECT_TRUE(messages[1].text.contains("ends"));
  EXPECT_EQ(f->List1->count(), 0);
  EXPECT_TRUE(f->File1->isEnabled());
  EXPECT_FALSE(f->Command5->isEnabled());
  EXPECT_EQ(TableSet.chartFlags[1], 0);
  EXPECT_EQ(TableSet.energy, energy);
}

// After a click on a file whose header cannot be read, the lists show selected the file
// OK loads (the one chosen before), or nothing when none was chosen.
TEST_F(Form1Test, AnUnreadableFileLeavesTheSelectionOnWhatOkLoads) {
  dir.write("STP/Short.stp", "Too short\r\n");
  dir.write("STC/Bad.stc", "x\r\n");
  // Returns the name when exactly one item is selected, and otherwise the count as text, so "0"
  // means nothing is selected.
  auto selected = [](const FileListBox* list) {
    const auto items = list->selectedItems();
    return items.size() == 1 ? items.first()->text() : QString::number(items.size());
  };
  Form1* f = open();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ClickFile(f->File1, "Short.stp");
  // With no earlier choice, the bad click leaves nothing selected and no current row.
  EXPECT_EQ(selected(f->File1), "0");
  EXPECT_EQ(f->File1->currentRow(), -1);
  ClickFile(f->File1, "Lead.stp");
  ClickFile(f->File2, "Bad.stc");
  EXPECT_EQ(selected(f->File1), "Lead.stp");
  EXPECT_EQ(selected(f->File2), "0");
  // Bad clicks add messages in turn: Short.stp is 1, Bad.stc is 2, and this click is 3; after
  // Reset, Bad.stc again makes 4.
  ClickFile(f->File1, "Short.stp");
  EXPECT_EQ(selected(f->File1), "Lead.stp");
  Click(f->Command2);
  EXPECT_EQ(f->List1->count(), 97);
  EXPECT_EQ(TableSet.CurrentDataFile, "STP/Lead.stp");
  // After Reset the lists show nothing selected; a bad click puts the selection back on the
  // file OK would load again.
  Click(f->Command6);
  ClickFile(f->File2, "Bad.stc");
  EXPECT_EQ(selected(f->File1), "Lead.stp");
  EXPECT_EQ(selected(f->File2), "0");
  EXPECT_EQ(messages.size(), 4u);
  // The restored selection is a selection like any other: clicking it reads it again.
  ClickFile(f->File1, "Lead.stp");
  EXPECT_EQ(f->Text1->text(), " LEAD");
  EXPECT_EQ(messages.size(), 4u);
}

TEST_F(Form1Test, MissingFolderIsNamedAndTheWindowStillOpens) {
  // Renaming STC makes that folder missing while the STP folder stays.
  QDir(dir.path()).rename("STC", "elsewhere");
  Form1* f = open();
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("\"STC\""));
  EXPECT_TRUE(f->isVisible());
  // Only the missing folder's list is empty; File1 still lists its two STP files.
  EXPECT_EQ(f->File2->count(), 0);
  EXPECT_EQ(f->File1->count(), 2);
}
