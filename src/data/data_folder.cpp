#include "data/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

const QStringList& TableFolderNames() {
  static const QStringList names = {QStringLiteral("STP"), QStringLiteral("STC"),
                                    QStringLiteral("RST"), QStringLiteral("RSC")};
  return names;
}

bool HoldsTableFolders(const QString& folder) {
  const QDir dir(folder);
  return std::ranges::any_of(TableFolderNames(), [&dir](const QString& name) {
    return QFileInfo(dir.filePath(name)).isDir();
  });
}

namespace {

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
      .arg(QDir::toNativeSeparators(working), QDir::toNativeSeparators(installed));
}

DataFolderChoice FindDataFolder(const QString& workingDir, const QString& applicationDir) {
  DataFolderChoice choice;
  choice.working = QDir(workingDir).absolutePath();
  choice.installed = InstalledDataFolder(applicationDir);
  if (HoldsTableFolders(choice.working)) {
    choice.found = true;
    choice.folder = choice.working;
  } else if (HoldsTableFolders(choice.installed)) {
    choice.found = true;
    choice.folder = choice.installed;
  }
  return choice;
}
