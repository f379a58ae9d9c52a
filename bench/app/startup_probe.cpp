// A process that starts as the program does and ends as soon as the start window is shown,
// for timing start-up and reading resident memory from outside (startup_bench).
//   startup_probe            QApplication, style, fonts, data folder, windows registered,
//                            the start window shown and exposed, then the program's exit.
//   startup_probe --bare     baseline: QApplication and one empty window of the start
//                            window's size, shown and exposed.
//   --all-windows            then opens both working windows (each with a table loaded by
//                            OK) and both export dialogs.
//   --memory                 prints "rss_kib N" and "peak_kib N" before ending.
// Message boxes are counted instead of shown; any message makes the exit status 2.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "app/form6.h"
#include "app/windows_setup.h"
#include "export/export_dialog.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "windows/form1.h"
#include "windows/form7.h"
#include "windows/openers.h"

namespace {

// Lets events run until the window is exposed on its screen (at most two seconds).
void WaitUntilExposed(QWidget* window) {
  QElapsedTimer timer;
  timer.start();
  QCoreApplication::processEvents();
  while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
         timer.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QCoreApplication::processEvents();
}

void PrintMemory() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      std::printf("rss_kib %lld\n", line.mid(6).trimmed().split(' ').first().toLongLong());
    if (line.startsWith("VmHWM:"))
      std::printf("peak_kib %lld\n", line.mid(6).trimmed().split(' ').first().toLongLong());
  }
}

void OpenAllWindows() {
  auto* start = WindowAs<Form6>(WindowId::Form6);
  start->Command1_Click();
  auto* form1 = WindowAs<Form1>(WindowId::Form1);
  form1->File2->selectFile(QStringLiteral("Water, Liquid.stc"));
  form1->Command2_Click();
  form1->Command5_Click();
  QCoreApplication::processEvents();
  start->show();
  start->Command2_Click();
  auto* form7 = WindowAs<Form7>(WindowId::Form7);
  form7->File2->selectFile(QStringLiteral("Water, Liquid.rsc"));
  form7->Command2_Click();
  form7->Command5_Click();
  // Both working windows and both dialogs on screen at once.
  form1->show();
  WaitUntilExposed(Window(WindowId::Form11));
}

}  // namespace

int main(int argc, char** argv) {
  bool bare = false, all = false, memory = false;
  for (int k = 1; k < argc; ++k) {
    bare = bare || std::strcmp(argv[k], "--bare") == 0;
    all = all || std::strcmp(argv[k], "--all-windows") == 0;
    memory = memory || std::strcmp(argv[k], "--memory") == 0;
  }
  QApplication app(argc, argv);
  int messages = 0;
  if (bare) {
    QWidget window;
    window.resize(971, 586);  // the start window's client size
    window.show();
    WaitUntilExposed(&window);
    if (memory) PrintMemory();
    return 0;
  }
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  RegisterAllWindows(ChooseDataFolder());
  SetMessageSink([&messages](MessageKind, const QString& text) {
    ++messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  QWidget* start = Window(WindowId::Form6);
  start->show();
  WaitUntilExposed(start);
  if (all) OpenAllWindows();
  if (memory) PrintMemory();
  UnloadAllWindows();
  return messages == 0 ? 0 : 2;
}
