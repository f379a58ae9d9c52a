/*
 * Builds a window that charts the chosen materials' curves for one quantity and shows their values
 * at one energy in a table beside the chart. The materials shown live in `shown_`, with `colours_`
 * and `reference_` kept in step with them by index. Every change runs in a fixed order: `showList`
 * rebuilds the lists and button states, then `computeSpencerAttix` fills `spencerAttix_`, then
 * `refresh` recomputes `curves_` through the `samples_` cache, hands them to the chart and ends in
 * `showReadout`. If the constructor cannot read the input data, it sets `problem_` and leaves
 * `catalogue_` empty, and `OpenCompareWindow` then refuses to open the window.
 */
#include "compare/compare_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "charts/chart_image.h"
#include "compare/file_choice.h"
#include "data/printable.h"
#include "data/vocabulary_qt.h"
#include "dosimetry/spectrum.h"
#include "equal_interval/equal_interval.h"
#include "files/atomic_file_qt.h"
#include "numbers/numbers_qt.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "ui/table_refusal.h"

namespace {

// The quantities in the order of the quantity box.
const Quantity kQuantities[] = {
    Quantity::Collision, Quantity::Radiative,      Quantity::Total,        Quantity::Restricted,
    Quantity::CsdaRange, Quantity::RadiationYield, Quantity::DensityEffect};
// Shares its order with `kQuantities`, because `settings()` turns the quantity box's index into a
// `Quantity` through that array; the two must be reordered together.
const char* const kQuantityItems[] = {"Collision stopping power",
                                      "Radiative stopping power",
                                      "Total stopping power",
                                      "Restricted collision stopping power at Δ",
                                      "CSDA range",
                                      "Radiation yield",
                                      "Density-effect parameter δ"};
// Four decimals for a Spencer-Attix ratio in the readout.
constexpr std::string_view kSpencerAttixMask = "0.0000";
// Always the reference box's item 0, so item i + 1 stands for `shown_[i]`.
const QString kNoReference = QStringLiteral("None");

// The columns of the readout.
enum ReadoutColumn { kNameColumn, kValueColumn, kSpencerAttixColumn, kReadoutColumns };

// A 16 by 16 square of one colour. It marks a material's curve colour in the shown list, the
// reference box and the readout.
QIcon Swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

QLabel* Caption(QWidget* parent, const QString& text) {
  return MakeLabel(parent, text, 0, 0, 0, 0, LabelStyle{kTimes, 12, kHeadingBlue});
}

// The minimum height of 30 px keeps the buttons at one height when the layouts shrink them.
QPushButton* Button(QWidget* parent, const QString& caption) {
  QPushButton* button = MakeButton(parent, caption, 0, 0, 1500, 450, 12);
  button->setMinimumHeight(30);
  return button;
}

// An entry box in the number font with a minimum width of 80 px, filled with its first text.
TextBox* NumberBox(QWidget* parent, const QString& text) {
  TextBox* box = MakeTextBox(parent, 0, 0, 1200, 375, MakeFont(kMsGothic, 11), kLightCyan);
  box->setMinimumWidth(80);
  box->setText(text);
  return box;
}

// With only `ItemIsEnabled` set, the cell can be neither selected nor edited.
QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

// A value cell: numbers in ASCII, drawn without text shaping as the row lists are (painting
// the shaped text took most of a readout's repaint).
QTableWidgetItem* ValueCell(const QString& text) {
  // The readout's name column takes `Cell`; the value columns take this one.
  QTableWidgetItem* item = Cell(text);
  item->setFont(MakeRowListFont(11));
  return item;
}

}  // namespace

