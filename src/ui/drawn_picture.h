#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>

class QPainter;

// Pictures drawn by code for the device pixel ratio of the screen that shows them, as the
// charts are: never an image of one ratio scaled to another, so that they stay sharp at 1.25,
// 1.5 and 2 as at 1.

// A picture drawn by code: its size in pixels, its ground (transparent, or the colour the
// picture is filled with first) and what is painted on it, in its own pixels.
struct DrawnPicture {
  QSize size;
  QColor ground = Qt::transparent;
  std::function<void(QPainter&)> paint;

  // The picture for a device pixel ratio: its size times the ratio in device pixels (rounded
  // up), with that device pixel ratio, at 96 dots per inch, so that the painting lands on the
  // device pixels and its fonts get as many pixels as on a screen of that ratio.
  QImage image(qreal ratio = 1.0) const;
};

// A widget that shows a picture at its size, drawn for the device pixel ratio of the widget's
// screen, and drawn again whenever that ratio changes.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  PictureBox(QWidget* parent, DrawnPicture picture);

  // The picture as the widget shows it now: for its current device pixel ratio.
  QImage image() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DrawnPicture picture_;
  mutable QImage image_;  // the last drawing, kept while the ratio stays
};

// An icon whose every pixmap is the picture drawn for the size and ratio asked for; a disabled
// icon is greyed by the style as any icon is.
QIcon DrawnIcon(const DrawnPicture& picture);
