#include "charts/frames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "charts/chart_test_support.h"
#include "charts/legend_images.h"

namespace {

const double kLn10 = std::log(10.0);

TEST(UnrestrictedFramesTest, DrawGridBoxAndLabelsOnNavy) {
  UnrestrictedCharts charts;
  charts.picture1->setFontSize(12);
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    SCOPED_TRACE(chart == charts.picture1 ? "picture1" : "picture2");
    // Navy between grid lines.
    EXPECT_EQ(ColourAt(*chart, 1.5, 1.5), kNavyRgb);
    // Horizontal grid lines at ln j + i ln 10, away from any vertical line.
    EXPECT_EQ(ColourAt(*chart, 1.5, std::log(2.0)), kGreyRgb);
    EXPECT_EQ(ColourAt(*chart, 1.5, 3 * kLn10 + std::log(7.0)), kGreyRgb);
    EXPECT_EQ(ColourAt(*chart, 12.0, 5 * kLn10 + std::log(9.0)), kGreyRgb);
    // Vertical grid lines likewise.
    EXPECT_EQ(ColourAt(*chart, kLn10 + std::log(3.0), 1.5), kGreyRgb);
    EXPECT_EQ(ColourAt(*chart, 4 * kLn10 + std::log(6.0), 12.0), kGreyRgb);
    // The white box on top of the grid, on all four sides.
    EXPECT_EQ(ColourAt(*chart, 0.0, 1.5), kWhiteRgb);
    EXPECT_EQ(ColourAt(*chart, 13.8, 1.5), kWhiteRgb);
    EXPECT_EQ(ColourAt(*chart, 1.5, 0.0), kWhiteRgb);
    EXPECT_EQ(ColourAt(*chart, 1.5, 13.8), kWhiteRgb);
    EXPECT_EQ(ColourAt(*chart, 2 * kLn10, 13.8), kWhiteRgb);
  }
  // Energy labels on the upper chart only.
  const QImage& upper = charts.picture1->image();
  const QImage& lower = charts.picture2->image();
  EXPECT_GT(CountColour(upper, PixelRect(*charts.picture1, 0.5, -0.15, 13.0, -0.7), kWhiteRgb), 20);
  EXPECT_EQ(LowestWhiteRow(lower, PixelRect(*charts.picture2, 0.5, -0.15, 13.0, -1.1)), -1);
  // Both charts carry their vertical-axis labels left of the box.
  EXPECT_GT(CountColour(upper, PixelRect(*charts.picture1, -1.45, 1.0, -0.1, 13.0), kWhiteRgb), 20);
  EXPECT_GT(CountColour(lower, PixelRect(*charts.picture2, -1.45, 1.0, -0.1, 13.0), kWhiteRgb), 20);
  // Font sizes carry over: the upper chart ends at 16 points, the csda title leaves 8.
  EXPECT_EQ(charts.picture1->fontSize(), 16.0);
  EXPECT_EQ(charts.picture2->fontSize(), 8.0);
  EXPECT_EQ(charts.picture1->penWidth(), 2);
}

TEST(UnrestrictedFramesTest, FirstEnergyBaseIsSmallerThanTheOthers) {
  UnrestrictedCharts charts;
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  const QImage& image = charts.picture1->image();
  // The labels share their top; a 14-pt "10" ends higher than a 16-pt one.
  const int first = LowestWhiteRow(image, PixelRect(*charts.picture1, -0.4, -0.15, 0.3, -0.75));
  const int second = LowestWhiteRow(image, PixelRect(*charts.picture1, 1.9, -0.15, 2.6, -0.75));
  const int third = LowestWhiteRow(image, PixelRect(*charts.picture1, 4.2, -0.15, 4.9, -0.75));
  ASSERT_NE(first, -1);
  EXPECT_EQ(second, third);
  EXPECT_LE(first, second - 2);
}

TEST(UnrestrictedFramesTest, HideAllMarkerLinesAndRedrawTheSame) {
  UnrestrictedCharts charts;
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  const QImage first1 = charts.picture1->image().copy();
  const QImage first2 = charts.picture2->image().copy();
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    for (const auto& line : chart->markerLines()) line->show();
  }
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    for (const auto& line : chart->markerLines()) EXPECT_FALSE(line->isVisible());
  }
  EXPECT_EQ(charts.picture1->image(), first1);
  EXPECT_EQ(charts.picture2->image(), first2);
}

