/*
 * Draws the Compare window's chart. AxesFor derives the plot extents and the value ticks from the
 * content, and setContent stores the content, recomputes the axes and redraws. Each redraw
 * measures the labels and legend in pixels to set the margins, then scales chart units so the plot
 * fills the room between them. It then draws the grid, curves, frame, labels, titles and legend,
 * in that order. The marker's energy outlives redraws, and placeMarker runs at the end of every
 * redraw and on each setMarker, so the line always follows the current axes.
 */
#include "compare/compare_chart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "charts/chart_drawing.h"
#include "charts/frames.h"
#include "numbers/numbers_qt.h"
#include "ui/colours.h"
#include "ui/fonts.h"

namespace {

constexpr double kLabelPoints = 10.0;
constexpr double kTitlePoints = 11.0;
constexpr double kExponentPoints = 8.0;  // as DrawPowerOfTen writes exponents
constexpr int kCurvePen = 2;
// Pixels: the gap between the plot and its labels, the legend's swatch and its longest name.
constexpr double kGap = 6.0;
constexpr double kSwatch = 24.0;
// Legend names wider than this many pixels are cut with an ellipsis before the right margin is
// sized.
constexpr double kLongestLegendName = 220.0;
// Below this many pixels across or up the plot is not drawn.
constexpr double kSmallestPlot = 20.0;
// A logarithmic axis is labelled with plain decimals ("0.01", "100") while all its labels lie
// within these powers of ten, else with powers of ten.
constexpr int kLowestPlainPower = -3;
constexpr int kHighestPlainPower = 4;
const QString kEnergyTitle = QStringLiteral("Kinetic energy (MeV)");

QFontMetricsF Metrics(double points) { return ChartTextMetrics(MakeFont(kTimes, points)); }

// A label of an axis: plain text, or a power of ten ("10" with the exponent raised).
struct AxisLabel {
  double at = 0.0;  // chart units along the axis
  QString text;     // the plain text, or the exponent of a power of ten
  bool power = false;

