#include "windows/form7.h"

#include <QCloseEvent>
#include <QDir>
#include <QPixmap>
#include <cmath>

#include "charts/chart_image.h"
#include "charts/curves.h"
#include "charts/frames.h"
#include "charts/legend_images.h"
#include "charts/nearest_row.h"
#include "data/loaders.h"
#include "data/table_set.h"
#include "evaluation/evaluate.h"
#include "evaluation/numbers_qt.h"
#include "export/export_dialog.h"
#include "export/export_pictures.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "windows/openers.h"

namespace {
const QString kCutOff = QStringLiteral("Cut-off energy ⊿ = 10 (keV)");
const QString kSelectMaterial = QStringLiteral("元素または物質を選択して下さい");
// Energy and stopping-power offsets of the markers (2 ln 10 and ln 10, rounded).
constexpr double kEnergyOffset = 4.606;
constexpr double kPowerOffset = 2.303;
constexpr int kChartBorder = ChartSurface::kBorder;

QLabel* MakeImage(QWidget* parent, const QImage& image, int left, int top) {
  auto* label = new QLabel(parent);
  label->setPixmap(QPixmap::fromImage(image));
  label->setGeometry(left, top, image.width(), image.height());
  return label;
}
}  // namespace

Form7::Form7(const QString& dataFolder, QWidget* parent)
    : QWidget(parent), dataFolder_(dataFolder) {
  setWindowTitle(QStringLiteral("Mass Restricted Collision Stopping Powers"));
  SetClientTwips(this, 21990, 14355);

  const QFont listFont = MakeFont(kMsPGothic, 14.25);
  File1 = new FileListBox(this);
  File1->setPattern(QStringLiteral("*.rst"));
  PlaceTwips(File1, 240, 720, 1815, 10065);
  File2 = new FileListBox(this);
  File2->setPattern(QStringLiteral("*.rsc"));
  PlaceTwips(File2, 2280, 720, 3615, 10065);
  File1->setFont(listFont);
  File2->setFont(listFont);

  Text1 = MakeTextBox(this, 360, 11640, 5055, 480, MakeFont(kMeiryo, 14.25));
  Text2 = MakeTextBox(this, 360, 12360, 5055, 435, MakeFont(kMsPGothic, 15.75));
  Text2->setText(kCutOff);

  Command2 = MakeButton(this, QStringLiteral("OK"), 2160, 13080, 1575, 975, 20.25);
  Command1 = MakeButton(this, QStringLiteral("Exit"), 360, 13440, 1095, 615, 15.75, kLightYellow,
                        QStringLiteral(" bye "));
  Command4 = MakeButton(this, QStringLiteral("Reset"), 4560, 13440, 1095, 615, 15.75, kLightYellow,
                        QStringLiteral(" bye "));

  List1 = new ListBox(this);
  List1->setFont(MakeRowListFont(12));
  List1->setUniformItemSizes(true);
  PlaceTwips(List1, 6240, 1320, 4815, 9420);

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

  Picture1 = new ChartSurface(this);
  PlaceTwips(Picture1, 11400, 240, 10335, 8175);
  Picture1->setScale(-1.5f, 7.2f, 13.5f, -8.0f);
  Picture1->setDesignFontSize(12);
  Picture2 = new ChartSurface(this);
  PlaceTwips(Picture2, 11400, 8520, 10335, 5655);
  Picture2->setScale(-1.5f, 1.22f, 13.5f, -0.54f);
  Picture2->setDesignFontSize(15.75);
  for (ChartSurface* chart : {Picture1, Picture2}) EnableChartImageMenu(chart);
  Picture3 =
      MakeImage(Picture2, SymbolLegendImage(), kChartBorder + Px(1440), kChartBorder + Px(1080));
  Picture4 =
      MakeImage(Picture2, RatioAxisTitleImage(), kChartBorder + Px(240), kChartBorder + Px(720));
  Picture4->hide();
  Picture5 = MakeImage(this, ExportIconPicture().toImage(), Px(10320), Px(13440));
  setWindowIcon(ExportDialogIcon());

  Line1 = Picture1->addMarkerLine(Palette::Cyan, 5.00f, 6.92f, 5.00f, 0.00f);
  Line2 = Picture1->addMarkerLine(Palette::Yellow, 0.00f, 3.41f, 11.50f, 3.41f);
  Line3 = Picture1->addMarkerLine(Palette::Red, 0.00f, 2.00f, 11.50f, 2.00f);
  Line4 = Picture2->addMarkerLine(Palette::Cyan, 5.00f, 1.20f, 5.00f, 0.70f);
  Line5 = Picture2->addMarkerLine(Palette::Yellow, 0.00f, 1.06f, 11.50f, 1.06f);

  connect(File1, &FileListBox::fileClicked, this, &Form7::File1_Click);
  connect(File2, &FileListBox::fileClicked, this, &Form7::File2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form7::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form7::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form7::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form7::Command5_Click);
  connect(Text3, &TextBox::clicked, this, &Form7::Text3_Click);
  connect(Text3, &QLineEdit::returnPressed, this, &Form7::Text3_KeyPress);
  connect(List1, &ListBox::rowChosen, this, [this](int row) { ShowRestrictedRow(row + 1); });
  connect(Picture1, &ChartSurface::mouseMoved, this, &Form7::Picture1_MouseMove);
  connect(Picture2, &ChartSurface::mouseMoved, this, &Form7::Picture2_MouseMove);

  Form_Load();
}

