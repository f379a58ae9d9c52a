/*
 * Draws the fixed frames of the stopping-power charts on a ChartSurface: logarithmic grid lines,
 * outline boxes, power-of-ten axis labels and unit titles, all in chart units. The font size is
 * state of the surface that persists between calls, so each label routine sets the size it needs
 * before printing, and DrawPowerOfTen ends by setting sizeAfter; the order of calls therefore
 * decides the size of later text. The Draw…Frames sequences clear each chart, draw the grid at pen
 * width 1 and the box at width 2, and then hide the marker lines.
 */
#include "charts/frames.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "ui/colours.h"

namespace {

const double kLn10 = std::log(10.0);

// A grid line at 1, 2, ..., 10 times each power of ten, i from 0 to lastDecade: every inner
// decade line is drawn twice (j = 10 of one decade, j = 1 of the next).
template <typename Draw>
void ForEachDecadeValue(int lastDecade, Draw draw) {
  for (int i = 0; i <= lastDecade; ++i) {
    // Grid values are i·ln 10 + ln j; for i = 1 and j = 2 that is 2.303 + 0.693 ≈ 2.996, the place
    // of 20 times the axis origin.
    for (int j = 1; j <= 10; ++j) draw(static_cast<float>(i * kLn10 + std::log(double(j))));
  }
}

void HorizontalLogLines(ChartSurface& chart, int lastDecade, float xFrom, float xTo) {
  ForEachDecadeValue(lastDecade, [&](float y) { chart.line(xFrom, y, xTo, y, Palette::DarkGrey); });
}

void VerticalLogLines(ChartSurface& chart, int lastDecade, float yFrom, float yTo) {
  ForEachDecadeValue(lastDecade, [&](float x) { chart.line(x, yFrom, x, yTo, Palette::DarkGrey); });
}

using Label = std::pair<float, const char*>;

// Energy labels below the axis at y, one per decade.
void EnergyLabels(ChartSurface& chart, float y, std::initializer_list<Label> labels) {
  for (const auto& [x, exponent] : labels)
    DrawPowerOfTen(chart, x, y, QString::fromLatin1(exponent));
}

// Labels left of the vertical axis at x, one per listed decade.
void ValueLabels(ChartSurface& chart, float x, std::initializer_list<Label> labels) {
  for (const auto& [y, exponent] : labels)
    DrawPowerOfTen(chart, x, y, QString::fromLatin1(exponent));
}

// "MeV" over "cm²/g" at (x, yTop) and (x, yBottom).
void StoppingPowerUnit(ChartSurface& chart, float x, float yTop, float yBottom) {
  // "MeV" uses whatever size the caller set last. The " 2" in line at 8 pt makes the exponent, and
  // the routine leaves the size at 16.
  chart.setTextPosition(x, yTop);
  chart.printText(QStringLiteral("MeV"), true);
  chart.setFontSize(16);
  chart.setTextPosition(x, yBottom);
  chart.printText(QStringLiteral("cm"), false);
  chart.setFontSize(8);
  chart.printText(QStringLiteral(" 2"), false);
  chart.setFontSize(16);
  chart.printText(QStringLiteral("/g"), true);
}

const QString kEnergyTitle = QStringLiteral("Electron kinetic energy,    MeV");

}  // namespace

void DrawPowerOfTen(ChartSurface& chart, float x, float y, const QString& exponent,
                    double sizeAfter) {
  chart.setTextPosition(x, y);
  // The base uses the current size, and the exponent follows on the same top line at 8 pt. The
  // caller's size is not saved, so it is replaced by sizeAfter.
  chart.printText(QStringLiteral("10"), false);
  chart.setFontSize(8);
  chart.printText(exponent, true);
  chart.setFontSize(sizeAfter);
}

// ---- unrestricted charts

void DrawUnrestrictedGrid(ChartSurface& chart) {
  // Five decades on each axis put the last grid value at ln 10^6 ≈ 13.816, and the lines run to
  // 13.82, just past it.
  HorizontalLogLines(chart, 5, 0.0f, 13.82f);
  VerticalLogLines(chart, 5, 0.0f, 13.82f);
}

void DrawUnrestrictedBox(ChartSurface& chart) {
  chart.box(0.0f, 0.0f, 13.8f, 13.8f, Palette::White);
}

void DrawStoppingPowerLabels(ChartSurface& chart) {
  chart.setFontSize(14);
  EnergyLabels(chart, -0.1f,
               {{-0.4f, "-3"},
                {1.9f, "-2"},
                {4.2f, "-1"},
                {6.5f, " 0"},
                {8.8f, " 1"},
                {11.1f, " 2"},
                {13.4f, " 3"}});
  chart.setTextPosition(5.0f, -0.8f);
  chart.printText(kEnergyTitle, true);
  ValueLabels(chart, -0.9f,
              {{0.4f, "-3"},
               {2.6f, "-2"},
               {4.9f, "-1"},
               {7.2f, " 0"},
               {9.5f, " 1"},
               {11.8f, " 2"},
               {14.1f, " 3"}});
  StoppingPowerUnit(chart, -1.3f, 11.0f, 10.5f);
}

