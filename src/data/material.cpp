#include "data/material.h"

namespace {

bool IsOneOf(const QString& folder, const char* a, const char* b) {
  return folder == QLatin1String(a) || folder == QLatin1String(b);
}

}  // namespace

bool MaterialTable::isRestricted() const { return IsOneOf(folder, "RST", "RSC"); }

bool MaterialTable::isCompound() const { return IsOneOf(folder, "STC", "RSC"); }

bool ReadMaterialTable(const QString& dataFolder, const QString& folder, const QString& fileName,
                       MaterialTable* out, LoadError* error, bool* airReferenceFailed) {
  if (airReferenceFailed) *airReferenceFailed = false;
  MaterialTable table;
  table.folder = folder;
  table.fileName = fileName;
  const QString path = table.path();
  if (IsOneOf(folder, "STP", "STC")) {
    if (!ReadUnrestrictedTable(dataFolder, path, &table.unrestricted, error)) return false;
  } else if (table.isRestricted()) {
    if (!ReadAirReference(dataFolder, &table.airRestricted, error)) {
      if (airReferenceFailed) *airReferenceFailed = true;
      return false;
    }
    if (!ReadRestrictedTable(dataFolder, path, table.airRestricted, &table.restricted,
                             &table.ratioToAir, error)) {
      return false;
    }
  } else {
    if (error) {
      *error = LoadError{
          path, 0, QStringLiteral("it does not lie in a table folder (STP, STC, RST or RSC).")};
    }
    return false;
  }
  *out = table;
  return true;
}

void ShareMaterialTable(const MaterialTable& table) {
  TableSet.CurrentDataFile = table.path();
  if (!table.isRestricted()) {
    ShareUnrestrictedTable(table.unrestricted);
    return;
  }
  TableSet.airRestricted = table.airRestricted;
  TableSet.airLoaded = true;
  TableSet.compoundSelected = table.isCompound() ? 1 : 0;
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
  return {t.energy, t.collision, t.restricted, table.ratioToAir, table.isCompound()};
}
