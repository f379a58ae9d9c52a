#include "charts/curves.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cmath>

#include "charts/frames.h"
#include "data/table_set.h"
#include "ui/colours.h"

namespace {

const double kLn10 = std::log(10.0);

// Chart unit of a value on a logarithmic axis whose origin is at 10^-decadesBelowOne.
float LogUnit(double value, int decadesBelowOne) {
  return static_cast<float>(std::log(value) + decadesBelowOne * kLn10);
}

// A polyline in row order: a dot at (0, y of the first row), then lines to rows first+1..last.
template <std::size_t N>
void LogLogCurve(ChartSurface& chart, const std::array<double, N>& column, int last,
                 int energyDecades, int valueDecades, Palette colour) {
  chart.point(0.0f, LogUnit(column[1], valueDecades));
  for (int i = 2; i <= last; ++i) {
    chart.lineTo(LogUnit(TableSet.energy[i], energyDecades), LogUnit(column[i], valueDecades),
                 colour);
  }
}

void UnrestrictedLegend(ChartSurface& chart) {
  chart.filledBox(4.1f, 10.0f, 11.3f, 13.2f, Palette::Navy);
  chart.line(4.3f, 12.9f, 8.3f, 12.9f, Palette::White);
  chart.line(4.3f, 11.9f, 8.3f, 11.9f, Palette::Yellow);
  chart.line(4.3f, 10.9f, 8.3f, 10.9f, Palette::Red);
  chart.box(4.1f, 10.0f, 11.3f, 13.2f, Palette::White);
  chart.setFontSize(16);
  chart.setTextPosition(4.8f, 12.8f);
  chart.printText(QStringLiteral("Mass Stopping Power"), true);
  chart.setTextPosition(4.8f, 11.8f);
  chart.printText(QStringLiteral("Mass Collision Stopping Power"), true);
  chart.setTextPosition(4.8f, 10.8f);
  chart.printText(QStringLiteral("Mass Radiation Stopping Power"), true);
}

void RestrictedLegend(ChartSurface& chart) {
  chart.filledBox(1.8f, 5.0f, 10.0f, 6.2f, Palette::Navy);
  chart.line(2.5f, 6.0f, 6.0f, 6.0f, Palette::Yellow);
  chart.line(2.5f, 5.5f, 6.0f, 5.5f, Palette::Red);
  chart.box(1.8f, 5.0f, 10.0f, 6.2f, Palette::White);
  chart.setFontSize(16);
  chart.setTextPosition(3.0f, 5.9f);
  chart.printText(QStringLiteral("Unrestricted  Collision Stopping Power"), true);
  chart.setTextPosition(3.0f, 5.4f);
  chart.printText(QStringLiteral("Restricted Collision Stopping Power"), true);
}

}  // namespace

void DrawUnrestrictedCurves(ChartSurface& picture1, ChartSurface& picture2) {
  picture1.clear();
  picture1.setPenWidth(1);
  DrawUnrestrictedGrid(picture1);
  picture1.setPenWidth(2);
  LogLogCurve(picture1, TableSet.collision, kUnrestrictedRows, 3, 3, Palette::Yellow);
  LogLogCurve(picture1, TableSet.radiative, kUnrestrictedRows, 3, 3, Palette::Red);
  LogLogCurve(picture1, TableSet.total, kUnrestrictedRows, 3, 3, Palette::White);
  UnrestrictedLegend(picture1);
  DrawUnrestrictedBox(picture1);
  DrawStoppingPowerLabels(picture1);
  picture1.hideAllMarkers();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  picture2.clear();
  picture2.setPenWidth(1);
  DrawUnrestrictedGrid(picture2);
  DrawCsdaRangeLabels(picture2);
  picture2.setPenWidth(2);
  // Rows 1 to 16 have no csda range: the curve starts at row 17.
  constexpr int kFirstCsdaRow = 17;
  picture2.point(LogUnit(TableSet.energy[kFirstCsdaRow], 3),
                 LogUnit(TableSet.csdaRange[kFirstCsdaRow], 4));
  for (int i = kFirstCsdaRow + 1; i <= kUnrestrictedRows; ++i) {
    picture2.lineTo(LogUnit(TableSet.energy[i], 3), LogUnit(TableSet.csdaRange[i], 4),
                    Palette::Yellow);
  }
  DrawUnrestrictedBox(picture2);
  picture2.hideAllMarkers();
}

void DrawRestrictedCurves(ChartSurface& picture1, ChartSurface& picture2, QWidget& picture3,
                          QWidget& picture4) {
  picture1.clear();
  picture1.setPenWidth(1);
  DrawRestrictedGrid(picture1);
  picture1.setPenWidth(2);
  LogLogCurve(picture1, TableSet.collision, kRestrictedRows, 2, 1, Palette::Yellow);
  LogLogCurve(picture1, TableSet.restricted, kRestrictedRows, 2, 1, Palette::Red);
  RestrictedLegend(picture1);
  DrawRestrictedBox(picture1);
  DrawRestrictedLabels(picture1);
  picture1.hideAllMarkers();

  picture2.clear();
  if (TableSet.compoundSelected == 1) {
    picture3.hide();
    picture4.show();
    picture2.setPenWidth(1);
    DrawRatioGrid(picture2);
    DrawRatioLabels(picture2);
    picture2.setPenWidth(2);
    picture2.point(0.0f, static_cast<float>(TableSet.ratioToAir[1]));
    for (int i = 2; i <= kRestrictedRows; ++i) {
      picture2.lineTo(LogUnit(TableSet.energy[i], 2), static_cast<float>(TableSet.ratioToAir[i]),
                      Palette::Yellow);
    }
    DrawRatioBox(picture2);
  } else {
    picture3.show();
    picture4.hide();
  }
  picture2.hideAllMarkers();
}
