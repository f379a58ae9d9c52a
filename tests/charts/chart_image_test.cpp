/*
 * Checks how a chart is saved as a picture, against a small ChartSurface drawn in the fixture with
 * a box, a line, a filled box, a point with a lineTo, a text and two marker lines, one shown and
 * one hidden. A PNG must match grabWithMarkers pixel for pixel. An SVG is read as XML for vector
 * elements and text, and then rendered back and compared at chosen pixels. Pictures on child
 * widgets must reach both outputs, a clear must drop earlier drawing, and a failed save must give
 * a reason. Each test writes into the fixture's own temporary folder.
 */
#include "charts/chart_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "charts/chart_surface.h"
#include "ui/colours.h"

namespace {

// A small chart with every kind of primitive and two marker lines, one hidden.
class ChartImage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    chart.resize(204, 154);  // client area 200 x 150
    chart.setDesignFontSize(12);
    // Every coordinate drawn below, and every probe in the tests, is in these chart units, and
    // toPixel maps them to pixels.
    chart.setScale(0.0f, 15.0f, 20.0f, -15.0f);
    chart.clear();
    chart.setPenWidth(2);
    chart.box(1.0f, 14.0f, 19.0f, 1.0f, Palette::White);
    chart.setPenWidth(1);
    chart.line(2.0f, 2.0f, 18.0f, 12.0f, Palette::Yellow);
    chart.filledBox(3.0f, 10.0f, 5.0f, 8.0f, Palette::Red);
    chart.point(10.0f, 5.0f);
    chart.lineTo(15.0f, 5.0f, Palette::Cyan);
    chart.setTextPosition(2.0f, 13.0f);
    chart.printText(QStringLiteral("MeV cm2/g"), false);
    MarkerLine* shown = chart.addMarkerLine(Palette::Red, 7.0f, 0.0f, 7.0f, 15.0f);
    shown->show();
    // This level marker at y 4 is the one that must not show; at x 17 nothing else crosses it (the
    // yellow line is at y 11.375 there and the lineTo is at y 5), so only background lies under
    // it.
    MarkerLine* hidden = chart.addMarkerLine(Palette::Cyan, 0.0f, 4.0f, 20.0f, 4.0f);
    hidden->hide();
  }

  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  QTemporaryDir dir;
  ChartSurface chart;
};

// Both images are brought to one format, so the comparison depends on pixels and not on the format
// the PNG loads in.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

TEST_F(ChartImage, PngHoldsTheChartWithItsVisibleMarkers) {
  QString reason;
  // The upper-case suffix must still be accepted for the save to succeed.
  ASSERT_TRUE(SaveChartImage(chart, path("chart.PNG"), &reason)) << reason.toStdString();
  const QImage saved(path("chart.PNG"));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(Rgb(saved), Rgb(chart.grabWithMarkers()));
  // The visible marker is in it, the hidden one is not.
  const QPoint marker = chart.toPixel(7.0, 7.5).toPoint();
  EXPECT_EQ(saved.pixelColor(marker), PaletteColour(Palette::Red));
  // The probe (17, 4) sits on the hidden marker, so it must show the background colour.
  EXPECT_EQ(saved.pixelColor(chart.toPixel(17.0, 4.0).toPoint()), chart.backgroundColour());
}

