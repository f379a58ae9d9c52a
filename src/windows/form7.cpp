/*
 * Runs the restricted window. The constructor builds its controls and fills one WindowBindings
 * that maps value boxes and marker lines to the values of a Reading; most handlers pass that
 * binding to the shared working-window functions. OK loads the chosen table into the shared
 * TableSet, lists its rows and draws the curves. A list click, a chart pointer movement or Enter
 * in the energy box then becomes a Reading, which ShowReading writes to the boxes and marker
 * lines. tableLoaded_ and TableSet.columnsOwner keep Enter from evaluating columns that this
 * window did not load.
 */
#include "windows/form7.h"

#include <QCloseEvent>
#include <QPixmap>

#include "charts/curves.h"
#include "charts/frames.h"
#include "charts/legend_images.h"
#include "data/data_folder.h"
#include "data/loaders.h"
#include "data/table_set.h"
#include "data/vocabulary_qt.h"
#include "evaluation/evaluate.h"
#include "export/export_dialog.h"
#include "export/export_pictures.h"
#include "numbers/numbers_qt.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "windows/openers.h"
#include "windows/working_window.h"

namespace {
const QString kCutOff = QStringLiteral("Cut-off energy ⊿ = 10 (keV)");
// The warning OK shows when no file has been clicked since the window was opened or reset.
const QString kSelectMaterial = QStringLiteral("元素または物質を選択して下さい");
// Energy and stopping-power offsets of the markers (2 ln 10 and ln 10, rounded).
constexpr double kEnergyOffset = 4.606;
constexpr double kPowerOffset = 2.303;
// Picture3 and Picture4 are placed inside Picture2, so their offsets are measured from that
// chart's border.
constexpr int kChartBorder = ChartSurface::kBorder;

// The values the window shows, in the order of Reading::values.
enum Value { kEnergy = kEnergyValue, kCollision, kRestricted, kRatio };

// Row i is read straight from the TableSet columns, so it must be between 1 and kRestrictedRows.
// The ratio counts as present only when a compound or mixture file was chosen.
Reading RowReading(int i) {
  const auto& t = TableSet;
  return {{t.energy[i], t.collision[i], t.restricted[i], t.ratioToAir[i]}, t.compoundSelected == 1};
}

// A typed energy has the ratio only when the evaluation reports one in hasRatio.
Reading TypedReading(const RestrictedEvaluation& r) {
  return {{r.E, r.collision, r.restricted, r.ratio}, r.hasRatio};
}

// The picture is moved into the box, and the box is a child of `parent`, so it moves with that
// widget.
PictureBox* MakePicture(QWidget* parent, DrawnPicture picture, int left, int top) {
  auto* box = new PictureBox(parent, std::move(picture));
  box->move(left, top);
  return box;
}
}  // namespace