// The catalogue is read before the widgets are built. On failure the widgets are still built, so
// the window exists and can report `problem()`.
CompareWindow::CompareWindow(const QString& dataFolder, const QString& inputFolder, QWidget* parent)
    : QWidget(parent), dataFolder_(dataFolder) {
  setWindowTitle(QStringLiteral("Compare materials"));
  // Only exceptions derived from `std::exception` are caught; their message goes into `problem_`.
  try {
    catalogue_ = std::make_unique<MaterialCatalogue>(
        dataFolder, tablegen::ReadInputFolder(QFile::encodeName(inputFolder).toStdString()));
  } catch (const std::exception& e) {
    problem_ = QStringLiteral(
                   "The input data of the table generator in %1 cannot be read: %2\n"
                   "The Compare window computes its values from them.")
                   .arg(Printable(QDir::toNativeSeparators(inputFolder)),
                        Printable(QString::fromUtf8(e.what())));
  }
  // The widgets must exist before `connectControls` connects them and before the catalogue fills
  // the list.
  buildLayout();
  connectControls();
  if (catalogue_) {
    // The list rows follow the catalogue's order. `addChosen` relies on this: a row number is also
    // an index into `materials()`. The filter only hides rows, so the match holds.
    for (const MaterialFile& file : catalogue_->materials()) {
      auto* item = new QListWidgetItem(file.stem(), materialList);
      if (file.kind() == MaterialKind::Element) item->setToolTip(QStringLiteral("Element"));
    }
  }
  // Fills the reference box with its "None" item and sets the enabled states for an empty
  // selection. `refresh` then draws the empty chart and the readout's energy row.
  showList();
  refresh();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::buildLayout() {
  resize(1200, 760);
  setMinimumSize(900, 560);
  const QFont listFont = MakeFont(kMsPGothic, 11);

  auto* left = new QVBoxLayout;
  left->addWidget(Caption(this, QStringLiteral("Materials")));
  filterBox = new QLineEdit(this);
  filterBox->setPlaceholderText(QStringLiteral("Filter"));
  filterBox->setClearButtonEnabled(true);
  left->addWidget(filterBox);
  materialList = new QListWidget(this);
  materialList->setFont(listFont);
  left->addWidget(materialList, 1);
  addButton = Button(this, QStringLiteral("Add"));
  left->addWidget(addButton);
  left->addWidget(Caption(this, QStringLiteral("Shown (up to %1)").arg(kMostCompared)));
  shownList = new QListWidget(this);
  shownList->setFont(listFont);
  // The height of eight rows of the list font plus 24 px for the frame.
  shownList->setFixedHeight(8 * QFontMetrics(listFont).height() + 24);
  left->addWidget(shownList);
  auto* order = new QHBoxLayout;
  upButton = Button(this, QStringLiteral("Up"));
  downButton = Button(this, QStringLiteral("Down"));
  removeButton = Button(this, QStringLiteral("Remove"));
  clearButton = Button(this, QStringLiteral("Clear"));
  for (QPushButton* b : {upButton, downButton, removeButton, clearButton}) order->addWidget(b);
  left->addLayout(order);
  auto* referenceRow = new QHBoxLayout;
  referenceRow->addWidget(Caption(this, QStringLiteral("Ratio to")));
  referenceBox = new QComboBox(this);
  referenceRow->addWidget(referenceBox, 1);
  left->addLayout(referenceRow);
  // The columns beside the chart keep their width (set by their lists); no container widget
  // lies over their controls.
  materialList->setFixedWidth(300);

  quantityBox = new QComboBox(this);
  for (const char* item : kQuantityItems) quantityBox->addItem(QString::fromUtf8(item));
  // Starts at the same defaults as `cutoffKeV_`, `from_` and `to_`, so each box and its value
  // agree before anything is typed.
  cutoffBox = NumberBox(this, PlainDecimal(kDefaultCutoffKeV));
  unitsBox = new QComboBox(this);
  unitsBox->addItems(
      {QStringLiteral("Mass (MeV cm2/g, g/cm2)"), QStringLiteral("Linear (MeV/cm, cm)")});
  fromBox = NumberBox(this, PlainDecimal(kDefaultFromEnergy));
  toBox = NumberBox(this, PlainDecimal(kDefaultToEnergy));
  // Starts empty. Nothing here writes the pointer energy into it; only typed text fills it.
  energyBox = NumberBox(this, QString());
  energyBox->setToolTip(
      QStringLiteral("Type an energy and press Enter to fix the marker there; "
                     "click the chart to let it follow the mouse again."));
  auto* settingsGrid = new QGridLayout;
  // Each pair becomes one grid row: its caption in column 0 and its control in column 1.
  const std::pair<const char*, QWidget*> rows[] = {
      {"Quantity", quantityBox}, {"Δ (keV)", cutoffBox}, {"Units", unitsBox},
      {"From (MeV)", fromBox},   {"To (MeV)", toBox},    {"Energy (MeV)", energyBox}};
  for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
    settingsGrid->addWidget(Caption(this, QString::fromUtf8(rows[row].first)), row, 0);
    settingsGrid->addWidget(rows[row].second, row, 1);
  }
  settingsGrid->setColumnStretch(1, 1);

  chart = new CompareChart(this);
  chart->setMinimumSize(420, 300);
  chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  // Starts without rows; `showReadout` sets n + 1 rows, the energy and then one per material
  // shown.
  readout = new QTableWidget(0, kReadoutColumns, this);
  readout->setHorizontalHeaderLabels(
      {QStringLiteral("Material"), QStringLiteral("Value"), QStringLiteral("Spencer-Attix")});
  readout->verticalHeader()->hide();
  readout->setEditTriggers(QAbstractItemView::NoEditTriggers);
  readout->setSelectionMode(QAbstractItemView::NoSelection);
  readout->setFocusPolicy(Qt::NoFocus);
  // Only the name column stretches; the value columns keep their own width.
  readout->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  readout->setFont(MakeFont(kMsGothic, 11));
  spectrumLabel = new QLabel(this);
  spectrumLabel->setWordWrap(true);

  auto* side = new QVBoxLayout;
  side->addLayout(settingsGrid);
  side->addWidget(readout, 1);
  side->addWidget(spectrumLabel);
  readout->setMinimumWidth(320);
  readout->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

  auto* chartRow = new QHBoxLayout;
  chartRow->addWidget(chart, 1);
  chartRow->addLayout(side);

  auto* buttons = new QHBoxLayout;
  spectrumButton = Button(this, QStringLiteral("Spectrum…"));
  noSpectrumButton = Button(this, QStringLiteral("No spectrum"));
  csvButton = Button(this, QStringLiteral("Export CSV…"));
  pictureButton = Button(this, QStringLiteral("Save chart…"));
  closeButton = Button(this, QStringLiteral("Close"));
  statusLabel = new QLabel(this);
  for (QPushButton* b : {spectrumButton, noSpectrumButton, csvButton, pictureButton}) {
    buttons->addWidget(b);
  }
  buttons->addWidget(statusLabel, 1);
  buttons->addWidget(closeButton);

  auto* right = new QVBoxLayout;
  right->addLayout(chartRow, 1);
  right->addLayout(buttons);

  // Passing `this` installs the layout on the window, which then owns the nested layouts and the
  // widgets placed in them.
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(left);
  whole->addLayout(right, 1);
}

