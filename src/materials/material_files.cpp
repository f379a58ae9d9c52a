/*
 * Lists and looks up the table files of a data folder as MaterialFile values. ListMaterialFiles
 * scans both folders of a family and names each file by its stem, or, for unrestricted tables, by
 * the material name in the file's header. FindMaterialFile matches a user's query against that
 * list under three rules, from most to least exact. FindMaterialOfEitherFamily maps an
 * unrestricted match onto the restricted file of the same stem. TableFilesNotUtf8 reports table
 * files whose names are not valid UTF-8, shown byte by byte.
 */
#include "materials/material_files.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <functional>

#include "data/data_folder.h"
#include "data/loaders.h"

namespace {

// Paths and names are compared without regard to case, so "water.rst" matches "Water.RST".
bool Same(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// An unreadable or unparsable header gives an empty name. FindMaterialFile's last rule skips empty
// names, so such a file is still found by its path, file name or stem.
QString UnrestrictedName(const QString& path) {
  QByteArray bytes;
  LoadError error;
  UnrestrictedHeader header;
  if (!ReadTableFile(path, &bytes, &error) ||
      !ParseUnrestrictedHeader(bytes, path, &header, &error)) {
    return QString();
  }
  return header.materialName.trimmed();
}

}  // namespace

QString RestrictedTablePathOf(const MaterialFile& file) {
  const TableFolder folder = FolderOf(TableFamily::Restricted, file.kind());
  return TableFilePath(folder, file.stem() + ExtensionText(folder));
}

QList<MaterialFile> ListMaterialFiles(const QString& dataFolder, TableFamily family) {
  QList<MaterialFile> files;
  for (const TableFolder folder : FoldersOf(family)) {
    const QDir dir(TableFolderPath(dataFolder, folder));
    if (!dir.exists()) continue;
    const QStringList names =
        dir.entryList({FilePattern(folder)}, QDir::Files | QDir::Readable | QDir::Hidden,
                      QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& fileName : names) {
      MaterialFile file{folder, fileName, QString()};
      file.name = family == TableFamily::Unrestricted
                      ? UnrestrictedName(QDir(dataFolder).filePath(file.path()))
                      : file.stem();
      files << file;
    }
  }
  return files;
}

QStringList TableFilesNotUtf8(const QString& dataFolder, TableFamily family) {
  namespace fs = std::filesystem;
  QStringList names;
  for (const TableFolder folder : FoldersOf(family)) {
    const fs::path dir = QFile::encodeName(TableFolderPath(dataFolder, folder)).toStdString();
    std::error_code error;
    // The error-code form never throws: an error, such as a missing folder, quietly ends the scan
    // of that folder.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
      const QByteArray name = QByteArray::fromStdString(it->path().filename().native());
      // A file is reported only when its name's bytes do not survive a UTF-8 round trip, its
      // lowercased name ends with the folder's extension and it is a regular file.
      if (QString::fromUtf8(name).toUtf8() == name ||
          !name.toLower().endsWith(ExtensionText(folder).toLatin1()) ||
          !it->is_regular_file(error)) {
        continue;
      }
      QString shown = FolderText(folder) + QLatin1Char('/');
      for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // ASCII bytes are shown through Printable and any other byte as \x with two lowercase hex
        // digits, so byte 0xE9 shows as \xe9.
        shown += byte < 0x80 ? Printable(QString(QLatin1Char(c)))
                             : QStringLiteral("\\x%1").arg(static_cast<uint>(byte), 2, 16,
                                                           QLatin1Char('0'));
      }
      names << shown;
    }
  }
  return names;
}

bool FindMaterialFile(const QString& dataFolder, TableFamily family, const QString& query,
                      MaterialFile* found, QString* problem) {
  const QString wanted = query.trimmed();
  const QList<MaterialFile> files = ListMaterialFiles(dataFolder, family);
  // The first rule with any match decides, even where a later rule would match other files: first
  // the path with its folder, then the file name, then the stem or the header's material name.
  const std::function<bool(const MaterialFile&)> rules[] = {
      [&](const MaterialFile& f) { return Same(f.path(), wanted); },
      [&](const MaterialFile& f) { return Same(f.fileName, wanted); },
      [&](const MaterialFile& f) {
        return Same(f.stem(), wanted) || (!f.name.isEmpty() && Same(f.name, wanted));
      },
  };
  for (const auto& rule : rules) {
    QList<MaterialFile> matches;
    for (const MaterialFile& f : files) {
      if (rule(f)) matches << f;
    }
    if (matches.isEmpty()) continue;
    // A name in both folders is taken from the compounds' folder.
    QList<MaterialFile> preferred;
    // Only matches of the same kind as the last one are kept. The list runs folder by folder in
    // FoldersOf order, so the last match's folder wins and the other folder's matches are dropped.
    for (const MaterialFile& f : matches) {
      if (f.kind() == matches.back().kind()) preferred << f;
    }
    // Two or more files of that kind matching the same rule are ambiguous; the message lists them
    // all and offers the first path as an example.
    if (preferred.size() > 1) {
      QStringList paths;
      for (const MaterialFile& f : preferred) paths << f.path();
      *problem = QStringLiteral(
                     "\"%1\" names more than one material (%2); give the file name "
                     "with its folder, e.g. \"%3\".")
                     .arg(Printable(wanted), Printable(paths.join(QStringLiteral(", "))),
                          Printable(paths.first()));
      return false;
    }
    *found = preferred.first();
    return true;
  }
  *problem = QStringLiteral(
                 "There is no material \"%1\" in %2 of the data folder %3 (see "
                 "\"vestrel-cli list\").")
                 .arg(Printable(wanted),
                      FolderText(FoldersOf(family)[0]) + QStringLiteral(" or ") +
                          FolderText(FoldersOf(family)[1]),
                      Printable(QDir::toNativeSeparators(dataFolder)));
  return false;
}

bool FindMaterialOfEitherFamily(const QString& dataFolder, const QString& query,
                                MaterialFile* found, QString* problem) {
  // Restricted tables are searched first. If neither family matches, *problem keeps the restricted
  // search's message, because the unrestricted one writes into `unused`.
  if (FindMaterialFile(dataFolder, TableFamily::Restricted, query, found, problem)) return true;
  QString unused;
  MaterialFile unrestricted;
  if (!FindMaterialFile(dataFolder, TableFamily::Unrestricted, query, &unrestricted, &unused)) {
    return false;
  }
  // The unrestricted match becomes the restricted file of its kind with the same stem and the
  // restricted extension, named by that stem; whether that file exists is not checked here.
  const TableFolder folder = FolderOf(TableFamily::Restricted, unrestricted.kind());
  *found = MaterialFile{folder, unrestricted.stem() + ExtensionText(folder), unrestricted.stem()};
  return true;
}
