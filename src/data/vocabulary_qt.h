#pragma once

// The names of data/vocabulary.h as QString, for the loaders, the windows and the command line.

#include <QString>
#include <algorithm>
#include <string_view>

#include "data/vocabulary.h"

namespace vocabulary_detail {

inline QString QtText(std::string_view ascii) {
  return QLatin1String(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

}  // namespace vocabulary_detail

// "STP", "STC", "RST" or "RSC".
inline QString FolderText(TableFolder folder) {
  return vocabulary_detail::QtText(FolderName(folder));
}

// ".stp", ".stc", ".rst" or ".rsc".
inline QString ExtensionText(TableFolder folder) {
  return vocabulary_detail::QtText(FileExtension(folder));
}

// "unrestricted" or "restricted".
inline QString FamilyText(TableFamily family) {
  return vocabulary_detail::QtText(FamilyName(family));
}

// The pattern of the folder's table files for a file list: "*.stp".
inline QString FilePattern(TableFolder folder) { return QLatin1Char('*') + ExtensionText(folder); }

// A table file's path relative to the data folder, as TableSet.CurrentDataFile names it:
// "STP/Lead.stp".
inline QString TableFilePath(TableFolder folder, const QString& fileName) {
  return FolderText(folder) + QLatin1Char('/') + fileName;
}

// The folder whose name is exactly `name` ("STP", not "stp"); false for any other name.
inline bool ReadTableFolder(const QString& name, TableFolder* folder) {
  const auto* const found = std::ranges::find_if(
      kTableFolders, [&name](TableFolder candidate) { return name == FolderText(candidate); });
  if (found == kTableFolders.end()) return false;
  *folder = *found;
  return true;
}
