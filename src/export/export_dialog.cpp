/*
 * Builds the two equal-energy-interval export windows, each from one ExportDialogLayout, placing
 * every control at fixed twips positions and wiring up its buttons and lists. Calculation reads
 * the start, end and interval boxes, has ComputeExportTable build the table, and lists it in
 * List1. Save repeats the checks, builds the table again from the boxes as they stand, and writes
 * it as CSV through WriteCsvFile. The drive, folder and file lists update one another through the
 * change handlers. A click in the file list fills the name box and remembers that file for
 * savePath.
 */
#include "export/export_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "export/export_pictures.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "ui/table_refusal.h"

// The unrestricted window has collision and radiative headings, the extra data-only note, and its
// own point sizes and twips positions. The headings over the list are given only a left and a top.
ExportDialogLayout Form5Layout() {
  ExportDialogLayout l;
  l.family = TableFamily::Unrestricted;
  l.caption = QStringLiteral("Data Table (Unrestricted)");
  l.clientWidth = 11235;
  l.clientHeight = 11625;
  l.savedMessage = kSavedUnrestrictedMessage;
  l.titlePoints = 18;
  l.tildePoints = 14.25;
  l.calculationPoints = 14.25;
  l.raisedTwoPoints = 9.75;
  l.dataOnlyNote = true;
  l.label1 = {120, 600, 5850, 405};
  l.label16 = {1080, 1080, 3375, 345};
  l.label10 = {1560, 1560, 2505, 345};
  l.label6 = {360, 2280, 1755, 435};
  l.label9 = {2160, 2280, 1995, 435};
  l.text3 = {600, 2760, 1215, 435};
  l.label8 = {1920, 2760, 150, 315};
  l.text4 = {2160, 2760, 1215, 435};
  l.label7 = {3360, 2760, 735, 435};
  l.label2 = {360, 3360, 1755, 435};
  l.text1 = {2160, 3360, 1215, 435};
  l.label3 = {3360, 3360, 735, 435};
  l.command3 = {4320, 2640, 1455, 855};
  l.label4 = {360, 4080, 1080, 345};
  l.drive1 = {360, 4560, 4935, 405};
  l.dir1 = {360, 5040, 4935, 1710};
  l.file1 = {360, 6720, 4935, 2490};
  l.label5 = {480, 9360, 4710, 345};
  l.text2 = {360, 9840, 4815, 450};
  l.command1 = {960, 10560, 1335, 615};
  l.command2 = {3360, 10560, 1335, 615};
  l.list1 = {6120, 1200, 4695, 10140};
  l.overHeading = QStringLiteral("Stopping-Power");
  l.secondHeading = QStringLiteral("Collision");
  l.thirdHeading = QStringLiteral("Radiative");
  l.label23 = {6435, 120};
  l.label13 = {6450, 420};
  l.label15 = {6540, 720};
  l.label11 = {8070, 120};
  l.label12 = {7800, 420};
  l.label24 = {7770, 720};
  l.label19 = {8655, 720};
  l.label18 = {8790, 720};
  l.label14 = {9120, 420};
  l.label25 = {9090, 720};
  l.label20 = {9975, 720};
  l.label21 = {10110, 720};
  return l;
}

