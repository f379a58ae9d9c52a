/*
 * Finds the folder the table files are read from: the working directory when it holds any of the
 * table folders, else the folder installed beside the executable. The search also reports both
 * paths it looked at, for the message shown when neither holds any.
 */
#include "data/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "data/printable.h"
#include "data/vocabulary_qt.h"

QString TableFolderPath(const QString& dataFolder, TableFolder folder) {
  return QDir(dataFolder).filePath(FolderText(folder));
}

bool HoldsTableFolders(const QString& folder) {
  return std::ranges::any_of(kTableFolders, [&folder](TableFolder tableFolder) {
    return QFileInfo(TableFolderPath(folder, tableFolder)).isDir();
  });
}

namespace {

// cleanPath folds the "..": an applicationDir of /usr/bin gives /usr/share/vestrel/tables.
QString InstalledFolder(const QString& applicationDir, const QString& name) {
  return QDir::cleanPath(
      QDir(applicationDir).absoluteFilePath(QStringLiteral("../share/vestrel/") + name));
}

}  // namespace

QString InstalledDataFolder(const QString& applicationDir) {
  return InstalledFolder(applicationDir, QStringLiteral("tables"));
}

QString InstalledEstarInputFolder(const QString& applicationDir) {
  return InstalledFolder(applicationDir, QStringLiteral("estar-input"));
}

QString DataFolderChoice::missingMessage() const {
  return QStringLiteral(
             "No table folders (STP, STC, RST, RSC) were found: neither the working directory "
             "%1 nor the installed data folder %2 holds any of them.")
      .arg(Printable(QDir::toNativeSeparators(working)),
           Printable(QDir::toNativeSeparators(installed)));
}

DataFolderChoice FindDataFolder(const QString& workingDir, const QString& applicationDir) {
  DataFolderChoice choice;
  choice.working = QDir(workingDir).absolutePath();
  choice.installed = InstalledDataFolder(applicationDir);
  // The working directory wins even when the installed folder holds more of the table folders;
  // when neither holds any, found stays false and folder stays "".
  if (HoldsTableFolders(choice.working)) {
    choice.found = true;
    choice.folder = choice.working;
  } else if (HoldsTableFolders(choice.installed)) {
    choice.found = true;
    choice.folder = choice.installed;
  }
  return choice;
}
