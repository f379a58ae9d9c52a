#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

#include "data/columns.h"
#include "data/material.h"
#include "data/table_set.h"

// The equal-interval tables of the two export dialogs and of vestrel-cli table, without any
// widget: computed from the columns of a loaded table and handed back as a value. The export
// dialogs keep theirs in TableSet (equal_interval/export_record.h); the command line uses it
// as it is.

// The texts of the three energy boxes, MeV, read by the leading-number rule.
struct EnergyBoxes {
  QString start;     // Text3
  QString end;       // Text4
  QString interval;  // Text1
};

// What one computation produced. Rows 0 to lastRow; lastRow is -1 when there are none.
struct EqualIntervalTable {
  int lastRow = -1;
  std::vector<double> energy;  // MeV, one per row
  // The two values of each row: (collision, radiative) stopping power for an unrestricted
  // table, (collision, restricted collision) for a restricted one. Empty until
  // ComputeEqualIntervalTable has filled them.
  std::vector<std::array<double, 2>> values;
  // True when more than 5001 rows were asked for and the table was cut at row 5000; then
  // endText is the energy of row 5000 in MeV as plain decimal text, for the end-energy box.
  bool capped = false;
  QString endText;
};

inline constexpr int kMaxExportRow = kExportRows - 1;  // 5000

// Energies are MeV everywhere but in the export computation and in cut-off energies (keV).
inline constexpr double kKeVPerMeV = 1000.0;

// Messages of the dialogs (warnings unless said otherwise).
inline const QString kInputAllColumnMessage = QStringLiteral(" Input all column ");
inline const QString kIntervalZeroMessage =
    QStringLiteral(" Input an energy interval other than 0 ");
inline const QString kNumberTooLargeMessage =
    QStringLiteral(" A number is too large to be used as an energy ");
inline const QString kFileNameMessage = QStringLiteral(
    " Input the file name alone, without a folder (no \"/\" or \"\\\"; not \".\" or \"..\") ");
// Confirmations after a save.
inline const QString kSavedUnrestrictedMessage = QStringLiteral(" Data was saved in csv format");
inline const QString kSavedRestrictedMessage = QStringLiteral(" Data was saved in csv format ");

// The message for a table one of whose row energies is 0 or below, naming the first (MeV).
QString RowEnergyNotPositiveMessage(double rowEnergy);
// The message for a row energy above the last tabulated energy, naming both (MeV).
QString AboveTableMessage(double rowEnergy, double lastTabulated);
// The message for a row energy so far below the table that its values leave the numbers.
QString ExtrapolationMessage(double rowEnergy);
// The message for a file that could not be written: the path, then the reason.
QString NotSavedMessage(const QString& path, const QString& reason);

// The columns a table is computed from: the energies and the two exported quantities of
// rows 1 to lastTabulatedRow (row 0 unused).
struct ExportColumns {
  std::span<const double> energy, first, second;
  int lastTabulatedRow = 0;
};

// Energy, collision and radiative stopping power, rows 1 to 97.
ExportColumns ExportColumnsOf(const UnrestrictedColumns& columns);
// Energy, collision and restricted collision stopping power, rows 1 to 81.
ExportColumns ExportColumnsOf(const RestrictedColumns& columns);
// The columns of the material's own table, of the family of its folder.
ExportColumns ExportColumnsOf(const MaterialTable& table);

// The rows of a table from the box texts, by the rule of ComputeEqualIntervalTable below:
// lastRow, capped, endText and the energy of each row (MeV), not yet checked against anything.
// On refusal (a number that cannot be scaled to keV, an interval of 0) returns false with the
// warning text in *refusal and leaves *table as it was.
bool EqualIntervalEnergies(const EnergyBoxes& boxes, EqualIntervalTable* table, QString* refusal);

// Computes the table from the box texts on `columns`: energies scaled to keV first, lastRow =
// floor((endKeV - startKeV) / stepKeV) capped at 5000 (negative: no rows), row energy
// E = (startKeV + i * stepKeV) * 0.001 MeV, so that a negative interval gives falling
// energies, each quantity interpolated log-log from the bracketing rows (search from row 1).
// On success *table holds the rows, energies and values, and true is returned. On refusal
// returns false with the warning text in *refusal and leaves *table as it was. Refused: a
// number that cannot be scaled to keV, an interval of 0, a row energy of 0 or below, a row
// energy above the last tabulated energy, a row energy whose extrapolated values are not
// finite positive numbers. Nothing but *table and *refusal is written.
bool ComputeEqualIntervalTable(const ExportColumns& columns, const EnergyBoxes& boxes,
                               EqualIntervalTable* table, QString* refusal);

// One list line, 34 characters while exponents have two digits: "0.0000E+00" then twice
// "  0.0000E+00".
QString ListLine(double energy, double first, double second);
// The list lines of the rows given (energies[i] with values[i]). Throws std::out_of_range when
// there are fewer values than energies.
QStringList ListLines(std::span<const double> energies,
                      std::span<const std::array<double, 2>> values);

// The CSV header line: "MeV, Collision, Radiate" or "MeV, Unrestricted, Restricted".
QString CsvHeader(TableFamily family);
// One CSV data line, 35 characters while exponents have two digits: three
// " 0.0000E+00" fields joined by ",".
QString CsvLine(double energy, double first, double second);
// The whole file of the rows given: the header, then one line a row (energies[i] with
// values[i]), each line ending in CR LF, ASCII. Throws std::out_of_range when there are fewer
// values than energies.
QByteArray CsvBytes(TableFamily family, std::span<const double> energies,
                    std::span<const std::array<double, 2>> values);
// The same with another header line (the command line's linear units name theirs).
QByteArray CsvBytes(const QString& header, std::span<const double> energies,
                    std::span<const std::array<double, 2>> values);

// True when the text can stand as a file name in the chosen folder: not empty, no "/" or
// "\", and not "." or "..".
bool IsPlainFileName(const QString& name);
// folder + "/" + name + ".csv".
QString CsvPath(const QString& folder, const QString& name);

// Writes the CSV file all or nothing (files/atomic_file.h): the file is replaced only when
// everything was written; an existing file is never emptied or left half-written, and a
// device or another special file is refused. On failure returns false with the reason in
// *reason.
bool WriteCsvFile(const QString& path, const QByteArray& bytes, QString* reason);
