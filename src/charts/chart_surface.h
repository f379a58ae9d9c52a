#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/colours.h"

class ChartSurface;
class QPainter;

// A line control lying on a chart: two end points in the chart's units, one pixel wide,
// solid, in a palette colour. It is painted above the chart's drawing; moving, showing or
// hiding it repaints the pixels of the surface it covered and covers, and never touches the
// chart's image.
class MarkerLine {
 public:
  MarkerLine(const MarkerLine&) = delete;
  MarkerLine& operator=(const MarkerLine&) = delete;

  float x1() const { return x1_; }
  float y1() const { return y1_; }
  float x2() const { return x2_; }
  float y2() const { return y2_; }
  // Both x ends (a vertical line) or both y ends (a horizontal line) to one value.
  void setX(float x);
  void setY(float y);

  void show();
  void hide();
  bool isVisible() const { return visible_; }

  QColor colour() const;

 private:
  friend class ChartSurface;
  MarkerLine(ChartSurface* owner, Palette colour, float x1, float y1, float x2, float y2);
  void changed();

  ChartSurface* owner_;
  Palette colour_;
  float x1_, y1_, x2_, y2_;
  bool visible_ = true;
};

// A chart: a drawing surface that keeps everything drawn on it in a backing image (the
// client size at the device pixel ratio of its screen, drawn in client pixels; on a change
// of ratio the drawing is made again at the new one) and repaints itself from that image,
// so drawing done while it is hidden or covered is never lost. Navy background, white foreground,
// Times New Roman, a sunken border two pixels wide; the client area is the widget less 2 px on
// every side.
//
// All coordinates handed to the primitives are chart units of the user coordinate system set
// by setScale. One current position serves as the current point of point/lineTo and as the
// text position: point, line, lineTo, box and setTextPosition move it, printText advances it.
// Points that are not finite numbers are skipped; nothing is ever drawn outside the client
// area.
class ChartSurface : public QWidget {
  Q_OBJECT

 public:
  explicit ChartSurface(QWidget* parent = nullptr);
  ~ChartSurface() override;

  static constexpr int kBorder = 2;  // pixels of sunken border on each side

  // The user coordinate system: chart units of the left and top edges of the client area,
  // and its width and height in chart units (height negative so that y grows upwards).
  // Until it is set, one chart unit is one pixel from the top-left corner.
  void setScale(float left, float top, float width, float height);
  float scaleLeft() const { return left_; }
  float scaleTop() const { return top_; }
  float scaleWidth() const { return width_; }
  float scaleHeight() const { return height_; }

  // The font size the chart has from its design; it also becomes the current size.
  void setDesignFontSize(double points);
  double designFontSize() const { return designFontSize_; }
  double fontSize() const { return fontSize_; }
  int penWidth() const { return penWidth_; }
  QPointF currentPosition() const { return current_; }

  // ---- Marker lines (owned by the surface) ----
  MarkerLine* addMarkerLine(Palette colour, float x1, float y1, float x2, float y2);
  void hideAllMarkers();
  const std::vector<std::unique_ptr<MarkerLine>>& markerLines() const { return markers_; }

  // ---- Drawing primitives, in chart units ----
  // Fills the client area with the background and drops all drawing; the current position
  // goes to the top-left corner. Pen width and font size stay.
  void clear();
  // 1 or 2 pixels (values below 1 count as 1); stays until set again.
  void setPenWidth(int pixels);
  void line(float x1, float y1, float x2, float y2, Palette colour);
  // Outline of the rectangle with the two opposite corners, in the current pen width.
  void box(float x1, float y1, float x2, float y2, Palette colour);
  // The same rectangle filled with the colour.
  void filledBox(float x1, float y1, float x2, float y2, Palette colour);
  // A dot of the current pen width in the foreground colour; (x, y) becomes the current point.
  void point(float x, float y);
  // A line from the current point to (x, y); (x, y) becomes the current point. After a
  // skipped (not finite) point the next lineTo only moves the current point.
  void lineTo(float x, float y, Palette colour);
  // Points; stays until set again, also from one drawing to the next.
  void setFontSize(double points);
  void setTextPosition(float x, float y);
  // Writes text in the foreground colour over a transparent background with its top-left
  // corner at the current position. In line, the position moves to the right end of the
  // text, same top; with a line end it moves to the left edge of the chart, one line lower.
  void printText(const QString& text, bool lineEnd);

