#include "charts/frames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "charts/chart_record.h"
#include "charts/chart_test_support.h"
#include "charts/legend_images.h"

namespace {

// Appends texts to a list of expected texts.
void Add(std::vector<ChartText>& texts, const std::vector<ChartText>& more) {
  texts.insert(texts.end(), more.begin(), more.end());
}

// Powers of ten at (x, y) for each (position, exponent), all in `points` except the first
// in `firstPoints`; `along` says which coordinate the positions give.
enum class Along { X, Y };
std::vector<ChartText> PowersOfTen(const ChartSurface& chart, Along along, float fixed,
                                   std::initializer_list<std::pair<float, const char*>> labels,
                                   double firstPoints, double points = 16) {
  std::vector<ChartText> texts;
  bool first = true;
  for (const auto& [at, exponent] : labels) {
    const float x = along == Along::X ? at : fixed;
    const float y = along == Along::X ? fixed : at;
    Add(texts,
        PowerOfTen(chart, x, y, QString::fromLatin1(exponent), first ? firstPoints : points));
    first = false;
  }
  return texts;
}

// "MeV" over "cm 2/g" (the 2 at 8 points) at (x, yTop) and (x, yBottom), in 16 points.
std::vector<ChartText> StoppingPowerUnit(const ChartSurface& chart, float x, float yTop,
                                         float yBottom) {
  const ChartText cm = TextAt(x, yBottom, QStringLiteral("cm"), 16);
  const ChartText squared = After(chart, cm, QStringLiteral(" 2"), 8);
  return {TextAt(x, yTop, QStringLiteral("MeV"), 16), cm, squared,
          After(chart, squared, QStringLiteral("/g"), 16)};
}

const QString kEnergyTitle = QStringLiteral("Electron kinetic energy,    MeV");

// Both charts of the unrestricted window: the decade grid, one-pixel dark grey lines at
// ln(j 10^i) across the plot area (0 to 13.82 both ways), under the white box (0, 0) to
// (13.8, 13.8) two pixels wide; the upper chart's labels after the box, the lower chart's
// before it.
TEST(UnrestrictedFramesTest, GridUnderTheBoxOnBothCharts) {
  UnrestrictedCharts charts;
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  EXPECT_EQ(DrawingOutline(*charts.picture1),
            (std::vector<std::string>{"120 lines DarkGrey 1px", "box White 2px", "33 texts"}));
  EXPECT_EQ(DrawingOutline(*charts.picture2),
            (std::vector<std::string>{"120 lines DarkGrey 1px", "12 texts", "box White 2px"}));
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    SCOPED_TRACE(chart == charts.picture1 ? "picture1" : "picture2");
    for (const LineSet& grid :
         {LevelLines(*chart, Palette::DarkGrey), UprightLines(*chart, Palette::DarkGrey)}) {
      EXPECT_TRUE(SamePositions(grid.at, DecadeGrid(5)));
      EXPECT_EQ(grid.extents, (std::vector<std::pair<double, double>>{{0.0, 13.82}}));
    }
    const std::vector<DrawnBox> boxes = ItemsOf<DrawnBox>(*chart);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].a, QPointF(0.0f, 0.0f));
    EXPECT_EQ(boxes[0].b, QPointF(13.8f, 13.8f));
  }
  // Font sizes carry over: the upper chart ends at 16 points, the csda title leaves 8.
  EXPECT_EQ(charts.picture1->fontSize(), 16.0);
  EXPECT_EQ(charts.picture2->fontSize(), 8.0);
  EXPECT_EQ(charts.picture1->penWidth(), 2);
}

// The upper chart: the energies 10^-3 to 10^3 below the axis at y = -0.1, the first base at
// 14 points and the others at 16; the energy title; the stopping powers 10^-3 to 10^3 left
// of the axis at x = -0.9; and the unit MeV over cm2/g.
TEST(UnrestrictedFramesTest, TheUpperChartLabelsEnergyAndStoppingPower) {
  UnrestrictedCharts charts;
  charts.picture1->setFontSize(12);
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  const ChartSurface& chart = *charts.picture1;
  std::vector<ChartText> expected = PowersOfTen(chart, Along::X, -0.1f,
                                                {{-0.4f, "-3"},
                                                 {1.9f, "-2"},
                                                 {4.2f, "-1"},
                                                 {6.5f, " 0"},
                                                 {8.8f, " 1"},
                                                 {11.1f, " 2"},
                                                 {13.4f, " 3"}},
                                                14);
  expected.push_back(TextAt(5.0f, -0.8f, kEnergyTitle, 16));
  Add(expected, PowersOfTen(chart, Along::Y, -0.9f,
                            {{0.4f, "-3"},
                             {2.6f, "-2"},
                             {4.9f, "-1"},
                             {7.2f, " 0"},
                             {9.5f, " 1"},
                             {11.8f, " 2"},
                             {14.1f, " 3"}},
                            16));
  Add(expected, StoppingPowerUnit(chart, -1.3f, 11.0f, 10.5f));
  EXPECT_EQ(TextsOf(chart), expected);
}

// The lower chart: the csda ranges 10^-4 to 10^2 left of the axis and the title "csda" over
// g/cm2; no energy labels.
TEST(UnrestrictedFramesTest, TheLowerChartLabelsTheCsdaRangeOnly) {
  UnrestrictedCharts charts;
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  const ChartSurface& chart = *charts.picture2;
  std::vector<ChartText> expected = PowersOfTen(
      chart, Along::Y, -0.9f, {{0.8f, "-4"}, {4.9f, "-2"}, {9.5f, " 0"}, {14.1f, " 2"}}, 16);
  const ChartText g = TextAt(-1.3f, 11.2f, QStringLiteral("g"), 16);
  const ChartText perCm = After(chart, g, QStringLiteral("/cm"), 16);
  Add(expected, {TextAt(-1.3f, 12.6f, QStringLiteral("csda"), 16), g, perCm,
                 After(chart, perCm, QStringLiteral(" 2"), 8)});
  EXPECT_EQ(TextsOf(chart), expected);
}

