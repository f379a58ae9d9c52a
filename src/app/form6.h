#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The start window: opens the two working windows, the Compare window and the reference
// window, ends the program.
class Form6 : public QWidget {
  Q_OBJECT
 public:
  // `dataFolder` holds the table folders; the restricted window needs its air reference.
  explicit Form6(const QString& dataFolder, QWidget* parent = nullptr);

  void Command1_Click();  // "Mass stopping power"
  void Command2_Click();  // "Restricted mass collision stopping power"
  void Command3_Click();  // "Exit"
  void Command4_Click();  // "Data sources, Reference"
  void Command5_Click();  // "Compare materials"

  QLabel* Background;
  QLabel* Label1;  // title shadow
  QLabel* Label2;  // title
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command4;
  QPushButton* Command3;
  QPushButton* Command5;

 protected:
  void closeEvent(QCloseEvent* event) override;  // Unload: ends the program

 private:
  QString dataFolder_;
};
