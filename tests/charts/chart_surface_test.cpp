#include "charts/chart_surface.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

#include "charts/chart_record.h"
#include "charts/chart_test_support.h"
#include "ui/colours.h"

namespace {

// A 200 x 100 client area with chart units 0..10 across and 0..5 upwards.
struct SmallChart {
  SmallChart() {
    chart.resize(204, 104);
    chart.setScale(0.0f, 5.0f, 10.0f, -5.0f);
    chart.setDesignFontSize(12);
    chart.clear();
  }
  ChartSurface chart;
};

TEST(ChartSurfaceTest, PaletteHoldsTheSixteenColours) {
  EXPECT_EQ(PaletteColour(1), QColor(0, 0, 128));
  EXPECT_EQ(PaletteColour(8), QColor(128, 128, 128));
  EXPECT_EQ(PaletteColour(11), QColor(0, 255, 255));
  EXPECT_EQ(PaletteColour(12), QColor(255, 0, 0));
  EXPECT_EQ(PaletteColour(14), QColor(255, 255, 0));
  EXPECT_EQ(PaletteColour(15), QColor(255, 255, 255));
  EXPECT_EQ(PaletteColour(7), QColor(192, 192, 192));
  EXPECT_EQ(PaletteColour(0), QColor(0, 0, 0));
}

TEST(ChartSurfaceTest, MapsChartUnitsOntoTheClientArea) {
  SmallChart s;
  EXPECT_EQ(s.chart.clientSize(), QSize(200, 100));
  EXPECT_EQ(s.chart.image().size(), QSize(200, 100));
  EXPECT_EQ(s.chart.toPixel(0, 5), QPointF(0, 0));
  EXPECT_EQ(s.chart.toPixel(10, 0), QPointF(200, 100));
  EXPECT_EQ(s.chart.toPixel(2.5, 2.5), QPointF(50, 50));
  EXPECT_EQ(s.chart.toChart(50, 50), QPointF(2.5, 2.5));
}

TEST(ChartSurfaceTest, DrawingWhileHiddenShowsWhenTheWidgetAppears) {
  SmallChart s;
  ASSERT_FALSE(s.chart.isVisible());
  s.chart.setPenWidth(1);
  s.chart.line(1, 2.5, 9, 2.5, Palette::Yellow);
  s.chart.show();
  const QImage shown = s.chart.grab().toImage();
  // Client pixel (100, 50) sits 2 px in from the outer corner.
  EXPECT_EQ(shown.pixelColor(102, 52), kYellowRgb);
  EXPECT_EQ(shown.pixelColor(102, 30), kNavyRgb);
  // The sunken border is not part of the navy client area.
  EXPECT_NE(shown.pixelColor(0, 50), kNavyRgb);
  EXPECT_NE(shown.pixelColor(203, 50), kNavyRgb);
}

// The drawing is kept in chart units: drawn before the chart has a client area, it shows
// where its chart units lie once it has one, and again after a change of size.
TEST(ChartSurfaceTest, TheDrawingIsKeptInChartUnits) {
  ChartSurface chart;
  chart.resize(2 * ChartSurface::kBorder, 2 * ChartSurface::kBorder);
  chart.setScale(0.0f, 5.0f, 10.0f, -5.0f);
  chart.setPenWidth(1);
  chart.line(1, 2.5, 9, 2.5, Palette::Yellow);
  EXPECT_TRUE(chart.image().isNull());
  for (QSize client : {QSize(200, 100), QSize(400, 300)}) {
    chart.resize(client + QSize(2 * ChartSurface::kBorder, 2 * ChartSurface::kBorder));
    EXPECT_EQ(ColourAt(chart, 5, 2.5), kYellowRgb) << client.width();
    EXPECT_EQ(ColourAt(chart, 5, 3), kNavyRgb) << client.width();
  }
}

TEST(ChartSurfaceTest, ClearDropsTheDrawingButKeepsFontSizeAndPenWidth) {
  SmallChart s;
  s.chart.setPenWidth(2);
  s.chart.setFontSize(8);
  s.chart.filledBox(1, 1, 4, 4, Palette::Red);
  s.chart.clear();
  EXPECT_TRUE(s.chart.drawing().empty());
  EXPECT_EQ(CountColour(s.chart.image(), s.chart.image().rect(), kNavyRgb), 200 * 100);
  EXPECT_EQ(s.chart.fontSize(), 8.0);
  EXPECT_EQ(s.chart.penWidth(), 2);
}

TEST(ChartSurfaceTest, BoxOutlinesAndFilledBoxCovers) {
  SmallChart s;
  s.chart.setPenWidth(1);
  s.chart.box(1, 1, 4, 4, Palette::White);
  EXPECT_EQ(ColourAt(s.chart, 1, 2.5), kWhiteRgb);
  EXPECT_EQ(ColourAt(s.chart, 4, 2.5), kWhiteRgb);
  EXPECT_EQ(ColourAt(s.chart, 2.5, 1), kWhiteRgb);
  EXPECT_EQ(ColourAt(s.chart, 2.5, 2.5), kNavyRgb);
  s.chart.line(0, 2.5, 10, 2.5, Palette::DarkGrey);
  s.chart.setPenWidth(2);
  s.chart.filledBox(1, 1, 4, 4, Palette::Navy);
  EXPECT_EQ(ColourAt(s.chart, 2.5, 2.5), kNavyRgb);
  EXPECT_EQ(ColourAt(s.chart, 1, 2.5), kNavyRgb);  // the outline is covered too
  EXPECT_EQ(ColourAt(s.chart, 6, 2.5), kGreyRgb);
}

// Level and upright lines are filled as rectangles; they must cover exactly the pixels
// the stroked line covers, for every pen width, direction and length, also where they run
// off the image.
TEST(ChartSurfaceTest, LevelAndUprightLinesCoverThePixelsOfTheStrokedLine) {
  ChartSurface chart;
  chart.resize(64 + 2 * ChartSurface::kBorder, 48 + 2 * ChartSurface::kBorder);
  chart.setScale(0.0f, 0.0f, 64.0f, 48.0f);  // one unit a pixel
  std::mt19937 random(7);
  for (int width = 1; width <= 4; ++width) {
    chart.clear();
    chart.setPenWidth(width);
    QImage expected(64, 48, QImage::Format_RGB32);
    expected.fill(PaletteColour(Palette::Navy));
    QPainter painter(&expected);
    QPen pen(PaletteColour(Palette::Yellow));
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    for (int k = 0; k < 40; ++k) {
      // From 6 pixels before the image to 6 after it.
      const int a = static_cast<int>(random() % 77) - 6, b = static_cast<int>(random() % 77) - 6;
      const int at = static_cast<int>(random() % 61) - 6;
      const bool level = k % 2 == 0;
      const QPoint from = level ? QPoint(a, at) : QPoint(at, a);
      const QPoint to = level ? QPoint(k % 5 == 0 ? a : b, at) : QPoint(at, k % 5 == 0 ? a : b);
      chart.line(from.x(), from.y(), to.x(), to.y(), Palette::Yellow);
      painter.drawLine(from, to);
    }
    painter.end();
    EXPECT_EQ(chart.image(), expected) << "pen width " << width;
  }
}

TEST(ChartSurfaceTest, PointAndLineToDrawAPolylineFromTheCurrentPoint) {
  SmallChart s;
  s.chart.setPenWidth(1);
  s.chart.point(1, 1);
  EXPECT_EQ(ColourAt(s.chart, 1, 1), kWhiteRgb);  // the dot is in the foreground colour
  s.chart.lineTo(5, 1, Palette::Yellow);
  s.chart.lineTo(5, 4, Palette::Red);
  EXPECT_EQ(ColourAt(s.chart, 3, 1), kYellowRgb);
  EXPECT_EQ(ColourAt(s.chart, 5, 2.5), kRedRgb);
  EXPECT_EQ(s.chart.currentPosition(), QPointF(5, 4));
}

TEST(ChartSurfaceTest, PointsWithoutAValueAreSkippedAndBreakThePolyline) {
  SmallChart s;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  s.chart.setPenWidth(2);
  s.chart.point(1, 1);
  s.chart.lineTo(nan, 2, Palette::Yellow);
  s.chart.lineTo(-inf, 2, Palette::Yellow);
  s.chart.lineTo(9, 1, Palette::Yellow);  // only moves: no line back from the skipped points
  s.chart.lineTo(9, 4, Palette::Yellow);
  s.chart.line(nan, nan, 3, 3, Palette::Red);
  s.chart.box(0, 0, inf, inf, Palette::Red);
  s.chart.filledBox(nan, 0, 2, 2, Palette::Red);
  s.chart.point(inf, nan);
  s.chart.setTextPosition(nan, 1);
  s.chart.printText(QStringLiteral("x"), false);
  const QImage& image = s.chart.image();
  EXPECT_EQ(ColourAt(s.chart, 5, 1), kNavyRgb);
  EXPECT_EQ(ColourAt(s.chart, 9, 2.5), kYellowRgb);
  EXPECT_EQ(CountColour(image, image.rect(), kRedRgb), 0);
}

TEST(ChartSurfaceTest, FarAwayCoordinatesAreClippedToTheClientArea) {
  SmallChart s;
  s.chart.setPenWidth(1);
  s.chart.line(-1e30f, 2.5f, 1e30f, 2.5f, Palette::Yellow);
  s.chart.line(3.0f, -3e38f, 3.0f, 3e38f, Palette::Red);
  s.chart.point(1e20f, 1e20f);
  s.chart.filledBox(-1e30f, -1e30f, -1e29f, 1e30f, Palette::White);
  s.chart.setTextPosition(1e30f, -1e30f);
  s.chart.printText(QStringLiteral("far"), true);
  const QImage& image = s.chart.image();
  EXPECT_EQ(CountColour(image, QRect(0, 50, 200, 1), kYellowRgb), 199);  // red crosses once
  EXPECT_EQ(ColourAt(s.chart, 3, 4), kRedRgb);
  EXPECT_EQ(CountColour(image, image.rect(), kWhiteRgb), 0);
}

TEST(ChartSurfaceTest, TextStartsAtItsTopLeftAndMovesThePosition) {
  SmallChart s;
  s.chart.setFontSize(16);
  s.chart.setTextPosition(2, 4);
  s.chart.printText(QStringLiteral("Hg"), false);
  const ChartText hg = TextAt(2, 4, QStringLiteral("Hg"), 16);
  EXPECT_EQ(TextsOf(s.chart), std::vector<ChartText>{hg});
  const QPointF afterInLine = s.chart.currentPosition();
  EXPECT_TRUE(Near(afterInLine, After(s.chart, hg, QString(), 16).at));  // its right end
  EXPECT_GT(afterInLine.x(), 2.5);  // "Hg" at 16 pt is well over 10 px wide
  EXPECT_FLOAT_EQ(afterInLine.y(), 4.0);
  const QImage& image = s.chart.image();
  // The text lies right of and below its position, never above or left of it.
  const QRect left = PixelRect(s.chart, 0, 5, 1.9, 0);
  const QRect above = PixelRect(s.chart, 0, 5, 10, 4.05);
  const QRect text = PixelRect(s.chart, 2, 4, afterInLine.x(), 3);
  EXPECT_EQ(LowestWhiteRow(image, left), -1);
  EXPECT_EQ(LowestWhiteRow(image, above), -1);
  EXPECT_NE(LowestWhiteRow(image, text), -1);
  s.chart.printText(QStringLiteral("x"), true);
  EXPECT_FLOAT_EQ(s.chart.currentPosition().x(), 0.0);  // back to the left edge
  EXPECT_LT(s.chart.currentPosition().y(), 4.0 - 0.8);  // one 16-pt line (~24 px) lower
}

TEST(ChartSurfaceTest, FontSizeStaysFromOneDrawingToTheNext) {
  SmallChart s;
  EXPECT_EQ(s.chart.fontSize(), 12.0);  // the design size
  s.chart.setFontSize(8);
  s.chart.clear();
  s.chart.setTextPosition(1, 4);
  s.chart.printText(QStringLiteral("10"), false);
  const double narrow = s.chart.currentPosition().x();
  s.chart.setFontSize(16);
  s.chart.setTextPosition(1, 4);
  s.chart.printText(QStringLiteral("10"), false);
  EXPECT_EQ(s.chart.fontSize(), 16.0);
  EXPECT_NEAR((s.chart.currentPosition().x() - 1) / (narrow - 1), 2.0, 0.25);
  EXPECT_EQ(TextsOf(s.chart), (std::vector<ChartText>{TextAt(1, 4, QStringLiteral("10"), 8),
                                                      TextAt(1, 4, QStringLiteral("10"), 16)}));
}

TEST(ChartSurfaceTest, MarkerLinesLieAboveTheDrawingAndNeverChangeIt) {
  SmallChart s;
  s.chart.setPenWidth(1);
  s.chart.line(0, 2.5, 10, 2.5, Palette::DarkGrey);
  MarkerLine* vertical = s.chart.addMarkerLine(Palette::Cyan, 5, 5, 5, 0);
  MarkerLine* horizontal = s.chart.addMarkerLine(Palette::Yellow, 0, 1, 10, 1);
  EXPECT_TRUE(vertical->isVisible());
  EXPECT_EQ(vertical->colour(), QColor(0, 255, 255));
  const QImage before = s.chart.image().copy();

  vertical->setX(7.5f);
  horizontal->setY(2.5f);
  EXPECT_FLOAT_EQ(vertical->x1(), 7.5f);
  EXPECT_FLOAT_EQ(vertical->x2(), 7.5f);
  EXPECT_FLOAT_EQ(vertical->y1(), 5.0f);  // the fixed extent keeps its design value
  EXPECT_FLOAT_EQ(horizontal->y2(), 2.5f);
  QImage seen = s.chart.grabWithMarkers();
  EXPECT_EQ(ColourAt(seen, s.chart, 7.5, 4), QColor(0, 255, 255));
  EXPECT_EQ(ColourAt(seen, s.chart, 2, 2.5), kYellowRgb);  // over the grey line
  EXPECT_EQ(ColourAt(seen, s.chart, 5, 4), kNavyRgb);      // nothing left at the old place
  EXPECT_EQ(s.chart.image(), before);

  s.chart.hideAllMarkers();
  EXPECT_FALSE(horizontal->isVisible());
  EXPECT_FLOAT_EQ(horizontal->y1(), 2.5f);  // hiding keeps the position
  seen = s.chart.grabWithMarkers();
  EXPECT_EQ(seen, before);
  vertical->show();
  s.chart.show();
  const QImage shown = s.chart.grab().toImage();
  const QPointF p = s.chart.toPixel(7.5, 4);
  EXPECT_EQ(shown.pixelColor(int(p.x()) + 2, int(p.y()) + 2), QColor(0, 255, 255));
}

// A repaint of parts of the surface (as after a marker line moved) shows in those parts
// the drawing with the marker lines on top, pixel for pixel, and the border where a part
// reaches it.
TEST(ChartSurfaceTest, PartialRepaintShowsTheDrawingAndMarkersInEachPart) {
  SmallChart s;
  s.chart.setPenWidth(1);
  s.chart.line(0, 0, 10, 5, Palette::White);  // a diagonal: a shifted copy would show
  MarkerLine* vertical = s.chart.addMarkerLine(Palette::Cyan, 5, 5, 5, 0);
  s.chart.addMarkerLine(Palette::Yellow, 0, 1, 10, 1);
  vertical->setX(7.5f);
  const QImage expected = s.chart.grabWithMarkers();  // client pixels
  const QImage whole = s.chart.grab().toImage();      // widget pixels, border included
  // A corner with the border, a strip across both marker lines, a strip across the diagonal.
  const QRegion parts = QRegion(0, 0, 30, 20) + QRegion(140, 10, 40, 80) + QRegion(60, 50, 90, 6);
  QImage partial(whole.size(), whole.format());
  partial.fill(Qt::black);
  s.chart.render(&partial, QPoint(), parts);
  const QRect client(ChartSurface::kBorder, ChartSurface::kBorder, expected.width(),
                     expected.height());
  int differing = 0;
  for (const QRect& r : parts) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb want = client.contains(x, y)
                              ? expected.pixel(x - ChartSurface::kBorder, y - ChartSurface::kBorder)
                              : whole.pixel(x, y);
        differing += qRgb(qRed(want), qGreen(want), qBlue(want)) !=
                     qRgb(qRed(partial.pixel(x, y)), qGreen(partial.pixel(x, y)),
                          qBlue(partial.pixel(x, y)));
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(partial.pixelColor(152, 40), QColor(0, 255, 255));  // the moved vertical line
  EXPECT_EQ(partial.pixelColor(0, 0), QColor(128, 128, 128));   // the border's shadow
}

// A chart on a screen of the device pixel ratio the test sets, as when its window is on a
// high-density screen or moves to another screen.
class ChartOnScreen : public ChartSurface {
 public:
  explicit ChartOnScreen(qreal screenRatio) : ratio(screenRatio) {
    resize(204, 104);
    setScale(0.0f, 5.0f, 10.0f, -5.0f);
    setDesignFontSize(12);
  }
  qreal ratio;