Form7::Form7(const QString& dataFolder, QWidget* parent)
    : QWidget(parent), dataFolder_(dataFolder) {
  setWindowTitle(QStringLiteral("Mass Restricted Collision Stopping Powers"));
  SetClientTwips(this, 21990, 14355);

  const QFont listFont = MakeFont(kMsPGothic, 14.25);
  // File1 lists the element tables (Rst) and File2 the compound tables (Rsc). bindings_ names them
  // as elementFiles and compoundFiles, in that order.
  File1 = MakeFileList(this, TableFolder::Rst, 240, 720, 1815, 10065, listFont);
  File2 = MakeFileList(this, TableFolder::Rsc, 2280, 720, 3615, 10065, listFont);

  Text1 = MakeTextBox(this, 360, 11640, 5055, 480, MakeFont(kMeiryo, 14.25));
  Text2 = MakeTextBox(this, 360, 12360, 5055, 435, MakeFont(kMsPGothic, 15.75));
  Text2->setText(kCutOff);

  Command2 = MakeButton(this, QStringLiteral("OK"), 2160, 13080, 1575, 975, 20.25);
  Command1 = MakeButton(this, QStringLiteral("Exit"), 360, 13440, 1095, 615, 15.75, kLightYellow,
                        QStringLiteral(" bye "));
  Command4 = MakeButton(this, QStringLiteral("Reset"), 4560, 13440, 1095, 615, 15.75, kLightYellow,
                        QStringLiteral(" bye "));

  List1 = MakeTableList(this, 6240, 1320, 4815, 9420);

  addLabels();

  Command3 = MakeButton(this, QStringLiteral("⇒"), 7560, 11280, 495, 375, 11.25, kYellow,
                        QStringLiteral(" 任意エネルギー入力 "), kMsPGothic);
  const QFont valueFont = MakeFont(kMsGothic, 14.25);
  Text3 = MakeTextBox(this, 8040, 11280, 1575, 435, valueFont, kLightCyan);
  Text7 = MakeTextBox(this, 8040, 11640, 1575, 435, valueFont, kLightCyan);
  Text8 = MakeTextBox(this, 8040, 12000, 1575, 435, valueFont, kLightCyan);
  Text4 = MakeTextBox(this, 9720, 12480, 1335, 405, valueFont, kLightCyan);
  Command5 = MakeButton(this, QStringLiteral("Equal energy interval data table creation"), 6720,
                        13200, 3255, 855, 14.25);

  // With top 7.2 and height -8.0, the upper chart runs from y = 7.2 at its top edge down to 7.2 -
  // 8.0 = -0.8 at its bottom, and x runs from -1.5 to -1.5 + 13.5 = 12.0. The lower chart runs
  // from y = 1.22 down to 1.22 - 0.54 = 0.68.
  Picture1 = MakeChart(this, {11400, 240, 10335, 8175, -1.5f, 7.2f, 13.5f, -8.0f, 12}, dataFolder_);
  Picture2 =
      MakeChart(this, {11400, 8520, 10335, 5655, -1.5f, 1.22f, 13.5f, -0.54f, 15.75}, dataFolder_);
  Picture3 = MakePicture(Picture2, SymbolLegendPicture(), kChartBorder + Px(1440),
                         kChartBorder + Px(1080));
  Picture4 = MakePicture(Picture2, RatioAxisTitlePicture(), kChartBorder + Px(240),
                         kChartBorder + Px(720));
  Picture4->hide();
  Picture5 = MakePicture(this, ExportIconPicture(), Px(10320), Px(13440));
  setWindowIcon(ExportDialogIcon());

  // These are only starting positions. PlaceLine moves Line1 and Line4 along x (energy) and the
  // other lines along y.
  Line1 = Picture1->addMarkerLine(Palette::Cyan, 5.00f, 6.92f, 5.00f, 0.00f);
  Line2 = Picture1->addMarkerLine(Palette::Yellow, 0.00f, 3.41f, 11.50f, 3.41f);
  Line3 = Picture1->addMarkerLine(Palette::Red, 0.00f, 2.00f, 11.50f, 2.00f);
  Line4 = Picture2->addMarkerLine(Palette::Cyan, 5.00f, 1.20f, 5.00f, 0.70f);
  Line5 = Picture2->addMarkerLine(Palette::Yellow, 0.00f, 1.06f, 11.50f, 1.06f);

  // The shared helper connects the controls both windows name alike. Command4 (Reset), Command5
  // (export) and the list are this window's own connections.
  ConnectCommonHandlers(this);
  connect(Command4, &QPushButton::clicked, this, &Form7::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form7::Command5_Click);
  // The list is 0-based and table rows are 1-based, so list row 0 is table row 1.
  connect(List1, &ListBox::rowChosen, this, [this](int row) { ShowRestrictedRow(row + 1); });

  // chartFlag 2 is the TableSet.chartFlags element that OK sets and Reset clears, which turns the
  // chart readout on and off. Text1 and Text2 are emptied by Reset but are not value boxes, so OK
  // leaves them alone. The energy appears twice so that the ratio chart gets its own vertical
  // marker. With AbsentValue::Unchanged, an element keeps the "---" that OK writes into the ratio
  // box.
  bindings_ = {
      .window = this,
      .elementFiles = File1,
      .compoundFiles = File2,
      .rows = List1,
      .textBoxes = {Text1, Text2, Text3, Text7, Text8, Text4},
      .tableButtons = {Command3, Command5},
      .chartFlag = 2,
      .values = {{.value = kEnergy, .box = Text3, .line = Line1, .offset = kEnergyOffset},
                 {.value = kCollision, .box = Text7, .line = Line2, .offset = kPowerOffset},
                 {.value = kRestricted, .box = Text8, .line = Line3, .offset = kPowerOffset},
                 // The ratio chart's lines are shown for compounds only.
                 {.value = kEnergy, .line = Line4, .offset = kEnergyOffset, .optional = true},
                 {.value = kRatio,
                  .box = Text4,
                  .line = Line5,
                  .linear = true,
                  .mask = "0.0000",
                  .optional = true}},
      .absent = AbsentValue::Unchanged,
      .readout = {11.5f, 6.9f, kEnergyOffset, kRestrictedRows},
  };

  // With TableSet.CurrentDataFile empty, OK warns until a file is clicked.
  Form_Load();
}

