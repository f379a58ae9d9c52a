#include "charts/chart_surface.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/colours.h"
#include "ui/fonts.h"

namespace {

// The backing image is drawn at 96 dots per inch, so that a point is 4/3 pixel as on the
// 15-twips-per-pixel screen the layout was made for.
constexpr int kDotsPerMeter96Dpi = 3780;
// Lines are clipped to the client area widened by this margin before they reach the painter,
// so that far-away coordinates never become huge pixel values.
constexpr double kClipMargin = 8.0;

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Cohen-Sutherland clipping of the segment a-b to the rectangle [x0, x1] x [y0, y1]. A
// clipped end is put exactly on the boundary, so that far-away ends lose no precision.
bool ClipSegment(QPointF& a, QPointF& b, double x0, double y0, double x1, double y1) {
  enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
  auto code = [&](QPointF p) {
    int c = 0;
    if (p.x() < x0) c |= kLeft;
    if (p.x() > x1) c |= kRight;
    if (p.y() < y0) c |= kTop;
    if (p.y() > y1) c |= kBottom;
    return c;
  };
  int ca = code(a), cb = code(b);
  for (int guard = 0; guard < 8; ++guard) {
    if ((ca | cb) == 0) return true;
    if ((ca & cb) != 0) return false;
    const int out = ca != 0 ? ca : cb;
    QPointF& p = ca != 0 ? a : b;
    const QPointF from = ca != 0 ? b : a;
    const double dx = p.x() - from.x(), dy = p.y() - from.y();
    if (out & kLeft) {
      p = QPointF(x0, from.y() + dy * (x0 - from.x()) / dx);
    } else if (out & kRight) {
      p = QPointF(x1, from.y() + dy * (x1 - from.x()) / dx);
    } else if (out & kTop) {
      p = QPointF(from.x() + dx * (y0 - from.y()) / dy, y0);
    } else {
      p = QPointF(from.x() + dx * (y1 - from.y()) / dy, y1);
    }
    if (!finite(p)) return false;
    if (ca != 0) {
      ca = code(a);
    } else {
      cb = code(b);
    }
  }
  return (ca | cb) == 0;
}

QPoint Rounded(QPointF p) {
  return QPoint(static_cast<int>(std::floor(p.x() + 0.5)),
                static_cast<int>(std::floor(p.y() + 0.5)));
}

// The pixels a pen of the width covers when it strokes a level or upright line, or a
// box's side, from p to q: the ends widened by half the width, rounded down before and up
// after.
QRect PenCover(QPoint p, QPoint q, int width) {
  const int before = width / 2, after = (width - 1) / 2;
  return QRect(QPoint(std::min(p.x(), q.x()) - before, std::min(p.y(), q.y()) - before),
               QPoint(std::max(p.x(), q.x()) + after, std::max(p.y(), q.y()) + after));
}

// The backing image's size in device pixels for a client area at a device pixel ratio.
QSize DeviceSize(QSize client, qreal ratio) {
  return QSize(static_cast<int>(std::ceil(client.width() * ratio)),
               static_cast<int>(std::ceil(client.height() * ratio)));
}

// Fills a rectangle of whole client pixels. On a backing image of another device pixel
// ratio each edge goes to the nearest device pixel and each side covers its width times the
// ratio rounded (at least one device pixel), so that every one-pixel line is equally wide
// at any scale; at 1 it is a plain fill.
void FillWholePixels(QPainter& painter, const QRect& rect, const QColor& colour) {
  const qreal ratio = painter.device()->devicePixelRatio();
  if (ratio == 1.0) {
    painter.fillRect(rect, colour);
    return;
  }
  const QRect device(qRound(rect.x() * ratio), qRound(rect.y() * ratio),
                     std::max(1, qRound(rect.width() * ratio)),
                     std::max(1, qRound(rect.height() * ratio)));
  painter.save();
  painter.resetTransform();
  painter.scale(1.0 / ratio, 1.0 / ratio);  // in device pixels
  painter.fillRect(device, colour);
  painter.restore();
}

QPen LinePen(const QColor& colour, int width) {
  QPen pen(colour);
  pen.setWidth(width);
  pen.setStyle(Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

// ---------------------------------------------------------------- MarkerLine

MarkerLine::MarkerLine(ChartSurface* owner, Palette colour, float x1, float y1, float x2, float y2)
    : owner_(owner), colour_(colour), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

// Every change repaints the pixels the line covered before and those it covers after it,
// never the whole surface.
void MarkerLine::setX(float x) {
  if (x1_ == x && x2_ == x) return;
  changed();
  x1_ = x2_ = x;
  changed();
}

void MarkerLine::setY(float y) {
  if (y1_ == y && y2_ == y) return;
  changed();
  y1_ = y2_ = y;
  changed();
}

void MarkerLine::show() {
  if (visible_) return;
  visible_ = true;
  changed();
}

void MarkerLine::hide() {
  if (!visible_) return;
  changed();
  visible_ = false;
}

QColor MarkerLine::colour() const { return PaletteColour(colour_); }

void MarkerLine::changed() {
  if (owner_ != nullptr) owner_->updateMarkerArea(*this);
}

// ---------------------------------------------------------------- ChartSurface

ChartSurface::ChartSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setAutoFillBackground(false);
}

ChartSurface::~ChartSurface() = default;

QColor ChartSurface::backgroundColour() const { return PaletteColour(Palette::Navy); }
QColor ChartSurface::foregroundColour() const { return PaletteColour(Palette::White); }

QSize ChartSurface::clientSize() const {
  return QSize(std::max(0, width() - 2 * kBorder), std::max(0, height() - 2 * kBorder));
}

void ChartSurface::setScale(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  scaleSet_ = true;
  current_ = QPointF(left, top);
  currentValid_ = true;
  update();
}

void ChartSurface::setDesignFontSize(double points) {
  designFontSize_ = points;
  fontSize_ = points;
}

QPointF ChartSurface::toPixel(double x, double y) const {
  const QSize size = clientSize();
  if (!scaleSet_) return QPointF(x, y);
  return QPointF((x - left_) * size.width() / width_, (y - top_) * size.height() / height_);
}

QPointF ChartSurface::toChart(double px, double py) const {
  const QSize size = clientSize();
  if (!scaleSet_ || size.isEmpty()) return QPointF(px, py);
  return QPointF(left_ + px * width_ / size.width(), top_ + py * height_ / size.height());
}

bool ChartSurface::pixelOf(double x, double y, QPointF* out) const {
  *out = toPixel(x, y);
  return finite(*out);
}

void ChartSurface::syncImage() const {
  const QSize size = clientSize();
  // While a drawing is under way (its painter active) the ratio is the image's: the screen
  // does not change between two primitives, and asking the widget costs more than a grid
  // line. It is asked again when the drawing is read or shown.
  const qreal ratio = imagePainter_ ? image_.devicePixelRatio() : devicePixelRatio();
  if (image_.size() == DeviceSize(size, ratio) && image_.devicePixelRatio() == ratio) return;
  finishDrawing();
  QImage fresh;
  if (!size.isEmpty()) {
    fresh = QImage(DeviceSize(size, ratio), QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.setDotsPerMeterX(kDotsPerMeter96Dpi);
    fresh.setDotsPerMeterY(kDotsPerMeter96Dpi);
    fresh.fill(backgroundColour());
    // The drawing since the last clear, drawn again at the new size and resolution.
    QPainter painter(&fresh);
    for (const DrawnItem& item : drawn_) paintItem(painter, item);
  }
  image_ = fresh;
}

const QImage& ChartSurface::image() const {
  finishDrawing();
  syncImage();
  return image_;
}

QPainter& ChartSurface::imagePainter() {
  if (!imagePainter_) imagePainter_ = std::make_unique<QPainter>(&image_);
  return *imagePainter_;
}

void ChartSurface::finishDrawing() const { imagePainter_.reset(); }

QFont ChartSurface::currentFont() const { return MakeFont(kTimes, fontSize_); }

void ChartSurface::drawPixelLine(QPainter& painter, QPointF a, QPointF b) const {
  const QSize size = clientSize();
  if (!ClipSegment(a, b, -kClipMargin, -kClipMargin, size.width() + kClipMargin,
                   size.height() + kClipMargin)) {
    return;
  }
  painter.drawLine(Rounded(a), Rounded(b));
}

void ChartSurface::drawChartLine(QPainter& painter, QPointF a, QPointF b) {
  const QSize size = clientSize();
  if (!ClipSegment(a, b, -kClipMargin, -kClipMargin, size.width() + kClipMargin,
                   size.height() + kClipMargin)) {
    return;
  }
  DrawnItem item;
  item.kind = DrawnItem::Kind::Line;
  item.a = Rounded(a);
  item.b = Rounded(b);
  item.pen = painter.pen();
  paintItem(painter, item);
  drawn_.push_back(item);
}

void ChartSurface::fillChartRect(QPainter& painter, const QRect& rect, const QColor& colour) {
  DrawnItem item;
  item.kind = DrawnItem::Kind::FilledRect;
  item.rect = rect;
  item.colour = colour;
  paintItem(painter, item);
  drawn_.push_back(item);
}

void ChartSurface::paintItem(QPainter& painter, const DrawnItem& item) const {
  switch (item.kind) {
    case DrawnItem::Kind::Line: {
      const QPen& pen = item.pen;
      if ((item.a.x() == item.b.x() || item.a.y() == item.b.y()) && pen.style() == Qt::SolidLine &&
          pen.capStyle() == Qt::SquareCap) {
        // A level or upright line is the rectangle its pen covers, exactly the pixels the
        // stroke gives on the image, and filling it is several times cheaper than stroking
        // the line (a grid is 120 such lines).
        FillWholePixels(painter, PenCover(item.a, item.b, std::max(1, pen.width())), pen.color());
      } else {
        painter.setPen(pen);
        painter.drawLine(item.a, item.b);
      }
      break;
    }
    case DrawnItem::Kind::FilledRect:
      FillWholePixels(painter, item.rect, item.colour);
      break;
    case DrawnItem::Kind::Text:
      painter.setFont(item.font);
      painter.setPen(item.colour);
      painter.drawText(item.origin, item.text);
      break;
  }
}

void ChartSurface::paintRecorded(QPainter& painter) const {
  const QRect client(QPoint(0, 0), clientSize());
  painter.save();
  painter.setClipRect(client);
  painter.fillRect(client, backgroundColour());
  for (const DrawnItem& item : drawn_) {
    switch (item.kind) {
      case DrawnItem::Kind::Line: {
        // A line of odd width on whole pixels covers the pixels right of and below its
        // centre line; on a device that draws exactly, its centre lies half a pixel further.
        const double half = item.pen.width() % 2 == 1 ? 0.5 : 0.0;
        painter.setPen(item.pen);
        painter.drawLine(QPointF(item.a) + QPointF(half, half),
                         QPointF(item.b) + QPointF(half, half));
        break;
      }
      case DrawnItem::Kind::FilledRect:
        painter.fillRect(item.rect, item.colour);
        break;
      case DrawnItem::Kind::Text:
        paintItem(painter, item);
        break;
    }
  }
  painter.restore();
  painter.save();
  painter.translate(0.5, 0.5);  // marker lines are one pixel wide
  drawMarkers(painter, QPoint(0, 0));
  painter.restore();
}

// ---- primitives

void ChartSurface::clear() {
  syncImage();
  finishDrawing();
  if (!image_.isNull()) image_.fill(backgroundColour());
  drawn_.clear();
  current_ = scaleSet_ ? QPointF(left_, top_) : QPointF(0.0, 0.0);
  currentValid_ = true;
  update();
}

void ChartSurface::setPenWidth(int pixels) { penWidth_ = std::max(1, pixels); }

bool ChartSurface::beginShape(float x1, float y1, float x2, float y2, QPointF* a, QPointF* b) {
  current_ = QPointF(x2, y2);
  currentValid_ = finite(current_);
  if (!pixelOf(x1, y1, a) || !pixelOf(x2, y2, b)) return false;
  syncImage();
  return !image_.isNull();
}

void ChartSurface::line(float x1, float y1, float x2, float y2, Palette colour) {
  QPointF a, b;
  if (!beginShape(x1, y1, x2, y2, &a, &b)) return;
  QPainter& painter = imagePainter();
  painter.setPen(LinePen(PaletteColour(colour), penWidth_));
  drawChartLine(painter, a, b);
  update();
}

void ChartSurface::box(float x1, float y1, float x2, float y2, Palette colour) {
  QPointF a, b;
  if (!beginShape(x1, y1, x2, y2, &a, &b)) return;
  QPainter& painter = imagePainter();
  painter.setPen(LinePen(PaletteColour(colour), penWidth_));
  const QPointF c(b.x(), a.y()), d(a.x(), b.y());
  drawChartLine(painter, a, c);
  drawChartLine(painter, c, b);
  drawChartLine(painter, b, d);
  drawChartLine(painter, d, a);
  update();
}

void ChartSurface::filledBox(float x1, float y1, float x2, float y2, Palette colour) {
  QPointF a, b;
  if (!beginShape(x1, y1, x2, y2, &a, &b)) return;
  const QSize size = clientSize();
  auto clampX = [&](double v) { return std::clamp(v, -kClipMargin, size.width() + kClipMargin); };
  auto clampY = [&](double v) { return std::clamp(v, -kClipMargin, size.height() + kClipMargin); };
  const QPoint p = Rounded(QPointF(clampX(a.x()), clampY(a.y())));
  const QPoint q = Rounded(QPointF(clampX(b.x()), clampY(b.y())));
  // Cover the outline a box of the same pen width would draw on the same corners.
  fillChartRect(imagePainter(), PenCover(p, q, penWidth_), PaletteColour(colour));
  update();
}

void ChartSurface::point(float x, float y) {
  current_ = QPointF(x, y);
  currentValid_ = finite(current_);
  QPointF a;
  if (!pixelOf(x, y, &a)) return;
  syncImage();
  if (image_.isNull()) return;
  const QSize size = clientSize();
  if (a.x() < -kClipMargin || a.y() < -kClipMargin || a.x() > size.width() + kClipMargin ||
      a.y() > size.height() + kClipMargin) {
    return;
  }
  const QPoint p = Rounded(a);
  fillChartRect(imagePainter(),
                QRect(p.x() - penWidth_ / 2, p.y() - penWidth_ / 2, penWidth_, penWidth_),
                foregroundColour());
  update();
}

void ChartSurface::lineTo(float x, float y, Palette colour) {
  const QPointF from = current_;
  const bool fromValid = currentValid_;
  current_ = QPointF(x, y);
  currentValid_ = finite(current_);
  QPointF a, b;
  if (!fromValid || !pixelOf(from.x(), from.y(), &a) || !pixelOf(x, y, &b)) return;
  syncImage();
  if (image_.isNull()) return;
  QPainter& painter = imagePainter();
  painter.setPen(LinePen(PaletteColour(colour), penWidth_));
  drawChartLine(painter, a, b);
  update();
}

void ChartSurface::setFontSize(double points) {
  if (std::isfinite(points) && points > 0.0) fontSize_ = points;
}

void ChartSurface::setTextPosition(float x, float y) {
  current_ = QPointF(x, y);
  currentValid_ = finite(current_);
}

void ChartSurface::printText(const QString& text, bool lineEnd) {
  syncImage();
  const QFont font = currentFont();
  const QSize size = clientSize();
  // Metrics at the resolution the text is drawn with.
  const QFontMetricsF metrics =
      image_.isNull() ? QFontMetricsF(font) : QFontMetricsF(font, &image_);
  QPointF at;
  if (currentValid_ && pixelOf(current_.x(), current_.y(), &at) && !image_.isNull() &&
      at.x() < size.width() + kClipMargin && at.y() < size.height() + kClipMargin &&
      at.x() > -1e5 && at.y() > -1e5) {
    const QPoint topLeft = Rounded(at);
    DrawnItem item;
    item.kind = DrawnItem::Kind::Text;
    item.font = font;
    item.colour = foregroundColour();
    item.origin = QPointF(topLeft.x(), topLeft.y() + metrics.ascent());
    item.text = text;
    paintItem(imagePainter(), item);
    drawn_.push_back(item);
    update();
  }
  const double unitsPerPixelX =
      (scaleSet_ && size.width() > 0) ? double(width_) / size.width() : 1.0;
  const double unitsPerPixelY =
      (scaleSet_ && size.height() > 0) ? double(height_) / size.height() : 1.0;
  if (lineEnd) {
    current_ = QPointF(scaleSet_ ? left_ : 0.0f, current_.y() + metrics.height() * unitsPerPixelY);
  } else {
    current_.setX(current_.x() + metrics.horizontalAdvance(text) * unitsPerPixelX);
  }
  currentValid_ = finite(current_);
}

// ---- marker lines

MarkerLine* ChartSurface::addMarkerLine(Palette colour, float x1, float y1, float x2, float y2) {
  markers_.push_back(std::unique_ptr<MarkerLine>(new MarkerLine(this, colour, x1, y1, x2, y2)));
  update();
  return markers_.back().get();
}

void ChartSurface::hideAllMarkers() {
  for (auto& marker : markers_) marker->hide();
}

void ChartSurface::drawMarkers(QPainter& painter, QPoint offset) const {
  painter.save();
  painter.translate(offset);
  painter.setClipRect(QRect(QPoint(0, 0), clientSize()), Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const auto& marker : markers_) {
    if (!marker->isVisible()) continue;
    QPointF a, b;
    if (!pixelOf(marker->x1(), marker->y1(), &a) || !pixelOf(marker->x2(), marker->y2(), &b)) {
      continue;
    }
    painter.setPen(LinePen(marker->colour(), 1));
    drawPixelLine(painter, a, b);
  }
  painter.restore();
}

void ChartSurface::updateMarkerArea(const MarkerLine& marker) {
  if (!marker.isVisible()) return;
  QPointF a, b;
  if (!pixelOf(marker.x1(), marker.y1(), &a) || !pixelOf(marker.x2(), marker.y2(), &b)) return;
  const QSize size = clientSize();
  if (!ClipSegment(a, b, -kClipMargin, -kClipMargin, size.width() + kClipMargin,
                   size.height() + kClipMargin)) {
    return;
  }
  // The line's pixels lie between its rounded ends; one pixel more on each side covers the
  // square cap.
  const QRect covered = QRect(Rounded(a), Rounded(b)).normalized().adjusted(-1, -1, 1, 1);
  update(covered.translated(kBorder, kBorder) & QRect(QPoint(kBorder, kBorder), size));
}

QImage ChartSurface::grabWithMarkers() const {
  QImage picture = image().copy();
  if (picture.isNull()) return picture;
  QPainter painter(&picture);
  drawMarkers(painter, QPoint(0, 0));
  return picture;
}

// ---- events

void ChartSurface::paintEvent(QPaintEvent* event) {
  finishDrawing();
  syncImage();
  QPainter painter(this);
  const QRect client(QPoint(kBorder, kBorder), clientSize());
  if (!client.contains(event->rect())) {
    const int w = width(), h = height();
    // Sunken border: shadow on the top and left, light on the bottom and right.
    painter.setPen(kShadow);
    painter.drawLine(0, 0, w - 2, 0);
    painter.drawLine(0, 0, 0, h - 2);
    painter.setPen(kDarkShadow);
    painter.drawLine(1, 1, w - 3, 1);
    painter.drawLine(1, 1, 1, h - 3);
    painter.setPen(kHighlight);
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.setPen(kLight);
    painter.drawLine(1, h - 2, w - 2, h - 2);
    painter.drawLine(w - 2, 1, w - 2, h - 2);
  }
  // The drawing and the marker lines one exposed rectangle at a time, each clipped to its
  // rectangle: a moved marker line copies only the strips it left and entered, where one
  // copy of the whole image under a clip of many rectangles costs more than the full copy.
  const qreal ratio = image_.devicePixelRatio();
  for (const QRect& exposed : event->region()) {
    const QRect part = exposed & client;
    if (part.isEmpty()) continue;
    painter.setClipRect(part);
    if (!image_.isNull()) {
      // The image's device pixels of the part, one for one onto the screen's.
      const QRectF source(QPointF(part.topLeft() - QPoint(kBorder, kBorder)) * ratio,
                          QSizeF(part.size()) * ratio);
      painter.drawImage(QRectF(part), image_, source);
    }
    drawMarkers(painter, QPoint(kBorder, kBorder));
  }
}

void ChartSurface::mouseMoveEvent(QMouseEvent* event) {
  const QSize size = clientSize();
  const QPointF inClient = event->position() - QPointF(kBorder, kBorder);
  const int px = static_cast<int>(std::floor(inClient.x()));
  const int py = static_cast<int>(std::floor(inClient.y()));
  if (px < 0 || py < 0 || px >= size.width() || py >= size.height()) return;
  const QPointF chart = toChart(px, py);
  emit mouseMoved(static_cast<float>(chart.x()), static_cast<float>(chart.y()));
}
