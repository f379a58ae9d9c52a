// The harness of the benchmarks that drive windows: a QApplication on the offscreen platform
// set up as the program sets itself up, the committed tables as working directory, every
// window registered, and message boxes counted instead of shown (a box would block).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/windows_setup.h"
#include "charts/chart_surface.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/registry.h"

namespace gui_bench {

// CPU time of the calling thread, so that a figure taken by hand is not inflated by a busy
// machine (as Google Benchmark's CPU column is not).
inline qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The application, which also times the paint events delivered to chart surfaces, so that
// a benchmark can count a surface's repaint apart from the other widgets' repaints.
class BenchApplication : public QApplication {
 public:
  using QApplication::QApplication;
  qint64 surfacePaintNs = 0;  // thread CPU time, since the benchmark last set it to 0

  bool notify(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::Paint || !receiver->inherits("ChartSurface")) {
      return QApplication::notify(receiver, event);
    }
    const qint64 start = ThreadCpuNs();
    const bool done = QApplication::notify(receiver, event);
    surfacePaintNs += ThreadCpuNs() - start;
    return done;
  }
};

inline BenchApplication& App() {
  return *static_cast<BenchApplication*>(QCoreApplication::instance());
}

// Every warning or confirmation that would have been shown, the last one kept.
inline int& MessageCount() {
  static int count = 0;
  return count;
}
inline QString& LastMessage() {
  static QString text;
  return text;
}

// Skips the benchmark when a warning was shown since `before` (the step it timed failed).
inline bool NoWarningSince(benchmark::State& state, int before) {
  if (MessageCount() == before) return true;
  state.SkipWithError(("a message was shown: " + LastMessage().toStdString()).c_str());
  return false;
}

// One mouse move to `at` (widget pixels) over the chart, timed as the readout figures are: the
// handler and the chart surfaces' paint events, in the thread's CPU time, set as the
// iteration's time; the other widgets' repaints run untimed. The two parts are added to
// *handlerNs and *paintNs.
inline void TimedMouseMove(benchmark::State& state, QWidget* chart, QPointF at, qint64* handlerNs,
                           qint64* paintNs) {
  QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  const qint64 start = ThreadCpuNs();
  QApplication::sendEvent(chart, &move);
  const qint64 handler = ThreadCpuNs() - start;
  App().surfacePaintNs = 0;
  QApplication::processEvents();
  state.SetIterationTime((handler + App().surfacePaintNs) * 1e-9);
  *handlerNs += handler;
  *paintNs += App().surfacePaintNs;
}

// The baseline of a readout: the chart's image blitted once into an image of the window's
// size, as a repaint of the surface would.
inline void BlitChartImage(benchmark::State& state, const ChartSurface& chart, QSize window) {
  const QImage& image = chart.image();
  QImage into(window, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&into);
    painter.drawImage(ChartSurface::kBorder, ChartSurface::kBorder, image);
  }
}

inline int Main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  BenchApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  RegisterAllWindows(QStringLiteral(VESTREL_TABLES_DIR));
  SetMessageSink([](MessageKind, const QString& text) {
    ++MessageCount();
    LastMessage() = text;
  });
  SetEndProgramHandler([] {});
  Window(WindowId::Form6)->show();
  QApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  UnloadAllWindows();
  SetMessageSink({});
  return 0;
}

}  // namespace gui_bench
