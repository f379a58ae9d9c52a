/*
 * Turns the three energy-box texts into equally spaced row energies, interpolates two exported
 * columns of a loaded table at each row, and formats the rows as list lines or CSV bytes.
 * EqualIntervalEnergies parses, scales to keV, counts and caps the rows. ComputeEqualIntervalTable
 * builds on it, adding the log-log values. ListLines and CsvBytes pair energies with values from
 * separate spans. Refusals come back as message text through an out-parameter, while spans with
 * too few values throw.
 */
#include "equal_interval/equal_interval.h"

#include <QDir>
#include <array>
#include <cmath>
#include <stdexcept>

#include "evaluation/interpolation.h"
#include "files/atomic_file_qt.h"
#include "numbers/numbers_qt.h"

namespace {

constexpr double kMeVPerKeV = 1.0 / kKeVPerMeV;

// Returns false so that callers can write return Refuse(...) in one line. A null refusal pointer
// is allowed.
bool Refuse(QString* refusal, const QString& message) {
  if (refusal) *refusal = message;
  return false;
}

}  // namespace

QString RowEnergyNotPositiveMessage(double rowEnergy) {
  return QStringLiteral(
             " The table would have a row at %1 MeV: every row energy must be "
             "greater than 0 ")
      .arg(PlainDecimal(rowEnergy == 0.0 ? 0.0 : rowEnergy));  // no "-0"
}

QString AboveTableMessage(double rowEnergy, double lastTabulated) {
  return QStringLiteral(" The energy %1 MeV lies above the table, which ends at %2 MeV ")
      .arg(PlainDecimal(rowEnergy), PlainDecimal(lastTabulated));
}

QString ExtrapolationMessage(double rowEnergy) {
  return QStringLiteral(" The table cannot be extended to %1 MeV ").arg(PlainDecimal(rowEnergy));
}

QString NotSavedMessage(const QString& path, const QString& reason) {
  return QStringLiteral(" The file could not be saved: %1 \n %2 ")
      .arg(QDir::toNativeSeparators(path), reason);
}

ExportColumns ExportColumnsOf(const UnrestrictedColumns& columns) {
  return {columns.energy, columns.collision, columns.radiative, kUnrestrictedRows};
}

ExportColumns ExportColumnsOf(const RestrictedColumns& columns) {
  return {columns.energy, columns.collision, columns.restricted, kRestrictedRows};
}

ExportColumns ExportColumnsOf(const MaterialTable& table) {
  // The family decides which column set and which row count are exported.
  return table.family() == TableFamily::Unrestricted ? ExportColumnsOf(UnrestrictedColumnsOf(table))
                                                     : ExportColumnsOf(RestrictedColumnsOf(table));
}

bool EqualIntervalEnergies(const EnergyBoxes& boxes, EqualIntervalTable* table, QString* refusal) {
  // MeV become keV before any division, so that 0.1 to 0.7 in steps of 0.1 counts 7 rows.
  const double startKeV = LeadingNumber(boxes.start) * kKeVPerMeV;
  const double endKeV = LeadingNumber(boxes.end) * kKeVPerMeV;
  const double stepKeV = LeadingNumber(boxes.interval) * kKeVPerMeV;
  // A value that became infinite or NaN after scaling by 1000 is refused before any division.
  if (!std::isfinite(startKeV) || !std::isfinite(endKeV) || !std::isfinite(stepKeV)) {
    return Refuse(refusal, kNumberTooLargeMessage);
  }
  // A zero step would divide by zero in the row count.
  if (stepKeV == 0.0) return Refuse(refusal, kIntervalZeroMessage);

  EqualIntervalTable result;
  // Example: start 0.1, end 0.7, step 0.1 MeV gives 100, 700 and 100 keV. That is floor(600 / 100)
  // = 6, so lastRow is 6 and there are 7 rows. With start 1, end 0.5 and step -0.1, it is (500 -
  // 1000) / -100 = 5, giving 6 falling rows.
  const double quotient = std::floor((endKeV - startKeV) / stepKeV);
  // Capping before the int cast keeps huge quotients from being converted. endText is the energy
  // of row 5000, so the end box can show where the table stops.
  if (quotient > kMaxExportRow) {
    result.lastRow = kMaxExportRow;
    result.capped = true;
    result.endText = PlainDecimal((startKeV + kMaxExportRow * stepKeV) / kKeVPerMeV);
  } else {
    // A negative quotient, such as an end below the start with a positive step, gives no rows, and
    // the result still returns true.
    result.lastRow = quotient < 0.0 ? -1 : static_cast<int>(quotient);
  }
  result.energy.resize(result.lastRow + 1);
  for (int i = 0; i <= result.lastRow; ++i) {
    // Each energy is computed from the start and the row index, not by adding the step repeatedly,
    // so rounding does not accumulate.
    result.energy[i] = (startKeV + i * stepKeV) * kMeVPerKeV;
  }
  *table = std::move(result);
  return true;
}

