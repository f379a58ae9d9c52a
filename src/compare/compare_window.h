#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "compare/catalogue.h"
#include "compare/compare_chart.h"
#include "compare/curves.h"
#include "ui/controls.h"

// The Compare window: up to eight materials of the table folders on one chart, any quantity,
// any cut-off, in mass or linear units, or as ratios to one of them; the values at one energy
// beside the chart, Spencer–Attix ratios of a spectrum, and the curves as CSV or the chart as a
// picture.
class CompareWindow : public QWidget {
  Q_OBJECT
 public:
  // `dataFolder` holds the table folders, `inputFolder` the table generator's input data, which
  // are read here once.
  CompareWindow(const QString& dataFolder, const QString& inputFolder, QWidget* parent = nullptr);
  ~CompareWindow() override;

  // Why the window cannot compute (the input data could not be read); "" when it can.
  const QString& problem() const { return problem_; }

  // Adds the material `query` names (as vestrel-cli list prints it for either family, any
  // case). On failure (not found, cannot be computed, eight shown already) returns false with
  // the reason in *why; a material shown already is not added again.
  bool addMaterial(const QString& query, QString* why);
  // The materials shown, in the order of the list.
  const std::vector<ComparedMaterial>& shown() const { return shown_; }
  // What the chart and the readout show now.
  CompareSettings settings() const;
  // The Spencer–Attix ratios the readout shows (empty without a spectrum and a reference).
  const std::vector<double>& spencerAttix() const { return spencerAttix_; }

  QLineEdit* filterBox;
  QListWidget* materialList;  // every material; double-click or Add shows it
  QPushButton* addButton;
  QListWidget* shownList;  // the materials shown, each in its colour
  QPushButton *upButton, *downButton, *removeButton, *clearButton;
  QComboBox* referenceBox;  // "None", then the materials shown
  QComboBox* quantityBox;
  TextBox* cutoffBox;  // Δ, keV
  QComboBox* unitsBox;
  TextBox *fromBox, *toBox;  // MeV
  TextBox* energyBox;        // Enter fixes the marker at the typed energy
  CompareChart* chart;
  QTableWidget* readout;  // the energy, then each material's value (and Spencer–Attix ratio)
  QLabel* spectrumLabel;
  QPushButton *spectrumButton, *noSpectrumButton, *csvButton, *pictureButton, *closeButton;
  QLabel* statusLabel;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildLayout();
  void connectControls();
  // Adds the material of the file, as addMaterial.
  bool addFile(const MaterialFile& file, QString* why);
  void addChosen();
  void moveShown(int by);
  void removeShown();
  void clearShown();
  void referenceChosen();
  void cutoffEntered();
  void rangeEntered();
  void energyEntered();
  void pointerMoved(double energy);
  void loadSpectrum();
  void dropSpectrum();
  void exportCsv();
  void savePicture();
  void leave();
  // The shown list, the reference box and all that follows from them anew.
  void showList();
  // The curves computed and drawn anew, then the readout.
  void refresh();
  // The Spencer–Attix ratios anew (and their note), then the readout.
  void computeSpencerAttix();
  void showReadout();
  // False, with a warning, when writing `path` would write over a table.
  bool mayWrite(const QString& path);

  QString dataFolder_;
  QString problem_;
  std::unique_ptr<MaterialCatalogue> catalogue_;
  std::vector<ComparedMaterial> shown_;
  std::vector<int> colours_;      // each shown material's index in kCurveColours
  std::optional<int> reference_;  // index into shown_
  double cutoffKeV_ = kDefaultCutoffKeV;
  double from_ = kDefaultFromEnergy;
  double to_ = kDefaultToEnergy;
  std::optional<double> readoutEnergy_;
  bool fixed_ = false;  // the marker stays at a typed energy
  CurveSamples samples_;
  Curves curves_;
  std::optional<LoadedSpectrum> spectrum_;
  std::vector<double> spencerAttix_;
};

// Registers the Compare window with the window registry: it lists the table folders of
// `dataFolder` and reads the table generator's input data from `inputFolder`.
void RegisterCompareWindow(const QString& dataFolder, const QString& inputFolder);

// Opens the Compare window from the start window, which is hidden, with the materials `names`
// names added. A name that is not found or cannot be computed, and the names beyond the eighth,
// are named in one warning; the others are shown. When the window cannot compute (its input
// data are missing) it is not opened: a warning says why and false is returned.
bool OpenCompareWindow(QWidget* startWindow, const QStringList& names = {});
