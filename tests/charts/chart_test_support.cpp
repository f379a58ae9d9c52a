/*
 * Sets up the two windows' chart layouts and supplies the pixel and fixture helpers the chart
 * tests share. Each layout constructor creates its charts as children of one owned window, giving
 * each its geometry, chart-unit scale, design font size and marker lines, in that order. The pixel
 * helpers map chart points through the surface's toPixel and then inspect or count image pixels.
 * The loaders write a synthetic table beside the standard set and load it into the shared
 * TableSet, which the curve tests then draw from.
 */
#include "charts/chart_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include "charts/legend_images.h"
#include "data/material.h"
#include "data/table_set.h"
#include "support/fixtures.h"
#include "ui/colours.h"

namespace {

// Geometry comes in twips and is turned into pixels by integer division by 15, which truncates:
// 12360 gives 824 and 10095 gives 673. The returned chart is owned by its parent widget.
ChartSurface* MakeChart(QWidget* parent, int twipsLeft, int twipsTop, int twipsWidth,
                        int twipsHeight, float left, float top, float width, float height,
                        double designPoints) {
  auto* chart = new ChartSurface(parent);
  chart->setGeometry(twipsLeft / 15, twipsTop / 15, twipsWidth / 15, twipsHeight / 15);
  chart->setScale(left, top, width, height);
  chart->setDesignFontSize(designPoints);
  return chart;
}

}  // namespace

// The charts are children of window, so they are destroyed along with it.
UnrestrictedCharts::UnrestrictedCharts() : window(std::make_unique<QWidget>()) {
  window->resize(1520, 940);
  picture1 = MakeChart(window.get(), 12360, 120, 10095, 9015, -1.5f, 14.3f, 15.8f, -15.8f, 12);
  picture2 = MakeChart(window.get(), 12360, 9240, 10095, 4575, -1.5f, 14.9f, 15.8f, -16.0f, 15.75);
  picture1->addMarkerLine(Palette::Cyan, 6.11f, 13.8f, 6.11f, 0.0f);
  picture1->addMarkerLine(Palette::Yellow, 0.0f, 8.16f, 13.8f, 8.16f);
  picture1->addMarkerLine(Palette::Red, 0.0f, 7.31f, 13.8f, 7.31f);
  picture1->addMarkerLine(Palette::White, 0.0f, 8.58f, 13.8f, 8.58f);
  picture2->addMarkerLine(Palette::Cyan, 6.11f, 14.77f, 6.11f, -0.99f);
  picture2->addMarkerLine(Palette::Yellow, 0.0f, 5.87f, 13.8f, 5.87f);
}

RestrictedCharts::RestrictedCharts() : window(std::make_unique<QWidget>()) {
  window->resize(1480, 960);
  picture1 = MakeChart(window.get(), 11400, 240, 10335, 8175, -1.5f, 7.2f, 13.5f, -8.0f, 12);
  picture2 = MakeChart(window.get(), 11400, 8520, 10335, 5655, -1.5f, 1.22f, 13.5f, -0.54f, 15.75);
  // The two picture boxes are children of picture2 and are placed in its coordinates. The 2 added
  // to each offset matches the two pixels between the widget corner and client pixel (0, 0) shown
  // in the surface tests.
  picture3 = new PictureBox(picture2, SymbolLegendPicture());
  picture3->move(2 + 96, 2 + 72);
  picture4 = new PictureBox(picture2, RatioAxisTitlePicture());
  picture4->move(2 + 16, 2 + 48);
  // picture4 starts hidden; the drawing code decides which of picture3 and picture4 is shown.
  picture4->hide();
  picture1->addMarkerLine(Palette::Cyan, 5.0f, 6.92f, 5.0f, 0.0f);
  picture1->addMarkerLine(Palette::Yellow, 0.0f, 3.41f, 11.5f, 3.41f);
  picture1->addMarkerLine(Palette::Red, 0.0f, 2.0f, 11.5f, 2.0f);
  picture2->addMarkerLine(Palette::Cyan, 5.0f, 1.2f, 5.0f, 0.7f);
  picture2->addMarkerLine(Palette::Yellow, 0.0f, 1.06f, 11.5f, 1.06f);
}