bool ComputeEqualIntervalTable(const ExportColumns& columns, const EnergyBoxes& boxes,
                               EqualIntervalTable* table, QString* refusal) {
  EqualIntervalTable result;
  // Works on a local table so that *table stays untouched on any refusal.
  if (!EqualIntervalEnergies(boxes, &result, refusal)) return false;

  const double* energy = columns.energy.data();
  const int last = columns.lastTabulatedRow;
  const int rows = result.lastRow + 1;
  result.values.resize(rows);
  for (int i = 0; i < rows; ++i) {
    const double E = result.energy[i];
    // The negated test also refuses NaN; the logarithms below need E > 0.
    if (!(E > 0.0)) return Refuse(refusal, RowEnergyNotPositiveMessage(E));
    // BracketingRow returns 0 only above energy[last]. At or below energy[1] it returns 2, so low
    // energies are extrapolated from rows 1 and 2.
    const int j = BracketingRow(energy, last, E);
    if (j == 0) return Refuse(refusal, AboveTableMessage(E, energy[last]));
    const double first = LogLogInterpolate(energy, columns.first.data(), j, E);
    const double second = LogLogInterpolate(energy, columns.second.data(), j, E);
    // Far below the first tabulated energy the straight log-log line leaves the numbers.
    if (!std::isfinite(first) || !std::isfinite(second) || first <= 0.0 || second <= 0.0) {
      return Refuse(refusal, ExtrapolationMessage(E));
    }
    result.values[i] = {first, second};
  }
  // With a null table the call only checks whether the boxes yield a valid table.
  if (table) *table = std::move(result);
  return true;
}

QString ListLine(double energy, double first, double second) {
  return FormatMask(energy, "0.0000E+00") + FormatMask(first, "  0.0000E+00") +
         FormatMask(second, "  0.0000E+00");
}

QStringList ListLines(std::span<const double> energies,
                      std::span<const std::array<double, 2>> values) {
  // More values than energies are allowed, since callers may pass a larger fixed-size store; only
  // fewer values are refused.
  if (values.size() < energies.size()) {
    throw std::out_of_range("equal-interval table: fewer rows of values than energies");
  }
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(energies.size()));
  for (std::size_t i = 0; i < energies.size(); ++i) {
    lines << ListLine(energies[i], values[i][0], values[i][1]);
  }
  return lines;
}

QString CsvHeader(TableFamily family) {
  return family == TableFamily::Unrestricted ? QStringLiteral("MeV, Collision, Radiate")
                                             : QStringLiteral("MeV, Unrestricted, Restricted");
}

QString CsvLine(double energy, double first, double second) {
  constexpr std::string_view mask = " 0.0000E+00";
  return FormatMask(energy, mask) + QLatin1Char(',') + FormatMask(first, mask) + QLatin1Char(',') +
         FormatMask(second, mask);
}

QByteArray CsvBytes(TableFamily family, std::span<const double> energies,
                    std::span<const std::array<double, 2>> values) {
  return CsvBytes(CsvHeader(family), energies, values);
}

QByteArray CsvBytes(const QString& header, std::span<const double> energies,
                    std::span<const std::array<double, 2>> values) {
  if (values.size() < energies.size()) {
    throw std::out_of_range("equal-interval table: fewer rows of values than energies");
  }
  QByteArray bytes;
  // 37 bytes is a 35-character line plus CR LF; the shorter header fits within the extra line
  // reserved.
  bytes.reserve(qsizetype{37} * static_cast<qsizetype>(energies.size() + 1));
  // Every character written is ASCII, so toLatin1 loses nothing.
  bytes += header.toLatin1() + "\r\n";
  for (std::size_t i = 0; i < energies.size(); ++i) {
    bytes += CsvLine(energies[i], values[i][0], values[i][1]).toLatin1() + "\r\n";
  }
  return bytes;
}

bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

QString CsvPath(const QString& folder, const QString& name) {
  QString path = folder;
  // A slash is added only when the folder lacks one, so no doubled separator appears.
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path + name + QStringLiteral(".csv");
}

bool WriteCsvFile(const QString& path, const QByteArray& bytes, QString* reason) {
  return WriteFileAtomically(path, bytes, reason);
}
