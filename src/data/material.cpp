/*
 * Reads one material's table file into a MaterialTable held apart from TableSet, then optionally
 * copies it into TableSet. ReadMaterialTable branches on the folder's family. An unrestricted file
 * is read directly. A restricted file first reads the default air reference, then a second air
 * file when AirReferencePathFor names one, then the table divided by that air. LoadMaterialTable
 * shares only after a complete read, so a failure leaves TableSet untouched.
 */
#include "data/material.h"

bool ReadMaterialTable(const QString& dataFolder, TableFolder folder, const QString& fileName,
                       MaterialTable* out, LoadError* error, bool* airReferenceFailed) {
  // Cleared first so a failure that is not about air never leaves a caller's earlier true in
  // place.
  if (airReferenceFailed) *airReferenceFailed = false;
  MaterialTable table;
  table.folder = folder;
  table.fileName = fileName;
  const QString path = table.path();
  if (table.family() == TableFamily::Unrestricted) {
    if (!ReadUnrestrictedTable(dataFolder, path, &table.unrestricted, error)) return false;
  } else {
    // The air the window's opening reads, and the air the ratio is taken against (the same,
    // but for a material of the ICRU 90 key data).
    if (!ReadAirReference(dataFolder, &table.airRestricted, error)) {
      if (airReferenceFailed) *airReferenceFailed = true;
      return false;
    }
    // Starts as the default air. It is replaced only when the table needs another air file, while
    // table.airRestricted keeps the default column either way.
    std::array<double, kRestrictedRows + 1> ratioAir = table.airRestricted;
    const QString ratioAirPath = AirReferencePathFor(path);
    if (ratioAirPath != kAirReferencePath &&
        !ReadAirReference(dataFolder, ratioAirPath, &ratioAir, error)) {
      if (airReferenceFailed) *airReferenceFailed = true;
      return false;
    }
    // A failure here reports the table itself, so *airReferenceFailed stays false.
    if (!ReadRestrictedTable(dataFolder, path, ratioAir, &table.restricted, &table.ratioToAir,
                             error)) {
      return false;
    }
  }
  *out = table;
  return true;
}

bool ReadMaterialTable(const QString& dataFolder, const QString& folder, const QString& fileName,
                       MaterialTable* out, LoadError* error, bool* airReferenceFailed) {
  TableFolder tableFolder = TableFolder::Stp;
  if (ReadTableFolder(folder, &tableFolder)) {
    return ReadMaterialTable(dataFolder, tableFolder, fileName, out, error, airReferenceFailed);
  }
  // The folder name is refused before any air file is read, hence false.
  if (airReferenceFailed) *airReferenceFailed = false;
  if (error) {
    *error = LoadError{folder + QLatin1Char('/') + fileName, 0,
                       QStringLiteral("it does not lie in a table folder (STP, STC, RST or RSC).")};
  }
  return false;
}

void ShareMaterialTable(const MaterialTable& table) {
  TableSet.CurrentDataFile = table.path();
  if (table.family() == TableFamily::Unrestricted) {
    ShareUnrestrictedTable(table.unrestricted);
    return;
  }
  // For an ICRU 90 material this is still the default air column, not the one the ratio used.
  TableSet.airRestricted = table.airRestricted;
  TableSet.airLoaded = true;
  TableSet.compoundSelected = table.kind() == MaterialKind::Compound ? 1 : 0;
  ShareRestrictedTable(table.restricted, table.ratioToAir);
}

bool LoadMaterialTable(const QString& dataFolder, const QString& folder, const QString& fileName,
                       LoadError* error, bool* airReferenceFailed) {
  MaterialTable table;
  if (!ReadMaterialTable(dataFolder, folder, fileName, &table, error, airReferenceFailed)) {
    return false;
  }
  ShareMaterialTable(table);
  return true;
}

UnrestrictedColumns UnrestrictedColumnsOf(const MaterialTable& table) {
  const UnrestrictedTable& t = table.unrestricted;
  return {t.energy, t.collision, t.radiative, t.total, t.csdaRange, t.radiationYield};
}

RestrictedColumns RestrictedColumnsOf(const MaterialTable& table) {
  const RestrictedTable& t = table.restricted;
  // The last field is true only for a compound-folder (RSC) table.
  return {t.energy, t.collision, t.restricted, table.ratioToAir,
          table.kind() == MaterialKind::Compound};
}
