#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLine>
#include <QPointF>
#include <QString>
#include <span>
#include <variant>
#include <vector>

#include "ui/colours.h"

class ChartMapping;
class QPainter;

// What was drawn on a chart, in chart units: the one record from which the chart is painted
// on its backing image and on any other device. Pen widths are in client pixels; colours are
// the palette's (ui/colours.h) on the working windows' charts.

// A line from `from` to `to`.
struct DrawnLine {
  QPointF from, to;
  QColor colour;
  int penWidth;
};

// The outline of the rectangle with the opposite corners a and b.
struct DrawnBox {
  QPointF a, b;
  QColor colour;
  int penWidth;
};

// The same rectangle filled, covering the outline a box of the pen width would draw there.
struct DrawnFilledBox {
  QPointF a, b;
  QColor colour;
  int penWidth;
};

// A square dot of the pen width.
struct DrawnDot {
  QPointF at;
  QColor colour;
  int penWidth;
};

// Text with its top-left corner at topLeft, over a transparent background.
struct DrawnText {
  QPointF topLeft;
  QString text;
  QFont font;
  QColor colour;
};

using DrawnItem = std::variant<DrawnLine, DrawnBox, DrawnFilledBox, DrawnDot, DrawnText>;
// Drawn items in drawing order.
using ChartDrawing = std::vector<DrawnItem>;

// Charts are drawn at 96 dots per inch, so that a point is 4/3 pixel as on the
// 15-twips-per-pixel screen the layout was made for: their backing images, their text
// metrics and their vector output.
inline constexpr int kChartDotsPerInch = 96;

// A backing image for a chart: `devicePixels` at the device pixel ratio, at
// kChartDotsPerInch, filled with the colour. Null when the size is empty.
QImage NewChartImage(QSize devicePixels, qreal ratio, const QColor& fill);

// Metrics of text on a chart, at kChartDotsPerInch.
QFontMetricsF ChartTextMetrics(const QFont& font);

// Paints items onto `painter`, whose coordinates are the chart's client pixels (the painter's
// own transform takes them on to the device: the pixel ratio of an image, the page of a
// printer), with `mapping` from chart units to client pixels. Points go to whole client
// pixels, and what lies beyond the mapping's clip area is cut off.
//
// On a device of pixels (an image, a widget) a level or upright line is the rectangle of
// pixels its pen covers, and that rectangle and every filled box are snapped to whole
// device pixels, so that a one-pixel line is equally wide at any pixel ratio. On any other
// device (an SVG, a printer) lines stay lines and text stays text.
void PaintItems(QPainter& painter, std::span<const DrawnItem> items, const ChartMapping& mapping);

// Strokes a line of the pen width between whole client pixels. On a device of pixels a pen of
// odd width covers the pixels right of and below the line's ends; on any other device the
// line runs through the middle of those pixels.
void StrokeLine(QPainter& painter, QLine line, const QColor& colour, int width);
