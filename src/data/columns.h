#pragma once

#include <span>

#include "data/table_set.h"

// Read-only views of the columns of one loaded table, whether TableSet holds it or a
// material's own record (data/material.h). Row 0 of every column exists and is unused.

// The six columns of an unrestricted table, rows 1 to 97.
struct UnrestrictedColumns {
  using Column = std::span<const double, kUnrestrictedRows + 1>;
  Column energy, collision, radiative, total, csdaRange, radiationYield;
};

// The columns of a restricted table, rows 1 to 81, and whether its ratio to air is shown.
struct RestrictedColumns {
  using Column = std::span<const double, kRestrictedRows + 1>;
  Column energy, collision, restricted, ratioToAir;
  bool compound = false;  // chosen among the compounds and mixtures: the ratio is shown
};

// The columns TableSet holds; compound is compoundSelected == 1.
UnrestrictedColumns UnrestrictedColumnsOf(const TableSetRecord& tables);
RestrictedColumns RestrictedColumnsOf(const TableSetRecord& tables);
