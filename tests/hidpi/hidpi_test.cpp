// The charts of both windows on a screen scaled by QT_SCALE_FACTOR (the program is run at 2
// and at 1.5): the backing image holds the client area at the screen's device pixel ratio,
// every grid line is equally wide (the ratio rounded: 2 device pixels at 2), the window
// shows the image one for one, and the chart images are saved at that resolution. The pictures
// drawn by code (the legend and the axis title on the ratio chart, the icon picture, the
// Calculation arrow) are drawn at that resolution too and shown one for one.

#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "app/form6.h"
#include "charts/chart_image.h"
#include "charts/legend_images.h"
#include "compare/compare_window.h"
#include "export/export_dialog.h"
#include "export/export_pictures.h"
#include "numbers/numbers_qt.h"
#include "support/window_fixture.h"
#include "ui/colours.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

const QColor kGrid(128, 128, 128);

class HighDensityTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    scale = LeadingNumber(qEnvironmentVariable("QT_SCALE_FACTOR"));
    ASSERT_GT(scale, 1.0) << "run with QT_SCALE_FACTOR set above 1";
    ASSERT_DOUBLE_EQ(startWindow->devicePixelRatio(), scale) << "the screen is not scaled";
  }

  // The lengths of the runs of grid grey along a device row (across) or column, between two
  // device positions.
  static std::vector<int> GridRuns(const QImage& image, bool across, int at, int from, int to) {
    std::vector<int> runs;
    int run = 0;
    for (int i = from; i <= to; ++i) {
      const bool grey = (across ? image.pixelColor(i, at) : image.pixelColor(at, i)) == kGrid;
      if (grey) ++run;
      if ((!grey || i == to) && run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
    return runs;
  }

  // How many distinct grid values (i ln 10 + ln j) lie strictly between two chart values.
  static int GridValuesBetween(double low, double high) {
    std::set<long long> distinct;  // in millionths
    for (int i = 0; i <= 5; ++i) {
      for (int j = 1; j <= 10; ++j) {
        const double v = i * std::log(10.0) + std::log(double(j));
        if (v > low && v < high) distinct.insert(std::llround(v * 1e6));
      }
    }
    return static_cast<int>(distinct.size());
  }

  // The picture's size in device pixels at the scale.
  QSize DeviceSize(QSize size) const {
    return QSize(static_cast<int>(std::ceil(size.width() * scale)),
                 static_cast<int>(std::ceil(size.height() * scale)));
  }

  // The positions in `shown` (device pixels) at which every opaque pixel of `picture` is shown
  // as it is, one for one.
  static std::vector<QPoint> PlacesShown(const QImage& shown, const QImage& picture) {
    const QImage from = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<QPoint> opaque;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        if (qAlpha(drawn.pixel(x, y)) == 255) opaque.emplace_back(x, y);
      }
    }
    std::vector<QPoint> places;
    if (opaque.empty()) return places;
    for (int top = 0; top + drawn.height() <= from.height() + 1; ++top) {
      for (int left = 0; left + drawn.width() <= from.width() + 1; ++left) {
        const bool same = std::ranges::all_of(opaque, [&](QPoint p) {
          const QPoint at(left + p.x(), top + p.y());
          return !from.rect().contains(at) || from.pixel(at) == drawn.pixel(p);
        });
        if (same) places.emplace_back(left, top);
      }
    }
    return places;
  }

  double scale = 1.0;
};

// The empty frames of the unrestricted window, drawn before it is shown: every vertical grid
// line crossed by rows between the horizontal ones, and on the upper chart every horizontal
// one crossed by columns between the vertical ones, is the scale rounded wide.
TEST_F(HighDensityTest, GridLinesAreEquallyWideAndTheImageIsScaled) {
  Click(startWindow->Command1);
  Form1* f = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  const int width = std::max(1, static_cast<int>(std::lround(scale)));
  const double ln10 = std::log(10.0);
  for (ChartSurface* chart : {f->Picture1, f->Picture2}) {
    SCOPED_TRACE(chart == f->Picture1 ? "upper chart" : "lower chart");
    const QImage& image = chart->image();
    EXPECT_EQ(image.devicePixelRatio(), scale);
    const QSize client = chart->clientSize();
    EXPECT_EQ(image.size(), QSize(static_cast<int>(std::ceil(client.width() * scale)),
                                  static_cast<int>(std::ceil(client.height() * scale))));
    auto device = [&](QPointF p) { return QPoint(int(p.x() * scale), int(p.y() * scale)); };
    // Inside the frame box, clear of its white sides, from halfway between the grid values
    // 0 and ln 2 to halfway between the last two inside the box.
    const double first = 0.35, last = 13.65;
    const QPoint low = device(chart->toPixel(first, first));
    const QPoint high = device(chart->toPixel(last, last));
    const int verticals = GridValuesBetween(first, last);
    for (int decade = 0; decade < 6; ++decade) {
      const double between = decade * ln10 + std::log(1.5);  // between the lines at 1 and 2
      if (between > last) continue;
      const int row = device(chart->toPixel(0.0, between)).y();
      EXPECT_EQ(GridRuns(image, true, row, low.x(), high.x()), std::vector<int>(verticals, width))
          << "device row " << row;
      if (chart != f->Picture1) continue;  // the lower chart's lines lie 2 pixels apart
      const int column = device(chart->toPixel(between, 0.0)).x();
      EXPECT_EQ(GridRuns(image, false, column, high.y(), low.y()),
                std::vector<int>(verticals, width))
          << "device column " << column;
    }
  }
}