void CompareWindow::connectControls() {
  // A row stays visible when its name contains the trimmed filter text, ignoring case. An empty
  // filter matches every row, so clearing the box shows them all again.
  connect(filterBox, &QLineEdit::textChanged, this, [this](const QString& text) {
    for (int row = 0; row < materialList->count(); ++row) {
      QListWidgetItem* item = materialList->item(row);
      item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
  });
  connect(materialList, &QListWidget::itemActivated, this, &CompareWindow::addChosen);
  connect(addButton, &QPushButton::clicked, this, &CompareWindow::addChosen);
  // The row is -1 when the list is empty or has no selection, which disables all three buttons.
  // For example, with n = 3 and row 2, Up is enabled and Down is not.
  connect(shownList, &QListWidget::currentRowChanged, this, [this](int row) {
    const int n = static_cast<int>(shown_.size());
    upButton->setEnabled(row > 0 && row < n);
    downButton->setEnabled(row >= 0 && row + 1 < n);
    removeButton->setEnabled(row >= 0 && row < n);
  });
  connect(upButton, &QPushButton::clicked, this, [this] { moveShown(-1); });
  connect(downButton, &QPushButton::clicked, this, [this] { moveShown(1); });
  connect(removeButton, &QPushButton::clicked, this, &CompareWindow::removeShown);
  connect(clearButton, &QPushButton::clicked, this, &CompareWindow::clearShown);
  // `activated` fires only on a user's choice. The `setCurrentIndex` calls in `showList` therefore
  // do not call back into `referenceChosen`, and `refresh` does not run twice.
  connect(referenceBox, &QComboBox::activated, this, &CompareWindow::referenceChosen);
  connect(quantityBox, &QComboBox::activated, this, &CompareWindow::refresh);
  connect(unitsBox, &QComboBox::activated, this, &CompareWindow::refresh);
  // `editingFinished` fires on Enter and on losing focus. The handlers therefore ignore text whose
  // value has not changed.
  connect(cutoffBox, &QLineEdit::editingFinished, this, &CompareWindow::cutoffEntered);
  connect(fromBox, &QLineEdit::editingFinished, this, &CompareWindow::rangeEntered);
  connect(toBox, &QLineEdit::editingFinished, this, &CompareWindow::rangeEntered);
  // Only Enter fixes the marker; leaving the box does not.
  connect(energyBox, &QLineEdit::returnPressed, this, &CompareWindow::energyEntered);
  connect(chart, &CompareChart::pointerEnergy, this, &CompareWindow::pointerMoved);
  // A press on the chart releases a marker fixed by typing, so `pointerMoved` drives the readout
  // again.
  connect(chart, &CompareChart::pressed, this, [this] { fixed_ = false; });
  connect(spectrumButton, &QPushButton::clicked, this, &CompareWindow::loadSpectrum);
  connect(noSpectrumButton, &QPushButton::clicked, this, &CompareWindow::dropSpectrum);
  connect(csvButton, &QPushButton::clicked, this, &CompareWindow::exportCsv);
  connect(pictureButton, &QPushButton::clicked, this, &CompareWindow::savePicture);
  connect(closeButton, &QPushButton::clicked, this, &CompareWindow::leave);
}

// Cut-off and range come from the members, not the boxes, so text not yet confirmed has no effect.
// A quantity index of -1 (an empty box) is clamped to the first quantity; unit index 1 means
// linear, anything else mass.
CompareSettings CompareWindow::settings() const {
  CompareSettings s;
  s.quantity = kQuantities[std::max(0, quantityBox->currentIndex())];
  s.units = unitsBox->currentIndex() == 1 ? Units::Linear : Units::Mass;
  s.cutoffKeV = cutoffKeV_;
  s.from = from_;
  s.to = to_;
  s.reference = reference_;
  return s;
}

// ---- The materials shown

bool CompareWindow::addMaterial(const QString& query, QString* why) {
  // Without a catalogue, every add fails with the reason the input data could not be read.
  if (!catalogue_) {
    *why = problem_;
    return false;
  }
  MaterialFile file;
  // Short-circuits: `addFile` runs only when the catalogue finds the query, and each step fills
  // `why` on failure.
  return catalogue_->find(query, &file, why) && addFile(file, why);
}

bool CompareWindow::addFile(const MaterialFile& file, QString* why) {
  // A file shown already is selected and counted as a success. It is not added twice.
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (shown_[i].file.path() == file.path()) {
      shownList->setCurrentRow(static_cast<int>(i));
      return true;
    }
  }
  if (static_cast<int>(shown_.size()) >= kMostCompared) {
    *why = QStringLiteral("Up to %1 materials are shown at once; remove one before adding \"%2\".")
               .arg(kMostCompared)
               .arg(Printable(file.stem()));
    return false;
  }
  ComparedMaterial material;
  // `prepare` may fail for a material that cannot be computed; in that case nothing changes.
  if (!catalogue_->prepare(file, &material, why)) return false;
  int colour = 0;
  while (std::find(colours_.begin(), colours_.end(), colour) != colours_.end()) ++colour;
  shown_.push_back(std::move(material));
  colours_.push_back(colour);
  showList();
  // The ratios must be recomputed before `refresh`, whose readout reads `spencerAttix_`.
  computeSpencerAttix();
  refresh();
  // Selecting the new row last leaves it current after `showList` has rebuilt the list.
  shownList->setCurrentRow(static_cast<int>(shown_.size()) - 1);
  return true;
}