// The SVG holds real lines and text, and drawn by a renderer it gives the chart's pixels
// where no text or antialiasing is involved.
TEST_F(ChartImage, SvgHoldsLinesAndTextAndLooksLikeTheChart) {
  QString reason;
  ASSERT_TRUE(SaveChartImage(chart, path("chart.svg"), &reason)) << reason.toStdString();
  QFile file(path("chart.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  int lines = 0, images = 0;
  QString text;
  // Only start elements are looked at; the lines may come out as polyline, line or path elements,
  // so all three are counted together.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("polyline") || name == QLatin1String("line") ||
        name == QLatin1String("path")) {
      ++lines;
    } else if (name == QLatin1String("image")) {
      ++images;
    } else if (name == QLatin1String("text")) {
      // Child elements are included so that text split into inner elements is still collected
      // whole.
      text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // This is a lower bound, because the point, the filled box and the glyphs may add more path
  // elements.
  EXPECT_GE(lines, 4 + 1 + 1 + 1);  // box sides, line, lineTo, visible marker
  EXPECT_EQ(images, 0);             // nothing was drawn as a picture
  EXPECT_TRUE(text.contains(QStringLiteral("MeV cm2/g"))) << text.toStdString();

  QSvgRenderer renderer(path("chart.svg"));
  ASSERT_TRUE(renderer.isValid());
  // The view box must be exactly the client area, so that rendering into an image of that size
  // puts each element on the chart's own pixel.
  EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), chart.clientSize()));
  QImage drawn(chart.clientSize(), QImage::Format_RGB32);
  // The image is filled first, so that anything the SVG leaves unpainted is black and not
  // uninitialised memory.
  drawn.fill(Qt::black);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  const QImage expected = chart.grabWithMarkers();
  const QPoint probes[] = {
      chart.toPixel(7.0, 7.5).toPoint(),    // marker
      chart.toPixel(4.0, 9.0).toPoint(),    // filled box
      chart.toPixel(12.5, 5.0).toPoint(),   // lineTo
      chart.toPixel(10.0, 14.0).toPoint(),  // top side of the box, 2 px
      chart.toPixel(17.0, 4.0).toPoint(),   // background under the hidden marker
  };
  for (const QPoint& p : probes) {
    EXPECT_EQ(drawn.pixelColor(p), expected.pixelColor(p)) << p.x() << "," << p.y();
  }
}

TEST_F(ChartImage, PicturesLyingOnTheChartAreSavedToo) {
  QImage legend(30, 20, QImage::Format_RGB32);
  legend.fill(Qt::green);
  auto* label = new QLabel(&chart);
  label->setPixmap(QPixmap::fromImage(legend));
  // The label's geometry is in widget coordinates, offset by the border, so in client coordinates
  // it covers x 50 to 79 and y 60 to 79, and (60, 70) falls inside it.
  label->setGeometry(ChartSurface::kBorder + 50, ChartSurface::kBorder + 60, 30, 20);
  // Grabbing the client rectangle of the widget includes child widgets, so this is what the user
  // sees.
  const QImage shown =
      chart.grab(QRect(QPoint(ChartSurface::kBorder, ChartSurface::kBorder), chart.clientSize()))
          .toImage();
  EXPECT_EQ(Rgb(ChartPicture(chart)), Rgb(shown));
  EXPECT_EQ(ChartPicture(chart).pixelColor(60, 70), QColor(Qt::green));
  QString reason;
  ASSERT_TRUE(SaveChartImage(chart, path("legend.svg"), &reason));
  QSvgRenderer renderer(path("legend.svg"));
  QImage drawn(chart.clientSize(), QImage::Format_RGB32);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  EXPECT_EQ(drawn.pixelColor(60, 70), QColor(Qt::green));
}

// The fixture's drawing, with "MeV cm2/g", comes before this clear, so only "after" may appear in
// the file.
TEST_F(ChartImage, DrawingSinceTheLastClearOnly) {
  chart.clear();
  chart.setTextPosition(2.0f, 13.0f);
  chart.printText(QStringLiteral("after"), true);
  QString reason;
  ASSERT_TRUE(SaveChartImage(chart, path("cleared.svg"), &reason));
  QFile file(path("cleared.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  EXPECT_TRUE(svg.contains("after"));
  EXPECT_FALSE(svg.contains("MeV"));
}

TEST_F(ChartImage, AFailedSaveSaysWhy) {
  for (const char* name : {"missing/chart.png", "folder.svg"}) {
    SCOPED_TRACE(name);
    // The folder is made on each pass; the second mkdir finds it there already, which is harmless.
    // The first name fails because its parent folder is missing, the second because a folder holds
    // the name.
    QDir(dir.path()).mkdir(QStringLiteral("folder.svg"));  // a folder where the file should go
    QString reason;
    EXPECT_FALSE(SaveChartImage(chart, path(name), &reason));
    EXPECT_FALSE(reason.isEmpty());
  }
  // A failed save must leave the folder that was in the way as it was.
  EXPECT_TRUE(QFileInfo(path("folder.svg")).isDir());
}

}  // namespace