TEST(UnrestrictedFramesTest, DrawnBeforeTheWindowIsShownAppearWhenShown) {
  UnrestrictedCharts charts;
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  charts.window->show();
  const QImage shown = charts.picture1->grab().toImage();
  const QPointF grid = charts.picture1->toPixel(1.5, std::log(2.0));
  EXPECT_EQ(shown.pixelColor(int(std::lround(grid.x())) + 2, int(std::lround(grid.y())) + 2),
            kGreyRgb);
  EXPECT_EQ(shown.copy(QRect(QPoint(2, 2), charts.picture1->clientSize())),
            charts.picture1->image());
}

TEST(RestrictedFramesTest, UpperFrameAndALowerChartLeftToTheLegendImage) {
  RestrictedCharts charts;
  charts.picture3->hide();
  charts.picture4->show();
  charts.picture2->filledBox(0, 0.7f, 11.5f, 1.2f, Palette::Yellow);  // something to clear away
  for (const auto& line : charts.picture1->markerLines()) line->show();
  DrawRestrictedFrames(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);

  const ChartSurface& upper = *charts.picture1;
  EXPECT_EQ(ColourAt(upper, 1.0, 1.0), kNavyRgb);
  EXPECT_EQ(ColourAt(upper, 1.0, kLn10 + std::log(4.0)), kGreyRgb);
  EXPECT_EQ(ColourAt(upper, 3 * kLn10 + std::log(2.0), 1.0), kGreyRgb);
  EXPECT_EQ(ColourAt(upper, 11.5, 3.0), kWhiteRgb);
  EXPECT_EQ(ColourAt(upper, 5.0, 6.9), kWhiteRgb);
  EXPECT_GT(CountColour(upper.image(), PixelRect(upper, 0.5, -0.12, 11.0, -0.35), kWhiteRgb), 20);
  EXPECT_EQ(upper.fontSize(), 16.0);

  const QImage& lower = charts.picture2->image();
  EXPECT_EQ(CountColour(lower, lower.rect(), kNavyRgb), lower.width() * lower.height());
  EXPECT_FALSE(charts.picture3->isHidden());
  EXPECT_TRUE(charts.picture4->isHidden());
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    for (const auto& line : chart->markerLines()) EXPECT_FALSE(line->isVisible());
  }
}

TEST(RestrictedFramesTest, TheBaseOfTenSquaredIsFourteenPoints) {
  RestrictedCharts charts;
  DrawRestrictedFrames(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  const ChartSurface& chart = *charts.picture1;
  // Depth of each label's "10" below its own text position.
  auto depth = [&](float y) {
    const int row = LowestWhiteRow(chart.image(), PixelRect(chart, -0.8, y, -0.45, y - 0.45));
    return row - std::lround(chart.toPixel(-0.8, y).y());
  };
  EXPECT_NEAR(depth(2.4f), depth(4.7f), 1);  // both 16 pt
  EXPECT_LE(depth(7.0f), depth(4.7f) - 2);   // 14 pt
}

TEST(LegendImagesTest, WhiteTextOnNavyAtTheirFixedSizes) {
  struct Case {
    QImage image;
    QSize size;
    int minimumLight;
  };
  const Case cases[] = {{SymbolLegendImage(), QSize(470, 191), 500},
                        {RatioAxisTitleImage(), QSize(52, 76), 60}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.image.size(), c.size);
    EXPECT_EQ(c.image.pixelColor(0, 0), kNavyRgb);
    EXPECT_EQ(c.image.pixelColor(c.size.width() - 1, c.size.height() - 1), kNavyRgb);
    EXPECT_GT(CountLight(c.image, c.image.rect()), c.minimumLight);
  }
  // Two lines of text in the legend: white rows in its upper and its lower half.
  const QImage legend = SymbolLegendImage();
  EXPECT_GT(CountLight(legend, QRect(0, 0, 470, 95)), 200);
  EXPECT_GT(CountLight(legend, QRect(0, 96, 470, 95)), 200);
}

}  // namespace