 protected:
  int metric(PaintDeviceMetric m) const override {
    if (m == PdmDevicePixelRatio) return static_cast<int>(std::ceil(ratio));
    if (m == PdmDevicePixelRatioScaled) return static_cast<int>(ratio * devicePixelRatioFScale());
    return ChartSurface::metric(m);
  }
};

// Lines of one and two pixels, a filled box and text.
void DrawSample(ChartSurface& chart) {
  chart.clear();
  chart.setPenWidth(1);
  chart.line(1, 2.5, 9, 2.5, Palette::Yellow);
  chart.line(3, 0.5, 3, 4.5, Palette::Cyan);
  chart.line(6, 3.5, 9, 4.8, Palette::Red);
  chart.setPenWidth(2);
  chart.box(0.5, 0.5, 9.5, 4.9, Palette::White);
  chart.filledBox(7, 1, 8, 1.5, Palette::Red);
  chart.setFontSize(14);
  chart.setTextPosition(0.8, 2.2);
  chart.printText(QStringLiteral("10"), false);
}

int Count(const QImage& image, int x0, int y0, int x1, int y1, QColor colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += image.pixelColor(x, y) == colour;
  }
  return n;
}

// The backing image has the device pixels of the client area at the screen's ratio; every
// one-pixel line is equally wide there (the ratio rounded). A chart drawn at one ratio and
// moved to another is drawn again there, exactly as if drawn there, and back at 1 it is what
// it was, pixel for pixel.
TEST(ChartSurfaceTest, TheImageFollowsTheScreensPixelRatio) {
  ChartOnScreen chart(1.0);
  DrawSample(chart);
  const QImage atOne = chart.image().copy();
  for (qreal ratio : {1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    chart.ratio = ratio;
    const QImage moved = chart.image().copy();
    EXPECT_EQ(moved.devicePixelRatio(), ratio);
    EXPECT_EQ(moved.size(), QSize(static_cast<int>(std::ceil(200 * ratio)),
                                  static_cast<int>(std::ceil(100 * ratio))));
    ChartOnScreen there(ratio);
    DrawSample(there);
    EXPECT_EQ(moved, there.image());

    const int width = std::max(1, qRound(ratio));
    auto device = [&](double client) { return static_cast<int>(std::floor(client * ratio)); };
    for (int x : {device(22), device(45), device(75), device(100), device(175)}) {
      EXPECT_EQ(Count(moved, x, 0, x, moved.height() - 1, kYellowRgb), width) << "column " << x;
    }
    for (int y : {device(12), device(30), device(61), device(87)}) {
      EXPECT_EQ(Count(moved, 0, y, moved.width() - 1, y, QColor(0, 255, 255)), width)
          << "row " << y;
    }
  }
  chart.ratio = 1.0;
  EXPECT_EQ(chart.image(), atOne);
}

// A grid of one-pixel lines three client pixels apart: at every ratio, every line is the
// ratio rounded wide, wherever it falls between device pixels.
TEST(ChartSurfaceTest, GridLinesAreEquallyWideAtEveryRatio) {
  for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    SCOPED_TRACE(ratio);
    ChartOnScreen chart(ratio);
    chart.clear();
    chart.setPenWidth(1);
    for (int k = 0; k < 60; ++k) {
      const float at = 0.2f + 0.15f * static_cast<float>(k);  // 3 pixels apart
      chart.line(at, 0.2f, at, 4.8f, Palette::DarkGrey);
      if (k < 30) chart.line(0.2f, at, 9.8f, at, Palette::DarkGrey);
    }
    const QImage& image = chart.image();
    const int width = std::max(1, qRound(ratio));
    auto runs = [&](bool across, int at, int length) {
      std::vector<int> found;
      int run = 0;
      for (int i = 0; i < length; ++i) {
        const bool grey = (across ? image.pixelColor(i, at) : image.pixelColor(at, i)) == kGreyRgb;
        if (grey) ++run;
        if ((!grey || i == length - 1) && run > 0) {
          found.push_back(run);
          run = 0;
        }
      }
      return found;
    };
    // The device row just above the lowest level line (client row 96, the next one is 93),
    // the device column just left of the second upright line (client column 7; the first is
    // 4).
    EXPECT_EQ(runs(true, qRound(96 * ratio) - 1, image.width()), std::vector<int>(60, width));
    EXPECT_EQ(runs(false, qRound(7 * ratio) - 1, image.height()), std::vector<int>(30, width));
  }
}

TEST(ChartSurfaceTest, ReportsPointerMovesOverTheClientAreaInChartUnits) {
  SmallChart s;
  s.chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.chart));
  QSignalSpy spy(&s.chart, &ChartSurface::mouseMoved);
  QTest::mouseMove(&s.chart, QPoint(2 + 50, 2 + 20));
  QTest::mouseMove(&s.chart, QPoint(1, 50));  // on the border
  QTest::mouseMove(&s.chart, QPoint(2 + 199, 2 + 99));
  ASSERT_EQ(spy.count(), 2);
  EXPECT_FLOAT_EQ(spy[0][0].toFloat(), 2.5f);
  EXPECT_FLOAT_EQ(spy[0][1].toFloat(), 4.0f);
  EXPECT_FLOAT_EQ(spy[1][0].toFloat(), 9.95f);
  EXPECT_FLOAT_EQ(spy[1][1].toFloat(), 0.05f);
}

}  // namespace
