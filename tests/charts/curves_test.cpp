#include "charts/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "charts/chart_record.h"
#include "charts/chart_test_support.h"
#include "charts/frames.h"
#include "data/material.h"
#include "data/table_set.h"
#include "support/fixtures.h"

namespace {

const double kLn10 = std::log(10.0);

// A value on a logarithmic axis whose origin is 10^-decades, in chart units.
float LogUnit(double value, int decades) {
  return static_cast<float>(std::log(value) + decades * kLn10);
}

// The points of a curve through rows first to last: (x(row), y(row)), the first one at
// firstX.
template <typename X, typename Y>
std::vector<QPointF> CurvePoints(int first, int last, float firstX, X x, Y y) {
  std::vector<QPointF> points{QPointF(firstX, y(first))};
  for (int row = first + 1; row <= last; ++row) points.emplace_back(x(row), y(row));
  return points;
}

// A stopping-power curve of rows 1 to last on log-log axes, its first point at the left edge
// of the plot area (x = 0) whatever the first energy is.
std::vector<QPointF> LogLogCurve(std::span<const double> column, int last, int energyDecades,
                                 int valueDecades) {
  return CurvePoints(
      1, last, 0.0f, [&](int row) { return LogUnit(TableSet.energy[row], energyDecades); },
      [&](int row) { return LogUnit(column[row], valueDecades); });
}

QPointF CollisionPoint(int row) {
  return QPointF(LogUnit(TableSet.energy[row], 3), LogUnit(TableSet.collision[row], 3));
}

// A level sample line of a legend, two pixels wide.
std::vector<QPointF> Sample(float from, float to, float y) {
  return {QPointF(from, y), QPointF(to, y)};
}

void ExpectBox(const DrawnBox& box, QPointF a, QPointF b) {
  EXPECT_EQ(box.a, a);
  EXPECT_EQ(box.b, b);
}

// A legend's navy blank and then its outline, on the opposite corners a and b, and after them
// the frame box from (0, 0) to `frame`.
void ExpectLegendAndFrame(const ChartSurface& chart, QPointF a, QPointF b, QPointF frame) {
  const std::vector<DrawnFilledBox> blanks = ItemsOf<DrawnFilledBox>(chart);
  ASSERT_EQ(blanks.size(), 1u);
  EXPECT_EQ(blanks[0].a, a);
  EXPECT_EQ(blanks[0].b, b);
  const std::vector<DrawnBox> boxes = ItemsOf<DrawnBox>(chart);
  ASSERT_EQ(boxes.size(), 2u);
  ExpectBox(boxes[0], a, b);
  ExpectBox(boxes[1], QPointF(0.0f, 0.0f), frame);
}

// The upper chart: the grid, the collision (yellow), radiative (red) and total (white)
// curves through every row, each starting with a white dot; over them the legend, a navy
// filled box with the three sample lines, its outline and the curves' names; then the frame
// box on top of the curves where they meet it, and the labels of the empty frame.
TEST(UnrestrictedCurvesTest, DrawCurvesLegendAndBoxOverTheGrid) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  for (auto& line : charts.picture1->markerLines()) line->show();
  for (auto& line : charts.picture2->markerLines()) line->show();
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const ChartSurface& upper = *charts.picture1;
  EXPECT_EQ(DrawingOutline(upper),
            (std::vector<std::string>{"120 lines DarkGrey 1px", "dot White 2px",
                                      "96 lines Yellow 2px", "dot White 2px", "96 lines Red 2px",
                                      "dot White 2px", "96 lines White 2px", "filled box Navy 2px",
                                      "line White 2px", "line Yellow 2px", "line Red 2px",
                                      "box White 2px", "3 texts", "box White 2px", "33 texts"}));

  const int last = kUnrestrictedRows;
  const std::vector<QPointF> collision = LogLogCurve(TableSet.collision, last, 3, 3);
  const std::vector<QPointF> radiative = LogLogCurve(TableSet.radiative, last, 3, 3);
  const std::vector<QPointF> total = LogLogCurve(TableSet.total, last, 3, 3);
  EXPECT_TRUE(
      SamePolylines(PolylinesOf(upper, Palette::Yellow), {collision, Sample(4.3f, 8.3f, 11.9f)}));
  EXPECT_TRUE(
      SamePolylines(PolylinesOf(upper, Palette::Red), {radiative, Sample(4.3f, 8.3f, 10.9f)}));
  EXPECT_TRUE(
      SamePolylines(PolylinesOf(upper, Palette::White), {total, Sample(4.3f, 8.3f, 12.9f)}));
  const std::vector<DrawnDot> dots = ItemsOf<DrawnDot>(upper);
  ASSERT_EQ(dots.size(), 3u);
  EXPECT_TRUE(Near(dots[0].at, collision[0]));
  EXPECT_TRUE(Near(dots[1].at, radiative[0]));
  EXPECT_TRUE(Near(dots[2].at, total[0]));

