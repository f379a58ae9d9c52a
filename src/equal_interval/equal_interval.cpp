#include "equal_interval/equal_interval.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "evaluation/interpolation.h"
#include "files/atomic_file_qt.h"
#include "numbers/numbers_qt.h"

namespace {

constexpr double kMeVPerKeV = 1.0 / kKeVPerMeV;

// The columns that one family exports, and how many rows they fill.
struct Columns {
  const double* energy;
  const double* first;
  const double* second;
  int lastTabulatedRow;
};

Columns ColumnsOf(TableFamily family) {
  if (family == TableFamily::Unrestricted) {
    return {TableSet.energy.data(), TableSet.collision.data(), TableSet.radiative.data(),
            kUnrestrictedRows};
  }
  return {TableSet.energy.data(), TableSet.collision.data(), TableSet.restricted.data(),
          kRestrictedRows};
}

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

QString OtherTableLoadedMessage(TableFamily family) {
  const bool unrestricted = family == TableFamily::Unrestricted;
  return QStringLiteral(
             " The table of the %1 window is loaded now. \n Press OK in the %2 "
             "window to load its table again. ")
      .arg(unrestricted ? QStringLiteral("restricted") : QStringLiteral("unrestricted"),
           unrestricted ? QStringLiteral("unrestricted") : QStringLiteral("restricted"));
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

bool ColumnsHoldTableOf(TableFamily family) {
  return TableSet.columnsOwner == (family == TableFamily::Unrestricted ? ColumnsOwner::Unrestricted
                                                                       : ColumnsOwner::Restricted);
}

bool EqualIntervalEnergies(const EnergyBoxes& boxes, EqualIntervalTable* table, QString* refusal) {
  // MeV become keV before any division, so that 0.1 to 0.7 in steps of 0.1 counts 7 rows.
  const double startKeV = LeadingNumber(boxes.start) * kKeVPerMeV;
  const double endKeV = LeadingNumber(boxes.end) * kKeVPerMeV;
  const double stepKeV = LeadingNumber(boxes.interval) * kKeVPerMeV;
  if (!std::isfinite(startKeV) || !std::isfinite(endKeV) || !std::isfinite(stepKeV)) {
    return Refuse(refusal, kNumberTooLargeMessage);
  }
  if (stepKeV == 0.0) return Refuse(refusal, kIntervalZeroMessage);

  EqualIntervalTable result;
  const double quotient = std::floor((endKeV - startKeV) / stepKeV);
  if (quotient > kMaxExportRow) {
    result.lastRow = kMaxExportRow;
    result.capped = true;
    result.endText = PlainDecimal((startKeV + kMaxExportRow * stepKeV) / kKeVPerMeV);
  } else {
    result.lastRow = quotient < 0.0 ? -1 : static_cast<int>(quotient);
  }
  result.energy.resize(result.lastRow + 1);
  for (int i = 0; i <= result.lastRow; ++i) {
    result.energy[i] = (startKeV + i * stepKeV) * kMeVPerKeV;
  }
  *table = std::move(result);
  return true;
}

bool ComputeEqualIntervalTable(TableFamily family, const EnergyBoxes& boxes,
                               EqualIntervalTable* table, QString* refusal) {
  if (!ColumnsHoldTableOf(family)) return Refuse(refusal, OtherTableLoadedMessage(family));
  EqualIntervalTable result;
  if (!EqualIntervalEnergies(boxes, &result, refusal)) return false;

  const Columns columns = ColumnsOf(family);
  const int rows = result.lastRow + 1;
  std::vector<std::array<double, 2>> values(rows);
  for (int i = 0; i < rows; ++i) {
    const double E = result.energy[i];
    if (!(E > 0.0)) return Refuse(refusal, RowEnergyNotPositiveMessage(E));
    const int j = BracketingRow(columns.energy, columns.lastTabulatedRow, E);
    if (j == 0) {
      return Refuse(refusal, AboveTableMessage(E, columns.energy[columns.lastTabulatedRow]));
    }
    const double first = LogLogInterpolate(columns.energy, columns.first, j, E);
    const double second = LogLogInterpolate(columns.energy, columns.second, j, E);
    // Far below the first tabulated energy the straight log-log line leaves the numbers.
    if (!std::isfinite(first) || !std::isfinite(second) || first <= 0.0 || second <= 0.0) {
      return Refuse(refusal, ExtrapolationMessage(E));
    }
    values[i] = {first, second};
  }

  // exportTable holds rows 0 to 5000 only: a row count that got past the cap above is a
  // fault of this program, and it stops here, in every build, before any row is written.
  if (values.size() > TableSet.exportTable.size()) {
    throw std::out_of_range("equal-interval table: more rows than exportTable holds");
  }
  std::copy(values.begin(), values.end(), TableSet.exportTable.begin());
  if (table) *table = std::move(result);
  return true;
}

QString ListLine(double energy, double first, double second) {
  return FormatMask(energy, "0.0000E+00") + FormatMask(first, "  0.0000E+00") +
         FormatMask(second, "  0.0000E+00");
}

std::span<const std::array<double, 2>> ExportRows(const EqualIntervalTable& table) {
  const auto rows = static_cast<std::size_t>(std::max(table.lastRow + 1, 0));
  // Never past row 5000, whatever lastRow says.
  if (rows > TableSet.exportTable.size() || rows > table.energy.size()) {
    throw std::out_of_range("equal-interval table: more rows than exportTable holds");
  }
  return std::span<const std::array<double, 2>>(TableSet.exportTable).first(rows);
}

QStringList ListLines(const EqualIntervalTable& table) {
  const std::span<const std::array<double, 2>> rows = ExportRows(table);
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines << ListLine(table.energy[i], rows[i][0], rows[i][1]);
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
  if (values.size() < energies.size()) {
    throw std::out_of_range("equal-interval table: fewer rows of values than energies");
  }
  QByteArray bytes;
  bytes.reserve(qsizetype{37} * static_cast<qsizetype>(energies.size() + 1));
  bytes += CsvHeader(family).toLatin1() + "\r\n";
  for (std::size_t i = 0; i < energies.size(); ++i) {
    bytes += CsvLine(energies[i], values[i][0], values[i][1]).toLatin1() + "\r\n";
  }
  return bytes;
}

QByteArray CsvBytes(TableFamily family, const EqualIntervalTable& table) {
  const std::span<const std::array<double, 2>> rows = ExportRows(table);
  return CsvBytes(family, std::span<const double>(table.energy).first(rows.size()), rows);
}

bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

QString CsvPath(const QString& folder, const QString& name) {
  QString path = folder;
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path + name + QStringLiteral(".csv");
}

bool WriteCsvFile(const QString& path, const QByteArray& bytes, QString* reason) {
  return WriteFileAtomically(path, bytes, reason);
}
