// The harness of the benchmarks that drive windows: a QApplication on the offscreen platform
// set up as the program sets itself up, the committed tables as working directory, every
// window registered, and message boxes counted instead of shown (a box would block).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fonts.h"
#include "messages.h"
#include "registry.h"
#include "windows_setup.h"

namespace gui_bench {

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

inline int Main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  if (!QDir::setCurrent(QStringLiteral(VESTREL_TABLES_DIR))) {
    std::fprintf(stderr, "cannot enter the tables folder %s\n", VESTREL_TABLES_DIR);
    return 1;
  }
  RegisterAllWindows();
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
