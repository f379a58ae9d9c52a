#pragma once

#include <QList>
#include <QString>

#include "data/printable.h"
#include "data/vocabulary_qt.h"

// The table files the windows list, found the way the command line names them. `dataFolder`
// is the folder that holds the table folders; the paths of the files are relative to it.

struct MaterialFile {
  TableFolder folder = TableFolder::Stp;
  QString fileName;  // "Water, Liquid.stc"
  // The name the window shows: the name cut from the title line for the unrestricted
  // tables ("" when the header cannot be read), the file name without its extension for the
  // restricted ones.
  QString name;
  QString path() const { return TableFilePath(folder, fileName); }
  QString stem() const { return fileName.left(fileName.size() - 4); }
  MaterialKind kind() const { return KindOf(folder); }
};

// The restricted table of the material of `file` (the file itself when it is one): RST/<stem>.rst
// for an element, RSC/<stem>.rsc for a compound or mixture.
QString RestrictedTablePathOf(const MaterialFile& file);

// The files of the family's folders, each folder sorted like the windows' file lists.
QList<MaterialFile> ListMaterialFiles(const QString& dataFolder, TableFamily family);

// The table files of the family's folders whose names are not valid UTF-8: the programs cannot
// name them, so ListMaterialFiles leaves them out. Each is given as its path in the data folder
// with every byte beyond ASCII escaped (\xNN) and control characters as Printable shows them
// ("STC/\xff.stc").
QStringList TableFilesNotUtf8(const QString& dataFolder, TableFamily family);

// Finds a material of the family by its path ("STC/Water, Liquid.stc"), file name ("Water,
// Liquid.stc"), file name without extension or the name the window shows, without regard to
// case; the first of these that matches anything decides. A name found in both folders of
// the family is taken from the compounds' folder. On failure returns false with the reason
// in *problem.
bool FindMaterialFile(const QString& dataFolder, TableFamily family, const QString& query,
                      MaterialFile* found, QString* problem);

// The material `query` names in either family, as its restricted table (RestrictedTablePathOf):
// found among the restricted tables as FindMaterialFile finds it, else among the unrestricted
// ones (whose names are their title lines: "AIR, DRY (NEAR SEA LEVEL)" is the restricted "Air"),
// the restricted table of the same kind and file name. On failure returns false with the reason
// of the restricted family in *problem.
bool FindMaterialOfEitherFamily(const QString& dataFolder, const QString& query,
                                MaterialFile* found, QString* problem);
