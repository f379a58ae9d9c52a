#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The glossary window: the four quantities of the unrestricted window. Escape closes it as
// Close does.
class Form4 : public QWidget {
  Q_OBJECT
 public:
  explicit Form4(QWidget* parent = nullptr);
  void Command1_Click();  // "Close"

  QLabel *Label1, *Label13, *Label4, *Label5, *Label6, *Label7, *Label8, *Label2, *Label9, *Label10,
      *Label3, *Label11, *Label12;
  QPushButton* Command1;
};
