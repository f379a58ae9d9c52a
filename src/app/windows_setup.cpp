#include "windows_setup.h"

#include <QCoreApplication>
#include <QDir>

#include "export_dialog.h"
#include "form1.h"
#include "form3.h"
#include "form4.h"
#include "form6.h"
#include "form7.h"
#include "registry.h"

void RegisterAllWindows() {
  RegisterWindow(WindowId::Form6, [] { return new Form6; });
  RegisterWindow(WindowId::Form1, [] { return new Form1; });
  RegisterWindow(WindowId::Form7, [] { return new Form7; });
  RegisterWindow(WindowId::Form3, [] { return new Form3; });
  RegisterWindow(WindowId::Form4, [] { return new Form4; });
  RegisterExportWindows();
}

namespace {
bool HoldsTables(const QDir& dir) {
  for (const char* folder : {"STP", "STC", "RST", "RSC"}) {
    if (dir.exists(QLatin1String(folder))) return true;
  }
  return false;
}
}  // namespace

QString ChooseDataFolder() {
  const QDir current = QDir::current();
  if (HoldsTables(current)) return current.absolutePath();
  const QDir installed(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/../share/vestrel/tables"));
  if (installed.exists() && HoldsTables(installed)) {
    QDir::setCurrent(installed.absolutePath());
    return installed.absolutePath();
  }
  return current.absolutePath();
}