void Form7::addLabels() {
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
  TableSet.CurrentDataFile.clear();
  for (TextBox* box : {Text1, Text2, Text3, Text7, Text8}) box->clear();
  File1->setPath(QDir(dataFolder_).filePath(QStringLiteral("RST")));
  File2->setPath(QDir(dataFolder_).filePath(QStringLiteral("RSC")));
  List1->clear();
}

void Form7::OpenFromStartWindow() {
  List1->clear();
  for (TextBox* box : {Text1, Text2, Text3, Text7, Text8, Text4}) box->clear();
  File1->refresh();
  File2->refresh();
  File1->setEnabled(true);
  File2->setEnabled(true);
  Command3->setEnabled(false);
  Command5->setEnabled(false);
  TableSet.CurrentDataFile.clear();
  TableSet.chartFlags[2] = 0;
  tableLoaded_ = false;
  DrawRestrictedFrames(*Picture1, *Picture2, *Picture3, *Picture4);
  show();
  activateWindow();
  WarnAboutMissingFolders(this, {File1, File2});
}

void Form7::fileClicked(FileListBox* other, const QString& folder, const QString& fileName,
                        int compound) {
  TableSet.CurrentDataFile = folder + QLatin1Char('/') + fileName;
  Text1->setText(fileName.left(fileName.size() - 4));
  Text2->setText(kCutOff);
  TableSet.compoundSelected = compound;
  other->refresh();
  Command2->setFocus();
}

void Form7::File1_Click(const QString& fileName) {
  fileClicked(File2, QStringLiteral("RST"), fileName, 0);
}

void Form7::File2_Click(const QString& fileName) {
  fileClicked(File1, QStringLiteral("RSC"), fileName, 1);
}

void Form7::Command2_Click() {
  if (TableSet.CurrentDataFile.isEmpty()) {
    ShowWarning(this, kSelectMaterial);
    return;
  }
  // The table is read first: a file that cannot be used leaves the window as it was.
  RestrictedLayout layout = RestrictedLayout::Compound;
  LoadError error;
  if (!LoadRestrictedTable(dataFolder_, &layout, &error)) {
    ShowWarning(this, error.message());
    return;
  }
  Command3->setEnabled(true);
  Command5->setEnabled(true);
  File1->setEnabled(false);
  File2->setEnabled(false);
  for (TextBox* box : {Text3, Text7, Text8, Text4}) box->clear();
  List1->clear();
  if (layout == RestrictedLayout::Element) Text4->setText(QStringLiteral("---"));
  QStringList rows;
  rows.reserve(kRestrictedRows);
  for (int i = 1; i <= kRestrictedRows; ++i) {
    rows << RestrictedRowText(TableSet.energy[i], TableSet.collision[i], TableSet.restricted[i]);
  }
  List1->addItems(rows);
  DrawRestrictedCurves(*Picture1, *Picture2, *Picture3, *Picture4);
  TableSet.chartFlags[2] = 1;
  tableLoaded_ = true;
}