void DrawCsdaRangeLabels(ChartSurface& chart) {
  // Every label of this chart is set at 16 pt, including the power-of-ten bases printed by
  // ValueLabels.
  chart.setFontSize(16);
  ValueLabels(chart, -0.9f, {{0.8f, "-4"}, {4.9f, "-2"}, {9.5f, " 0"}, {14.1f, " 2"}});
  chart.setTextPosition(-1.3f, 12.6f);
  chart.printText(QStringLiteral("csda"), true);
  chart.setTextPosition(-1.3f, 11.2f);
  chart.printText(QStringLiteral("g"), false);
  chart.setFontSize(16);
  chart.printText(QStringLiteral("/cm"), false);
  chart.setFontSize(8);
  chart.printText(QStringLiteral(" 2"), true);
}

// ---- restricted charts

void DrawRestrictedGrid(ChartSurface& chart) {
  // The y axis has three decades, ending at ln 10^3 ≈ 6.91, and the x axis five, ending at ≈
  // 11.51; each set of lines spans the other axis's extent.
  HorizontalLogLines(chart, 2, 0.0f, 11.5f);
  VerticalLogLines(chart, 4, 0.0f, 6.9f);
}

void DrawRestrictedBox(ChartSurface& chart) { chart.box(0.0f, 0.0f, 11.5f, 6.9f, Palette::White); }

void DrawRestrictedLabels(ChartSurface& chart) {
  chart.setFontSize(14);
  EnergyLabels(
      chart, -0.1f,
      {{-0.4f, "-2"}, {1.9f, "-1"}, {4.2f, " 0"}, {6.5f, " 1"}, {8.8f, " 2"}, {11.1f, " 3"}});
  chart.setTextPosition(3.0f, -0.4f);
  chart.printText(kEnergyTitle, true);
  DrawPowerOfTen(chart, -0.8f, 0.1f, QStringLiteral("-1"));
  DrawPowerOfTen(chart, -0.8f, 2.4f, QStringLiteral(" 0"));
  DrawPowerOfTen(chart, -0.8f, 4.7f, QStringLiteral(" 1"), 14.0);  // 10² has a 14-pt base
  DrawPowerOfTen(chart, -0.8f, 7.0f, QStringLiteral(" 2"));
  StoppingPowerUnit(chart, -1.2f, 6.1f, 5.75f);
}

void DrawRatioGrid(ChartSurface& chart) {
  for (int k = 1; k <= 6; ++k) {
    // k from 1 to 6 gives y = 0.7, 0.8, …, 1.2, a linear ratio axis that runs exactly between the
    // box's edges at 0.7 and 1.2.
    const float y = static_cast<float>(0.6 + 0.1 * k);
    chart.line(0.0f, y, 11.5f, y, Palette::DarkGrey);
  }
  // The energy lines span only the ratio band.
  VerticalLogLines(chart, 4, 0.7f, 1.2f);
}

void DrawRatioLabels(ChartSurface& chart) {
  // Each label is placed 0.02 units off its grid value (1.2, 1.0, 0.8).
  for (const auto& [y, text] : {Label{1.22f, "1.2"}, Label{1.02f, "1.0"}, Label{0.82f, "0.8"}}) {
    chart.setTextPosition(-0.8f, y);
    chart.printText(QString::fromLatin1(text), true);
  }
}

void DrawRatioBox(ChartSurface& chart) { chart.box(0.0f, 0.7f, 11.5f, 1.2f, Palette::White); }

// ---- the empty-frame sequences

void DrawUnrestrictedFrames(ChartSurface& picture1, ChartSurface& picture2) {
  picture1.clear();
  picture1.setPenWidth(1);
  DrawUnrestrictedGrid(picture1);
  picture1.setPenWidth(2);
  DrawUnrestrictedBox(picture1);
  DrawStoppingPowerLabels(picture1);

  picture2.clear();
  picture2.setPenWidth(1);
  DrawUnrestrictedGrid(picture2);
  DrawCsdaRangeLabels(picture2);
  picture2.setPenWidth(2);
  DrawUnrestrictedBox(picture2);

  picture1.hideAllMarkers();
  picture2.hideAllMarkers();
}

void DrawRestrictedFrames(ChartSurface& picture1, ChartSurface& picture2, QWidget& picture3,
                          QWidget& picture4) {
  picture1.clear();
  picture1.setPenWidth(1);
  DrawRestrictedGrid(picture1);
  picture1.setPenWidth(2);
  DrawRestrictedBox(picture1);
  // The pen width persists on the surface, so setting it back leaves 1 for whatever is drawn next
  // on this chart.
  picture1.setPenWidth(1);
  DrawRestrictedLabels(picture1);
  picture1.hideAllMarkers();

  picture2.clear();
  // picture2 is left empty, with picture3 shown and picture4 hidden.
  picture3.show();
  picture4.hide();
  picture2.hideAllMarkers();
}
