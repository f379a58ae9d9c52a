#pragma once

// Shared by the libFuzzer targets: a working folder for table files, a known TableSet to
// start every input from, and the checks that every target asserts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/loaders.h"
#include "data/material.h"
#include "data/table_set.h"

// A failed invariant ends the run with a message; libFuzzer keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)

namespace fuzz {

// The temporary data folder of the target, with the four table folders. Created on first use
// and kept for the whole run.
inline const QString& DataFolder() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    FUZZ_CHECK(d->isValid());
    QDir root(d->path());
    for (const char* f : {"STP", "STC", "RST", "RSC"}) root.mkdir(QLatin1String(f));
    return d;
  }();
  static const QString path = dir->path();
  return path;
}

inline void WriteFile(const QString& relativePath, const QByteArray& bytes) {
  QFile f(QDir(DataFolder()).filePath(relativePath));
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(f.write(bytes) == bytes.size());
}

inline QByteArray CommittedTable(const char* relativePath) {
  QFile f(QStringLiteral(VESTREL_TABLES_DIR "/") + QLatin1String(relativePath));
  FUZZ_CHECK(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// A TableSet holding real tables: the air reference, then a restricted and an unrestricted
// table, so that every loader has something to overwrite or to leave alone.
inline const TableSetRecord& LoadedTableSet() {
  static const TableSetRecord loaded = [] {
    WriteFile(QStringLiteral("RSC/Air.rsc"), CommittedTable("RSC/Air.rsc"));
    WriteFile(QStringLiteral("RSC/Water, Liquid.rsc"), CommittedTable("RSC/Water, Liquid.rsc"));
    WriteFile(QStringLiteral("STP/Lead.stp"), CommittedTable("STP/Lead.stp"));
    TableSet = TableSetRecord{};
    LoadError error;
    FUZZ_CHECK(LoadMaterialTable(DataFolder(), "RSC", "Water, Liquid.rsc", &error));
    // The click on the file reads its header (the material name); OK reads the table.
    FUZZ_CHECK(
        ReadUnrestrictedHeader(DataFolder(), TableFolder::Stp, QStringLiteral("Lead.stp"), &error));
    FUZZ_CHECK(LoadMaterialTable(DataFolder(), "STP", "Lead.stp", &error));
    TableSet.exportTable[0] = {1.0, 2.0};
    return TableSet;
  }();
  return loaded;
}

template <typename T, std::size_t N>
bool SameBytes(const std::array<T, N>& a, const std::array<T, N>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(T) * N) == 0;
}

// True when every field of the two records is the same, numbers byte for byte.
inline bool SameTableSet(const TableSetRecord& a, const TableSetRecord& b) {
  return a.CurrentDataFile == b.CurrentDataFile && a.MaterialName == b.MaterialName &&
         std::memcmp(&a.density, &b.density, sizeof(double)) == 0 &&
         std::memcmp(&a.meanExcitationEnergy, &b.meanExcitationEnergy, sizeof(double)) == 0 &&
         SameBytes(a.energy, b.energy) && SameBytes(a.collision, b.collision) &&
         SameBytes(a.radiative, b.radiative) && SameBytes(a.total, b.total) &&
         SameBytes(a.csdaRange, b.csdaRange) && SameBytes(a.radiationYield, b.radiationYield) &&
         a.listRowText == b.listRowText && SameBytes(a.restricted, b.restricted) &&
         SameBytes(a.airRestricted, b.airRestricted) && SameBytes(a.ratioToAir, b.ratioToAir) &&
         a.compoundSelected == b.compoundSelected && a.chartFlags == b.chartFlags &&
         SameBytes(a.exportTable, b.exportTable) && a.columnsOwner == b.columnsOwner &&
         a.airLoaded == b.airLoaded;
}

inline bool FinitePositive(double x) { return std::isfinite(x) && x > 0.0; }

// What a table value must be: finite and at least 1e-30 (so never subnormal).
inline bool NormalPositive(double x) { return std::isfinite(x) && x >= 1e-30; }

// Rows first..last of a column are table values.
template <std::size_t N>
bool AllNormalPositive(const std::array<double, N>& column, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (!NormalPositive(column[i])) return false;
  }
  return true;
}

// Rows 1..last of an energy column are finite, greater than 0 and rise strictly.
template <std::size_t N>
bool RisingEnergies(const std::array<double, N>& energy, int last) {
  if (!NormalPositive(energy[1])) return false;
  for (int i = 2; i <= last; ++i) {
    if (!std::isfinite(energy[i]) || !(energy[i] > energy[i - 1])) return false;
  }
  return true;
}

// True when the bytes hold `headerLines` lines and then `items` numeric items.
inline bool HoldsItems(const QByteArray& bytes, int headerLines, int items) {
  TableReader reader(bytes);
  for (int k = 0; k < headerLines; ++k) {
    if (!reader.skipLine()) return false;
  }
  double value = 0.0;
  for (int k = 0; k < items; ++k) {
    if (!reader.readItem(&value)) return false;
  }
  return true;
}

// A failed load must say where and what.
inline void CheckError(const LoadError& error) {
  FUZZ_CHECK(!error.file.isEmpty());
  FUZZ_CHECK(!error.what.isEmpty());
  FUZZ_CHECK(error.line >= 0);
}

}  // namespace fuzz