  // A power label is "10" at label size plus its exponent at the smaller exponent size, so "-3"
  // adds only the width of the small digits.
  double width() const {
    return power ? Metrics(kLabelPoints).horizontalAdvance(QStringLiteral("10")) +
                       Metrics(kExponentPoints).horizontalAdvance(text)
                 : Metrics(kLabelPoints).horizontalAdvance(text);
  }
};

bool Within(double x, double lo, double hi) {
  // log10 can land a hair off a whole number, for example 2.9999999 for 1000, and the slack keeps
  // such a value counted as lying on the axis end.
  constexpr double kSlack = 1e-9;  // a decade at the axis's end, computed through log10
  return x >= lo - kSlack && x <= hi + kSlack;
}

// The labels of a logarithmic axis from lo to hi (log10 units): its decades; when fewer than
// two decades lie on it, also 2 and 5 times them, then every multiple, then its two ends.
std::vector<AxisLabel> LogLabels(double lo, double hi) {
  // Walks every decade d from floor(lo) to ceil(hi) and tries d + log10(m) for each multiple m,
  // keeping only the values that lie on the axis.
  const auto at = [&](std::initializer_list<int> multiples) {
    std::vector<double> values;
    for (int decade = static_cast<int>(std::floor(lo)); decade <= static_cast<int>(std::ceil(hi));
         ++decade) {
      for (const int m : multiples) {
        const double x = decade + std::log10(static_cast<double>(m));
        if (Within(x, lo, hi)) values.push_back(x);
      }
    }
    return values;
  };
  // A sparser set is tried first. For lo 0.1 and hi 0.6, no decade fits, and 1-2-5 gives only
  // 0.301, so 1-9 is used, giving 0.301 and 0.477 (labels 2 and 3).
  std::vector<double> values = at({1});
  if (values.size() < 2) values = at({1, 2, 5});
  if (values.size() < 2) values = at({1, 2, 3, 4, 5, 6, 7, 8, 9});
  if (values.size() < 2) values = {lo, hi};
  // Plain decimals are used only when every labelled value lies between 10^-3 and 10^4. Otherwise
  // decades become powers of ten while 2x and 5x values stay decimals.
  const bool plain = std::all_of(values.begin(), values.end(), [](double x) {
    return x >= kLowestPlainPower - 1e-9 && x <= kHighestPlainPower + 1e-9;
  });
  std::vector<AxisLabel> labels;
  for (const double x : values) {
    const double rounded = std::round(x);
    const bool decade = std::abs(x - rounded) < 1e-9;
    if (plain || !decade) {
      labels.push_back({x, QString::fromStdString(numbers::PlainDecimal(std::pow(10.0, x), 4))});
    } else {
      labels.push_back({x, QString::number(static_cast<int>(rounded)), true});
    }
  }
  return labels;
}

std::vector<AxisLabel> LinearLabels(const ChartAxes& axes) {
  // The number of decimals follows the step. A step of 0.05 gives floor(-1.30) = -2, so two
  // decimals and mask "0.00"; a step of 2 gives mask "0". The 1e-9 keeps an exact power of ten
  // from dropping a decade.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(axes.yStep) + 1e-9)));
  const std::string mask = decimals > 0 ? "0." + std::string(decimals, '0') : "0";
  std::vector<AxisLabel> labels;
  for (const double y : axes.yTicks) labels.push_back({y, FormatMask(y, mask)});
  return labels;
}

// 1, 2 or 5 times a power of ten, the first at least x.
double NiceStep(double x) {
  // For x = 0.34, power is 0.1 and 0.1 and 0.2 fall short, so 0.5 is returned. For x = 7, none of
  // 1, 2 or 5 is enough, so 10 is returned. The 1e-12 lets x = 2 return 2 itself.
  const double power = std::pow(10.0, std::floor(std::log10(x)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= x * (1 - 1e-12)) return m * power;
  }
  return 10.0 * power;
}

}  // namespace

