#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "charts/chart_surface.h"
#include "ui/controls.h"
#include "ui/drawn_picture.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"
#include "windows/working_window.h"

// The restricted window: unrestricted and restricted (cut-off 10 keV) mass collision
// stopping powers of one material and, for compounds and mixtures, the ratio to air.
class Form7 : public QWidget {
  Q_OBJECT
 public:
  // `dataFolder` holds the table folders the window lists and reads.
  explicit Form7(const QString& dataFolder, QWidget* parent = nullptr);  // runs Form_Load

  // Opening from the start window, after the air reference was loaded.
  void OpenFromStartWindow();

  void Form_Load();
  void File1_Click(const QString& fileName);
  void File2_Click(const QString& fileName);
  void Command2_Click();  // OK
  void Command4_Click();  // Reset
  void Command5_Click();  // export dialog
  void Command1_Click();  // Exit
  void Command3_Click();  // "⇒"
  void Text3_Click();
  void Text3_KeyPress();          // Enter
  void ShowRestrictedRow(int i);  // List1 Click, i = table row
  void Picture1_MouseMove(float x, float y);
  void Picture2_MouseMove(float x, float y);

  FileListBox *File1, *File2;
  TextBox *Text1, *Text2, *Text3, *Text7, *Text8, *Text4;
  QPushButton *Command2, *Command1, *Command4, *Command3, *Command5;
  ListBox* List1;
  ChartSurface *Picture1, *Picture2;
  PictureBox *Picture3, *Picture4, *Picture5;
  MarkerLine *Line1, *Line2, *Line3, *Line4, *Line5;

 protected:
  void closeEvent(QCloseEvent* event) override;  // Form_Unload

 private:
  // A click on a file of `folder`; `other` is the other file list.
  void fileClicked(FileListBox* other, TableFolder folder, const QString& fileName);
  void leave();
  void addLabels();

  QString dataFolder_;
  WindowBindings bindings_;
  // True once OK has loaded a table of this window since it was opened.
  bool tableLoaded_ = false;
};
