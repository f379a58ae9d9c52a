/*
 * Shows the mass stopping powers, csda range and radiation yield of a material. Choosing a file in
 * either folder list reads that table's header and shows the material's name, density and mean
 * excitation energy. OK loads the whole table into the shared TableSet, lists its rows and draws
 * its curves. Choosing a row or typing an energy then fills the value boxes and moves the chart
 * markers through shared helpers, which get the widgets, the pairing of each value with its box
 * and line, and the readout ranges from bindings_. Exit and the close box hide the window and show
 * Form6; the close box also destroys it.
 */
#include "windows/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "charts/curves.h"
#include "charts/frames.h"
#include "data/data_folder.h"
#include "data/loaders.h"
#include "data/table_set.h"
#include "data/vocabulary_qt.h"
#include "evaluation/evaluate.h"
#include "export/export_dialog.h"
#include "numbers/numbers_qt.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "windows/openers.h"
#include "windows/working_window.h"

namespace {

// Passed to LoadChosenTable and also shown as a warning when a typed energy finds no table of this
// window loaded.
const QString kSelectMaterial = QStringLiteral(" Select an element or material ");
// Energy and stopping-power offset of the markers (3 ln 10 and 4 ln 10, rounded).
constexpr double kOffset3 = 6.909;
constexpr double kOffset4 = 9.212;

// The values the window shows, in the order of Reading::values.
enum Value { kEnergy = kEnergyValue, kCollision, kRadiative, kTotal, kCsdaRange, kYield };

// Builds a reading from row k of the shared columns; the flag that marks a range and yield is
// false below kFirstCsdaRow.
Reading RowReading(int k) {
  const auto& t = TableSet;
  return {{t.energy[k], t.collision[k], t.radiative[k], t.total[k], t.csdaRange[k],
           t.radiationYield[k]},
          k >= kFirstCsdaRow};  // rows before it have no range and yield
}

// Same layout as RowReading, with the flag taken from the evaluation itself.
Reading TypedReading(const UnrestrictedEvaluation& r) {
  return {{r.E, r.collision, r.radiative, r.total, r.csdaRange, r.radiationYield},
          r.hasRangeAndYield};
}

}  // namespace