// The restricted window has the same controls but no data-only note, so label16 is left as a zero
// rectangle. Its headings name unrestricted and restricted collision stopping power.
ExportDialogLayout Form11Layout() {
  ExportDialogLayout l;
  l.family = TableFamily::Restricted;
  l.caption = QStringLiteral("Data Table");
  l.clientWidth = 11385;
  l.clientHeight = 11640;
  l.savedMessage = kSavedRestrictedMessage;
  l.titlePoints = 15.75;
  l.tildePoints = 15.75;
  l.calculationPoints = 11.25;
  l.raisedTwoPoints = 11.25;
  l.dataOnlyNote = false;
  l.label1 = {480, 1080, 4980, 345};
  l.label10 = {1560, 1680, 2505, 345};
  l.label6 = {480, 2400, 1755, 435};
  l.label9 = {2280, 2400, 2115, 435};
  l.text3 = {720, 2880, 1215, 420};
  l.label8 = {2040, 2880, 165, 345};
  l.text4 = {2280, 2880, 1215, 435};
  l.label7 = {3480, 2880, 855, 435};
  l.label2 = {360, 3600, 1875, 435};
  l.text1 = {2280, 3600, 1215, 405};
  l.label3 = {3480, 3600, 855, 435};
  l.command3 = {4680, 2760, 1335, 855};
  l.label4 = {360, 4200, 1080, 345};
  l.drive1 = {360, 4680, 4935, 405};
  l.dir1 = {360, 5160, 4935, 1710};
  l.file1 = {360, 6960, 4935, 2250};
  l.label5 = {360, 9360, 4710, 345};
  l.text2 = {360, 9840, 4935, 495};
  l.command1 = {1200, 10680, 1335, 615};
  l.command2 = {3480, 10680, 1335, 615};
  l.list1 = {6240, 1200, 4575, 10140};
  l.overHeading = QStringLiteral("Collision Stopping Power");
  l.secondHeading = QStringLiteral("Unrestricted");
  l.thirdHeading = QStringLiteral("Restricted");
  l.label23 = {6555, 360};
  l.label13 = {6570, 555};
  l.label15 = {6660, 840};
  l.label11 = {7680, 120};
  l.label12 = {7680, 480};
  l.label24 = {7890, 840};
  l.label19 = {8760, 840};
  l.label18 = {8910, 840};
  l.label14 = {9495, 480};
  l.label25 = {9330, 840};
  l.label20 = {10185, 840};
  l.label21 = {10350, 840};
  return l;
}