void CompareWindow::addChosen() {
  const QListWidgetItem* item = materialList->currentItem();
  // A hidden current item is ignored, so a row the filter hides cannot be added by pressing Add.
  if (item == nullptr || item->isHidden() || !catalogue_) return;
  QString why;
  if (!addFile(catalogue_->materials()[materialList->row(item)], &why)) ShowWarning(this, why);
}

// A step of -1 (Up) or 1 (Down). Nothing happens at either end of the list or without a selection.
void CompareWindow::moveShown(int by) {
  const int row = shownList->currentRow();
  const int to = row + by;
  const int n = static_cast<int>(shown_.size());
  if (row < 0 || row >= n || to < 0 || to >= n) return;
  // The colour moves with its material, so each curve keeps its colour.
  std::swap(shown_[row], shown_[to]);
  std::swap(colours_[row], colours_[to]);
  // The reference follows its material. With `reference_` at 1 and row 1 moved up, it becomes 0;
  // had the reference been row 0, it would become 1.
  if (reference_ == row) {
    reference_ = to;
  } else if (reference_ == to) {
    reference_ = row;
  }
  showList();
  refresh();
  shownList->setCurrentRow(to);
}

// Removes the selected material. A reference behind it shifts down one place, and a removed
// reference leaves no reference.
void CompareWindow::removeShown() {
  const int row = shownList->currentRow();
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  shown_.erase(shown_.begin() + row);
  colours_.erase(colours_.begin() + row);
  if (reference_ == row) {
    reference_.reset();
  } else if (reference_ && *reference_ > row) {
    reference_ = *reference_ - 1;
  }
  showList();
  computeSpencerAttix();
  refresh();
  // Selects the row that took the removed one's place, or the new last row. This gives -1, meaning
  // no selection, once the list is empty.
  shownList->setCurrentRow(std::min(row, static_cast<int>(shown_.size()) - 1));
}

