#include "charts/curves.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cmath>
#include <span>

#include "charts/frames.h"
#include "ui/colours.h"

namespace {

const double kLn10 = std::log(10.0);

// Chart unit of a value on a logarithmic axis whose origin is at 10^-decadesBelowOne.
float LogUnit(double value, int decadesBelowOne) {
  return static_cast<float>(std::log(value) + decadesBelowOne * kLn10);
}

// A polyline in row order: a dot in the foreground colour at (firstX, y of row first), then
// lines to rows first + 1 to last, at (x(i), y(i)).
template <typename X, typename Y>
void Curve(ChartSurface& chart, int first, int last, float firstX, X x, Y y, Palette colour) {
  chart.point(firstX, y(first));
  for (int i = first + 1; i <= last; ++i) chart.lineTo(x(i), y(i), colour);
}

// A stopping-power curve of rows 1 to the column's last row, its first point at the left
// edge of the plot area, x = 0, whatever the first energy is.
void LogLogCurve(ChartSurface& chart, std::span<const double> energy,
                 std::span<const double> column, int energyDecades, int valueDecades,
                 Palette colour) {
  Curve(
      chart, 1, static_cast<int>(column.size()) - 1, 0.0f,
      [&](int i) { return LogUnit(energy[i], energyDecades); },
      [&](int i) { return LogUnit(column[i], valueDecades); }, colour);
}

// One curve's entry of a legend: its sample line and, just under it, its name.
struct LegendEntry {
  float sampleY;
  Palette colour;
  float textY;
  const char* text;
};

// A legend box: filled with the background so that grid and curves under it vanish, the
// sample lines, the outline, then the names at font size 16, each with a line end.
struct Legend {
  float left, bottom, right, top;
  float sampleFrom, sampleTo, textX;
  std::span<const LegendEntry> entries;
};

void DrawLegend(ChartSurface& chart, const Legend& legend) {
  chart.filledBox(legend.left, legend.bottom, legend.right, legend.top, Palette::Navy);
  for (const LegendEntry& e : legend.entries) {
    chart.line(legend.sampleFrom, e.sampleY, legend.sampleTo, e.sampleY, e.colour);
  }
  chart.box(legend.left, legend.bottom, legend.right, legend.top, Palette::White);
  chart.setFontSize(16);
  for (const LegendEntry& e : legend.entries) {
    chart.setTextPosition(legend.textX, e.textY);
    chart.printText(QString::fromLatin1(e.text), true);
  }
}

const LegendEntry kUnrestrictedEntries[] = {
    {12.9f, Palette::White, 12.8f, "Mass Stopping Power"},
    {11.9f, Palette::Yellow, 11.8f, "Mass Collision Stopping Power"},
    {10.9f, Palette::Red, 10.8f, "Mass Radiation Stopping Power"},
};
const Legend kUnrestrictedLegend{4.1f, 10.0f, 11.3f, 13.2f, 4.3f, 8.3f, 4.8f, kUnrestrictedEntries};

const LegendEntry kRestrictedEntries[] = {
    {6.0f, Palette::Yellow, 5.9f, "Unrestricted  Collision Stopping Power"},
    {5.5f, Palette::Red, 5.4f, "Restricted Collision Stopping Power"},
};
const Legend kRestrictedLegend{1.8f, 5.0f, 10.0f, 6.2f, 2.5f, 6.0f, 3.0f, kRestrictedEntries};

}  // namespace

void DrawUnrestrictedCurves(const UnrestrictedColumns& table, ChartSurface& picture1,
                            ChartSurface& picture2) {
  picture1.clear();
  picture1.setPenWidth(1);
  DrawUnrestrictedGrid(picture1);
  picture1.setPenWidth(2);
  LogLogCurve(picture1, table.energy, table.collision, 3, 3, Palette::Yellow);
  LogLogCurve(picture1, table.energy, table.radiative, 3, 3, Palette::Red);
  LogLogCurve(picture1, table.energy, table.total, 3, 3, Palette::White);
  DrawLegend(picture1, kUnrestrictedLegend);
  DrawUnrestrictedBox(picture1);
  DrawStoppingPowerLabels(picture1);
  picture1.hideAllMarkers();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  picture2.clear();
  picture2.setPenWidth(1);
  DrawUnrestrictedGrid(picture2);
  DrawCsdaRangeLabels(picture2);
  picture2.setPenWidth(2);
  // Rows before kFirstCsdaRow have no csda range: the curve starts at that row.
  const auto x = [&](int i) { return LogUnit(table.energy[i], 3); };
  Curve(
      picture2, kFirstCsdaRow, kUnrestrictedRows, x(kFirstCsdaRow), x,
      [&](int i) { return LogUnit(table.csdaRange[i], 4); }, Palette::Yellow);
  DrawUnrestrictedBox(picture2);
  picture2.hideAllMarkers();
}

void DrawUnrestrictedCurves(ChartSurface& picture1, ChartSurface& picture2) {
  DrawUnrestrictedCurves(UnrestrictedColumnsOf(TableSet), picture1, picture2);
}

void DrawRestrictedCurves(const RestrictedColumns& table, ChartSurface& picture1,
                          ChartSurface& picture2, QWidget& picture3, QWidget& picture4) {
  picture1.clear();
  picture1.setPenWidth(1);
  DrawRestrictedGrid(picture1);
  picture1.setPenWidth(2);
  LogLogCurve(picture1, table.energy, table.collision, 2, 1, Palette::Yellow);
  LogLogCurve(picture1, table.energy, table.restricted, 2, 1, Palette::Red);
  DrawLegend(picture1, kRestrictedLegend);
  DrawRestrictedBox(picture1);
  DrawRestrictedLabels(picture1);
  picture1.hideAllMarkers();

  picture2.clear();
  if (table.compound) {
    picture3.hide();
    picture4.show();
    picture2.setPenWidth(1);
    DrawRatioGrid(picture2);
    DrawRatioLabels(picture2);
    picture2.setPenWidth(2);
    // The ratio axis is linear.
    Curve(
        picture2, 1, kRestrictedRows, 0.0f, [&](int i) { return LogUnit(table.energy[i], 2); },
        [&](int i) { return static_cast<float>(table.ratioToAir[i]); }, Palette::Yellow);
    DrawRatioBox(picture2);
  } else {
    picture3.show();
    picture4.hide();
  }
  picture2.hideAllMarkers();
}

void DrawRestrictedCurves(ChartSurface& picture1, ChartSurface& picture2, QWidget& picture3,
                          QWidget& picture4) {
  DrawRestrictedCurves(RestrictedColumnsOf(TableSet), picture1, picture2, picture3, picture4);
}
