#pragma once

// Reading a chart's drawing in tests: the record, in chart units, from which every picture
// of the chart is painted (ChartSurface::drawing). What a chart draws is asserted on it:
// which lines, boxes and texts, where, in which colour, pen width and font size, in which
// order.

#include <gtest/gtest.h>

#include <QFont>
#include <QPointF>
#include <QString>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "charts/chart_drawing.h"
#include "charts/chart_surface.h"
#include "ui/colours.h"

// The drawing in order, one entry per run of alike items: kind, colour and pen width, with
// the count when the run holds more than one ("120 lines DarkGrey 1px", "box White 2px",
// "33 texts").
std::vector<std::string> DrawingOutline(const ChartSurface& chart);

// The drawn items of one kind, in drawing order.
template <typename Item>
std::vector<Item> ItemsOf(const ChartSurface& chart) {
  std::vector<Item> items;
  for (const DrawnItem& item : chart.drawing()) {
    if (const Item* found = std::get_if<Item>(&item)) items.push_back(*found);
  }
  return items;
}

// Success when both drawings hold the same items in the same order; else the first
// difference.
::testing::AssertionResult SameDrawing(const ChartDrawing& a, const ChartDrawing& b);

void PrintTo(const QPointF& p, std::ostream* os);

// ---- Positions and lines

// Chart positions this close are the same: a ten-thousandth of a pixel or less on every chart.
// An expected position computed in a test as the program computes it may still differ from
// the drawn one in its last float bit: GCC 12 at -O2 can keep a value cast to float at double
// precision when it vectorises the test's arithmetic.
inline constexpr double kSamePosition = 1e-5;
bool Near(QPointF a, QPointF b);
// Success when both lists have the same length and each value or point is near the other's.
::testing::AssertionResult SamePositions(const std::vector<double>& actual,
                                         const std::vector<double>& expected);
::testing::AssertionResult SamePolylines(const std::vector<std::vector<QPointF>>& actual,
                                         const std::vector<std::vector<QPointF>>& expected);

// The level (or upright) lines of one colour: the distinct positions across them (the y of a
// level line, the x of an upright one) in ascending order, and the distinct extents along
// them (from, to), rounded to 1e-5.
struct LineSet {
  std::vector<double> at;
  std::vector<std::pair<double, double>> extents;
};
LineSet LevelLines(const ChartSurface& chart, Palette colour);
LineSet UprightLines(const ChartSurface& chart, Palette colour);

// The positions of a decade grid: ln(j 10^i) for j = 1 to 10 and i = 0 to lastDecade, each
// once, ascending.
std::vector<double> DecadeGrid(int lastDecade);

// The polylines drawn in one colour: runs of lines each of which starts where the one
// before it ended, as their points in order (a lone line gives its two ends).
std::vector<std::vector<QPointF>> PolylinesOf(const ChartSurface& chart, Palette colour);

// ---- Texts

// A text as the chart draws it (always white): its string, its top-left corner in chart
// units and its font.
struct ChartText {
  QString text;
  QPointF at;
  QFont font;
};
// Equal strings and fonts, and near corners.
bool operator==(const ChartText& a, const ChartText& b);
void PrintTo(const ChartText& text, std::ostream* os);

std::vector<ChartText> TextsOf(const ChartSurface& chart);

// The chart's text at (x, y) in Times New Roman at `points`.
ChartText TextAt(float x, float y, const QString& text, double points);
// The text that follows `before` on its line: its top-left corner at the right end of
// `before` on the chart, at the same height.
ChartText After(const ChartSurface& chart, const ChartText& before, const QString& text,
                double points);
// A power of ten as the chart writes it: "10" at (x, y) in `points`, then the exponent at 8
// points right after it.
std::vector<ChartText> PowerOfTen(const ChartSurface& chart, float x, float y,
                                  const QString& exponent, double points);