void CompareWindow::clearShown() {
  shown_.clear();
  colours_.clear();
  reference_.reset();
  showList();
  computeSpencerAttix();
  refresh();
}

void CompareWindow::referenceChosen() {
  // Subtracts 1 for the "None" item. Choosing "None" gives -1, which clears the reference.
  const int index = referenceBox->currentIndex() - 1;
  if (index >= 0 && index < static_cast<int>(shown_.size())) {
    reference_ = index;
  } else {
    reference_.reset();
  }
  showList();
  computeSpencerAttix();
  refresh();
}

void CompareWindow::showList() {
  // Clearing the list resets its current row, so the row is remembered first and restored, clamped
  // to the new size.
  const int current = shownList->currentRow();
  shownList->clear();
  referenceBox->clear();
  referenceBox->addItem(kNoReference);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const bool isReference = reference_ == static_cast<int>(i);
    const QString name = shown_[i].name();
    auto* item =
        new QListWidgetItem(Swatch(kCurveColours[colours_[i]]),
                            isReference ? name + QStringLiteral(" (reference)") : name, shownList);
    item->setToolTip(shown_[i].file.path());
    referenceBox->addItem(Swatch(kCurveColours[colours_[i]]), name);
  }
  // The same offset of 1 for "None" as in `referenceChosen`.
  referenceBox->setCurrentIndex(reference_ ? *reference_ + 1 : 0);
  shownList->setCurrentRow(std::min(current, static_cast<int>(shown_.size()) - 1));
  const bool any = !shown_.empty();
  for (QWidget* w : std::initializer_list<QWidget*>{clearButton, csvButton, pictureButton}) {
    w->setEnabled(any);
  }
  if (!any) {
    // With nothing shown, `currentRowChanged` may not fire, so the ordering buttons are disabled
    // here directly.
    for (QPushButton* b : {upButton, downButton, removeButton}) b->setEnabled(false);
  }
  // A ratio is one of mass values in either units.
  unitsBox->setEnabled(!reference_);
  unitsBox->setToolTip(reference_ ? QStringLiteral("Ratios are of mass values, the same in "
                                                   "either units.")
                                  : QString());
  noSpectrumButton->setEnabled(spectrum_.has_value());
}