namespace {

// Point sizes shared by both windows; the sizes that differ between them are fields of
// ExportDialogLayout.
constexpr double kNotePoints = 15.75;
constexpr double kTextPoints = 14.25;
constexpr double kButtonPoints = 18;
constexpr double kListPoints = 12;

QLabel* Place(QWidget* parent, const QString& text, const TwipsRect& r, const LabelStyle& style) {
  return MakeLabel(parent, text, r.left, r.top, r.width, r.height, style);
}

// Blue text at the given size; every other style field keeps its default.
LabelStyle Heading(double points) {
  LabelStyle style;
  style.points = points;
  style.colour = kHeadingBlue;
  return style;
}

// A centred black label in a box on a coloured background, at the size of the number boxes.
LabelStyle Boxed(const QColor& background) {
  LabelStyle style;
  style.points = kTextPoints;
  style.colour = kBlack;
  style.boxed = true;
  style.background = background;
  style.alignment = Qt::AlignCenter;
  return style;
}

TextBox* Box(QWidget* parent, const TwipsRect& r, const QFont& font) {
  return MakeTextBox(parent, r.left, r.top, r.width, r.height, font);
}

// The drive holding `path`: the longest root that begins it.
int DriveIndexOf(const QComboBox* drives, const QString& path) {
  // When no root begins the path, the result stays -1, and setCurrentIndex(-1) leaves the drive
  // list with nothing selected.
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < drives->count(); ++i) {
    const QString root = drives->itemData(i).toString();
    // Roots are compared without regard to case. Only a strictly longer match replaces an earlier
    // one, so between matches of equal length the first one listed wins.
    if (path.startsWith(root, Qt::CaseInsensitive) && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

// A file in the folder of `path` whose name differs from the file name of `path` in case alone;
// empty when there is none, or when the folder holds that very name.
QString NameDifferingInCase(const QString& path) {
  const QFileInfo target(path);
  const QStringList names =
      target.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  // With an exact match, Save writes over that very file, so no question is asked. This check,
  // unlike the loop below, is case-sensitive.
  if (names.contains(target.fileName())) return QString();
  for (const QString& name : names) {
    // Saving Table.csv into a folder that holds only table.CSV returns "table.CSV", and
    // Command1_Click then asks about it.
    if (name.compare(target.fileName(), Qt::CaseInsensitive) == 0) return name;
  }
  return QString();
}

}  // namespace

// The window flags replace the default frame with a title bar and a close button only. The layout
// is copied into layout_.
ExportDialog::ExportDialog(const ExportDialogLayout& layout, const QString& dataFolder,
                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      layout_(layout),
      dataFolder_(dataFolder) {
  setWindowTitle(layout_.caption);
  setWindowIcon(ExportDialogIcon());
  SetClientTwips(this, layout_.clientWidth, layout_.clientHeight);
  buildControls();
}

void ExportDialog::buildControls() {
  const ExportDialogLayout& l = layout_;

  Label1 = Place(this, QStringLiteral("Equal energy interval data table creation"), l.label1,
                 Heading(l.titlePoints));
  // Label16 stays null in Form11.
  if (l.dataOnlyNote) {
    Label16 =
        Place(this, QStringLiteral("(Stopping power data only)"), l.label16, Heading(kNotePoints));
  }
  Label10 = Place(this, QStringLiteral("(Save in csv format)"), l.label10, Heading(kNotePoints));
  Label6 = Place(this, QStringLiteral("Energy range"), l.label6, Boxed(kLightYellow));
  Label9 = Place(this, QStringLiteral("Max. 1000 MeV"), l.label9, Boxed(kLightCyan));

  const QFont numberFont = MakeFont(kTimes, kTextPoints);
  Text3 = Box(this, l.text3, numberFont);
  LabelStyle tilde = Heading(l.tildePoints);
  // The tilde takes the layout's heading size but is drawn in black, not blue.
  tilde.colour = kBlack;
  Label8 = Place(this, QStringLiteral("~"), l.label8, tilde);
  Text4 = Box(this, l.text4, numberFont);
  Label7 = Place(this, QStringLiteral("MeV"), l.label7, Boxed(kLightYellow));
  Label2 = Place(this, QStringLiteral("Energy interval"), l.label2, Boxed(kLightYellow));
  Text1 = Box(this, l.text1, numberFont);
  Label3 = Place(this, QStringLiteral("MeV"), l.label3, Boxed(kLightYellow));

  Command3 = MakeButton(this, QStringLiteral("Calculation"), l.command3.left, l.command3.top,
                        l.command3.width, l.command3.height, l.calculationPoints);
  const DrawnPicture arrow = CalculationArrowPicture();
  Command3->setIcon(DrawnIcon(arrow));  // above the caption
  Command3->setIconSize(arrow.size);

  Label4 = Place(this, QStringLiteral("Save file"), l.label4, Heading(kNotePoints));

  Drive1 = new QComboBox(this);
  Drive1->setFont(MakeFont(kMsPGothic, kTextPoints));
  for (const QFileInfo& drive : QDir::drives()) {
    const QString root = drive.absoluteFilePath();
    // Each item is shown with native separators, while its data keeps Qt's root path, which
    // DriveIndexOf and Drive1_Change read.
    Drive1->addItem(QDir::toNativeSeparators(root), root);
  }
  PlaceTwips(Drive1, l.drive1.left, l.drive1.top, l.drive1.width, l.drive1.height);

  Dir1 = new FolderListBox(this);
  Dir1->setFont(MakeFont(kMsPGothic, kListPoints));
  PlaceTwips(Dir1, l.dir1.left, l.dir1.top, l.dir1.width, l.dir1.height);

  File1 = new FileListBox(this);
  File1->setFont(MakeFont(kMsPGothic, kListPoints));
  // Only CSV files are listed, so a chosen name ends in a four-character extension, which savePath
  // and File1_Click cut off.
  File1->setPattern(QStringLiteral("*.csv"));
  PlaceTwips(File1, l.file1.left, l.file1.top, l.file1.width, l.file1.height);

  Label5 = Place(this, QStringLiteral("Input the File name without extension"), l.label5,
                 Heading(kNotePoints));
  Text2 = Box(this, l.text2, MakeFont(kMsPGothic, kTextPoints));

  Command1 = MakeButton(this, QStringLiteral("Save"), l.command1.left, l.command1.top,
                        l.command1.width, l.command1.height, kButtonPoints);
  Command2 = MakeButton(this, QStringLiteral("Cancel"), l.command2.left, l.command2.top,
                        l.command2.width, l.command2.height, kButtonPoints);

  List1 = new FramedList(this);
  List1->setFont(MakeRowListFont(kListPoints));
  List1->setUniformItemSizes(true);
  PlaceTwips(List1, l.list1.left, l.list1.top, l.list1.width, l.list1.height);

  const LabelStyle heading = Heading(kTextPoints);
  const LabelStyle raised = Heading(l.raisedTwoPoints);
  Label23 = Place(this, QStringLiteral("Kinetic"), l.label23, heading);
  Label13 = Place(this, QStringLiteral("energy"), l.label13, heading);
  Label15 = Place(this, QStringLiteral("MeV"), l.label15, heading);
  Label11 = Place(this, l.overHeading, l.label11, heading);
  Label12 = Place(this, l.secondHeading, l.label12, heading);
  Label24 = Place(this, QStringLiteral("MeVcm"), l.label24, heading);
  // The raised "2" is a label of its own at the layout's smaller size, placed between "MeVcm" and
  // "/g".
  Label19 = Place(this, QStringLiteral("2"), l.label19, raised);
  Label18 = Place(this, QStringLiteral("/g"), l.label18, heading);
  Label14 = Place(this, l.thirdHeading, l.label14, heading);
  Label25 = Place(this, QStringLiteral("MeVcm"), l.label25, heading);
  Label20 = Place(this, QStringLiteral("2"), l.label20, raised);
  Label21 = Place(this, QStringLiteral("/g"), l.label21, heading);

  // Tab order as the controls stand on the dialog.
  setTabOrder(Text3, Text4);
  setTabOrder(Text4, Text1);
  setTabOrder(Text1, Command3);
  setTabOrder(Command3, Drive1);
  setTabOrder(Drive1, Dir1);
  setTabOrder(Dir1, File1);
  setTabOrder(File1, Text2);
  setTabOrder(Text2, Command1);
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, List1);

  // The initial folder is the user's home folder.
  Dir1->setPath(QDir::homePath());
  // These lines run before the connections below, so setting the folder and the drive here
  // triggers neither Drive1_Change nor Dir1_Change; for that reason File1 is pointed at the folder
  // directly.
  Drive1->setCurrentIndex(DriveIndexOf(Drive1, Dir1->path()));
  File1->setPath(Dir1->path());

  connect(Command3, &QPushButton::clicked, this, &ExportDialog::Command3_Click);
  connect(Command1, &QPushButton::clicked, this, &ExportDialog::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &ExportDialog::Command2_Click);
  PressOnEscape(this, Command2);
  connect(Drive1, &QComboBox::currentIndexChanged, this, &ExportDialog::Drive1_Change);
  connect(Dir1, &FolderListBox::pathChanged, this, &ExportDialog::Dir1_Change);
  connect(File1, &FileListBox::fileClicked, this, &ExportDialog::File1_Click);
}

void ExportDialog::open() {
  // The defaults ask for 0.1 to 10 MeV in steps of 0.1 MeV. The file list is read again, so files
  // saved since the last opening appear.
  Text1->setText(QStringLiteral("0.1"));
  Text2->setText(QString());
  Text3->setText(QStringLiteral("0.1"));
  Text4->setText(QStringLiteral("10"));
  List1->clear();
  File1->setPath(Dir1->path());
  chosenFolder_.clear();
  chosenName_.clear();
  // Save stays disabled until a Calculation succeeds during this opening.
  Command1->setEnabled(false);
  ShowInFront(this);
  Text2->setFocus();
}

bool ExportDialog::anyEmpty(std::initializer_list<const TextBox*> boxes) const {
  // Only a text of length zero counts as empty; a box holding only blanks passes this check.
  return std::ranges::any_of(boxes, [](const TextBox* box) { return box->text().isEmpty(); });
}

EnergyBoxes ExportDialog::energyBoxes() const {
  return {Text3->text(), Text4->text(), Text1->text()};
}

void ExportDialog::Command3_Click() {
  // Listing the table needs no file name.
  if (anyEmpty({Text1, Text3, Text4})) {
    ShowWarning(this, kInputAllColumnMessage);
    return;
  }
  EqualIntervalTable table;
  if (!computeTable(&table)) return;
  // The list is replaced only once the table is built, so a refused calculation leaves the
  // previous list in place.
  List1->clear();
  List1->addItems(ExportListLines(table));
  Command1->setEnabled(true);
}

void ExportDialog::Command1_Click() {
  // Save also needs a plain file name. It builds the table again instead of taking List1, so the
  // file follows the boxes as they are when Save is pressed.
  if (anyEmpty({Text1, Text2, Text3, Text4})) {
    ShowWarning(this, kInputAllColumnMessage);
    return;
  }
  if (!IsPlainFileName(Text2->text())) {
    ShowWarning(this, kFileNameMessage);
    return;
  }
  const QString path = savePath();
  // An empty refusal lets the write go ahead. Otherwise nothing is written, and the reason is
  // shown together with the path.
  const QString refusal = TableWriteRefusal(path, dataFolder_);
  if (!refusal.isEmpty()) {
    ShowWarning(this, NotSavedMessage(path, refusal));
    return;
  }
  const QString listed = NameDifferingInCase(path);
  // Declining the case question leaves the window open and writes nothing.
  if (!listed.isEmpty() &&
      !AskQuestion(this, CaseOnlyMessage(listed, QFileInfo(path).fileName()))) {
    return;
  }
  EqualIntervalTable table;
  if (!computeTable(&table)) return;
  QString reason;
  if (!WriteCsvFile(path, ExportCsvBytes(layout_.family, table), &reason)) {
    ShowWarning(this, NotSavedMessage(path, reason));
    return;
  }
  ShowConfirmation(this, layout_.savedMessage);
  // Pending events other than user input are handled before the window is hidden.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  hide();
}

bool ExportDialog::computeTable(EqualIntervalTable* table) {
  QString refusal;
  if (!ComputeExportTable(layout_.family, energyBoxes(), table, &refusal)) {
    ShowWarning(this, refusal);
    return false;
  }
  // The end box now holds the energy that was actually reached, so the next Calculation or Save
  // reads that value.
  if (table->capped) Text4->setText(table->endText);
  return true;
}

QString ExportDialog::savePath() const {
  // Example: after "Run.CSV" is clicked, Text2 holds "Run" and Save writes Run.CSV itself. Typing
  // "Run2", or moving to another folder, gives CsvPath of the folder and "Run2" instead. An empty
  // chosenName_ means nothing has been chosen since open.
  const bool chosen = !chosenName_.isEmpty() && File1->path() == chosenFolder_ &&
                      Text2->text() == chosenName_.chopped(4);
  return chosen ? QDir(chosenFolder_).filePath(chosenName_) : CsvPath(File1->path(), Text2->text());
}

// Cancel only hides the window; its boxes keep their texts until the next open resets them.
void ExportDialog::Command2_Click() { hide(); }

void ExportDialog::Drive1_Change() {
  // With no current item, the data is empty and nothing changes.
  const QString root = Drive1->currentData().toString();
  const QDir drive(root);
  // A drive that is not ready is ignored: the folder list keeps its folder.
  if (root.isEmpty() || !drive.exists() || !drive.isReadable()) return;
  // The folder list emits pathChanged, which Dir1_Change passes on to File1.
  Dir1->setPath(root);
}

void ExportDialog::Dir1_Change() { File1->setPath(Dir1->path()); }

void ExportDialog::File1_Click() {
  const QListWidgetItem* item = File1->currentItem();
  // A click that leaves no current item chooses nothing.
  if (!item) return;
  chosenFolder_ = File1->path();
  // The folder and name are kept as they were at the click; savePath uses them only while both
  // still match.
  chosenName_ = item->text();
  Text2->setText(chosenName_.chopped(4));  // without ".csv" (in whatever case)
}

void RegisterExportWindows(const QString& dataFolder) {
  // Each factory keeps its own copy of dataFolder, so windows made later still keep out of that
  // folder.
  RegisterWindow(WindowId::Form5, [dataFolder] { return new Form5(dataFolder); });
  RegisterWindow(WindowId::Form11, [dataFolder] { return new Form11(dataFolder); });
}

// Each press fetches the registered window and runs open, so every opening starts again from the
// defaults.
void OpenForm5() { WindowAs<Form5>(WindowId::Form5)->open(); }

void OpenForm11() { WindowAs<Form11>(WindowId::Form11)->open(); }