  ExpectLegendAndFrame(upper, QPointF(4.1f, 10.0f), QPointF(11.3f, 13.2f), QPointF(13.8f, 13.8f));

  // The grid and the labels are those of the empty frame.
  UnrestrictedCharts frames;
  DrawUnrestrictedFrames(*frames.picture1, *frames.picture2);
  EXPECT_TRUE(SamePositions(LevelLines(upper, Palette::DarkGrey).at,
                            LevelLines(*frames.picture1, Palette::DarkGrey).at));
  EXPECT_TRUE(SamePositions(UprightLines(upper, Palette::DarkGrey).at,
                            UprightLines(*frames.picture1, Palette::DarkGrey).at));
  std::vector<ChartText> texts = {
      TextAt(4.8f, 12.8f, QStringLiteral("Mass Stopping Power"), 16),
      TextAt(4.8f, 11.8f, QStringLiteral("Mass Collision Stopping Power"), 16),
      TextAt(4.8f, 10.8f, QStringLiteral("Mass Radiation Stopping Power"), 16)};
  const std::vector<ChartText> labels = TextsOf(*frames.picture1);
  texts.insert(texts.end(), labels.begin(), labels.end());
  EXPECT_EQ(TextsOf(upper), texts);

  ExpectMarkerLinesHidden({charts.picture1, charts.picture2});
}

// The lower chart: the grid, the labels, the csda range curve from row 17 (rows 1 to 16
// have none) to row 97, four decades up its axis, then the frame box.
TEST(UnrestrictedCurvesTest, CsdaRangeCurveStartsAtRowSeventeen) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const ChartSurface& lower = *charts.picture2;
  EXPECT_EQ(DrawingOutline(lower),
            (std::vector<std::string>{"120 lines DarkGrey 1px", "12 texts", "dot White 2px",
                                      "80 lines Yellow 2px", "box White 2px"}));
  const auto x = [](int row) { return LogUnit(TableSet.energy[row], 3); };
  const std::vector<QPointF> csda = CurvePoints(
      17, kUnrestrictedRows, x(17), x, [](int row) { return LogUnit(TableSet.csdaRange[row], 4); });
  EXPECT_TRUE(SamePolylines(PolylinesOf(lower, Palette::Yellow), {csda}));
  const std::vector<DrawnDot> dots = ItemsOf<DrawnDot>(lower);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_TRUE(Near(dots[0].at, csda[0]));
  const std::vector<DrawnBox> boxes = ItemsOf<DrawnBox>(lower);
  ASSERT_EQ(boxes.size(), 1u);
  ExpectBox(boxes[0], QPointF(0.0f, 0.0f), QPointF(13.8f, 13.8f));
}

TEST(UnrestrictedCurvesTest, SecondOfTwoMaterialsOnly) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const ChartDrawing first = charts.picture1->drawing();

  LoadUnrestrictedFixture(3.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const std::vector<std::vector<QPointF>> yellow = PolylinesOf(*charts.picture1, Palette::Yellow);
  ASSERT_EQ(yellow.size(), 2u);  // the collision curve and the legend's sample line
  EXPECT_TRUE(
      SamePolylines({yellow[0]}, {LogLogCurve(TableSet.collision, kUnrestrictedRows, 3, 3)}));
  EXPECT_EQ(charts.picture1->drawing().size(), first.size());

  // The same table again gives the same drawing: nothing accumulates.
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  EXPECT_TRUE(SameDrawing(charts.picture1->drawing(), first));
}

