/*
 * Maps chart units to client pixels and back, linearly, and prepares points for painting. It
 * rounds points to whole pixels, clips segments to the mapping's clip area, and finds the pixel
 * rectangle a pen covers. A mapping built from the client size alone is the identity.
 */
#include "charts/chart_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels by which the clip area reaches beyond the client area on every side.
constexpr double kClipMargin = 8.0;

}  // namespace

QPointF ChartMapping::toPixel(double x, double y) const {
  if (!scaled_) return QPointF(x, y);
  // With left 0, width 100 and a client width of 500, x = 20 gives pixel 100. With top 10, height
  // -10 and a client height of 200, y = 5 gives (5 - 10) * 200 / -10 = 100.
  return QPointF((x - left_) * client_.width() / width_, (y - top_) * client_.height() / height_);
}

QPointF ChartMapping::toChart(double px, double py) const {
  // An empty client area would divide by zero, so points then pass through unchanged.
  if (!scaled_ || client_.isEmpty()) return QPointF(px, py);
  return QPointF(left_ + px * width_ / client_.width(), top_ + py * height_ / client_.height());
}

double ChartMapping::unitsPerPixelX() const {
  return (scaled_ && client_.width() > 0) ? double(width_) / client_.width() : 1.0;
}

double ChartMapping::unitsPerPixelY() const {
  return (scaled_ && client_.height() > 0) ? double(height_) / client_.height() : 1.0;
}

// For a client of 400 x 300 this is the rectangle from (-8, -8) to 416 x 316.
QRectF ChartMapping::clipArea() const {
  return QRectF(-kClipMargin, -kClipMargin, client_.width() + 2 * kClipMargin,
                client_.height() + 2 * kClipMargin);
}

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

QPoint WholePixel(QPointF p) {
  // Adding 0.5 before the floor sends halves right and down: 2.5 goes to 3 and -0.5 goes to 0.
  return QPoint(static_cast<int>(std::floor(p.x() + 0.5)),
                static_cast<int>(std::floor(p.y() + 0.5)));
}

bool WholePixelSegment(QPointF a, QPointF b, const QRectF& area, QLine* out) {
  if (!Finite(a) || !Finite(b)) return false;
  const double x0 = area.left();
  const double y0 = area.top();
  const double x1 = area.right();
  const double y1 = area.bottom();
  enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
  auto code = [&](QPointF p) {
    int c = 0;
    if (p.x() < x0) c |= kLeft;
    if (p.x() > x1) c |= kRight;
    if (p.y() < y0) c |= kTop;
    if (p.y() > y1) c |= kBottom;
    return c;
  };
  int ca = code(a);
  int cb = code(b);
  // Each pass moves one outside end onto a boundary line. The guard caps the work at eight passes.
  for (int guard = 0; guard < 8 && (ca | cb) != 0; ++guard) {
    // Both ends lie beyond the same side, so no part of the segment can reach the area.
    if ((ca & cb) != 0) return false;
    const int outside = ca != 0 ? ca : cb;
    QPointF& p = ca != 0 ? a : b;
    const QPointF from = ca != 0 ? b : a;
    const double dx = p.x() - from.x();
    const double dy = p.y() - from.y();
    if (outside & kLeft) {
      // The other end is not left of x0, because the shared-side test failed, so dx is nonzero
      // here; the same holds for each other side.
      p = QPointF(x0, from.y() + dy * (x0 - from.x()) / dx);
    } else if (outside & kRight) {
      p = QPointF(x1, from.y() + dy * (x1 - from.x()) / dx);
    } else if (outside & kTop) {
      p = QPointF(from.x() + dx * (y0 - from.y()) / dy, y0);
    } else {
      p = QPointF(from.x() + dx * (y1 - from.y()) / dy, y1);
    }
    if (!Finite(p)) return false;
    if (ca != 0) {
      ca = code(a);
    } else {
      cb = code(b);
    }
  }
  // If the passes run out with an end still outside, the segment is rejected.
  if ((ca | cb) != 0) return false;
  *out = QLine(WholePixel(a), WholePixel(b));
  return true;
}

QRect PenCover(QPoint p, QPoint q, int width) {
  // For width 3, one pixel is added before and one after. Width 2 adds one before and none after.
  // Width 1 adds none. For example, p (10, 5), q (20, 5) and width 2 cover (9, 4) to (20, 5).
  const int before = width / 2;
  const int after = (width - 1) / 2;
  return QRect(QPoint(std::min(p.x(), q.x()) - before, std::min(p.y(), q.y()) - before),
               QPoint(std::max(p.x(), q.x()) + after, std::max(p.y(), q.y()) + after));
}
