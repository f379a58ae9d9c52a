#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "charts/chart_surface.h"
#include "ui/controls.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"
#include "windows/working_window.h"

// The unrestricted window: mass collision, radiative and total stopping powers, csda range
// and radiation yield of one material, as a list, two charts and values at any energy.
class Form1 : public QWidget {
  Q_OBJECT
 public:
  // `dataFolder` holds the table folders the window lists and reads.
  explicit Form1(const QString& dataFolder, QWidget* parent = nullptr);  // runs Form_Load

  // Opening from the start window: empties the window and draws the empty frames.
  void OpenFromStartWindow();

  void Form_Load();
  void File1_Click(const QString& fileName);
  void File2_Click(const QString& fileName);
  void Command2_Click();  // OK
  void Command6_Click();  // Reset
  void Command4_Click();  // Glossary of terms
  void Command5_Click();  // export dialog
  void Command1_Click();  // Exit
  void Command3_Click();  // "⇒"
  void Text3_Click();
  void Text3_KeyPress();            // Enter
  void ShowUnrestrictedRow(int k);  // List1 Click, k = table row
  void Picture1_MouseMove(float x, float y);
  void Picture2_MouseMove(float x, float y);

  FileListBox *File1, *File2;
  ListBox* List1;
  ChartSurface *Picture1, *Picture2;
  MarkerLine *Line1, *Line2, *Line3, *Line4, *Line5, *Line6;
  TextBox *Text1, *Text2, *Text6, *Text3, *Text7, *Text8, *Text4, *Text5, *Text9;
  QPushButton *Command3, *Command1, *Command2, *Command6, *Command4, *Command5;

 protected:
  void closeEvent(QCloseEvent* event) override;  // Form_Unload

 private:
  void fileClicked(FileListBox* other, TableFolder folder, const QString& fileName);
  void leave();
  void addLabels();

  QString dataFolder_;
  WindowBindings bindings_;
};
