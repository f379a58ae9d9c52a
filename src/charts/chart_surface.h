#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <cstddef>

#include "charts/chart_drawing.h"
#include "charts/chart_geometry.h"
#include "charts/marker_line.h"
#include "ui/colours.h"

class QPainter;

// A chart: a drawing surface with a user coordinate system, navy background and white
// foreground unless other colours are set, Times New Roman, a sunken border two pixels wide;
// the client area is the widget less 2 px on every side.
//
// Every primitive adds what it draws, in chart units, to the chart's drawing (the record
// since the last clear); the drawing is the one source of every picture of the chart. The
// widget shows it from a backing image, the client area at the device pixel ratio of the
// chart's screen, onto which new items are painted when the widget is painted or the image
// is read; the image is painted anew from the drawing when the size, the ratio or the
// coordinate system changes, each item where its chart units lie then. So drawing done while
// the widget is hidden or covered is never lost. The visible marker lines are painted on
// top, never onto the image.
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
  // Until it is set, one chart unit is one pixel from the top-left corner. What was drawn
  // stays where it is in chart units.
  void setScale(float left, float top, float width, float height);
  float scaleLeft() const { return left_; }
  float scaleTop() const { return top_; }
  float scaleWidth() const { return width_; }
  float scaleHeight() const { return height_; }
  // The user coordinate system on the current client area.
  ChartMapping mapping() const;

  // The background and the foreground (text and dots); what was drawn keeps its colours.
  void setColours(const QColor& background, const QColor& foreground);

  // The font size the chart has from its design; it also becomes the current size.
  void setDesignFontSize(double points);
  double designFontSize() const { return designFontSize_; }
  double fontSize() const { return fontSize_; }
  int penWidth() const { return penWidth_; }
  QPointF currentPosition() const { return current_; }

  // ---- Marker lines (owned by the surface) ----
  MarkerLine* addMarkerLine(Palette colour, float x1, float y1, float x2, float y2);
  void hideAllMarkers();
  const MarkerLines& markerLines() const { return markers_; }

  // ---- Drawing primitives, in chart units ----
  // Fills the client area with the background and drops all drawing; the current position
  // goes to the top-left corner. Pen width and font size stay.
  void clear();
  // 1 or 2 pixels (values below 1 count as 1); stays until set again.
  void setPenWidth(int pixels);
  void line(float x1, float y1, float x2, float y2, Palette colour);
  void line(float x1, float y1, float x2, float y2, const QColor& colour);
  // Outline of the rectangle with the two opposite corners, in the current pen width.
  void box(float x1, float y1, float x2, float y2, Palette colour);
  // The same rectangle filled with the colour.
  void filledBox(float x1, float y1, float x2, float y2, Palette colour);
  // A dot of the current pen width in the foreground colour; (x, y) becomes the current point.
  void point(float x, float y);
  // A line from the current point to (x, y); (x, y) becomes the current point. After a
  // skipped (not finite) point the next lineTo only moves the current point.
  void lineTo(float x, float y, Palette colour);
  void lineTo(float x, float y, const QColor& colour);
  // Points; stays until set again, also from one drawing to the next.
  void setFontSize(double points);
  void setTextPosition(float x, float y);
  // Writes text in the foreground colour over a transparent background with its top-left
  // corner at the current position. In line, the position moves to the right end of the
  // text, same top; with a line end it moves to the left edge of the chart, one line lower.
  void printText(const QString& text, bool lineEnd);

  // ---- Reading back ----
  // What was drawn since the last clear, in chart units and in drawing order; the marker
  // lines are not part of it.
  const ChartDrawing& drawing() const { return drawing_; }
  // The chart's drawing, without the marker lines, in device pixels: the client area at the
  // device pixel ratio of the chart's screen (at 1 one pixel a client pixel).
  QImage image() const;
  QImage grabWithMarkers() const;  // the drawing with the visible marker lines on top
  QSize clientSize() const;
  // Chart units to client pixels, unrounded; a point is drawn on the pixel nearest to it.
  // Widget pixels are client pixels plus kBorder in each direction.
  QPointF toPixel(double x, double y) const;
  // Client pixel to chart units, as reported to mouseMoved.
  QPointF toChart(double px, double py) const;

  QColor backgroundColour() const;
  QColor foregroundColour() const;

  // Paints the chart as it looks now onto `painter` in client pixels (top-left corner at
  // 0, 0), for a device other than the screen (an SVG, a printer): the background, the
  // drawing since the last clear and the visible marker lines, as lines, filled rectangles
  // and text.
  void paintChart(QPainter& painter) const;

 signals:
  // Every pointer movement over the client area, in chart units.
  void mouseMoved(float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // Adds an item to the drawing.
  void draw(DrawnItem item);
  // Moves the current position; a point that is not finite makes it invalid.
  void moveTo(QPointF position);
  // The backing image shows none of the drawing any more: its items are all painted again.
  void restartImage();
  // `image`, holding the first `painted` items of the drawing, brought up to date for the
  // client area at the ratio: the remaining items painted onto it, or when it does not
  // have that size and ratio, the whole drawing onto a new image.
  QImage upToDate(QImage image, std::size_t painted, qreal ratio) const;
  // Brings the backing image up to date for the screen's pixel ratio.
  void syncImage();

  QColor background_ = PaletteColour(Palette::Navy);
  QColor foreground_ = PaletteColour(Palette::White);
  float left_ = 0.0f, top_ = 0.0f, width_ = 0.0f, height_ = 0.0f;
  bool scaleSet_ = false;
  double designFontSize_ = 12.0;
  double fontSize_ = 12.0;
  int penWidth_ = 1;
  QPointF current_{0.0, 0.0};
  bool currentValid_ = true;
  ChartDrawing drawing_;
  QImage image_;
  std::size_t painted_ = 0;  // items of the drawing on image_
  MarkerLines markers_;
};