// The widgets must all exist and bindings_ must be filled before Form_Load runs at the end,
// because Form_Load uses them.
Form1::Form1(const QString& dataFolder, QWidget* parent)
    : QWidget(parent), dataFolder_(dataFolder) {
  setWindowTitle(QStringLiteral("Mass Stopping Power, csda range, Radiation yield"));
  // 22815 by 14130 twips gives a fixed client area of 1521 by 942 pixels.
  SetClientTwips(this, 22815, 14130);

  const QFont listFont = MakeFont(kMsPGothic, 12);
  // File1 sits under the "Elements" label and File2 under "Compounds and Mixtures".
  File1 = MakeFileList(this, TableFolder::Stp, 240, 600, 1815, 9780, listFont);
  File2 = MakeFileList(this, TableFolder::Stc, 2280, 600, 3615, 9780, listFont);

  List1 = MakeTableList(this, 6240, 960, 5655, 9420);

  Picture1 =
      MakeChart(this, {12360, 120, 10095, 9015, -1.5f, 14.3f, 15.8f, -15.8f, 12}, dataFolder_);
  Picture2 =
      MakeChart(this, {12360, 9240, 10095, 4575, -1.5f, 14.9f, 15.8f, -16.0f, 15.75}, dataFolder_);
  // Line1 and Line5 are vertical and mark the energy on the two charts. The others are horizontal
  // across 0 to 13.80 and mark collision, radiative and total on Picture1 and csda range on
  // Picture2, as the value entries of bindings_ pair them.
  Line1 = Picture1->addMarkerLine(Palette::Cyan, 6.11f, 13.80f, 6.11f, 0.00f);
  Line2 = Picture1->addMarkerLine(Palette::Yellow, 0.00f, 8.16f, 13.80f, 8.16f);
  Line3 = Picture1->addMarkerLine(Palette::Red, 0.00f, 7.31f, 13.80f, 7.31f);
  Line4 = Picture1->addMarkerLine(Palette::White, 0.00f, 8.58f, 13.80f, 8.58f);
  Line5 = Picture2->addMarkerLine(Palette::Cyan, 6.11f, 14.77f, 6.11f, -0.99f);
  Line6 = Picture2->addMarkerLine(Palette::Yellow, 0.00f, 5.87f, 13.80f, 5.87f);

  addLabels();

  const QFont plain = MakeFont(kMsPGothic, 14.25);
  const QFont fixed = MakeFont(kMsGothic, 12);
  Text1 = MakeTextBox(this, 240, 10920, 5655, 405, plain);
  Text2 = MakeTextBox(this, 240, 12000, 2535, 450, plain, kWhite, QStringLiteral("密度"));
  Text6 = MakeTextBox(this, 3360, 12000, 2535, 450, plain, kWhite,
                      QStringLiteral("平均励起エネルギー"));
  // These boxes line up with the panel rows of addLabels by their tops: Text3 energy, Text7
  // collision, Text8 radiative, Text4 total, Text5 csda range, Text9 radiation yield.
  Text3 = MakeTextBox(this, 8520, 10560, 1935, 375, fixed, kLightCyan);
  Text7 = MakeTextBox(this, 8520, 10920, 1935, 375, fixed, kLightCyan);
  Text8 = MakeTextBox(this, 8520, 11280, 1935, 375, fixed, kLightCyan);
  Text4 = MakeTextBox(this, 8520, 11640, 1935, 375, fixed, kLightCyan, QStringLiteral("I"));
  Text5 = MakeTextBox(this, 8520, 12120, 1935, 375, fixed, kLightCyan);
  Text9 = MakeTextBox(this, 8520, 12480, 1935, 375, fixed, kLightCyan);

  Command3 = MakeButton(this, QStringLiteral("⇒"), 7920, 10560, 615, 375, 12, kYellow,
                        QStringLiteral(" 任意エネルギー入力  　"), kMsPGothic);
  Command1 = MakeButton(this, QStringLiteral("Exit"), 240, 13200, 975, 615, 15.75, kLightYellow,
                        QStringLiteral(" bye "));
  Command2 = MakeButton(this, QStringLiteral("OK"), 1680, 12840, 1815, 975, 20.25);
  Command6 = MakeButton(this, QStringLiteral("Reset"), 4680, 13080, 1215, 735, 15.75, kLightYellow,
                        QStringLiteral(" bye "));
  Command4 = MakeButton(this, QStringLiteral("Glossary of terms"), 6360, 13080, 2655, 735, 14.25,
                        kLightYellow, QStringLiteral("   Glossary of terms   "));
  Command5 = MakeButton(this, QStringLiteral("Equal energy interval data table creation"), 9240,
                        13080, 2775, 735, 11.25);

  ConnectCommonHandlers(this);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
  // List rows count from 0 and table rows from 1, so list row 0 shows table row 1.
  connect(List1, &ListBox::rowChosen, this, [this](int row) { ShowUnrestrictedRow(row + 1); });

  // The energy has two entries: one with its box and Line1, and one that only moves Line5 on the
  // lower chart. The yield has a box but no line. The csda range alone uses kOffset4.
  bindings_ = {
      .window = this,
      .elementFiles = File1,
      .compoundFiles = File2,
      .rows = List1,
      .textBoxes = {Text3, Text7, Text8, Text4, Text5, Text9, Text1, Text2, Text6},
      .tableButtons = {Command3, Command5},
      .chartFlag = 1,
      .values =
          {{.value = kEnergy, .box = Text3, .line = Line1, .offset = kOffset3},
           {.value = kEnergy, .line = Line5, .offset = kOffset3},
           {.value = kCollision, .box = Text7, .line = Line2, .offset = kOffset3},
           {.value = kRadiative, .box = Text8, .line = Line3, .offset = kOffset3},
           {.value = kTotal, .box = Text4, .line = Line4, .offset = kOffset3},
           {.value = kCsdaRange, .box = Text5, .line = Line6, .offset = kOffset4, .optional = true},
           {.value = kYield, .box = Text9, .optional = true}},
      .absent = AbsentValue::NoData,
      .readout = {13.8f, 13.8f, kOffset3, kUnrestrictedRows},
  };

  Form_Load();
}

