#pragma once

#include <QString>
#include <array>

#include "data/columns.h"
#include "data/loaders.h"
#include "data/vocabulary_qt.h"

// One material's table as the OK of its window reads it, held apart from TableSet: the
// unrestricted table of a file in STP or STC, or the restricted table of a file in RST or
// RSC with the air reference it was divided by.
struct MaterialTable {
  TableFolder folder = TableFolder::Stp;
  QString fileName;                                                       // "Water, Liquid.stc"
  UnrestrictedTable unrestricted;                                         // from STP or STC
  RestrictedTable restricted;                                             // from RST or RSC
  std::array<double, kRestrictedRows + 1> airRestricted{}, ratioToAir{};  // from RST or RSC

  // folder + "/" + file name, as CurrentDataFile names it.
  QString path() const { return TableFilePath(folder, fileName); }
  TableFamily family() const { return FamilyOf(folder); }
  MaterialKind kind() const { return KindOf(folder); }
};

// Reads the table file `folder`/`fileName` of the data folder as a click on it and the OK of
// its window read it, without touching TableSet: from STP or STC the unrestricted table (as
// LoadUnrestrictedTable); from RST or RSC the air reference first, as the restricted
// window's opening reads it (LoadAirReference), then the restricted table and its ratio to
// air (LoadRestrictedTable). The header's material name is not read. On failure returns
// false with the error, and *airReferenceFailed (when given) tells whether it was the air
// reference that could not be read; *out is written only on success.
bool ReadMaterialTable(const QString& dataFolder, TableFolder folder, const QString& fileName,
                       MaterialTable* out, LoadError* error, bool* airReferenceFailed = nullptr);
// The same for a folder given by its name ("STP"); a name that is not one of the four table
// folders is refused.
bool ReadMaterialTable(const QString& dataFolder, const QString& folder, const QString& fileName,
                       MaterialTable* out, LoadError* error, bool* airReferenceFailed = nullptr);

// Puts the table into TableSet as the click on its file and the OK of its window leave it:
// CurrentDataFile, then for an unrestricted table density, meanExcitationEnergy and the six
// columns; for a restricted table airRestricted (and airLoaded), compoundSelected (1 for
// RSC, 0 for RST) and the restricted columns.
void ShareMaterialTable(const MaterialTable& table);

// ReadMaterialTable, then ShareMaterialTable on success: TableSet changes only when the
// whole table (and its air reference) was read.
bool LoadMaterialTable(const QString& dataFolder, const QString& folder, const QString& fileName,
                       LoadError* error, bool* airReferenceFailed = nullptr);

// The columns of the material's own table.
UnrestrictedColumns UnrestrictedColumnsOf(const MaterialTable& table);
RestrictedColumns RestrictedColumnsOf(const MaterialTable& table);