  // ---- Reading back ----
  // The chart's drawing, without the marker lines, in device pixels (its devicePixelRatio
  // is the widget's: at 1 one pixel a client pixel).
  const QImage& image() const;
  QImage grabWithMarkers() const;  // the drawing with the visible marker lines on top
  QSize clientSize() const;
  // Chart units to client pixels, unrounded; a point is drawn on the pixel nearest to it.
  // Widget pixels are client pixels plus kBorder in each direction.
  QPointF toPixel(double x, double y) const;
  // Client pixel to chart units, as reported to mouseMoved.
  QPointF toChart(double px, double py) const;

  QColor backgroundColour() const;
  QColor foregroundColour() const;

  // ---- Vector output ----
  // Paints the chart as it looks now onto `painter` in client pixels (top-left corner at
  // 0, 0): the background, every primitive drawn since the last clear (kept as lines, filled
  // rectangles and text, so that a vector device gets real lines and text) and the visible
  // marker lines.
  void paintRecorded(QPainter& painter) const;

 signals:
  // Every pointer movement over the client area, in chart units.
  void mouseMoved(float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  friend class MarkerLine;
  // Makes the backing image match the client size and the device pixel ratio, drawing the
  // recorded drawing again when it had to be made anew.
  void syncImage() const;
  // The painter on the backing image, begun by the first primitive of a drawing and kept
  // for the following ones (beginning a painter costs more than drawing a grid line). Its
  // pen and font are whatever the last primitive set.
  QPainter& imagePainter();
  // Ends that painter, so that the image is complete before it is read, resized or filled.
  void finishDrawing() const;
  // Chart units to a whole client pixel; false when the point is not finite.
  bool pixelOf(double x, double y, QPointF* out) const;
  // Common start of line, box and filled box: (x2, y2) becomes the current position; the
  // corners in client pixels, or false when a corner is not finite or there is no image.
  bool beginShape(float x1, float y1, float x2, float y2, QPointF* a, QPointF* b);
  void drawPixelLine(QPainter& painter, QPointF a, QPointF b) const;
  // drawPixelLine on the backing image, with the line kept for paintRecorded.
  void drawChartLine(QPainter& painter, QPointF a, QPointF b);
  void fillChartRect(QPainter& painter, const QRect& rect, const QColor& colour);
  void drawMarkers(QPainter& painter, QPoint offset) const;
  // Schedules a repaint of the widget pixels a visible marker line covers.
  void updateMarkerArea(const MarkerLine& marker);
  QFont currentFont() const;

  mutable QImage image_;
  float left_ = 0.0f, top_ = 0.0f, width_ = 0.0f, height_ = 0.0f;
  bool scaleSet_ = false;
  double designFontSize_ = 12.0;
  double fontSize_ = 12.0;
  int penWidth_ = 1;
  QPointF current_{0.0, 0.0};
  bool currentValid_ = true;
  std::vector<std::unique_ptr<MarkerLine>> markers_;

  // What was drawn since the last clear, in client pixels, in drawing order.
  struct DrawnItem {
    enum class Kind { Line, FilledRect, Text } kind = Kind::Line;
    QPoint a, b;     // line ends
    QRect rect;      // filled rectangle
    QPen pen;        // line pen
    QColor colour;   // rectangle or text colour
    QFont font;      // text
    QPointF origin;  // text baseline origin
    QString text;
  };
  std::vector<DrawnItem> drawn_;
  // One recorded item onto the backing image (or a fresh one) in client pixels, as the
  // primitive that recorded it draws it.
  void paintItem(QPainter& painter, const DrawnItem& item) const;
  // Declared after image_: ended before the image goes.
  mutable std::unique_ptr<QPainter> imagePainter_;
};