// A point without a logarithm breaks its curve, which goes on from the next row; painting
// the drawing neither hangs nor crashes.
TEST(UnrestrictedCurvesTest, ValuesWithoutALogarithmNeitherHangNorCrash) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  TableSet.collision[50] = 0.0;
  TableSet.radiative[40] = -1.0;
  TableSet.total[30] = std::numeric_limits<double>::quiet_NaN();
  TableSet.csdaRange[17] = 0.0;
  TableSet.csdaRange[60] = std::numeric_limits<double>::infinity();
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const std::vector<std::vector<QPointF>> yellow = PolylinesOf(*charts.picture1, Palette::Yellow);
  const QPointF after = CollisionPoint(51), on = CollisionPoint(75);
  EXPECT_TRUE(std::any_of(yellow.begin(), yellow.end(), [&](const std::vector<QPointF>& curve) {
    return Near(curve.front(), after) &&
           std::any_of(curve.begin(), curve.end(), [&](QPointF p) { return Near(p, on); });
  }));
  EXPECT_EQ(ColourAt(*charts.picture1, on.x(), on.y()), kYellowRgb);
  EXPECT_FALSE(charts.picture2->image().isNull());
  LoadUnrestrictedFixture(1.0);
}

// The restricted upper chart: the grid, the unrestricted (yellow) and restricted (red)
// collision stopping powers of rows 1 to 81, the legend over them, the frame box and the
// labels; for an element the ratio chart stays empty behind the legend image.
TEST(RestrictedCurvesTest, ElementLeavesTheRatioChartBlankBehindTheLegendImage) {
  RestrictedCharts charts;
  LoadRestrictedFixture(false, 1.0);
  charts.picture3->hide();
  charts.picture4->show();
  DrawRestrictedCurves(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  const ChartSurface& upper = *charts.picture1;
  EXPECT_EQ(DrawingOutline(upper),
            (std::vector<std::string>{"80 lines DarkGrey 1px", "dot White 2px",
                                      "80 lines Yellow 2px", "dot White 2px", "80 lines Red 2px",
                                      "filled box Navy 2px", "line Yellow 2px", "line Red 2px",
                                      "box White 2px", "2 texts", "box White 2px", "25 texts"}));
  EXPECT_TRUE(SamePolylines(
      PolylinesOf(upper, Palette::Yellow),
      {LogLogCurve(TableSet.collision, kRestrictedRows, 2, 1), Sample(2.5f, 6.0f, 6.0f)}));
  EXPECT_TRUE(SamePolylines(
      PolylinesOf(upper, Palette::Red),
      {LogLogCurve(TableSet.restricted, kRestrictedRows, 2, 1), Sample(2.5f, 6.0f, 5.5f)}));
  ExpectLegendAndFrame(upper, QPointF(1.8f, 5.0f), QPointF(10.0f, 6.2f), QPointF(11.5f, 6.9f));
  RestrictedCharts frames;
  DrawRestrictedFrames(*frames.picture1, *frames.picture2, *frames.picture3, *frames.picture4);
  std::vector<ChartText> texts = {
      TextAt(3.0f, 5.9f, QStringLiteral("Unrestricted  Collision Stopping Power"), 16),
      TextAt(3.0f, 5.4f, QStringLiteral("Restricted Collision Stopping Power"), 16)};
  const std::vector<ChartText> labels = TextsOf(*frames.picture1);
  texts.insert(texts.end(), labels.begin(), labels.end());
  EXPECT_EQ(TextsOf(upper), texts);

  EXPECT_TRUE(charts.picture2->drawing().empty());
  const QImage& lower = charts.picture2->image();
  EXPECT_EQ(CountColour(lower, lower.rect(), kNavyRgb), lower.width() * lower.height());
  EXPECT_FALSE(charts.picture3->isHidden());
  EXPECT_TRUE(charts.picture4->isHidden());
}

// For a compound the ratio chart: a linear grid 0.7 to 1.2 by tenths and five decades
// across, the labels 1.2, 1.0 and 0.8 in the chart's design size, the ratio of rows 1 to 81
// on its linear axis, then the frame box.
TEST(RestrictedCurvesTest, CompoundDrawsTheRatioChart) {
  RestrictedCharts charts;
  LoadRestrictedFixture(true, 1.3);
  for (auto& line : charts.picture2->markerLines()) line->show();
  DrawRestrictedCurves(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  const ChartSurface& lower = *charts.picture2;
  EXPECT_TRUE(charts.picture3->isHidden());
  EXPECT_FALSE(charts.picture4->isHidden());
  EXPECT_EQ(DrawingOutline(lower),
            (std::vector<std::string>{"56 lines DarkGrey 1px", "3 texts", "dot White 2px",
                                      "80 lines Yellow 2px", "box White 2px"}));
  const LineSet levels = LevelLines(lower, Palette::DarkGrey);
  EXPECT_TRUE(SamePositions(levels.at, {0.7, 0.8, 0.9, 1.0, 1.1, 1.2}));
  EXPECT_EQ(levels.extents, (std::vector<std::pair<double, double>>{{0.0, 11.5}}));
  const LineSet uprights = UprightLines(lower, Palette::DarkGrey);
  EXPECT_TRUE(SamePositions(uprights.at, DecadeGrid(4)));
  EXPECT_EQ(uprights.extents, (std::vector<std::pair<double, double>>{{0.7, 1.2}}));

  EXPECT_EQ(TextsOf(lower), (std::vector<ChartText>{TextAt(-0.8f, 1.22f, "1.2", 15.75),
                                                    TextAt(-0.8f, 1.02f, "1.0", 15.75),
                                                    TextAt(-0.8f, 0.82f, "0.8", 15.75)}));
  EXPECT_EQ(lower.fontSize(), 15.75);  // nothing changes the design size
  const std::vector<QPointF> ratio = CurvePoints(
      1, kRestrictedRows, 0.0f, [](int row) { return LogUnit(TableSet.energy[row], 2); },
      [](int row) { return static_cast<float>(TableSet.ratioToAir[row]); });
  EXPECT_TRUE(SamePolylines(PolylinesOf(lower, Palette::Yellow), {ratio}));
  const std::vector<DrawnBox> boxes = ItemsOf<DrawnBox>(lower);
  ASSERT_EQ(boxes.size(), 1u);
  ExpectBox(boxes[0], QPointF(0.0f, 0.7f), QPointF(11.5f, 1.2f));
  ExpectMarkerLinesHidden({&lower});

  // Back to an element: the ratio chart is cleared again.
  LoadRestrictedFixture(false, 1.0);
  DrawRestrictedCurves(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  EXPECT_TRUE(lower.drawing().empty());
  EXPECT_EQ(CountColour(lower.image(), lower.image().rect(), kNavyRgb),
            lower.image().width() * lower.image().height());
  EXPECT_FALSE(charts.picture3->isHidden());
}

// The curves are drawn from the columns they are given: a material's own table, while
// TableSet holds another, gives the drawing the same table gives from TableSet.
TEST(CurvesTest, DrawnFromTheColumnsGiven) {
  TableDir dir;
  dir.writeStandardSet();
  MaterialTable water, waterRestricted;
  ASSERT_TRUE(ReadMaterialTable(dir.path(), "STC", "Water, Liquid.stc", &water, nullptr));
  ASSERT_TRUE(ReadMaterialTable(dir.path(), "RSC", "Water, Liquid.rsc", &waterRestricted, nullptr));
  LoadUnrestrictedFixture(3.0);
  UnrestrictedCharts own, shared;
  DrawUnrestrictedCurves(UnrestrictedColumnsOf(water), *own.picture1, *own.picture2);
  ShareMaterialTable(water);
  DrawUnrestrictedCurves(*shared.picture1, *shared.picture2);
  EXPECT_TRUE(SameDrawing(own.picture1->drawing(), shared.picture1->drawing()));
  EXPECT_TRUE(SameDrawing(own.picture2->drawing(), shared.picture2->drawing()));

  LoadRestrictedFixture(false, 1.0);
  RestrictedCharts ownRestricted, sharedRestricted;
  DrawRestrictedCurves(RestrictedColumnsOf(waterRestricted), *ownRestricted.picture1,
                       *ownRestricted.picture2, *ownRestricted.picture3, *ownRestricted.picture4);
  ShareMaterialTable(waterRestricted);
  DrawRestrictedCurves(*sharedRestricted.picture1, *sharedRestricted.picture2,
                       *sharedRestricted.picture3, *sharedRestricted.picture4);
  EXPECT_TRUE(SameDrawing(ownRestricted.picture1->drawing(), sharedRestricted.picture1->drawing()));
  EXPECT_TRUE(SameDrawing(ownRestricted.picture2->drawing(), sharedRestricted.picture2->drawing()));
  EXPECT_TRUE(ownRestricted.picture3->isHidden());  // a compound: the ratio chart is drawn
}

}  // namespace