TEST(UnrestrictedFramesTest, HideAllMarkerLinesAndRedrawTheSame) {
  UnrestrictedCharts charts;
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  const ChartDrawing first1 = charts.picture1->drawing();
  const ChartDrawing first2 = charts.picture2->drawing();
  for (ChartSurface* chart : {charts.picture1, charts.picture2}) {
    for (const auto& line : chart->markerLines()) line->show();
  }
  DrawUnrestrictedFrames(*charts.picture1, *charts.picture2);
  ExpectMarkerLinesHidden({charts.picture1, charts.picture2});
  EXPECT_TRUE(SameDrawing(charts.picture1->drawing(), first1));
  EXPECT_TRUE(SameDrawing(charts.picture2->drawing(), first2));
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

// The restricted upper chart: a grid of three decades up (0 to 11.5 across) and five across
// (0 to 6.9 up) under the white box (0, 0) to (11.5, 6.9); the energies 10^-2 to 10^3, the
// first base at 14 points; the stopping powers 10^-1 to 10^2 at x = -0.8, the base of 10^2
// at 14 points; the unit.
TEST(RestrictedFramesTest, UpperChartGridBoxAndLabels) {
  RestrictedCharts charts;
  DrawRestrictedFrames(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);
  const ChartSurface& chart = *charts.picture1;
  EXPECT_EQ(DrawingOutline(chart),
            (std::vector<std::string>{"80 lines DarkGrey 1px", "box White 2px", "25 texts"}));
  const LineSet levels = LevelLines(chart, Palette::DarkGrey);
  EXPECT_TRUE(SamePositions(levels.at, DecadeGrid(2)));
  EXPECT_EQ(levels.extents, (std::vector<std::pair<double, double>>{{0.0, 11.5}}));
  const LineSet uprights = UprightLines(chart, Palette::DarkGrey);
  EXPECT_TRUE(SamePositions(uprights.at, DecadeGrid(4)));
  EXPECT_EQ(uprights.extents, (std::vector<std::pair<double, double>>{{0.0, 6.9}}));
  const std::vector<DrawnBox> boxes = ItemsOf<DrawnBox>(chart);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].a, QPointF(0.0f, 0.0f));
  EXPECT_EQ(boxes[0].b, QPointF(11.5f, 6.9f));

  std::vector<ChartText> expected = PowersOfTen(
      chart, Along::X, -0.1f,
      {{-0.4f, "-2"}, {1.9f, "-1"}, {4.2f, " 0"}, {6.5f, " 1"}, {8.8f, " 2"}, {11.1f, " 3"}}, 14);
  expected.push_back(TextAt(3.0f, -0.4f, kEnergyTitle, 16));
  Add(expected,
      PowersOfTen(chart, Along::Y, -0.8f, {{0.1f, "-1"}, {2.4f, " 0"}, {4.7f, " 1"}}, 16));
  Add(expected, PowerOfTen(chart, -0.8f, 7.0f, QStringLiteral(" 2"), 14));
  Add(expected, StoppingPowerUnit(chart, -1.2f, 6.1f, 5.75f));
  EXPECT_EQ(TextsOf(chart), expected);
  EXPECT_EQ(chart.fontSize(), 16.0);
}

TEST(RestrictedFramesTest, TheLowerChartIsLeftToTheLegendImage) {
  RestrictedCharts charts;
  charts.picture3->hide();
  charts.picture4->show();
  charts.picture2->filledBox(0, 0.7f, 11.5f, 1.2f, Palette::Yellow);  // something to clear away
  for (const auto& line : charts.picture1->markerLines()) line->show();
  DrawRestrictedFrames(*charts.picture1, *charts.picture2, *charts.picture3, *charts.picture4);

  EXPECT_TRUE(charts.picture2->drawing().empty());
  const QImage& lower = charts.picture2->image();
  EXPECT_EQ(CountColour(lower, lower.rect(), kNavyRgb), lower.width() * lower.height());
  EXPECT_FALSE(charts.picture3->isHidden());
  EXPECT_TRUE(charts.picture4->isHidden());
  ExpectMarkerLinesHidden({charts.picture1, charts.picture2});
}

TEST(LegendImagesTest, WhiteTextOnNavyAtTheirFixedSizes) {
  struct Case {
    QImage image;
    QSize size;
    int minimumLight;
  };
  const Case cases[] = {{SymbolLegendPicture().image(), QSize(470, 191), 500},
                        {RatioAxisTitlePicture().image(), QSize(52, 76), 60}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.image.size(), c.size);
    EXPECT_EQ(c.image.pixelColor(0, 0), kNavyRgb);
    EXPECT_EQ(c.image.pixelColor(c.size.width() - 1, c.size.height() - 1), kNavyRgb);
    EXPECT_GT(CountLight(c.image, c.image.rect()), c.minimumLight);
  }
  // Two lines of text in the legend: white rows in its upper and its lower half.
  const QImage legend = SymbolLegendPicture().image();
  EXPECT_GT(CountLight(legend, QRect(0, 0, 470, 95)), 200);
  EXPECT_GT(CountLight(legend, QRect(0, 96, 470, 95)), 200);
}

}  // namespace
