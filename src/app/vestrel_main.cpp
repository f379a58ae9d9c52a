/*
 * Starts the program. The data folder is chosen before the windows are registered, because their
 * factories keep it. The command line then decides the first window, and after the event loop
 * every window is unloaded before the status is returned.
 */
#include <QApplication>

#include "app/windows_setup.h"
#include "files/atomic_file.h"
#include "ui/fonts.h"
#include "ui/registry.h"

int main(int argc, char** argv) {
  files::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  RegisterAllWindows(ChooseDataFolder());
  ShowFirstWindow(QApplication::arguments());
  const int status = QApplication::exec();
  UnloadAllWindows();
  return status;
}