QColor ColourAt(const QImage& image, const ChartSurface& chart, double x, double y) {
  const QPointF p = chart.toPixel(x, y);
  // Adding 0.5 and taking the floor rounds to the nearest pixel, with halves going up: 49.5
  // becomes 50 and 49.4 becomes 49.
  return image.pixelColor(static_cast<int>(std::floor(p.x() + 0.5)),
                          static_cast<int>(std::floor(p.y() + 0.5)));
}

QColor ColourAt(const ChartSurface& chart, double x, double y) {
  return ColourAt(chart.image(), chart, x, y);
}

QRect PixelRect(const ChartSurface& chart, double x1, double y1, double x2, double y2) {
  const QPointF a = chart.toPixel(x1, y1), b = chart.toPixel(x2, y2);
  // Taking min and max lets the two corners be given in any order. For example, on the 200 x 100
  // chart, (0, 5) and (1.9, 0) span pixels (0, 0) to (38, 100), which is then clipped to row 99.
  const QRect rect(
      QPoint(int(std::lround(std::min(a.x(), b.x()))), int(std::lround(std::min(a.y(), b.y())))),
      QPoint(int(std::lround(std::max(a.x(), b.x()))), int(std::lround(std::max(a.y(), b.y())))));
  return rect.intersected(QRect(QPoint(0, 0), chart.clientSize()));
}

int CountColour(const QImage& image, const QRect& rect, QColor colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (image.pixelColor(x, y) == colour) ++count;
    }
  }
  return count;
}

int CountLight(const QImage& image, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      // A gray level above 160 counts antialiased text edges only where they are clearly light.
      if (qGray(image.pixel(x, y)) > 160) ++count;
    }
  }
  return count;
}

int LowestWhiteRow(const QImage& image, const QRect& rect) {
  // Scanning from the bottom up means the first hit is the lowest row.
  for (int y = rect.bottom(); y >= rect.top(); --y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      // Text is antialiased: count clearly light pixels.
      if (qGray(image.pixel(x, y)) > 160) return y;
    }
  }
  return -1;
}

void ExpectMarkerLinesHidden(std::initializer_list<const ChartSurface*> charts) {
  for (const ChartSurface* chart : charts) {
    for (const auto& line : chart->markerLines()) EXPECT_FALSE(line->isVisible());
  }
}

namespace {

// Writes the table file beside the standard set and loads it into TableSet as OK does.
void LoadFixture(const QString& folder, const QString& fileName, const QByteArray& bytes) {
  TableDir dir;
  dir.writeStandardSet();
  dir.write(folder + QLatin1Char('/') + fileName, bytes);
  LoadError error;
  // On failure, an ASSERT in a helper returns from this function only, so the calling test keeps
  // running.
  ASSERT_TRUE(LoadMaterialTable(dir.path(), folder, fileName, &error))
      << error.message().toStdString();
}

}  // namespace

void LoadUnrestrictedFixture(double scale) {
  LoadFixture(QStringLiteral("STP"), QStringLiteral("Fixture.stp"),
              UnrestrictedFixture(QStringLiteral("Electrons in  FIXTURE"), 1.0, 75.0, scale));
}

void LoadRestrictedFixture(bool compound, double scale) {
  // A compound uses the RSC folder and an element uses RST, and RestrictedFixture receives the
  // opposite flag, !compound.
  LoadFixture(compound ? QStringLiteral("RSC") : QStringLiteral("RST"),
              compound ? QStringLiteral("Fixture.rsc") : QStringLiteral("Fixture.rst"),
              RestrictedFixture(!compound, scale));
}
