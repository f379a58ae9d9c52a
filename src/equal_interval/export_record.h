#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

#include "equal_interval/equal_interval.h"

// The equal-interval tables of the export dialogs on TableSet: computed from the columns TableSet
// holds, while they hold the dialog's own table, and kept in TableSet.exportTable (rows 0 to
// 5000), from which the dialogs list and save them.

// True while the shared energy and collision columns hold the family's own table (the other
// window may have loaded its table since).
bool ColumnsHoldTableOf(TableFamily family);
// The message for columns that hold the other window's table: which table is loaded, and that
// OK in the window of this family's dialog loads its table again.
QString OtherTableLoadedMessage(TableFamily family);

// The columns of TableSet that the family exports.
ExportColumns TableSetColumnsOf(TableFamily family);

// Calculation and Save of the dialog of `family`: refused with OtherTableLoadedMessage while
// ColumnsHoldTableOf(family) is false; else ComputeEqualIntervalTable on TableSetColumnsOf(family)
// and, on success, the rows stored into exportTable (StoreExportRows). On refusal returns false
// with the warning text in *refusal; TableSet and *table are untouched.
bool ComputeExportTable(TableFamily family, const EnergyBoxes& boxes, EqualIntervalTable* table,
                        QString* refusal);

// Rows 0 to table.lastRow of table.values into exportTable. A table with more rows than
// exportTable holds is a fault of this program: it throws std::out_of_range, in every build,
// before any row is written.
void StoreExportRows(const EqualIntervalTable& table);
// Rows 0 to table.lastRow of exportTable, the values of the rows of `table` once stored. Throws
// std::out_of_range when `table` has more rows than exportTable holds or than it has energies:
// rows are never read past row 5000.
std::span<const std::array<double, 2>> ExportRows(const EqualIntervalTable& table);

// The list lines of the table's energies with ExportRows.
QStringList ExportListLines(const EqualIntervalTable& table);
// The CSV file of the table's energies with ExportRows.
QByteArray ExportCsvBytes(TableFamily family, const EqualIntervalTable& table);