// ---- The settings

void CompareWindow::cutoffEntered() {
  // Starts from the current value, so a failed read leaves `keV` unchanged.
  double keV = cutoffKeV_;
  QString why;
  // Bad text is replaced by the last good value before the warning, so the box never shows a
  // cut-off that is not in use.
  if (!ReadCutoffText(cutoffBox->text(), &keV, &why)) {
    cutoffBox->setText(PlainDecimal(cutoffKeV_));
    ShowWarning(this, why);
    return;
  }
  // Returns early on the focus loss that follows every edit, so unchanged text triggers no
  // recomputation.
  if (keV == cutoffKeV_) return;
  cutoffKeV_ = keV;
  // The Spencer-Attix ratios depend on the cut-off, so they are recomputed before the curves.
  computeSpencerAttix();
  refresh();
}

void CompareWindow::rangeEntered() {
  double from = from_;
  double to = to_;
  QString why;
  // Both boxes are read together, because whether one is valid depends on the other. A failure
  // restores both to the range in use.
  if (!ReadEnergyRange(fromBox->text(), toBox->text(), &from, &to, &why)) {
    fromBox->setText(PlainDecimal(from_));
    toBox->setText(PlainDecimal(to_));
    ShowWarning(this, why);
    return;
  }
  if (from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  // Only the curves change. The Spencer-Attix ratios depend on the cut-off, the reference and the
  // spectrum, not on the chart range.
  refresh();
}

// ---- The readout

void CompareWindow::energyEntered() {
  double energy = 0.0;
  QString why;
  // The typed energy is not rounded. A marker fixed here can lie between the energies that pointer
  // moves give.
  if (!ReadReadoutEnergy(energyBox->text(), &energy, &why)) {
    ShowWarning(this, why);
    return;
  }
  readoutEnergy_ = energy;
  // Stays true until the chart is pressed (see `connectControls`), so later pointer moves are
  // ignored.
  fixed_ = true;
  chart->setMarker(readoutEnergy_);
  showReadout();
}

void CompareWindow::pointerMoved(double energy) {
  if (fixed_) return;
  // The pointer energy is rounded as the energy box would show it. Small moves that round to the
  // same number skip the readout update.
  const double shown = ShownEnergy(energy);
  if (readoutEnergy_ == shown) return;
  readoutEnergy_ = shown;
  chart->setMarker(readoutEnergy_);
  showReadout();
}

void CompareWindow::refresh() {
  const CompareSettings s = settings();
  // `curves_` is kept for `exportCsv`, which writes exactly what the chart shows. `samples_` is
  // reused so that a change of quantity or units does not sample the models again.
  curves_ = ComputeCurves(shown_, s, samples_);
  ChartContent content;
  content.from = s.from;
  content.to = s.to;
  content.curves = curves_;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    content.names.push_back(shown_[i].name());
    content.colours.push_back(kCurveColours[colours_[i]]);
  }
  content.reference = s.reference;
  // Set for ratios and for δ, whose values may be 0.
  content.linearValues = s.ratio() || s.quantity == Quantity::DensityEffect;
  content.valueTitle = ValueAxisTitle(
      s, s.reference ? shown_[static_cast<std::size_t>(*s.reference)].name() : QString());
  if (spectrum_) content.spectrumName = spectrum_->name();
  chart->setContent(std::move(content));
  // The marker is set again after the content is replaced, so the last readout energy stays
  // marked.
  chart->setMarker(readoutEnergy_);
  showReadout();
}

