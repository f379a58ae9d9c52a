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
  Window(WindowId::Form6)->show();
  const int status = QApplication::exec();
  UnloadAllWindows();
  return status;
}
