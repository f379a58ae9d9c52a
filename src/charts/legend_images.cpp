/*
 * Builds the two navy pictures of white Times text that share the ratio chart's area. Each
 * function returns a DrawnPicture made of a fixed pixel size, a background colour and a drawing
 * function that takes a painter. SymbolAndText writes an italic symbol and then plain text on one
 * baseline. It moves x on by each part's advance, measured for the painter's device, so the plain
 * text starts exactly where the symbol ends at that device's resolution.
 */
#include "charts/legend_images.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/colours.h"
#include "ui/fonts.h"

namespace {

// Writes an italic symbol followed by plain text, with the baseline at y.
qreal SymbolAndText(QPainter& painter, qreal x, qreal y, const QString& symbol, const QString& text,
                    double points) {
  QFont italic = MakeFont(kTimes, points, false, true);
  QFont plain = MakeFont(kTimes, points);
  painter.setFont(italic);
  painter.drawText(QPointF(x, y), symbol);
  // The metrics are built for painter.device() rather than the screen, so the advance matches the
  // resolution the picture is painted at. The x returned is the position just past the text; the
  // callers here do not use it.
  x += QFontMetricsF(italic, painter.device()).horizontalAdvance(symbol);
  painter.setFont(plain);
  painter.drawText(QPointF(x, y), text);
  return x + QFontMetricsF(plain, painter.device()).horizontalAdvance(text);
}

}  // namespace

DrawnPicture SymbolLegendPicture() {
  return {QSize(470, 191), PaletteColour(Palette::Navy), [](QPainter& painter) {
            painter.setPen(PaletteColour(Palette::White));
            constexpr double kPoints = 16.0;
            // Both lines start at x 24 in the 470 x 191 picture, with baselines 64 px apart (72
            // and 136).
            SymbolAndText(painter, 24, 72, QStringLiteral("S/ρ"),
                          QStringLiteral(" : Mass collision stopping power"), kPoints);
            SymbolAndText(painter, 24, 136, QStringLiteral("L/ρ"),
                          QStringLiteral(" : Restricted mass collision stopping power"), kPoints);
          }};
}

DrawnPicture RatioAxisTitlePicture() {
  constexpr int kWidth = 52;
  constexpr int kHeight = 76;
  return {QSize(kWidth, kHeight), PaletteColour(Palette::Navy), [](QPainter& painter) {
            painter.setPen(PaletteColour(Palette::White));
            const QFont font = MakeFont(kTimes, 10.0);
            painter.setFont(font);
            const QStringList lines = {QStringLiteral("(L/ρ)"), QStringLiteral("Ratio"),
                                       QStringLiteral("med"), QStringLiteral("/air")};
            const QFontMetricsF metrics(font, painter.device());
            // With four lines in 76 px, each line gets a band of 76 / 4 = 19 px.
            const qreal step = static_cast<qreal>(kHeight) / lines.size();
            for (int k = 0; k < lines.size(); ++k) {
              const qreal width = metrics.horizontalAdvance(lines[k]);
              // This centres the ascent-minus-descent height of each line in its own band. For
              // example, line k = 2 has baseline 38 + (19 + ascent − descent) / 2.
              const qreal baseline = k * step + (step + metrics.ascent() - metrics.descent()) / 2.0;
              // Each line is centred across the 52 px width: x = (52 − width) / 2.
              painter.drawText(QPointF((kWidth - width) / 2.0, baseline), lines[k]);
            }
          }};
}
