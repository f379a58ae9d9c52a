#pragma once

#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

// The user coordinate system of a chart on its client area: chart units onto client pixels
// and back. Client pixel (0, 0) is the top-left corner of the client area.
class ChartMapping {
 public:
  // One chart unit is one pixel from the top-left corner.
  explicit ChartMapping(QSize client) : client_(client) {}
  // The chart units of the client area's left and top edges, and its width and height in
  // chart units (height negative so that y grows upwards).
  ChartMapping(QSize client, float left, float top, float width, float height)
      : client_(client), scaled_(true), left_(left), top_(top), width_(width), height_(height) {}

  QSize client() const { return client_; }
  // Chart units to client pixels, unrounded.
  QPointF toPixel(double x, double y) const;
  // Client pixels to chart units.
  QPointF toChart(double px, double py) const;
  // The chart units one client pixel spans across and up.
  double unitsPerPixelX() const;
  double unitsPerPixelY() const;
  // Where drawing is cut off before it reaches a painter: the client area widened by a few
  // pixels, so that far-away coordinates never become huge pixel values, while the pen of a
  // line just outside the client area still reaches into it.
  QRectF clipArea() const;

 private:
  QSize client_;
  bool scaled_ = false;
  float left_ = 0.0f, top_ = 0.0f, width_ = 0.0f, height_ = 0.0f;
};

bool Finite(QPointF p);

// The client pixel a point is drawn on: the nearest one, halves going right and down.
QPoint WholePixel(QPointF p);

// The segment between two client points clipped to `area` (Cohen-Sutherland; a clipped end
// lies exactly on the boundary, so far-away ends lose no precision), its ends on whole
// pixels. False when an end is not finite or nothing of the segment lies in the area.
bool WholePixelSegment(QPointF a, QPointF b, const QRectF& area, QLine* out);

// The pixels a pen of the width covers when it strokes a level or upright line, or a box's
// side, from p to q: the ends widened by half the width, rounded down before and up after.
QRect PenCover(QPoint p, QPoint q, int width);
