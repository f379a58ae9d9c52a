#include "data/columns.h"

namespace {

// The first rows of a column of TableSet, as many as the table has.
RestrictedColumns::Column RestrictedRows(const std::array<double, kUnrestrictedRows + 1>& column) {
  return RestrictedColumns::Column(column.data(), kRestrictedRows + 1);
}

}  // namespace

UnrestrictedColumns UnrestrictedColumnsOf(const TableSetRecord& tables) {
  return {tables.energy, tables.collision, tables.radiative,
          tables.total,  tables.csdaRange, tables.radiationYield};
}

RestrictedColumns RestrictedColumnsOf(const TableSetRecord& tables) {
  return {RestrictedRows(tables.energy), RestrictedRows(tables.collision), tables.restricted,
          tables.ratioToAir, tables.compoundSelected == 1};
}
