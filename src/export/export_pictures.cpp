#include "export/export_pictures.h"

#include <QPainter>
#include <QPolygon>

#include "ui/colours.h"

DrawnPicture CalculationArrowPicture() {
  return {QSize(40, 24), Qt::transparent, [](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(kDarkShadow, 1));
            painter.setBrush(kShadow);
            // Shaft from the left edge, head reaching the right edge.
            const QPolygon arrow({QPoint(2, 8), QPoint(24, 8), QPoint(24, 2), QPoint(38, 12),
                                  QPoint(24, 22), QPoint(24, 16), QPoint(2, 16)});
            painter.drawPolygon(arrow);
          }};
}

DrawnPicture ExportIconPicture() {
  return {QSize(32, 32), Qt::transparent, [](QPainter& painter) {
            // The axis: a grey vertical line with a small arrow head at its top.
            painter.setPen(QPen(kShadow, 3, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(7, 5, 7, 29);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kShadow);
            painter.drawPolygon(QPolygon({QPoint(3, 7), QPoint(7, 1), QPoint(11, 7)}));
            // The triangle pointing right.
            painter.setPen(QPen(PaletteColour(Palette::Green), 1));
            painter.setBrush(PaletteColour(Palette::Lime));
            painter.drawPolygon(QPolygon({QPoint(13, 6), QPoint(30, 16), QPoint(13, 26)}));
          }};
}

QIcon ExportDialogIcon() { return DrawnIcon(ExportIconPicture()); }
