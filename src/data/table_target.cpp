#include "data/table_target.h"

#include <QDir>
#include <QFileInfo>

#include "data/data_folder.h"
#include "data/vocabulary_qt.h"
#include "files/atomic_file.h"

namespace {

// The absolute path `path` leads to: each link followed (a link to nothing too), then the folder
// that holds the end resolved, so that a file that does not exist yet still has its real place.
QString FinalTarget(const QString& path) {
  QString current = QFileInfo(path).absoluteFilePath();
  for (int links = 0; links < files::kMaxLinks; ++links) {
    const QFileInfo info(current);
    if (!info.isSymLink()) break;
    current = info.symLinkTarget();  // absolute, whether or not it exists
  }
  const QFileInfo end(current);
  const QString folder = QFileInfo(end.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? QDir::cleanPath(current) : folder + QLatin1Char('/') + end.fileName();
}

}  // namespace

TableTarget TableTargetOf(const QString& path, const QString& dataFolder) {
  TableTarget target;
  target.resolved = FinalTarget(path);
  for (const TableFolder folder : kTableFolders) {
    const QString extension = ExtensionText(folder);
    if (path.endsWith(extension, Qt::CaseInsensitive) ||
        target.resolved.endsWith(extension, Qt::CaseInsensitive)) {
      target.kind = TableTarget::Kind::TableFile;
      target.folder = folder;
      return target;
    }
    const QString tables = QFileInfo(TableFolderPath(dataFolder, folder)).canonicalFilePath();
    if (!tables.isEmpty() && target.resolved.startsWith(tables + QLatin1Char('/'))) {
      target.kind = TableTarget::Kind::InTableFolder;
      target.folder = folder;
      target.tableFolder = tables;
      return target;
    }
  }
  return target;
}
