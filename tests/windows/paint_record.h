#pragma once

// What a widget's own paint code asks a painter for, recorded instead of rasterised: each
// fill, line, rectangle outline, point, text and picture in the order it is drawn, in the
// widget's pixels, with its colour. Tests read the look the program asks for from it, free
// of how a platform's rasteriser and fonts turn it into pixels.

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <ostream>
#include <vector>

class QWidget;

struct PaintedItem {
  enum class Kind { Fill, Outline, Line, Point, Text, Picture, Shape };
  Kind kind;
  QRectF rect;    // Fill, Outline, Picture: the rectangle
  QLineF line;    // Line
  QPointF point;  // Point; Text: the start of its baseline
  QColor colour;  // the brush's colour for a fill, the pen's for the others
  QString text;   // Text
};
using PaintRecord = std::vector<PaintedItem>;

// The widget painted as it is now, its background (when it fills it) and its paint event,
// without its children.
PaintRecord RecordPainting(QWidget& widget);

// The items of one kind, in drawing order.
PaintRecord ItemsOf(const PaintRecord& record, PaintedItem::Kind kind);

// The colour of the last line, outline or point drawn through the pixel; invalid when none
// is.
QColor StrokeAt(const PaintRecord& record, QPoint pixel);

void PrintTo(const QColor& colour, std::ostream* os);
