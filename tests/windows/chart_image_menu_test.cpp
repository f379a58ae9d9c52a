#include <QTemporaryDir>

#include "app/form6.h"
#include "charts/chart_image.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

class ChartImagesOfTheWindows : public WindowTest {};

// Every chart of both windows offers the image menu on a right-click, and what it saves is
// the chart as the window shows it, legend pictures and marker lines included.
TEST_F(ChartImagesOfTheWindows, EveryChartSavesWhatTheWindowShows) {
  Click(startWindow->Command1);
  auto* form1 = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(form1, nullptr) << notOpened("unrestricted");
  ClickFile(form1->File1, QStringLiteral("Aluminum.stp"));
  Click(form1->Command2);
  TypeAndEnter(form1->Text3, QStringLiteral("1"));
  Click(form1->Command1);

  Click(startWindow->Command2);
  auto* form7 = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(form7, nullptr) << notOpened("restricted");
  ClickFile(form7->File2, QStringLiteral("Water, Liquid.rsc"));
  Click(form7->Command2);
  TypeAndEnter(form7->Text3, QStringLiteral("1"));
  ASSERT_TRUE(messages.empty()) << lastMessage().toStdString();

  QTemporaryDir dir;
  int n = 0;
  for (ChartSurface* chart : {form1->Picture1, form1->Picture2, form7->Picture1, form7->Picture2}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(chart->contextMenuPolicy(), Qt::CustomContextMenu);
    const QImage shown =
        chart
            ->grab(QRect(QPoint(ChartSurface::kBorder, ChartSurface::kBorder), chart->clientSize()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QString png = dir.filePath(QStringLiteral("chart%1.png").arg(n++));
    QString reason;
    ASSERT_TRUE(SaveChartImage(*chart, png, &reason)) << reason.toStdString();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), shown);
  }
}

}  // namespace
