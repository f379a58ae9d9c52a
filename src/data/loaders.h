#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "data/table_reader.h"
#include "data/table_set.h"
#include "data/vocabulary.h"

// What went wrong while reading a table file: which file, which line (0 when the file could
// not be opened at all) and what was wrong there.
struct LoadError {
  QString file;
  int line = 0;
  QString what;
  // The text shown to the user.
  QString message() const;
};

// ---- Parsing of the bytes of one file; nothing global is touched. ----

struct UnrestrictedHeader {
  QString title;         // line 1 as read
  QString materialName;  // cut from the title line
  double density = 0.0;
  double meanExcitationEnergy = 0.0;
};

struct UnrestrictedTable {
  double density = 0.0;
  double meanExcitationEnergy = 0.0;
  std::array<double, kUnrestrictedRows + 1> energy{}, collision{}, radiative{}, total{},
      csdaRange{}, radiationYield{};
};

struct RestrictedTable {
  // The layout the file was read in: that of an element's table (RST) or of a compound's or
  // mixture's (RSC); see RestrictedLayoutOf.
  MaterialKind layout = MaterialKind::Compound;
  std::array<double, kRestrictedRows + 1> energy{}, collision{}, restricted{};
  std::array<int, kRestrictedRows + 1> lineOfRow{};  // the line each row begins on
};

// The material name cut from an unrestricted title line: the last L - (p + 12) characters,
// p the 1-based position of "Electrons in  " (0 when absent), L the line's length.
// Returns false when the phrase is absent and the line is shorter than 12 characters.
bool CutMaterialName(const QString& title, QString* name);

bool ParseUnrestrictedHeader(const QByteArray& bytes, const QString& path, UnrestrictedHeader* out,
                             LoadError* error);
// Reads into *out directly: after a failure it holds part of the table.
bool ParseUnrestrictedTable(const QByteArray& bytes, const QString& path, UnrestrictedTable* out,
                            LoadError* error);
// The layout follows the path alone, not its folder: the element layout when its last three
// characters are exactly "rst", the compound layout otherwise.
MaterialKind RestrictedLayoutOf(const QString& path);
bool ParseRestrictedTable(const QByteArray& bytes, const QString& path, RestrictedTable* out,
                          LoadError* error);
// The restricted column of the air file (compound layout; the trailer item must be there and
// is not used).
bool ParseAirReference(const QByteArray& bytes, const QString& path,
                       std::array<double, kRestrictedRows + 1>* airRestricted, LoadError* error);

// Reads a whole table file: a plain file (links followed) of at most kMaxTableFileBytes
// (data/vocabulary.h), however large the file system says it is (files::ReadPlainFile); a
// folder, a device, a FIFO, a socket or a larger file is refused. A LoadError names it by `path`.
bool ReadTableFile(const QString& path, QByteArray* bytes, LoadError* error);

// ---- Reading a table file of the data folder into a copy, nothing global touched; `path`
// is relative to `dataFolder` and names the file in a LoadError. *out is written only on
// success. ----

bool ReadUnrestrictedTable(const QString& dataFolder, const QString& path, UnrestrictedTable* out,
                           LoadError* error);
// The restricted column of "RSC/Air.rsc", or of the air file `airPath` (relative to the data
// folder).
bool ReadAirReference(const QString& dataFolder,
                      std::array<double, kRestrictedRows + 1>* airRestricted, LoadError* error);
bool ReadAirReference(const QString& dataFolder, const QString& airPath,
                      std::array<double, kRestrictedRows + 1>* airRestricted, LoadError* error);
// The table and its ratio to the air reference, row by row; a ratio beyond what a double
// holds refuses the table.
bool ReadRestrictedTable(const QString& dataFolder, const QString& path,
                         const std::array<double, kRestrictedRows + 1>& airRestricted,
                         RestrictedTable* out, std::array<double, kRestrictedRows + 1>* ratioToAir,
                         LoadError* error);

// ---- Putting a table that was read into TableSet, as the loaders below do on success. ----

// density, meanExcitationEnergy and rows 1 to 97 of the six unrestricted columns.
void ShareUnrestrictedTable(const UnrestrictedTable& table);
// Rows 1 to 81 of energy, collision, restricted and ratioToAir; rows 82 to 97 of energy and
// collision keep what the last unrestricted table left there.
void ShareRestrictedTable(const RestrictedTable& table,
                          const std::array<double, kRestrictedRows + 1>& ratioToAir);

// ---- The operations on TableSet. Each assigns to TableSet only when the whole file was
// read and is usable; on failure TableSet is left exactly as it was. Each reads its file
// from `dataFolder`, the folder that holds STP, STC, RST and RSC (see data/data_folder.h);
// CurrentDataFile and the file named in a LoadError are paths relative to it. ----

inline const QString kAirReferencePath = QStringLiteral("RSC/Air.rsc");
// The air of the ICRU Report 90 key data (data/vocabulary.h): the materials computed from those
// key data take their ratio to air against it.
inline const QString kIcru90AirReferencePath = QStringLiteral("RSC/Air, Dry (ICRU 90).rsc");

// The air file a restricted table's ratio to air is taken against: kIcru90AirReferencePath for a
// table whose file name (without its extension) ends in kIcru90Suffix, else kAirReferencePath.
QString AirReferencePathFor(const QString& tablePath);

// Sets CurrentDataFile (folder + "/" + file name), MaterialName, density and
// meanExcitationEnergy.
bool ReadUnrestrictedHeader(const QString& dataFolder, TableFolder folder, const QString& fileName,
                            LoadError* error);
// Reads CurrentDataFile into density, meanExcitationEnergy and rows 1 to 97 of the six
// unrestricted columns.
bool LoadUnrestrictedTable(const QString& dataFolder, LoadError* error);
// Reads the restricted column of "RSC/Air.rsc" into airRestricted.
bool LoadAirReference(const QString& dataFolder, LoadError* error);
// Reads CurrentDataFile into rows 1 to 81 of energy, collision and restricted and computes
// ratioToAir against airRestricted, or, for a material of the ICRU 90 key data, against the
// ICRU 90 air file read now (AirReferencePathFor; airRestricted stays as it is); tells which
// layout it used.
bool LoadRestrictedTable(const QString& dataFolder, MaterialKind* layoutUsed, LoadError* error);
