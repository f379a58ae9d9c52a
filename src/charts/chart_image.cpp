/*
 * Saves a chart as a PNG or SVG file from its context menu. SaveFromMenu asks for a path and adds
 * the missing suffix. It checks the path with TableWriteRefusal, then calls SaveChartImage. That
 * renders the chart's bytes, as SVG from paintChart or as PNG from the marked-up grab, and passes
 * them to WriteFileAtomically. Visible child widgets of the surface are painted over the chart in
 * both formats. Any failure ends in a warning that names the path and the reason.
 */
#include "charts/chart_image.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>

#include "charts/chart_drawing.h"
#include "charts/chart_surface.h"
#include "files/atomic_file_qt.h"
#include "ui/messages.h"
#include "ui/table_refusal.h"

namespace {

bool IsSvgPath(const QString& path) {
  return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// The pictures lying on the chart, drawn where they lie (client pixels).
void PaintChildPictures(const ChartSurface& surface, QPainter& painter) {
  // Child positions are relative to the surface, which includes its border; subtracting the border
  // puts them in client pixels, where the painter's origin lies.
  const QPoint client(ChartSurface::kBorder, ChartSurface::kBorder);
  for (QObject* object : surface.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // Hidden children and children that are separate windows are not part of the chart picture.
    if (child == nullptr || child->isHidden() || child->isWindow()) continue;
    child->render(&painter, child->pos() - client, QRegion(),
                  QWidget::DrawChildren);  // no window background: the chart shows through
  }
}

QByteArray SvgBytes(const ChartSurface& surface) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  const QSize size = surface.clientSize();
  // The size and view box both equal the client size, so one SVG unit is one client pixel.
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(kChartDotsPerInch);  // as the backing image
  generator.setTitle(QStringLiteral("Vestrel chart"));
  QPainter painter(&generator);
  // The chart is painted first, so the child pictures end up on top of it.
  surface.paintChart(painter);
  PaintChildPictures(surface, painter);
  painter.end();
  return buffer.data();
}

QByteArray PngBytes(const ChartSurface& surface, QString* reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QImage picture = ChartPicture(surface);
  // A missing picture and a failed encoding both give the same reason and empty bytes.
  if (picture.isNull() || !picture.save(&buffer, "PNG")) {
    *reason = QStringLiteral("The chart has no picture to save.");
    return QByteArray();
  }
  return bytes;
}

void SaveFromMenu(ChartSurface* surface, bool svg, const QString& dataFolder) {
  const QString filter =
      svg ? QStringLiteral("SVG image (*.svg)") : QStringLiteral("PNG image (*.png)");
  QString path = QFileDialog::getSaveFileName(
      surface, svg ? QStringLiteral("Save chart as SVG") : QStringLiteral("Save chart as PNG"),
      QString(), filter, nullptr, QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
  // A path without the chosen suffix gets it appended, so "chart" becomes "chart.png". A path
  // ending in ".PNG" is kept as it is.
  if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
    path += QLatin1Char('.') + suffix;
  }
  // A refusal stops the save before anything is written and becomes the warning's reason.
  QString reason = TableWriteRefusal(path, dataFolder);
  if (!reason.isEmpty() || !SaveChartImage(*surface, path, &reason)) {
    ShowWarning(surface, QStringLiteral(" The chart could not be saved: %1 \n %2 ")
                             .arg(QDir::toNativeSeparators(path), reason));
  }
}

}  // namespace

QImage ChartPicture(const ChartSurface& surface) {
  QImage picture = surface.grabWithMarkers();
  // A null grab is returned as is, with nothing painted on it.
  if (picture.isNull()) return picture;
  QPainter painter(&picture);
  PaintChildPictures(surface, painter);
  return picture;
}

bool SaveChartImage(const ChartSurface& surface, const QString& path, QString* reason) {
  QString why;
  // The format follows the path's extension, ignoring case. Any path that does not end in ".svg"
  // is written as PNG.
  const QByteArray bytes = IsSvgPath(path) ? SvgBytes(surface) : PngBytes(surface, &why);
  if (bytes.isEmpty()) {
    // The SVG branch never sets a reason, so an empty result there gets this generic one.
    if (reason) *reason = why.isEmpty() ? QStringLiteral("The chart gave no image.") : why;
    return false;
  }
  return WriteFileAtomically(path, bytes, reason);
}

void EnableChartImageMenu(ChartSurface* surface, const QString& dataFolder) {
  // With a custom policy, a right-click emits customContextMenuRequested instead of showing a
  // default menu.
  surface->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(surface, &QWidget::customContextMenuRequested, surface,
                   [surface, dataFolder](const QPoint& at) {
                     QMenu menu(surface);
                     QAction* png = menu.addAction(QStringLiteral("Save chart as PNG..."));
                     QAction* svg = menu.addAction(QStringLiteral("Save chart as SVG..."));
                     // The menu is modal. Dismissing it returns no action, so nothing is saved.
                     QAction* chosen = menu.exec(surface->mapToGlobal(at));
                     if (chosen == png || chosen == svg) {
                       SaveFromMenu(surface, chosen == svg, dataFolder);
                     }
                   });
}