// The window shows the backing image one for one, and the chart images are saved from it:
// the PNG at the screen's resolution, the SVG in client pixels.
TEST_F(HighDensityTest, TheWindowShowsTheImageAndSavesIt) {
  Click(startWindow->Command2);
  Form7* f = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  ClickFile(f->File2, "Water, Liquid.rsc");
  Click(f->Command2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  ChartSurface* chart = f->Picture1;
  const QImage& image = chart->image();
  const QImage shown = chart->grab().toImage();
  const int border = static_cast<int>(std::lround(ChartSurface::kBorder * scale));
  const QSize whole(static_cast<int>(chart->clientSize().width() * scale),
                    static_cast<int>(chart->clientSize().height() * scale));
  int differing = 0;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      differing += shown.pixel(x + border, y + border) != image.pixel(x, y);
    }
  }
  EXPECT_EQ(differing, 0);

  QTemporaryDir out;
  QString reason;
  ASSERT_TRUE(SaveChartImage(*chart, out.filePath("chart.png"), &reason)) << reason.toStdString();
  const QImage saved(out.filePath("chart.png"));
  EXPECT_EQ(saved.size(), image.size());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            ChartPicture(*chart).convertToFormat(QImage::Format_RGB32));
  ASSERT_TRUE(SaveChartImage(*chart, out.filePath("chart.svg"), &reason)) << reason.toStdString();
  QFile svg(out.filePath("chart.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray bytes = svg.readAll();
  EXPECT_TRUE(bytes.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                 .arg(chart->clientSize().width())
                                 .arg(chart->clientSize().height())
                                 .toLatin1()))
      << bytes.left(600).toStdString();
}

// The legend and the axis title of the ratio chart and the icon picture of the restricted
// window, and the export dialog's Calculation arrow, are drawn for the screen's device pixel
// ratio and shown pixel for pixel where they lie, not scaled up from a smaller picture.
TEST_F(HighDensityTest, PicturesAreDrawnAtTheScreensResolution) {
  Click(startWindow->Command2);
  Form7* f = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  auto expectSharp = [&](PictureBox* box, const DrawnPicture& picture) {
    const QImage image = box->image();
    EXPECT_EQ(image.devicePixelRatio(), scale);
    EXPECT_EQ(image.size(), DeviceSize(picture.size));
    EXPECT_EQ(image, picture.image(scale));
    const QPoint at(static_cast<int>(std::lround(box->x() * scale)),
                    static_cast<int>(std::lround(box->y() * scale)));
    const std::vector<QPoint> places =
        PlacesShown(box->parentWidget()->grab().toImage().copy(QRect(at, image.size())), image);
    EXPECT_EQ(places, std::vector<QPoint>{QPoint(0, 0)});
  };
  {
    SCOPED_TRACE("legend");
    expectSharp(f->Picture3, SymbolLegendPicture());
  }
  {
    SCOPED_TRACE("icon picture");
    expectSharp(f->Picture5, ExportIconPicture());
  }
  ClickFile(f->File2, "Water, Liquid.rsc");
  Click(f->Command2);
  ASSERT_TRUE(f->Picture4->isVisible());
  {
    SCOPED_TRACE("ratio-axis title");
    expectSharp(f->Picture4, RatioAxisTitlePicture());
  }

  Click(f->Command5);
  auto* dialog = ExistingAs<ExportDialog>(WindowId::Form11);
  ASSERT_NE(dialog, nullptr) << notOpened("export");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  const QSize iconSize = dialog->Command3->iconSize();
  const QImage arrow = CalculationArrowPicture().image(scale);
  EXPECT_EQ(dialog->Command3->icon().pixmap(iconSize, scale).toImage(), arrow);
  EXPECT_EQ(PlacesShown(dialog->Command3->grab().toImage(), arrow).size(), 1u);
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
}

// The Compare chart, which takes whatever size its window gives it: its image holds the client
// area at the screen's ratio, and each decade line of its grid is the scale rounded wide.
TEST_F(HighDensityTest, TheCompareChartIsDrawnAtTheScreensResolution) {
  RegisterCompareWindow(dir.path(), QStringLiteral(VESTREL_ESTAR_INPUT_DIR));
  Click(startWindow->Command5);
  auto* w = ExistingAs<CompareWindow>(WindowId::Compare);
  ASSERT_NE(w, nullptr) << notOpened("Compare");
  QApplication::processEvents();
  const CompareChart& chart = *w->chart;
  const QImage image = chart.image();
  EXPECT_EQ(image.devicePixelRatio(), scale);
  EXPECT_EQ(image.size(), QSize(static_cast<int>(std::ceil(chart.clientSize().width() * scale)),
                                static_cast<int>(std::ceil(chart.clientSize().height() * scale))));
  // Along a device row halfway up the plot, between the frame's sides: the decade lines at
  // 0.1, 1 and 10 MeV.
  const ChartAxes& axes = chart.axes();
  const double middle = (axes.yMin + axes.yMax) / 2;
  const int row = static_cast<int>(chart.toPixel(axes.xMin, middle).y() * scale);
  const int from = static_cast<int>(chart.toPixel(axes.xMin, middle).x() * scale) + 4;
  const int to = static_cast<int>(chart.toPixel(axes.xMax, middle).x() * scale) - 4;
  std::vector<int> runs;
  int run = 0;
  for (int x = from; x <= to; ++x) {
    const bool decade = image.pixelColor(x, row) == kDecadeGrid;
    if (decade) ++run;
    if ((!decade || x == to) && run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  const int width = std::max(1, static_cast<int>(std::lround(scale)));
  EXPECT_EQ(runs, std::vector<int>(3, width));
}

}  // namespace
