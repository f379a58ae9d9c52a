#pragma once

#include <QColor>
#include <QWidget>

// A filled circle (the red bullets of the reference window).
class Bullet : public QWidget {
 public:
  Bullet(QWidget* parent, const QColor& colour) : QWidget(parent), colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};
