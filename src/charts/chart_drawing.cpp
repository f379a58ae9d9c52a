#include "charts/chart_drawing.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "charts/chart_geometry.h"

namespace {

// Text whose top-left corner lies this many pixels or more above or left of the client area
// is left out. Text may start left of or above the clip area and still reach into the chart.
constexpr double kTextStartLimit = -1e5;

// Inches per metre, for the images' resolution.
constexpr double kMetresPerInch = 0.0254;

bool OnPixels(const QPainter& painter) {
  return painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
}

QPen LinePen(const QColor& colour, int width) {
  QPen pen(colour);
  pen.setWidth(width);
  pen.setStyle(Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// Fills a rectangle of whole client pixels. On a device of pixels at another pixel ratio
// each edge goes to the nearest device pixel and each side covers its length times the
// ratio rounded (at least one device pixel); at 1 it is a plain fill.
void FillPixels(QPainter& painter, const QRect& rect, const QColor& colour) {
  const QTransform toDevice = painter.deviceTransform();  // with the device's pixel ratio
  if (!OnPixels(painter) || toDevice.type() <= QTransform::TxTranslate ||
      toDevice.type() > QTransform::TxScale) {
    painter.fillRect(rect, colour);
    return;
  }
  const QRect device(qRound(rect.x() * toDevice.m11() + toDevice.dx()),
                     qRound(rect.y() * toDevice.m22() + toDevice.dy()),
                     std::max(1, qRound(rect.width() * toDevice.m11())),
                     std::max(1, qRound(rect.height() * toDevice.m22())));
  painter.save();
  painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());  // device pixels
  painter.fillRect(device, colour);
  painter.restore();
}

void PaintLine(QPainter& painter, QPointF a, QPointF b, const QColor& colour, int width,
               const ChartMapping& mapping) {
  QLine line;
  if (!WholePixelSegment(a, b, mapping.clipArea(), &line)) return;
  if (OnPixels(painter) && (line.x1() == line.x2() || line.y1() == line.y2())) {
    // Exactly the pixels the stroke gives, and several times cheaper than stroking (a grid
    // is 120 such lines).
    FillPixels(painter, PenCover(line.p1(), line.p2(), width), colour);
  } else {
    StrokeLine(painter, line, colour, width);
  }
}

struct ItemPainter {
  QPainter& painter;
  const ChartMapping& mapping;

  QPointF pixel(QPointF chart) const { return mapping.toPixel(chart.x(), chart.y()); }

  void operator()(const DrawnLine& line) const {
    PaintLine(painter, pixel(line.from), pixel(line.to), line.colour, line.penWidth, mapping);
  }

  void operator()(const DrawnBox& box) const {
    const QPointF a = pixel(box.a);
    const QPointF b = pixel(box.b);
    if (!Finite(a) || !Finite(b)) return;
    const QPointF corners[] = {a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())};
    for (int side = 0; side < 4; ++side) {
      PaintLine(painter, corners[side], corners[(side + 1) % 4], box.colour, box.penWidth, mapping);
    }
  }

  void operator()(const DrawnFilledBox& box) const {
    const QPointF a = pixel(box.a);
    const QPointF b = pixel(box.b);
    if (!Finite(a) || !Finite(b)) return;
    const QRectF area = mapping.clipArea();
    auto inArea = [&](QPointF p) {
      return QPointF(std::clamp(p.x(), area.left(), area.right()),
                     std::clamp(p.y(), area.top(), area.bottom()));
    };
    // The outline a box of the same pen width would draw on the same corners is covered.
    FillPixels(painter, PenCover(WholePixel(inArea(a)), WholePixel(inArea(b)), box.penWidth),
               box.colour);
  }

  void operator()(const DrawnDot& dot) const {
    const QPointF at = pixel(dot.at);
    const QRectF area = mapping.clipArea();
    if (!(at.x() >= area.left() && at.y() >= area.top() && at.x() <= area.right() &&
          at.y() <= area.bottom())) {
      return;
    }
    const QPoint p = WholePixel(at);
    const int w = dot.penWidth;
    FillPixels(painter, QRect(p.x() - w / 2, p.y() - w / 2, w, w), dot.colour);
  }

  void operator()(const DrawnText& text) const {
    const QPointF at = pixel(text.topLeft);
    const QRectF area = mapping.clipArea();
    if (!(at.x() < area.right() && at.y() < area.bottom() && at.x() > kTextStartLimit &&
          at.y() > kTextStartLimit)) {
      return;
    }
    const QPoint topLeft = WholePixel(at);
    painter.setFont(text.font);
    painter.setPen(text.colour);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + ChartTextMetrics(text.font).ascent()),
                     text.text);
  }
};

}  // namespace

QImage NewChartImage(QSize devicePixels, qreal ratio, const QColor& fill) {
  if (devicePixels.isEmpty()) return QImage();
  QImage image(devicePixels, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  const int dotsPerMetre = static_cast<int>(std::lround(kChartDotsPerInch / kMetresPerInch));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(fill);
  return image;
}

QFontMetricsF ChartTextMetrics(const QFont& font) {
  // Metrics depend on the device's resolution only.
  static const QImage device = NewChartImage(QSize(1, 1), 1.0, Qt::black);
  return QFontMetricsF(font, &device);
}

void PaintItems(QPainter& painter, std::span<const DrawnItem> items, const ChartMapping& mapping) {
  const ItemPainter paint{painter, mapping};
  for (const DrawnItem& item : items) std::visit(paint, item);
}

void StrokeLine(QPainter& painter, QLine line, const QColor& colour, int width) {
  painter.setPen(LinePen(colour, width));
  if (OnPixels(painter)) {
    painter.drawLine(line);
    return;
  }
  // The middle of the pixels an odd pen covers lies half a pixel right of and below the ends.
  const double half = width % 2 == 1 ? 0.5 : 0.0;
  painter.drawLine(QLineF(line).translated(half, half));
}