void CompareWindow::showReadout() {
  const CompareSettings s = settings();
  const int n = static_cast<int>(shown_.size());
  // Row 0 is the energy and row i + 1 is `shown_[i]`. Shrinking the row count also drops the cells
  // of removed rows.
  readout->setRowCount(n + 1);
  readout->setColumnHidden(kSpencerAttixColumn, !spectrum_);
  const std::string_view unit = UnitName(s.quantity, s.units);
  // The header reads "Ratio" under a reference, otherwise the unit, or "Value" for a quantity
  // without a unit.
  readout->horizontalHeaderItem(kValueColumn)
      ->setText(s.ratio()      ? QStringLiteral("Ratio")
                : unit.empty() ? QStringLiteral("Value")
                               : QString::fromLatin1(unit.data(), unit.size()));
  // Cells are created once. After that, their text is set only when it changes, which keeps
  // repaints small while the marker follows the mouse.
  const auto put = [this](int row, int column, const QString& text) {
    QTableWidgetItem* item = readout->item(row, column);
    if (item == nullptr) {
      readout->setItem(row, column, column == kNameColumn ? Cell(text) : ValueCell(text));
    } else if (item->text() != text) {
      item->setText(text);
    }
  };
  put(0, kNameColumn, QStringLiteral("Energy (MeV)"));
  put(0, kValueColumn, readoutEnergy_ ? EnergyText(*readoutEnergy_) : QString());
  put(0, kSpencerAttixColumn, QString());
  const std::vector<double> values =
      readoutEnergy_ ? ValuesAt(shown_, s, *readoutEnergy_) : std::vector<double>();
  for (int i = 0; i < n; ++i) {
    const bool isReference = s.reference == i;
    put(i + 1, kNameColumn, shown_[i].name());
    // The icon is set again on every call, because moving or removing rows changes which colour a
    // row shows.
    readout->item(i + 1, kNameColumn)->setIcon(Swatch(kCurveColours[colours_[i]]));
    put(i + 1, kValueColumn,
        isReference      ? QStringLiteral("reference")
        : values.empty() ? QString()
                         : ValueText(values[i], s.ratio()));
    // A missing ratio shows "---". `spencerAttix_` is empty without a spectrum and a reference, or
    // after the ratios failed.
    put(i + 1, kSpencerAttixColumn,
        isReference             ? QStringLiteral("reference")
        : spencerAttix_.empty() ? QStringLiteral("---")
                                : FormatMask(spencerAttix_[i], kSpencerAttixMask));
  }
}

// ---- The spectrum

void CompareWindow::loadSpectrum() {
  const QString path = AskFileName(this, FileQuestion::OpenSpectrum);
  // An empty path means the file dialog was cancelled.
  if (path.isEmpty()) return;
  LoadedSpectrum loaded;
  loaded.path = path;
  try {
    loaded.spectrum =
        dosimetry::ReadSpectrumFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
  } catch (const dosimetry::SpectrumError& e) {
    ShowWarning(this, QStringLiteral("The spectrum cannot be used: %1")
                          .arg(Printable(QString::fromUtf8(e.what()))));
    return;
  }
  spectrum_ = std::move(loaded);
  // Runs `showList` to enable "No spectrum", then recomputes the ratios and redraws the chart.
  showList();
  computeSpencerAttix();
  refresh();
}

void CompareWindow::dropSpectrum() {
  spectrum_.reset();
  showList();
  computeSpencerAttix();
  refresh();
}

void CompareWindow::computeSpencerAttix() {
  // Cleared first, so every early return and every failure leaves no ratios behind.
  spencerAttix_.clear();
  if (!spectrum_) {
    spectrumLabel->clear();
    return;
  }
  const QString name = Printable(spectrum_->name());
  // A spectrum without a reference gives no ratios; the label tells the user to choose a
  // reference.
  if (!reference_) {
    spectrumLabel->setText(QStringLiteral("Spectrum %1: its Spencer-Attix ratios are taken to a "
                                          "reference material; choose one under \"Ratio to\".")
                               .arg(name));
    return;
  }
  try {
    // May throw `SpectrumError` (for example, from the spectrum check against the cut-off); the
    // message then goes into the label.
    spencerAttix_ = SpencerAttixRatios(shown_, settings(), *spectrum_);
    spectrumLabel->setText(QStringLiteral("Spencer-Attix ratios to %1 at Δ = %2 keV, spectrum %3.")
                               .arg(shown_[static_cast<std::size_t>(*reference_)].name(),
                                    ShortestText(cutoffKeV_), name));
  } catch (const dosimetry::SpectrumError& e) {
    spectrumLabel->setText(
        QStringLiteral("No Spencer-Attix ratios: %1").arg(Printable(QString::fromUtf8(e.what()))));
  }
}