void Form7::addLabels() {
  // Each style after heading is a copy with one field changed, so they all share font, colour or
  // alignment with heading.
  LabelStyle heading{kTimes, 14.25, kHeadingBlue};
  heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
  LabelStyle big = heading;
  big.points = 15.75;
  LabelStyle rho{kMeiryo, 12, kBlue};
  rho.alignment = heading.alignment;
  LabelStyle raised{kMeiryo, 9, kHeadingBlue};
  raised.alignment = heading.alignment;
  LabelStyle boxed{kTimes, 14.25, kBlack, true, kLightYellow};
  boxed.alignment = Qt::AlignCenter;
  LabelStyle boxedSmall = boxed;
  boxedSmall.points = 12;

  MakeLabel(this, QStringLiteral("Elements"), 600, 240, 1185, 345, big);
  MakeLabel(this, QStringLiteral("Compounds and Mixtures"), 2400, 240, 3255, 345, big);
  MakeLabel(this, QStringLiteral("Material name"), 2160, 11160, 1785, 345, big);
  MakeLabel(this, QStringLiteral("Kinetic"), 6600, 240, 795, 315, heading);
  MakeLabel(this, QStringLiteral("energy"), 6630, 480, 765, 315, heading);
  MakeLabel(this, QStringLiteral("MeV"), 6780, 960, 585, 315, heading);
  MakeLabel(this, QStringLiteral("Collision Stopping Power"), 7905, 360, 2895, 315, heading);
  MakeLabel(this, QStringLiteral("S/"), 8280, 645, 255, 315, heading);
  MakeLabel(this, QStringLiteral("ρ"), 8640, 585, 150, 360, rho);
  MakeLabel(this, QStringLiteral("L/"), 9720, 645, 255, 315, heading);
  MakeLabel(this, QStringLiteral("ρ"), 10080, 585, 150, 360, rho);
  MakeLabel(this, QStringLiteral("MeV"), 8610, 945, 585, 315, heading);
  MakeLabel(this, QStringLiteral("cm"), 9210, 945, 375, 315, heading);
  MakeLabel(this, QStringLiteral("2"), 9585, 945, 135, 270, raised);
  MakeLabel(this, QStringLiteral("/g"), 9750, 945, 225, 315, heading);
  MakeLabel(this, QStringLiteral("Energy"), 6240, 11280, 1335, 435, boxed);
  MakeLabel(this, QStringLiteral("MeV"), 9600, 11280, 1455, 435, boxed);
  MakeLabel(this, QStringLiteral("Unrestricted"), 6240, 11640, 1815, 435, boxed);
  MakeLabel(this, QStringLiteral("MeV cm2/g"), 9600, 11640, 1455, 435, boxedSmall);
  MakeLabel(this, QStringLiteral("Restricted"), 6240, 12000, 1815, 435, boxed);
  MakeLabel(this, QStringLiteral("MeV cm2/g"), 9600, 12000, 1455, 435, boxedSmall);
  MakeLabel(this, QStringLiteral(" (L/   ) ratio : med/air"), 6240, 12480, 3405, 405, boxed);
  // The ρ is transparent: it fills the blanks of Label12 and leaves its ")" showing.
  LabelStyle rhoBold{kMsPGothic, 14.25, kBlack};
  rhoBold.bold = true;
  rhoBold.alignment = Qt::AlignCenter;
  MakeLabel(this, QStringLiteral("ρ"), 7155, 12525, 300, 285, rhoBold);
}

void Form7::Form_Load() {
  // Text4 is not in this list, so its text stays until Reset or OK empties it.
  TableSet.CurrentDataFile.clear();
  for (TextBox* box : {Text1, Text2, Text3, Text7, Text8}) box->clear();
  File1->setPath(TableFolderPath(dataFolder_, TableFolder::Rst));
  File2->setPath(TableFolderPath(dataFolder_, TableFolder::Rsc));
  List1->clear();
}

void Form7::OpenFromStartWindow() {
  // Enter in the energy box stays inert until OK loads a table again. TableSet may meanwhile have
  // been filled by the other window.
  tableLoaded_ = false;
  OpenWorkingWindow(bindings_,
                    [this] { DrawRestrictedFrames(*Picture1, *Picture2, *Picture3, *Picture4); });
}

