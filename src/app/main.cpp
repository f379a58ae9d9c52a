/*
 * Starts the program: it prepares the application and its fonts, registers the windows, and shows
 * the start window. After the event loop ends, it unloads every window before returning the loop's
 * status.
 */
#include <QApplication>

#include "equal_interval.h"
#include "fonts.h"
#include "registry.h"
#include "windows_setup.h"

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  ChooseDataFolder();
  RegisterAllWindows();
  Window(WindowId::Form6)->show();
  const int status = QApplication::exec();
  UnloadAllWindows();
  return status;
}