void Form7::Command4_Click() {
  File1->refresh();
  File2->refresh();
  File1->setEnabled(true);
  File2->setEnabled(true);
  for (TextBox* box : {Text1, Text2, Text3, Text4, Text7, Text8}) box->clear();
  List1->clear();
  Command3->setEnabled(false);
  Command5->setEnabled(false);
  TableSet.chartFlags[2] = 0;
}

void Form7::Command5_Click() { OpenForm11(); }

void Form7::leave() {
  HideIfExists(WindowId::Form11);
  hide();
  Window(WindowId::Form6)->show();
}

void Form7::Command1_Click() { leave(); }

void Form7::closeEvent(QCloseEvent* event) {
  leave();
  event->accept();
  UnloadWindow(WindowId::Form7);
}

void Form7::Text3_Click() {
  for (TextBox* box : {Text3, Text7, Text8, Text4}) box->clear();
}

void Form7::Command3_Click() {
  Text3_Click();
  Text3->setFocus();
}

void Form7::Text3_KeyPress() {
  // Until OK has loaded a table of this window, the shared columns hold nothing this window
  // can evaluate: Enter does nothing.
  if (!tableLoaded_ || TableSet.columnsOwner != ColumnsOwner::Restricted) return;
  const RestrictedEvaluation r = EvaluateRestricted(Text3->text());
  if (!r.inRange) {
    ShowWarning(this, kOutOfRangeMessage);
    Text3->clear();
    return;
  }
  Text3->setText(F(r.E));
  Text7->setText(F(r.collision));
  Text8->setText(F(r.restricted));
  Line1->setX(static_cast<float>(std::log(r.E) + kEnergyOffset));
  Line2->setY(static_cast<float>(std::log(r.collision) + kPowerOffset));
  Line3->setY(static_cast<float>(std::log(r.restricted) + kPowerOffset));
  for (MarkerLine* line : {Line1, Line2, Line3}) line->show();
  if (r.hasRatio) {
    Text4->setText(FormatMask(r.ratio, "0.0000"));
    Line4->setX(Line1->x1());
    Line5->setY(static_cast<float>(r.ratio));
    Line4->show();
    Line5->show();
  }
}

void Form7::placeRowMarkers(int i) {
  const auto& t = TableSet;
  const float x = static_cast<float>(std::log(t.energy[i]) + kEnergyOffset);
  Line1->setX(x);
  Line2->setY(static_cast<float>(std::log(t.collision[i]) + kPowerOffset));
  Line3->setY(static_cast<float>(std::log(t.restricted[i]) + kPowerOffset));
  for (MarkerLine* line : {Line1, Line2, Line3}) line->show();
  if (t.compoundSelected == 1) {
    Line4->setX(x);
    Line5->setY(static_cast<float>(t.ratioToAir[i]));
    Line4->show();
    Line5->show();
  }
}

void Form7::ShowRestrictedRow(int i) {
  if (i < 1 || i > kRestrictedRows) return;
  const auto& t = TableSet;
  placeRowMarkers(i);
  Text3->showText(F(t.energy[i]));
  Text7->showText(F(t.collision[i]));
  Text8->showText(F(t.restricted[i]));
  if (t.compoundSelected == 1) Text4->showText(FormatMask(t.ratioToAir[i], "0.0000"));
}

void Form7::hideAllMarkers() {
  for (MarkerLine* line : {Line1, Line2, Line3, Line4, Line5}) line->hide();
}

void Form7::chartMouseMove(ChartSurface* chart, float x, float y) {
  if (!(x > 0.0f && x < 11.5f && y > 0.0f && y < 6.9f)) {
    chart->unsetCursor();
    hideAllMarkers();
    return;
  }
  chart->setCursor(Qt::CrossCursor);
  const int i = NearestRow(x, kEnergyOffset, kRestrictedRows);
  // Selecting the row runs the row display, which places the marker lines; a row that is
  // already selected is shown again.
  if (List1->currentRow() == i - 1) {
    ShowRestrictedRow(i);
  } else {
    List1->setCurrentRow(i - 1);
  }
}

void Form7::Picture1_MouseMove(float x, float y) {
  if (TableSet.chartFlags[2] == 0) return;
  chartMouseMove(Picture1, x, y);
}

void Form7::Picture2_MouseMove(float x, float y) {
  if (TableSet.chartFlags[2] == 0 || TableSet.compoundSelected == 0) return;
  chartMouseMove(Picture2, x, y);
}
