/*
 * Ties the equal-interval computation to the global TableSet. ComputeExportTable first checks that
 * TableSet's shared columns hold the requested family's table, computes the table, then copies its
 * values into TableSet.exportTable. ExportListLines and ExportCsvBytes later read the values back
 * from exportTable, not from table.values, and pair them with the table's energies. So the table
 * given for listing or saving must be the one last stored, and computing must precede listing.
 */
#include "equal_interval/export_record.h"

#include <algorithm>
#include <stdexcept>

#include "data/columns.h"
#include "data/table_set.h"
#include "data/vocabulary_qt.h"

namespace {

std::span<const double> EnergiesOf(const EqualIntervalTable& table,
                                   std::span<const std::array<double, 2>> rows) {
  // ExportRows has already checked that energy holds at least rows.size() entries, so first()
  // cannot overrun.
  return std::span<const double>(table.energy).first(rows.size());
}

}  // namespace

bool ColumnsHoldTableOf(TableFamily family) {
  // columnsOwner records which family's table the shared columns hold; the other family gets
  // refused.
  return TableSet.columnsOwner == (family == TableFamily::Unrestricted ? ColumnsOwner::Unrestricted
                                                                       : ColumnsOwner::Restricted);
}

QString OtherTableLoadedMessage(TableFamily family) {
  const TableFamily other =
      family == TableFamily::Unrestricted ? TableFamily::Restricted : TableFamily::Unrestricted;
  return QStringLiteral(
             " The table of the %1 window is loaded now. \n Press OK in the %2 "
             "window to load its table again. ")
      .arg(FamilyText(other), FamilyText(family));
}

ExportColumns TableSetColumnsOf(TableFamily family) {
  return family == TableFamily::Unrestricted ? ExportColumnsOf(UnrestrictedColumnsOf(TableSet))
                                             : ExportColumnsOf(RestrictedColumnsOf(TableSet));
}

bool ComputeExportTable(TableFamily family, const EnergyBoxes& boxes, EqualIntervalTable* table,
                        QString* refusal) {
  // Refused before any computation, so neither TableSet nor *table changes.
  if (!ColumnsHoldTableOf(family)) {
    if (refusal) *refusal = OtherTableLoadedMessage(family);
    return false;
  }
  EqualIntervalTable computed;
  if (!ComputeEqualIntervalTable(TableSetColumnsOf(family), boxes, &computed, refusal)) {
    return false;
  }
  // Stored only after a successful computation, and before *table is assigned, so a throw here
  // leaves *table unchanged.
  StoreExportRows(computed);
  if (table) *table = std::move(computed);
  return true;
}

void StoreExportRows(const EqualIntervalTable& table) {
  // lastRow of -1 gives 0 rows and copies nothing.
  const auto rows = static_cast<std::size_t>(std::max(table.lastRow + 1, 0));
  // Both limits are checked before copying, so exportTable is never partly overwritten.
  if (rows > TableSet.exportTable.size() || rows > table.values.size()) {
    throw std::out_of_range(
        "equal-interval table: more rows than exportTable holds or than the table has values");
  }
  std::copy_n(table.values.begin(), rows, TableSet.exportTable.begin());
}

std::span<const std::array<double, 2>> ExportRows(const EqualIntervalTable& table) {
  const auto rows = static_cast<std::size_t>(std::max(table.lastRow + 1, 0));
  // Never past row 5000, whatever lastRow says.
  if (rows > TableSet.exportTable.size() || rows > table.energy.size()) {
    throw std::out_of_range("equal-interval table: more rows than exportTable holds");
  }
  // The span points into TableSet.exportTable, so a later StoreExportRows changes what it shows.
  return std::span<const std::array<double, 2>>(TableSet.exportTable).first(rows);
}

QStringList ExportListLines(const EqualIntervalTable& table) {
  const std::span<const std::array<double, 2>> rows = ExportRows(table);
  return ListLines(EnergiesOf(table, rows), rows);
}

QByteArray ExportCsvBytes(TableFamily family, const EqualIntervalTable& table) {
  const std::span<const std::array<double, 2>> rows = ExportRows(table);
  return CsvBytes(family, EnergiesOf(table, rows), rows);
}