ChartAxes AxesFor(const ChartContent& content) {
  ChartAxes axes;
  axes.xMin = CompareChart::XOf(content.from);
  axes.xMax = CompareChart::XOf(content.to);
  axes.logValues = !content.linearValues;
  double lo = INFINITY;
  double hi = -INFINITY;
  for (const std::vector<double>& curve : content.curves.values) {
    for (const double v : curve) {
      // Non-finite values are skipped, and so are non-positive values on a logarithmic axis, where
      // they have no place.
      if (!std::isfinite(v) || (axes.logValues && v <= 0.0)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // When no value was kept, lo is still +inf and hi -inf, so the comparison fails and `none` is
  // true.
  const bool none = !(lo <= hi);
  if (axes.logValues) {
    // For values from 0.03 to 250 this gives yMin = floor(-1.52) = -2 and yMax = ceil(2.40) = 3.
    // When all values are the same power of ten, say 10, both are 1 and yMax is pushed to 2.
    axes.yMin = none ? 0.0 : std::floor(std::log10(lo));
    axes.yMax = none ? 1.0 : std::ceil(std::log10(hi));
    if (axes.yMax <= axes.yMin) axes.yMax = axes.yMin + 1.0;
    // The +0.5 keeps the last decade when repeated adding drifts slightly past yMax.
    for (double y = axes.yMin; y <= axes.yMax + 0.5; y += 1.0) axes.yTicks.push_back(y);
    return axes;
  }
  if (none) {
    lo = 0.0;
    hi = 1.0;
  }
  double span = hi - lo;
  // With zero span, a single value 4 gets a span of 0.4 and values that are all zero get a span of
  // 1.
  if (span <= 0.0) span = hi != 0.0 ? std::abs(hi) * 0.1 : 1.0;
  // For lo 0.8 and hi 1.3, the span of 0.5 over 5 gives a step of 0.1, with ticks at 0.8, 0.9, …,
  // 1.3.
  axes.yStep = NiceStep(span / 5.0);
  axes.yMin = std::floor(lo / axes.yStep) * axes.yStep;
  axes.yMax = std::ceil(hi / axes.yStep) * axes.yStep;
  if (axes.yMax - axes.yMin < axes.yStep * 0.5) axes.yMax = axes.yMin + axes.yStep;
  // The tick count is rounded rather than truncated, so a quotient of 4.9999 still yields 5 steps.
  const int steps = static_cast<int>(std::lround((axes.yMax - axes.yMin) / axes.yStep));
  for (int k = 0; k <= steps; ++k) axes.yTicks.push_back(axes.yMin + k * axes.yStep);
  return axes;
}

CompareChart::CompareChart(QWidget* parent) : ChartSurface(parent) {
  setColours(kChartPaper, kBlack);
  setDesignFontSize(kLabelPoints);
  marker_ = addMarkerLine(Palette::Red, 0.0f, 0.0f, 0.0f, 1.0f);
  marker_->hide();
  // The pointer arrives in chart units, so x is log10 of MeV. Energy is reported only while the
  // pointer lies inside both axis extents.
  connect(this, &ChartSurface::mouseMoved, this, [this](float x, float y) {
    if (Within(x, axes_.xMin, axes_.xMax) && Within(y, axes_.yMin, axes_.yMax)) {
      emit pointerEnergy(std::pow(10.0, static_cast<double>(x)));
    }
  });
}

double CompareChart::XOf(double energy) { return std::log10(energy); }

double CompareChart::YOf(double value) const {
  if (!axes_.logValues) return value;
  // On a logarithmic value axis a zero or negative value has no place, so it becomes NaN.
  return value > 0.0 ? std::log10(value) : NAN;
}

void CompareChart::setContent(ChartContent content) {
  content_ = std::move(content);
  // The axes must be recomputed before redraw, since the margins, scale and marker all read them.
  axes_ = AxesFor(content_);
  redraw();
}

void CompareChart::setMarker(std::optional<double> energy) {
  markerEnergy_ = energy;
  placeMarker();
}

void CompareChart::placeMarker() {
  // !(e > 0) also rejects NaN. An energy off the x axis hides the line rather than drawing it
  // outside the plot.
  if (!markerEnergy_ || !(*markerEnergy_ > 0.0) ||
      !Within(XOf(*markerEnergy_), axes_.xMin, axes_.xMax)) {
    marker_->hide();
    return;
  }
  const auto x = static_cast<float>(XOf(*markerEnergy_));
  // The line runs the full height of the value axis at the marker's energy.
  marker_->setEnds(x, static_cast<float>(axes_.yMin), x, static_cast<float>(axes_.yMax));
  marker_->show();
}

void CompareChart::resizeEvent(QResizeEvent* event) {
  // The margins are fixed in pixels, so a new size changes the scale and the whole drawing is made
  // again.
  ChartSurface::resizeEvent(event);
  redraw();
}

void CompareChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
  // The base class still receives the press after the signal is emitted.
  ChartSurface::mousePressEvent(event);
}

void CompareChart::redraw() {
  clear();
  const QSize client = clientSize();
  const QFontMetricsF label = Metrics(kLabelPoints);
  const QFontMetricsF title = Metrics(kTitlePoints);
  const std::vector<AxisLabel> xLabels = LogLabels(axes_.xMin, axes_.xMax);
  const std::vector<AxisLabel> yLabels =
      axes_.logValues ? LogLabels(axes_.yMin, axes_.yMax) : LinearLabels(axes_);

  // The margins in pixels, and the plot between them.
  double widestY = 0.0;
  for (const AxisLabel& l : yLabels) widestY = std::max(widestY, l.width());
  std::vector<QString> legend;
  double widestName = 0.0;
  for (std::size_t i = 0; i < content_.names.size(); ++i) {
    QString name = content_.names[i];
    // Only the legend text of the reference material gets the suffix; its curve is drawn like the
    // others.
    if (content_.reference && *content_.reference == static_cast<int>(i)) {
      name += QStringLiteral(" (reference)");
    }
    legend.push_back(label.elidedText(name, Qt::ElideRight, kLongestLegendName));
    widestName = std::max(widestName, label.horizontalAdvance(legend.back()));
  }
  QString spectrum;
  if (!content_.spectrumName.isEmpty()) {
    // The spectrum line starts at the swatch column, so it may use the swatch width too. Its width
    // is counted less the swatch and gap so it compares with names, which sit after them.
    spectrum = label.elidedText(QStringLiteral("Spectrum: ") + content_.spectrumName,
                                Qt::ElideRight, kLongestLegendName + kSwatch);
    widestName = std::max(widestName, label.horizontalAdvance(spectrum) - kSwatch - kGap);
  }
  const double left = widestY + 2 * kGap;
  const double top = title.height() + 2 * kGap;
  // The right margin holds three gaps, the swatch, a gap, the widest name and two more gaps; with
  // no legend it is three gaps.
  const double right =
      widestName > 0.0 ? 3 * kGap + kSwatch + kGap + widestName + 2 * kGap : 3 * kGap;
  const double bottom = label.height() + title.height() + 3 * kGap;
  const double plotWidth = client.width() - left - right;
  const double plotHeight = client.height() - top - bottom;
  // After clear() a plot this small is left empty, but the marker is still placed so its
  // visibility stays consistent.
  if (plotWidth < kSmallestPlot || plotHeight < kSmallestPlot) {
    placeMarker();
    return;
  }
  // Chart units per pixel. For example, axes from -3 to 4 across 400 pixels give 0.0175 per pixel.
  const double perPixelX = (axes_.xMax - axes_.xMin) / plotWidth;
  const double perPixelY = (axes_.yMax - axes_.yMin) / plotHeight;
  // The origin is the client's top-left pixel: xMin minus the left margin and yMax plus the top
  // margin, in chart units. A negative height makes y grow upward.
  setScale(static_cast<float>(axes_.xMin - left * perPixelX),
           static_cast<float>(axes_.yMax + top * perPixelY),
           static_cast<float>(client.width() * perPixelX),
           static_cast<float>(-client.height() * perPixelY));
  const auto at = [this](double px, double py) { return toChart(px, py); };
  const auto textAt = [&](double px, double py) {
    const QPointF p = at(px, py);
    setTextPosition(static_cast<float>(p.x()), static_cast<float>(p.y()));
  };
  const auto drawLabel = [&](const AxisLabel& l, double px, double py) {
    const QPointF p = at(px, py);
    if (l.power) {
      DrawPowerOfTen(*this, static_cast<float>(p.x()), static_cast<float>(p.y()), l.text,
                     kLabelPoints);
    } else {
      setFontSize(kLabelPoints);
      textAt(px, py);
      printText(l.text, false);
    }
  };
  const auto x = [](double v) { return static_cast<float>(v); };

  // The grid: fine lines at 2 to 9 times each power of ten of a logarithmic axis, then the
  // decades (or the labelled values of a linear axis).
  setPenWidth(1);
  // Fine lines are drawn first and decade lines second, so the decades lie on top.
  for (const bool decades : {false, true}) {
    const QColor colour = decades ? kDecadeGrid : kFineGrid;
    for (int d = static_cast<int>(std::floor(axes_.xMin)); d <= std::ceil(axes_.xMax); ++d) {
      for (int m = decades ? 1 : 2; m <= (decades ? 1 : 9); ++m) {
        const double gx = d + std::log10(static_cast<double>(m));
        if (Within(gx, axes_.xMin, axes_.xMax)) {
          line(x(gx), x(axes_.yMin), x(gx), x(axes_.yMax), colour);
        }
      }
    }
    if (axes_.logValues) {
      // On a logarithmic value axis yMin and yMax are whole decades, so the integer cast loses
      // nothing.
      for (int d = static_cast<int>(axes_.yMin); d <= static_cast<int>(axes_.yMax); ++d) {
        for (int m = decades ? 1 : 2; m <= (decades ? 1 : 9); ++m) {
          const double gy = d + std::log10(static_cast<double>(m));
          if (Within(gy, axes_.yMin, axes_.yMax)) {
            line(x(axes_.xMin), x(gy), x(axes_.xMax), x(gy), colour);
          }
        }
      }
    } else if (decades) {
      for (const double gy : axes_.yTicks) {
        line(x(axes_.xMin), x(gy), x(axes_.xMax), x(gy), colour);
      }
    }
  }

  // The curves.
  setPenWidth(kCurvePen);
  const Curves& curves = content_.curves;
  // Every curve shares curves.energy, and each needs its own entry in content_.colours.
  for (std::size_t i = 0; i < curves.values.size(); ++i) {
    const QColor colour = content_.colours[i];
    const std::vector<double>& values = curves.values[i];
    for (std::size_t k = 0; k < values.size(); ++k) {
      const float cx = x(XOf(curves.energy[k]));
      const float cy = x(YOf(values[k]));
      // The first point only moves the pen; each later point draws a segment from the previous
      // one.
      if (k == 0) {
        setTextPosition(cx, cy);
      } else {
        lineTo(cx, cy, colour);
      }
    }
  }

  // The frame, the labels and the titles.
  setPenWidth(1);
  box(x(axes_.xMin), x(axes_.yMin), x(axes_.xMax), x(axes_.yMax), Palette::Black);
  const double plotBottom = top + plotHeight;
  for (const AxisLabel& l : xLabels) {
    // Each x label is centred under its tick. Each y label is right-aligned against the plot and
    // centred on its value.
    const double px = left + (l.at - axes_.xMin) / perPixelX;
    drawLabel(l, px - l.width() / 2, plotBottom + kGap);
  }
  for (const AxisLabel& l : yLabels) {
    const double py = top + (axes_.yMax - l.at) / perPixelY;
    drawLabel(l, left - kGap - l.width(), py - label.height() / 2);
  }
  setFontSize(kTitlePoints);
  // The energy title is centred under the plot below the x labels; the value title sits top left,
  // above the plot.
  textAt(left + (plotWidth - title.horizontalAdvance(kEnergyTitle)) / 2,
         plotBottom + label.height() + 2 * kGap);
  printText(kEnergyTitle, false);
  textAt(left, kGap);
  printText(content_.valueTitle, false);

  // The legend.
  setFontSize(kLabelPoints);
  const double legendLeft = left + plotWidth + 3 * kGap;
  // Legend rows are 1.3 line heights apart, starting level with the plot's top. Each swatch is a
  // line across the middle of its row, one pixel thicker than the curves.
  const double step = label.height() * 1.3;
  double py = top;
  for (std::size_t i = 0; i < legend.size(); ++i, py += step) {
    setPenWidth(kCurvePen + 1);
    const QPointF a = at(legendLeft, py + label.height() / 2);
    const QPointF b = at(legendLeft + kSwatch, py + label.height() / 2);
    line(x(a.x()), x(a.y()), x(b.x()), x(b.y()), content_.colours[i]);
    textAt(legendLeft + kSwatch + kGap, py);
    printText(legend[i], false);
  }
  if (!spectrum.isEmpty()) {
    // py has already moved past the last entry, so the spectrum name sits half a row below the
    // legend.
    textAt(legendLeft, py + step / 2);
    printText(spectrum, false);
  }
  setPenWidth(1);
  placeMarker();
}
