#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "equal_interval/equal_interval.h"
#include "equal_interval/export_record.h"
#include "export/folder_list_box.h"
#include "ui/controls.h"
#include "ui/file_list_box.h"

struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// What differs between the two export dialogs: the table, the texts and the layout.
struct ExportDialogLayout {
  TableFamily family = TableFamily::Unrestricted;
  QString caption;
  int clientWidth = 0, clientHeight = 0;  // twips
  QString savedMessage;

  double titlePoints = 18;
  double tildePoints = 14.25;
  double calculationPoints = 14.25;
  double raisedTwoPoints = 9.75;

  bool dataOnlyNote = true;  // Label16 "(Stopping power data only)"
  TwipsRect label1, label16, label10, label6, label9, text3, label8, text4, label7, label2, text1,
      label3, command3, label4, drive1, dir1, file1, label5, text2, command1, command2, list1;

  // Headings over List1 (left, top in twips; sized to their text).
  QString overHeading, secondHeading, thirdHeading;
  TwipsRect label23, label13, label15, label11, label12, label24, label19, label18, label14,
      label25, label20, label21;
};

ExportDialogLayout Form5Layout();
ExportDialogLayout Form11Layout();

// One export dialog: start, end and interval boxes, "Calculation" listing the table at equal
// energy intervals, a drive, folder and file list, a file name box and "Save" writing the
// table as a CSV file. Save never writes over a table or into a table folder of the data
// folder `dataFolder`, whose tables the windows show (ui/table_refusal.h). Escape is Cancel.
class ExportDialog : public QWidget {
  Q_OBJECT
 public:
  ExportDialog(const ExportDialogLayout& layout, const QString& dataFolder,
               QWidget* parent = nullptr);

  // The opening by the working window's export button: defaults, list cleared, file list
  // re-read, "Save" disabled, shown modeless, focus in the file name box.
  void open();

  // Handlers.
  void Command3_Click();  // Calculation
  void Command1_Click();  // Save
  void Command2_Click();  // Cancel
  void Drive1_Change();
  void Dir1_Change();
  void File1_Click();

  const ExportDialogLayout& layout() const { return layout_; }

  TextBox* Text1 = nullptr;  // energy interval, MeV
  TextBox* Text2 = nullptr;  // file name without extension
  TextBox* Text3 = nullptr;  // start energy, MeV
  TextBox* Text4 = nullptr;  // end energy, MeV
  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;  // Save
  QPushButton* Command2 = nullptr;  // Cancel
  QPushButton* Command3 = nullptr;  // Calculation, with the arrow picture
  QComboBox* Drive1 = nullptr;
  FolderListBox* Dir1 = nullptr;
  FileListBox* File1 = nullptr;

  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
         *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
         *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
         *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
         *Label16 = nullptr,  // Form5 only
             *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr,
         *Label23 = nullptr, *Label24 = nullptr, *Label25 = nullptr;

 private:
  void buildControls();
  bool anyEmpty(std::initializer_list<const TextBox*> boxes) const;
  EnergyBoxes energyBoxes() const;
  // The table of the boxes on TableSet's columns, kept in its exportTable (ComputeExportTable);
  // a refusal is shown as a warning. When more rows were asked for than the table holds, the
  // end-energy box is set to the energy of its last row.
  bool computeTable(EqualIntervalTable* table);
  // The file Save writes: the file last chosen in the file list while the name box still
  // holds its name (whatever the case of its extension), else the name typed plus ".csv".
  QString savePath() const;

  ExportDialogLayout layout_;
  QString dataFolder_;
  QString chosenFolder_, chosenName_;  // the file last chosen in File1, until the next opening
};

// "Data Table (Unrestricted)": collision and radiative stopping power.
class Form5 : public ExportDialog {
  Q_OBJECT
 public:
  explicit Form5(const QString& dataFolder, QWidget* parent = nullptr)
      : ExportDialog(Form5Layout(), dataFolder, parent) {}
};

// "Data Table": unrestricted and restricted collision stopping power.
class Form11 : public ExportDialog {
  Q_OBJECT
 public:
  explicit Form11(const QString& dataFolder, QWidget* parent = nullptr)
      : ExportDialog(Form11Layout(), dataFolder, parent) {}
};

// Registers the factories of Form5 and Form11 with the window registry; their Save keeps out
// of the table folders of `dataFolder`.
void RegisterExportWindows(const QString& dataFolder);
// The export buttons of the unrestricted and the restricted window.
void OpenForm5();
void OpenForm11();