void Form7::fileClicked(FileListBox* other, TableFolder folder, const QString& fileName) {
  TableSet.CurrentDataFile = TableFilePath(folder, fileName);
  // Four characters are dropped for the extension, so "Water, Liquid.rsc" is shown as "Water,
  // Liquid".
  Text1->setText(fileName.left(fileName.size() - 4));
  Text2->setText(kCutOff);
  // The folder, not the file, decides the kind. This flag later decides whether rows carry a ratio
  // and whether the ratio chart reads off.
  TableSet.compoundSelected = KindOf(folder) == MaterialKind::Compound ? 1 : 0;
  other->refresh();
  Command2->setFocus();
}

void Form7::File1_Click(const QString& fileName) { fileClicked(File2, TableFolder::Rst, fileName); }

void Form7::File2_Click(const QString& fileName) { fileClicked(File1, TableFolder::Rsc, fileName); }

void Form7::Command2_Click() {
  // LoadRestrictedTable overwrites `layout` through the pointer. The Compound default holds only
  // if the load leaves it untouched.
  MaterialKind layout = MaterialKind::Compound;
  const auto load = [this, &layout](LoadError* error) {
    return LoadRestrictedTable(dataFolder_, &layout, error);
  };
  // A missing choice or a failed load returns here, so the list, charts and boxes keep what they
  // showed.
  if (!LoadChosenTable(bindings_, kSelectMaterial, load)) return;
  BeginTableDisplay(bindings_);
  // This must come after BeginTableDisplay, which empties Text4 along with the other value boxes.
  if (layout == MaterialKind::Element) Text4->setText(QStringLiteral("---"));
  QStringList rows;
  rows.reserve(kRestrictedRows);
  // Rows are numbered from 1. Row k lands at list index k - 1, matching the row + 1 in the
  // rowChosen connection.
  for (int i = 1; i <= kRestrictedRows; ++i) {
    rows << RestrictedRowText(TableSet.energy[i], TableSet.collision[i], TableSet.restricted[i]);
  }
  List1->addItems(rows);
  DrawRestrictedCurves(*Picture1, *Picture2, *Picture3, *Picture4);
  // Only here does the chart readout turn on and the file lists lock, so pointer movement during
  // loading reads nothing.
  EndTableDisplay(bindings_);
  tableLoaded_ = true;
}

void Form7::Command4_Click() { ResetWindow(bindings_); }

void Form7::Command5_Click() { OpenForm11(); }

// Any open export window is hidden first, then control returns to the start window.
void Form7::leave() {
  HideIfExists(WindowId::Form11);
  hide();
  Window(WindowId::Form6)->show();
}

void Form7::Command1_Click() { leave(); }

void Form7::closeEvent(QCloseEvent* event) {
  // The close is handled like Exit, and then the window is unloaded from the registry.
  leave();
  event->accept();
  UnloadWindow(WindowId::Form7);
}

void Form7::Text3_Click() { EmptyValueBoxes(bindings_); }

void Form7::Command3_Click() { StartTyping(bindings_); }

void Form7::Text3_KeyPress() {
  // Until OK has loaded a table of this window, the shared columns hold nothing this window
  // can evaluate: Enter does nothing.
  if (!tableLoaded_ || TableSet.columnsOwner != ColumnsOwner::Restricted) return;
  // Out of range, ShowTypedEnergy warns and empties the energy box without touching the other
  // boxes or lines.
  const RestrictedEvaluation r = EvaluateRestricted(Text3->text());
  ShowTypedEnergy(bindings_, r.inRange, TypedReading(r));
}

void Form7::ShowRestrictedRow(int i) {
  // Indices outside the table are dropped, since RowReading indexes the columns without checking.
  if (i < 1 || i > kRestrictedRows) return;
  ShowReading(bindings_, RowReading(i), BoxUpdate::WhenChanged);
}

// ReadOffChart does nothing until OK has set this window's chart flag.
void Form7::Picture1_MouseMove(float x, float y) { ReadOffChart(bindings_, *Picture1, x, y); }

// The ratio chart reads off only while it shows a ratio curve.
void Form7::Picture2_MouseMove(float x, float y) {
  if (TableSet.compoundSelected != 0) ReadOffChart(bindings_, *Picture2, x, y);
}