// The "2" and "3" are smaller labels placed after "cm" and into the gap of "density (g/cm  )" to
// stand as exponents.
void Form1::addLabels() {
  const LabelStyle heading{kTimes, 14.25, kHeadingBlue};
  LabelStyle big = heading;
  big.points = 15.75;
  LabelStyle raised = heading;
  raised.points = 11.25;
  MakeLabel(this, QStringLiteral("Elements"), 480, 240, 1185, 345, big);
  MakeLabel(this, QStringLiteral("Compounds and Mixtures"), 2370, 240, 3255, 345, big);
  MakeLabel(this, QStringLiteral("Kinetic"), 6600, 90, 0, 0, heading);
  MakeLabel(this, QStringLiteral("energy"), 6600, 330, 0, 0, heading);
  MakeLabel(this, QStringLiteral("MeV"), 6780, 645, 0, 0, heading);
  MakeLabel(this, QStringLiteral("Mass Stopping Powers"), 8280, 75, 2625, 315, heading);
  MakeLabel(this, QStringLiteral("Collision"), 7710, 360, 0, 0, heading);
  MakeLabel(this, QStringLiteral("Radiative"), 9015, 360, 0, 0, heading);
  MakeLabel(this, QStringLiteral("Total"), 10665, 360, 0, 0, heading);
  MakeLabel(this, QStringLiteral("MeV"), 8730, 645, 0, 0, heading);
  MakeLabel(this, QStringLiteral("cm"), 9360, 645, 0, 0, heading);
  MakeLabel(this, QStringLiteral("2"), 9705, 645, 0, 0, raised);
  MakeLabel(this, QStringLiteral("/g"), 9870, 645, 0, 0, heading);
  MakeLabel(this, QStringLiteral("Material name"), 2040, 10560, 1785, 345, heading);
  MakeLabel(this, QStringLiteral("density (g/cm  )"), 480, 11520, 0, 0, big);
  MakeLabel(this, QStringLiteral("3"), 2160, 11520, 0, 0, raised);
  MakeLabel(this, QStringLiteral("mean excitation energy"), 3120, 11520, 2850, 345, heading);

  LabelStyle panel{kTimes, 14.25, kBlack, true, kLightYellow};
  panel.alignment = Qt::AlignCenter;
  struct Row {
    const char* left;
    const char* right;
    int top;
  };
  // The tops match the value boxes. Each left label ends at 8535, just over the boxes' left edge
  // of 8520, and each right label starts at 10440, just inside their right edge of 10455.
  const Row rows[] = {{"Energy", "MeV", 10560},          {"Collision", "MeV cm2/g", 10920},
                      {"Radiative", "MeV cm2/g", 11280}, {"Total", "MeV cm2/g", 11640},
                      {"csda range", "g/cm2", 12120},    {"Radiation yield", "-----", 12480}};
  for (const Row& r : rows) {
    MakeLabel(this, QString::fromUtf8(r.left), 6360, r.top, 2175, 375, panel);
    MakeLabel(this, QString::fromUtf8(r.right), 10440, r.top, 1575, 375, panel);
  }
}

// Forgets the chosen file, empties the boxes and disables the value boxes and table buttons until
// OK loads a table.
void Form1::Form_Load() {
  TableSet.CurrentDataFile.clear();
  for (TextBox* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8}) box->clear();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Text3, Text4, Text5, Text7, Text8, Command3, Command5}) {
    w->setEnabled(false);
  }
  // setPath re-reads each folder, which leaves no row selected and reports nothing.
  File1->setPath(TableFolderPath(dataFolder_, TableFolder::Stp));
  File2->setPath(TableFolderPath(dataFolder_, TableFolder::Stc));
  List1->clear();
  HideMarkerLines(bindings_);
}

void Form1::OpenFromStartWindow() {
  OpenWorkingWindow(bindings_, [this] { DrawUnrestrictedFrames(*Picture1, *Picture2); });
}

// On a failed read, each list is set back to the file CurrentDataFile names. For a value of the
// form X/name, the list whose FolderText is X shows name selected and the other list shows
// nothing. An empty value gives an indexOf of -1, so both lists show nothing.
void Form1::fileClicked(FileListBox* other, TableFolder folder, const QString& fileName) {
  LoadError error;
  if (!ReadUnrestrictedHeader(dataFolder_, folder, fileName, &error)) {
    ShowWarning(this, error.message());
    // The lists show selected what OK loads: the file CurrentDataFile still names, or none.
    const QString& current = TableSet.CurrentDataFile;
    const qsizetype slash = current.indexOf(QLatin1Char('/'));
    const std::pair<FileListBox*, TableFolder> lists[] = {{File1, TableFolder::Stp},
                                                          {File2, TableFolder::Stc}};
    for (const auto& [list, listFolder] : lists) {
      list->showSelected(slash > 0 && current.left(slash) == FolderText(listFolder)
                             ? current.mid(slash + 1)
                             : QString());
    }
    return;
  }
  Text1->setText(TableSet.MaterialName);
  const double density = TableSet.density;
  // Densities below 0.1 take the exponent mask rather than the fixed one.
  Text2->setText(density >= 0.1 ? FormatMask(density, "#0.000") : FormatMask(density, "0.000E+00"));
  Text6->setText(QStringLiteral("I = ") + FormatMask(TableSet.meanExcitationEnergy, "##0.0") +
                 QStringLiteral(" eV"));
  // Re-reading the other list clears its selection quietly, so only the clicked file stays shown
  // selected.
  other->refresh();
  Command2->setFocus();
}

