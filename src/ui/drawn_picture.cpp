/*
 * Renders a DrawnPicture to an image at any device pixel ratio and serves it in two ways.
 * PictureBox keeps the last image and redraws only when its screen's ratio changes. DrawnIcon
 * wraps the picture in an icon engine that draws a fresh pixmap for each size, mode and ratio
 * asked for, leaving greyed modes to the application style.
 */
#include "ui/drawn_picture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// 96 dots per inch over 0.0254 m per inch is about 3779.5, rounded to 3780.
constexpr int kDotsPerMeter96Dpi = 3780;

// Draws the picture for every size and ratio asked for.
class DrawnIconEngine : public QIconEngine {
 public:
  explicit DrawnIconEngine(DrawnPicture picture) : picture_(std::move(picture)) {}

  // The picture at the painter's device pixel ratio, one for one on its device pixels.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatio();
    // For example, a 16×16 rectangle at ratio 1.5 asks for a 24×24 pixmap; tagging it with the
    // ratio makes drawPixmap cover 16×16 logical pixels.
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), drawn);
  }

  // The picture as large as fits into `size` device pixels, keeping its proportions.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const QSize whole = picture_.size;
    if (whole.isEmpty() || size.isEmpty()) return QPixmap();
    // The smaller of the two scales keeps the proportions. A 20×10 picture asked at 32×32 scales
    // by min(1.6, 3.2) = 1.6 to 32×16.
    const qreal scale = std::min(static_cast<qreal>(size.width()) / whole.width(),
                                 static_cast<qreal>(size.height()) / whole.height());
    QImage image = picture_.image(scale);
    // The ratio is reset to 1 so the pixmap counts as exactly the device pixels asked for.
    image.setDevicePixelRatio(1.0);
    QPixmap drawn = QPixmap::fromImage(image);
    if (mode == QIcon::Normal) return drawn;
    QStyleOption option;
    option.palette = QApplication::palette();
    // Disabled and other modes are derived by the style from the normal pixmap, using the
    // application's palette.
    return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return picture_.size.scaled(size, Qt::KeepAspectRatio);
  }

  // The copy keeps the same picture, paint function included.
  QIconEngine* clone() const override { return new DrawnIconEngine(picture_); }

 private:
  DrawnPicture picture_;
};

}  // namespace

QImage DrawnPicture::image(qreal ratio) const {
  // Rounded up so no part is cut off: a 20×10 picture at 1.25 becomes 25×13.
  const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)),
                     static_cast<int>(std::ceil(size.height() * ratio)));
  QImage drawn(pixels,
               ground.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  drawn.setDevicePixelRatio(ratio);
  drawn.setDotsPerMeterX(kDotsPerMeter96Dpi);
  drawn.setDotsPerMeterY(kDotsPerMeter96Dpi);
  // The ground is filled before painting; with no paint function the image is the ground alone.
  drawn.fill(ground);
  if (paint) {
    QPainter painter(&drawn);
    paint(painter);
  }
  return drawn;
}

PictureBox::PictureBox(QWidget* parent, DrawnPicture picture)
    : QWidget(parent), picture_(std::move(picture)) {
  resize(picture_.size);
}

QImage PictureBox::image() const {
  const qreal ratio = devicePixelRatio();
  // Drawn on first use and again whenever the widget's ratio differs from that of the kept image;
  // image_ is mutable so this const method can update it.
  if (image_.isNull() || image_.devicePixelRatio() != ratio) image_ = picture_.image(ratio);
  return image_;
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image());
}

QIcon DrawnIcon(const DrawnPicture& picture) { return QIcon(new DrawnIconEngine(picture)); }
