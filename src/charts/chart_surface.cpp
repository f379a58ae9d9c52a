/*
 * Implements a chart widget that records every primitive as an item in chart units and shows that
 * record through a backing image. Each primitive appends to drawing_ and schedules a repaint.
 * paintEvent calls syncImage, which paints onto image_ only the items after painted_, or paints
 * the whole record onto a new image when the client size or device pixel ratio has changed.
 * restartImage sets painted_ back to zero, so a change of scale or colours repaints everything at
 * the next sync. Marker lines go over the image, one exposed rectangle at a time, and never onto
 * it; image(), grabWithMarkers() and paintChart() read the same record without touching image_.
 */
#include "charts/chart_surface.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/colours.h"
#include "ui/fonts.h"

namespace {

// The backing image's size in device pixels for a client area at a device pixel ratio.
QSize DeviceSize(QSize client, qreal ratio) {
  // Rounding up keeps the image from being smaller than the client area at a fractional ratio: 101
  // client pixels at 1.25 give 126.25, so 127 device pixels.
  return QSize(static_cast<int>(std::ceil(client.width() * ratio)),
               static_cast<int>(std::ceil(client.height() * ratio)));
}

// Sunken border of a widget of the size: shadow on the top and left, light on the bottom
// and right.
void PaintSunkenBorder(QPainter& painter, QSize size) {
  // Two rings of lines fill the kBorder of 2 pixels: the outer ring lies at 0 and w-1 or h-1, the
  // inner ring at 1 and w-2 or h-2. The top and left lines stop short, so the top-right and
  // bottom-left corner pixels get the highlight colours.
  const int w = size.width();
  const int h = size.height();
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

}  // namespace

ChartSurface::ChartSurface(QWidget* parent) : QWidget(parent) {
  // Qt does not erase the widget before paintEvent; paintEvent copies every exposed client pixel
  // from the image and paints the border whenever the exposed area reaches it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // With tracking on, mouseMoveEvent and so mouseMoved also fire while no button is held.
  setMouseTracking(true);
  setAutoFillBackground(false);
}

ChartSurface::~ChartSurface() = default;

QColor ChartSurface::backgroundColour() const { return background_; }
QColor ChartSurface::foregroundColour() const { return foreground_; }

void ChartSurface::setColours(const QColor& background, const QColor& foreground) {
  background_ = background;
  foreground_ = foreground;
  restartImage();  // the background shows through everywhere
  update();
}

QSize ChartSurface::clientSize() const {
  // A widget narrower or lower than 2 * kBorder gives an empty client area rather than a negative
  // size.
  return QSize(std::max(0, width() - 2 * kBorder), std::max(0, height() - 2 * kBorder));
}

// ---- coordinate system

void ChartSurface::setScale(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  scaleSet_ = true;
  // The current position goes to the top-left corner of the new system.
  moveTo(QPointF(left, top));
  restartImage();  // the drawing lies elsewhere in pixels now
  update();
}

ChartMapping ChartSurface::mapping() const {
  // The mapping is built from the current clientSize on every call, so after a resize the same
  // chart units fall on new pixels.
  return scaleSet_ ? ChartMapping(clientSize(), left_, top_, width_, height_)
                   : ChartMapping(clientSize());
}

QPointF ChartSurface::toPixel(double x, double y) const { return mapping().toPixel(x, y); }

QPointF ChartSurface::toChart(double px, double py) const { return mapping().toChart(px, py); }

void ChartSurface::setDesignFontSize(double points) {
  designFontSize_ = points;
  // The design size also becomes the current size, dropping any size set since.
  fontSize_ = points;
}

// ---- the backing image

void ChartSurface::restartImage() {
  // A null image means none exists yet, and upToDate creates one. Zeroing painted_ makes the next
  // sync paint every item again.
  if (!image_.isNull()) image_.fill(backgroundColour());
  painted_ = 0;
}

// Example: with 5 items on the image, 8 in the drawing and the same size and ratio, only items 5
// to 7 are painted. With a different size, all 8 go onto a fresh image. Because QImage is
// implicitly shared, the copy that image() passes in detaches when painted, and image_ stays as it
// was.
QImage ChartSurface::upToDate(QImage image, std::size_t painted, qreal ratio) const {
  const QSize devicePixels = DeviceSize(clientSize(), ratio);
  if (image.size() != devicePixels || image.devicePixelRatio() != ratio) {
    image = NewChartImage(devicePixels, ratio, backgroundColour());
    painted = 0;
  }
  // A null image, as for an empty client area, is returned unpainted.
  if (!image.isNull() && painted < drawing_.size()) {
    QPainter painter(&image);
    PaintItems(painter, std::span(drawing_).subspan(painted), mapping());
  }
  return image;
}

void ChartSurface::syncImage() {
  image_ = upToDate(std::move(image_), painted_, devicePixelRatio());
  // painted_ is set after the call because the image now holds every item. If the image is null,
  // the next size check still replaces it and paints from zero.
  painted_ = drawing_.size();
}

QImage ChartSurface::image() const { return upToDate(image_, painted_, devicePixelRatio()); }

void ChartSurface::draw(DrawnItem item) {
  drawing_.push_back(std::move(item));
  // Only a repaint is scheduled. Many primitives between two paints cost one incremental image
  // update in paintEvent.
  update();
}

// ---- primitives

void ChartSurface::moveTo(QPointF position) {
  current_ = position;
  currentValid_ = Finite(position);
}

void ChartSurface::clear() {
  drawing_.clear();
  restartImage();
  moveTo(scaleSet_ ? QPointF(left_, top_) : QPointF(0.0, 0.0));
  update();
}

void ChartSurface::setPenWidth(int pixels) { penWidth_ = std::max(1, pixels); }

void ChartSurface::line(float x1, float y1, float x2, float y2, Palette colour) {
  line(x1, y1, x2, y2, PaletteColour(colour));
}

void ChartSurface::line(float x1, float y1, float x2, float y2, const QColor& colour) {
  moveTo(QPointF(x2, y2));
  draw(DrawnLine{QPointF(x1, y1), QPointF(x2, y2), colour, penWidth_});
}

void ChartSurface::box(float x1, float y1, float x2, float y2, Palette colour) {
  moveTo(QPointF(x2, y2));
  draw(DrawnBox{QPointF(x1, y1), QPointF(x2, y2), PaletteColour(colour), penWidth_});
}

void ChartSurface::filledBox(float x1, float y1, float x2, float y2, Palette colour) {
  moveTo(QPointF(x2, y2));
  draw(DrawnFilledBox{QPointF(x1, y1), QPointF(x2, y2), PaletteColour(colour), penWidth_});
}

void ChartSurface::point(float x, float y) {
  moveTo(QPointF(x, y));
  draw(DrawnDot{QPointF(x, y), foreground_, penWidth_});
}

void ChartSurface::lineTo(float x, float y, Palette colour) { lineTo(x, y, PaletteColour(colour)); }

void ChartSurface::lineTo(float x, float y, const QColor& colour) {
  // The old point and its validity are read before moveTo overwrites them. After lineTo(NaN, 1), a
  // following lineTo(2, 3) only moves the current point there.
  const QPointF from = current_;
  const bool fromValid = currentValid_;
  moveTo(QPointF(x, y));
  if (fromValid) draw(DrawnLine{from, QPointF(x, y), colour, penWidth_});
}

void ChartSurface::setFontSize(double points) {
  // A size that is not finite, or is zero or negative, is ignored and the previous size stays.
  if (std::isfinite(points) && points > 0.0) fontSize_ = points;
}

void ChartSurface::setTextPosition(float x, float y) { moveTo(QPointF(x, y)); }

void ChartSurface::printText(const QString& text, bool lineEnd) {
  const QFont font = MakeFont(kTimes, fontSize_);
  // Metrics at the resolution the text is drawn with (the screen's while there is no client
  // area to draw on).
  const QFontMetricsF metrics =
      clientSize().isEmpty() ? QFontMetricsF(font) : ChartTextMetrics(font);
  if (currentValid_) draw(DrawnText{current_, text, font, foreground_});
  const ChartMapping units = mapping();
  // Pixel metrics become chart units through the mapping: a 20-pixel line height at 0.05 units per
  // pixel moves y by 1.0 unit.
  if (lineEnd) {
    moveTo(QPointF(scaleSet_ ? left_ : 0.0f,
                   current_.y() + metrics.height() * units.unitsPerPixelY()));
  } else {
    moveTo(QPointF(current_.x() + metrics.horizontalAdvance(text) * units.unitsPerPixelX(),
                   current_.y()));
  }
}

// ---- marker lines

MarkerLine* ChartSurface::addMarkerLine(Palette colour, float x1, float y1, float x2, float y2) {
  // The vector owns each marker line, and unique_ptr keeps the object at a fixed address when the
  // vector grows, so the returned pointer stays usable.
  markers_.push_back(std::unique_ptr<MarkerLine>(new MarkerLine(this, colour, x1, y1, x2, y2)));
  update();
  return markers_.back().get();
}

void ChartSurface::hideAllMarkers() {
  for (auto& marker : markers_) marker->hide();
}

// ---- reading back

QImage ChartSurface::grabWithMarkers() const {
  // image() already includes items not yet on image_. The marker lines go only onto this copy.
  QImage picture = image();
  if (picture.isNull()) return picture;
  QPainter painter(&picture);
  PaintMarkerLines(painter, markers_, mapping());
  return picture;
}

void ChartSurface::paintChart(QPainter& painter) const {
  const ChartMapping units = mapping();
  const QRect client(QPoint(0, 0), units.client());
  // The clip is saved and restored so that it bounds the background and the drawing, while the
  // marker lines painted afterwards are unclipped. The background is filled first because the
  // target device may hold anything.
  painter.save();
  painter.setClipRect(client);
  painter.fillRect(client, backgroundColour());
  PaintItems(painter, drawing_, units);
  painter.restore();
  PaintMarkerLines(painter, markers_, units);
}

// ---- events

void ChartSurface::paintEvent(QPaintEvent* event) {
  // The image must hold every item before it is copied to the screen.
  syncImage();
  QPainter painter(this);
  const QRect client(QPoint(kBorder, kBorder), clientSize());
  // The border is repainted only when an exposed rectangle reaches beyond the client area; a
  // repaint inside the client area leaves it as it is.
  if (!client.contains(event->rect())) PaintSunkenBorder(painter, size());
  // The drawing and the marker lines one exposed rectangle at a time, each clipped to its
  // rectangle: a moved marker line copies only the strips it left and entered, where one
  // copy of the whole image under a clip of many rectangles costs more than the full copy.
  painter.translate(client.topLeft());  // client pixels
  const ChartMapping units = mapping();
  const qreal ratio = image_.devicePixelRatio();
  for (const QRect& exposed : event->region()) {
    // The exposed rectangle, in widget pixels, is cut to the client area and shifted into client
    // pixels to match the translation.
    const QRect part = (exposed & client).translated(-client.topLeft());
    if (part.isEmpty()) continue;
    painter.setClipRect(part);
    if (!image_.isNull()) {
      // The image's device pixels of the part, one for one onto the screen's.
      painter.drawImage(QRectF(part), image_,
                        QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
    PaintMarkerLines(painter, markers_, units);
  }
}

void ChartSurface::mouseMoveEvent(QMouseEvent* event) {
  const QSize size = clientSize();
  const QPointF inClient = event->position() - QPointF(kBorder, kBorder);
  // floor rather than truncation makes -0.5 become -1, so a point just inside the border is
  // rejected instead of mapping to pixel 0.
  const int px = static_cast<int>(std::floor(inClient.x()));
  const int py = static_cast<int>(std::floor(inClient.y()));
  if (px < 0 || py < 0 || px >= size.width() || py >= size.height()) return;
  const QPointF chart = toChart(px, py);
  emit mouseMoved(static_cast<float>(chart.x()), static_cast<float>(chart.y()));
}
