#pragma once

#include <QColor>
#include <QWidget>

// Sets up a fixed-size static text window on white, without minimise and maximise buttons,
// with a client area given in twips.
void SetUpStaticWindow(QWidget* w, const QString& caption, int width, int height);

// A filled circle (the red bullets of the reference window).
class Bullet : public QWidget {
 public:
  Bullet(QWidget* parent, const QColor& colour) : QWidget(parent), colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};