// ---- Files

bool CompareWindow::mayWrite(const QString& path) {
  // An empty refusal allows the write; any other text is the reason it is refused.
  const QString refusal = TableWriteRefusal(path, dataFolder_);
  if (refusal.isEmpty()) return true;
  ShowWarning(this, NotSavedMessage(Printable(path), refusal));
  return false;
}

void CompareWindow::exportCsv() {
  if (shown_.empty()) return;
  const QString path = AskFileName(this, FileQuestion::SaveCsv);
  if (path.isEmpty() || !mayWrite(path)) return;
  // Writes the curves of the last `refresh` and the ratios the readout shows, so the file matches
  // the screen.
  const QByteArray bytes = CurvesCsv(shown_, settings(), curves_, spencerAttix_,
                                     spectrum_ ? spectrum_->name() : QString());
  QString reason;
  // The file is written atomically, so a failed write leaves any existing file as it was.
  if (!WriteFileAtomically(path, bytes, &reason)) {
    ShowWarning(this, NotSavedMessage(Printable(path), reason));
    return;
  }
  statusLabel->setText(QStringLiteral("Saved %1").arg(Printable(QDir::toNativeSeparators(path))));
}

void CompareWindow::savePicture() {
  if (shown_.empty()) return;
  const QString path = AskFileName(this, FileQuestion::SaveChart);
  if (path.isEmpty() || !mayWrite(path)) return;
  QString reason;
  if (!SaveChartImage(*chart, path, &reason)) {
    ShowWarning(this, NotSavedMessage(Printable(path), reason));
    return;
  }
  statusLabel->setText(QStringLiteral("Saved %1").arg(Printable(QDir::toNativeSeparators(path))));
}

// ---- Leaving

void CompareWindow::leave() {
  // Shows the window registered as `WindowId::Form6` and hides this one. The window is not
  // destroyed, so its materials and settings remain for the next opening.
  Window(WindowId::Form6)->show();
  hide();
}

void CompareWindow::closeEvent(QCloseEvent* event) {
  leave();
  // Accepting closes the window in the same way as `leave`, which has already hidden it and shown
  // the other window.
  event->accept();
}

void RegisterCompareWindow(const QString& dataFolder, const QString& inputFolder) {
  // The folders are copied into the factory, so the window can be built whenever the registry
  // first asks for it.
  RegisterWindow(WindowId::Compare,
                 [dataFolder, inputFolder] { return new CompareWindow(dataFolder, inputFolder); });
}

bool OpenCompareWindow(QWidget* startWindow, const QStringList& names) {
  // Gets the window through the registry, which builds it on first use.
  auto* window = qobject_cast<CompareWindow*>(Window(WindowId::Compare));
  if (!window->problem().isEmpty()) {
    const QString problem = window->problem();
    // A window that cannot compute is unloaded rather than kept, and the start window stays shown.
    UnloadWindow(WindowId::Compare);
    ShowWarning(startWindow, problem + QStringLiteral("\nThe Compare window is not opened."));
    return false;
  }
  ShowInFront(window);
  // The start window is hidden only once the Compare window is shown.
  startWindow->hide();
  QStringList refused;
  for (const QString& name : names) {
    QString why;
    // Every name is tried. The reasons for the names refused are gathered into one warning, shown
    // after the others have been added.
    if (!window->addMaterial(name, &why)) refused << why;
  }
  if (!refused.isEmpty()) ShowWarning(window, refused.join(QLatin1Char('\n')));
  return true;
}
