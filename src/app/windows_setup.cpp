/*
 * Connects the program's windows to the registry and picks the first window and the data folder.
 * The data folder is chosen once and captured by value in each factory that needs it.
 */
#include "app/windows_setup.h"

#include <QCoreApplication>
#include <QDir>

#include "app/form3.h"
#include "app/form4.h"
#include "app/form6.h"
#include "compare/compare_window.h"
#include "data/data_folder.h"
#include "export/export_dialog.h"
#include "ui/registry.h"
#include "windows/form1.h"
#include "windows/form7.h"

void RegisterAllWindows(const QString& dataFolder) {
  RegisterWindow(WindowId::Form6, [dataFolder] { return new Form6(dataFolder); });
  RegisterWindow(WindowId::Form1, [dataFolder] { return new Form1(dataFolder); });
  RegisterWindow(WindowId::Form7, [dataFolder] { return new Form7(dataFolder); });
  RegisterWindow(WindowId::Form3, [] { return new Form3; });
  RegisterWindow(WindowId::Form4, [] { return new Form4; });
  RegisterExportWindows(dataFolder);
  RegisterCompareWindow(dataFolder,
                        InstalledEstarInputFolder(QCoreApplication::applicationDirPath()));
}

void ShowFirstWindow(const QStringList& arguments) {
  QWidget* start = Window(WindowId::Form6);
  // The search starts at index 1, so the program's name is never taken for the flag; the material
  // names are everything after the flag.
  const qsizetype compare = arguments.indexOf(QStringLiteral("--compare"), 1);
  // The start window appears when there is no flag or the Compare window cannot open.
  if (compare < 0 || !OpenCompareWindow(start, arguments.mid(compare + 1))) start->show();
}

QString ChooseDataFolder() {
  const DataFolderChoice choice =
      FindDataFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
  // When no folder is found, the working directory is still used.
  return choice.found ? choice.folder : choice.working;
}
