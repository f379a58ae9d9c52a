#include "app/start_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QImage StartPicture() {
  QImage image(1128, 636, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, 0, image.height());
  ground.setColorAt(0.0, QColor(8, 20, 70));
  ground.setColorAt(1.0, QColor(30, 60, 120));
  p.fillRect(image.rect(), ground);

  // A faint decade grid.
  p.setPen(QPen(QColor(90, 110, 170, 90), 1));
  for (int k = 0; k <= 6; ++k) {
    const double x = 60 + k * 170.0;
    const double y = 40 + k * 95.0;
    p.drawLine(QPointF(x, 20), QPointF(x, 616));
    p.drawLine(QPointF(20, y), QPointF(1108, y));
  }

  // Curves shaped like collision, radiative and total stopping powers of a few media.
  const QColor colours[] = {QColor(255, 255, 0, 170), QColor(255, 80, 80, 170),
                            QColor(255, 255, 255, 150), QColor(0, 255, 255, 140)};
  for (int medium = 0; medium < 4; ++medium) {
    const double shift = medium * 22.0;
    QPainterPath collision;
    QPainterPath radiative;
    QPainterPath total;
    for (int px = 0; px <= 1128; px += 4) {
      const double lnE = (px - 60) / 170.0 * std::log(10.0) - 3 * std::log(10.0);
      const double E = std::exp(lnE);
      const double sCol = (1.6 + 0.25 / std::pow(E, 0.75)) * (1.0 + 0.08 * medium);
      const double sRad = 0.012 * (E + 0.5) * (1.0 + 0.6 * medium);
      auto y = [&](double s) { return 400 - std::log(s) / std::log(10.0) * 95.0 + shift; };
      const QPointF c(px, y(sCol));
      const QPointF r(px, y(sRad));
      const QPointF t(px, y(sCol + sRad));
      if (px == 0) {
        collision.moveTo(c);
        radiative.moveTo(r);
        total.moveTo(t);
      } else {
        collision.lineTo(c);
        radiative.lineTo(r);
        total.lineTo(t);
      }
    }
    p.setPen(QPen(colours[0], 2.0));
    p.drawPath(collision);
    p.setPen(QPen(colours[1], 2.0));
    p.drawPath(radiative);
    p.setPen(QPen(colours[medium == 3 ? 3 : 2], 1.5));
    p.drawPath(total);
  }
  return image;
}
