#include "app/windows_setup.h"

#include <QCoreApplication>
#include <QDir>

#include "app/form3.h"
#include "app/form4.h"
#include "app/form6.h"
#include "data/data_folder.h"
#include "export/export_dialog.h"
#include "ui/registry.h"
#include "windows/form1.h"
#include "windows/form7.h"

void RegisterAllWindows() {
  RegisterWindow(WindowId::Form6, [] { return new Form6; });
  RegisterWindow(WindowId::Form1, [] { return new Form1; });
  RegisterWindow(WindowId::Form7, [] { return new Form7; });
  RegisterWindow(WindowId::Form3, [] { return new Form3; });
  RegisterWindow(WindowId::Form4, [] { return new Form4; });
  RegisterExportWindows();
}

QString ChooseDataFolder() {
  const DataFolderChoice choice =
      FindDataFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
  if (!choice.found) return choice.working;
  if (choice.folder != choice.working) QDir::setCurrent(choice.folder);
  return choice.folder;
}
