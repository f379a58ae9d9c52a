#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/static_window.h"

// The data reference window; Escape closes it as Close does.
class Form3 : public QWidget {
  Q_OBJECT
 public:
  explicit Form3(QWidget* parent = nullptr);
  void Command1_Click();  // "Close"

  QLabel *Label1, *Label3, *Label4, *Label5, *Label6, *Label2, *Label9, *Label10, *Label11;
  Bullet *Shape1, *Shape2, *Shape3;
  QPushButton* Command1;
};
