#include "charts/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/chart_test_support.h"
#include "charts/frames.h"
#include "data/material.h"
#include "data/table_set.h"
#include "support/fixtures.h"

namespace {

const double kLn10 = std::log(10.0);

QPointF CollisionPoint(int row) {
  return QPointF(std::log(TableSet.energy[row]) + 3 * kLn10,
                 std::log(TableSet.collision[row]) + 3 * kLn10);
}

TEST(UnrestrictedCurvesTest, DrawCurvesLegendAndBoxOverTheGrid) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  // A grid line inside the legend area, left of the legend texts.
  const double legendGridX = 4.45, legendGridY = 4 * kLn10 + std::log(3.0);
  ASSERT_EQ(ColourAt(*charts.picture1, legendGridX, legendGridY), kGreyRgb);
  for (auto& line : charts.picture1->markerLines()) line->show();
  for (auto& line : charts.picture2->markerLines()) line->show();

  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const ChartSurface& upper = *charts.picture1;
  // The collision curve passes through its tabulated points (rows where the total curve
  // runs well clear of it).
  for (int row : {67, 71, 75}) {
    const QPointF p = CollisionPoint(row);
    EXPECT_EQ(ColourAt(upper, p.x(), p.y()), kYellowRgb) << "row " << row;
  }
  const double x90 = std::log(TableSet.energy[90]) + 3 * kLn10;
  EXPECT_EQ(ColourAt(upper, x90, std::log(TableSet.radiative[90]) + 3 * kLn10), kRedRgb);
  EXPECT_EQ(ColourAt(upper, x90, std::log(TableSet.total[90]) + 3 * kLn10), kWhiteRgb);
  // The legend blanks the grid beneath it; its sample lines and outline are drawn.
  EXPECT_EQ(ColourAt(upper, legendGridX, legendGridY), kNavyRgb);
  EXPECT_EQ(ColourAt(upper, 6.0, 11.9), kYellowRgb);
  EXPECT_EQ(ColourAt(upper, 6.0, 10.9), kRedRgb);
  EXPECT_EQ(ColourAt(upper, 6.0, 12.9), kWhiteRgb);
  EXPECT_EQ(ColourAt(upper, 11.3, 11.0), kWhiteRgb);
  // The box lies over the curves where they meet it: the collision curve starts at x = 0.
  EXPECT_EQ(ColourAt(upper, 0.0, std::log(TableSet.collision[1]) + 3 * kLn10), kWhiteRgb);
  // Every marker line ends hidden.
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    for (const auto& line : chart->markerLines()) EXPECT_FALSE(line->isVisible());
  }
}

TEST(UnrestrictedCurvesTest, CsdaRangeCurveStartsAtRowSeventeen) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const ChartSurface& lower = *charts.picture2;
  auto at = [&](int row) {
    return QPointF(std::log(TableSet.energy[row]) + 3 * kLn10,
                   std::log(TableSet.csdaRange[row]) + 4 * kLn10);
  };
  EXPECT_EQ(ColourAt(lower, at(30).x(), at(30).y()), kYellowRgb);
  EXPECT_EQ(ColourAt(lower, at(60).x(), at(60).y()), kYellowRgb);
  // Left of row 17 (0.01 MeV) there is no curve at all.
  const QRect left = PixelRect(lower, 0.1, 14.8, at(17).x() - 0.15, -1.0);
  EXPECT_EQ(CountColour(lower.image(), left, kYellowRgb), 0);
  EXPECT_EQ(CountColour(lower.image(), PixelRect(lower, at(17).x() - 0.1, 14.8, 13.7, -1.0),
                        kYellowRgb) > 50,
            true);
}

TEST(UnrestrictedCurvesTest, SecondOfTwoMaterialsOnly) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const QPointF first = CollisionPoint(75);
  const QImage firstPicture = charts.picture1->image().copy();

  LoadUnrestrictedFixture(3.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const QPointF second = CollisionPoint(75);
  ASSERT_GT(second.y() - first.y(), 1.0);
  EXPECT_EQ(ColourAt(*charts.picture1, second.x(), second.y()), kYellowRgb);
  EXPECT_NE(ColourAt(*charts.picture1, first.x(), first.y()), kYellowRgb);

  // The same table again gives the same picture: nothing accumulates.
  LoadUnrestrictedFixture(1.0);
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  EXPECT_EQ(charts.picture1->image(), firstPicture);
}

TEST(UnrestrictedCurvesTest, ValuesWithoutALogarithmNeitherHangNorCrash) {
  UnrestrictedCharts charts;
  LoadUnrestrictedFixture(1.0);
  TableSet.collision[50] = 0.0;
  TableSet.radiative[40] = -1.0;
  TableSet.total[30] = std::numeric_limits<double>::quiet_NaN();
  TableSet.csdaRange[17] = 0.0;
  TableSet.csdaRange[60] = std::numeric_limits<double>::infinity();
  DrawUnrestrictedCurves(*charts.picture1, *charts.picture2);
  const QPointF p = CollisionPoint(75);
  EXPECT_EQ(ColourAt(*charts.picture1, p.x(), p.y()), kYellowRgb);
  LoadUnrestrictedFixture(1.0);
}

