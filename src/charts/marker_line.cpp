#include "charts/marker_line.h"

#include <QPainter>

#include "charts/chart_drawing.h"
#include "charts/chart_geometry.h"
#include "charts/chart_surface.h"

namespace {

// The line between whole client pixels, cut to the mapping's clip area; false when nothing of
// it is left or an end is not a number.
bool PixelLine(const MarkerLine& line, const ChartMapping& mapping, QLine* out) {
  return WholePixelSegment(mapping.toPixel(line.x1(), line.y1()),
                           mapping.toPixel(line.x2(), line.y2()), mapping.clipArea(), out);
}

}  // namespace

MarkerLine::MarkerLine(ChartSurface* owner, Palette colour, float x1, float y1, float x2, float y2)
    : owner_(owner), colour_(colour), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

// Every change repaints the pixels the line covered before and those it covers after it,
// never the whole surface.
void MarkerLine::setX(float x) {
  if (x1_ == x && x2_ == x) return;
  repaintCovered();
  x1_ = x2_ = x;
  repaintCovered();
}

void MarkerLine::setY(float y) {
  if (y1_ == y && y2_ == y) return;
  repaintCovered();
  y1_ = y2_ = y;
  repaintCovered();
}

void MarkerLine::setEnds(float x1, float y1, float x2, float y2) {
  if (x1_ == x1 && y1_ == y1 && x2_ == x2 && y2_ == y2) return;
  repaintCovered();
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  repaintCovered();
}

void MarkerLine::show() {
  if (visible_) return;
  visible_ = true;
  repaintCovered();
}

void MarkerLine::hide() {
  if (!visible_) return;
  repaintCovered();
  visible_ = false;
}

QColor MarkerLine::colour() const { return PaletteColour(colour_); }

QRect MarkerLine::coveredPixels(const ChartMapping& mapping) const {
  QLine line;
  if (!visible_ || !PixelLine(*this, mapping, &line)) return QRect();
  // The line's pixels lie between its ends; one pixel more on each side covers the square
  // cap.
  return QRect(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1) &
         QRect(QPoint(0, 0), mapping.client());
}

void MarkerLine::repaintCovered() {
  if (owner_ == nullptr) return;
  const QRect covered = coveredPixels(owner_->mapping());
  if (!covered.isEmpty()) {
    owner_->update(covered.translated(ChartSurface::kBorder, ChartSurface::kBorder));
  }
}

void PaintMarkerLines(QPainter& painter, const MarkerLines& lines, const ChartMapping& mapping) {
  painter.save();
  painter.setClipRect(QRect(QPoint(0, 0), mapping.client()), Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const auto& line : lines) {
    QLine pixels;
    if (line->isVisible() && PixelLine(*line, mapping, &pixels)) {
      StrokeLine(painter, pixels, line->colour(), 1);
    }
  }
  painter.restore();
}