// A click in the element list clears the compound list, and File2_Click does the reverse.
void Form1::File1_Click(const QString& fileName) { fileClicked(File2, TableFolder::Stp, fileName); }

void Form1::File2_Click(const QString& fileName) { fileClicked(File1, TableFolder::Stc, fileName); }

void Form1::Command2_Click() {
  const auto load = [this](LoadError* error) { return LoadUnrestrictedTable(dataFolder_, error); };
  // When no table is chosen or the load fails, the window is left as it was.
  if (!LoadChosenTable(bindings_, kSelectMaterial, load)) return;
  BeginTableDisplay(bindings_);
  for (TextBox* box : {Text3, Text4, Text5, Text7, Text8}) box->setEnabled(true);
  // Lets pending events such as repaints run while keeping clicks and keys queued until the list
  // is filled.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QStringList rows;
  rows.reserve(kUnrestrictedRows);
  // Table row i is kept in listRowText[i] and shown at list row i-1, which matches the +1 in the
  // rowChosen handler.
  for (int i = 1; i <= kUnrestrictedRows; ++i) {
    TableSet.listRowText[i] = UnrestrictedRowText(TableSet.energy[i], TableSet.collision[i],
                                                  TableSet.radiative[i], TableSet.total[i]);
    rows << TableSet.listRowText[i];
  }
  // Adds every row in a single call instead of inserting them one at a time.
  List1->addItems(rows);
  DrawUnrestrictedCurves(*Picture1, *Picture2);
  EndTableDisplay(bindings_);
}

// Resetting leaves the charts as bare frames without curves.
void Form1::Command6_Click() {
  ResetWindow(bindings_);
  DrawUnrestrictedFrames(*Picture1, *Picture2);
}

void Form1::Command4_Click() { ShowInFront(Window(WindowId::Form4)); }

void Form1::Command5_Click() { OpenForm5(); }

// Window creates Form6 if needed. HideIfExists hides Form4 only if it exists and never creates it.
void Form1::leave() {
  Window(WindowId::Form6)->show();
  HideIfExists(WindowId::Form4);
  hide();
}

void Form1::Command1_Click() { leave(); }

// UnloadWindow hides the window and defers its deletion until this handler has returned. The next
// Window(WindowId::Form1) then builds it afresh and runs Form_Load again.
void Form1::closeEvent(QCloseEvent* event) {
  leave();
  event->accept();
  UnloadWindow(WindowId::Form1);
}

void Form1::Text3_Click() { EmptyValueBoxes(bindings_); }

void Form1::Command3_Click() { StartTyping(bindings_); }

void Form1::Text3_KeyPress() {
  // The shared columns may hold the restricted window's table since this window's last OK:
  // never evaluate a mixture of two tables.
  if (TableSet.columnsOwner != ColumnsOwner::Unrestricted) {
    ShowWarning(this, kSelectMaterial);
    return;
  }
  // Evaluates the typed text; ShowTypedEnergy receives the in-range flag separately from the
  // reading.
  const UnrestrictedEvaluation r = EvaluateUnrestricted(Text3->text());
  ShowTypedEnergy(bindings_, r.inRange, TypedReading(r));
}

void Form1::ShowUnrestrictedRow(int k) {
  // Ignores rows outside 1..kUnrestrictedRows, such as 0 or a row past the end of the table.
  if (k < 1 || k > kUnrestrictedRows) return;
  ShowReading(bindings_, RowReading(k), BoxUpdate::WhenChanged);
}

// Both charts share one readout through bindings_; each passes itself so the coordinates are read
// against the right chart.
void Form1::Picture1_MouseMove(float x, float y) { ReadOffChart(bindings_, *Picture1, x, y); }

void Form1::Picture2_MouseMove(float x, float y) { ReadOffChart(bindings_, *Picture2, x, y); }