TEST(RestrictedCurvesTest, ElementLeavesTheRatioChartBlankBehindTheLegendImage) {
  RestrictedCharts charts;
  LoadRestrictedFixture(false, 1.0);
  charts.picture3->hide();
  charts.picture4->show();
  DrawRestrictedCurves(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  const ChartSurface& upper = *charts.picture1;
  const double x = std::log(TableSet.energy[50]) + 2 * kLn10;
  EXPECT_EQ(ColourAt(upper, x, std::log(TableSet.collision[50]) + kLn10), kYellowRgb);
  EXPECT_EQ(ColourAt(upper, x, std::log(TableSet.restricted[50]) + kLn10), kRedRgb);
  EXPECT_EQ(ColourAt(upper, 2.0, 5.2), kNavyRgb);  // the legend covers the grid
  EXPECT_EQ(ColourAt(upper, 4.0, 6.0), kYellowRgb);
  EXPECT_EQ(ColourAt(upper, 4.0, 5.5), kRedRgb);
  EXPECT_EQ(ColourAt(upper, 11.5, 3.0), kWhiteRgb);

  const QImage& lower = charts.picture2->image();
  EXPECT_EQ(CountColour(lower, lower.rect(), kNavyRgb), lower.width() * lower.height());
  EXPECT_FALSE(charts.picture3->isHidden());
  EXPECT_TRUE(charts.picture4->isHidden());
}

TEST(RestrictedCurvesTest, CompoundDrawsTheRatioChart) {
  RestrictedCharts charts;
  LoadRestrictedFixture(true, 1.3);
  for (auto& line : charts.picture2->markerLines()) line->show();
  DrawRestrictedCurves(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  const ChartSurface& lower = *charts.picture2;
  EXPECT_TRUE(charts.picture3->isHidden());
  EXPECT_FALSE(charts.picture4->isHidden());
  EXPECT_EQ(ColourAt(lower, 1.0, 0.9), kGreyRgb);
  EXPECT_EQ(ColourAt(lower, kLn10 + std::log(5.0), 0.95), kGreyRgb);
  EXPECT_EQ(ColourAt(lower, 11.5, 0.95), kWhiteRgb);
  EXPECT_EQ(ColourAt(lower, 5.0, 0.7), kWhiteRgb);
  for (int row : {10, 40, 70}) {
    EXPECT_EQ(ColourAt(lower, std::log(TableSet.energy[row]) + 2 * kLn10, TableSet.ratioToAir[row]),
              kYellowRgb)
        << "row " << row;
  }
  // The ratio labels left of the box, in the design size that nothing changes.
  EXPECT_GT(CountColour(lower.image(), PixelRect(lower, -1.4, 1.21, -0.1, 0.8), kWhiteRgb), 20);
  EXPECT_EQ(lower.fontSize(), 15.75);
  for (const auto& line : lower.markerLines()) EXPECT_FALSE(line->isVisible());

  // Back to an element: the ratio chart is cleared again.
  LoadRestrictedFixture(false, 1.0);
  DrawRestrictedCurves(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  EXPECT_EQ(CountColour(lower.image(), lower.image().rect(), kNavyRgb),
            lower.image().width() * lower.image().height());
  EXPECT_FALSE(charts.picture3->isHidden());
}

// The curves are drawn from the columns they are given: a material's own table, while
// TableSet holds another, draws the pictures the same table draws from TableSet.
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
  EXPECT_EQ(own.picture1->image(), shared.picture1->image());
  EXPECT_EQ(own.picture2->image(), shared.picture2->image());

  LoadRestrictedFixture(false, 1.0);
  RestrictedCharts ownRestricted, sharedRestricted;
  DrawRestrictedCurves(RestrictedColumnsOf(waterRestricted), *ownRestricted.picture1,
                       *ownRestricted.picture2, *ownRestricted.picture3, *ownRestricted.picture4);
  ShareMaterialTable(waterRestricted);
  DrawRestrictedCurves(*sharedRestricted.picture1, *sharedRestricted.picture2,
                       *sharedRestricted.picture3, *sharedRestricted.picture4);
  EXPECT_EQ(ownRestricted.picture1->image(), sharedRestricted.picture1->image());
  EXPECT_EQ(ownRestricted.picture2->image(), sharedRestricted.picture2->image());
  EXPECT_TRUE(ownRestricted.picture3->isHidden());  // a compound: the ratio chart is drawn
}

}  // namespace
