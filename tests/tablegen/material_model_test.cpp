// A material made ready for every quantity at any energy: at the grid energies it gives the
// tables, between them values that join the grid's without a step.
#include "tablegen/material_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tablegen/tablegen_fixtures.h"

using namespace tablegen;
using namespace tablegen_test;

namespace {

const InputData& Input() {
  static const InputData input = ReadInputFolder(EstarInput());
  return input;
}

const MaterialRecord& Listed(const std::string& name) {
  for (const MaterialRecord& r : Input().materials) {
    if (r.name == name) return r;
  }
  throw std::runtime_error("not listed: " + name);
}

double Relative(double a, double b) { return std::abs(a - b) / std::abs(b); }

}  // namespace

TEST(MaterialModel, GivesTheTablesAtTheGridEnergies) {
  for (const char* name : {"WATER, LIQUID", "LEAD", "AIR, DRY (NEAR SEA LEVEL)"}) {
    SCOPED_TRACE(name);
    const MaterialModel model(MaterialOf(Listed(name)), Input().elements);
    const MaterialTables tables = ComputeTables(MaterialOf(Listed(name)), Input().elements);
    for (std::size_t i = 0; i < tables.energy.size(); ++i) {
      const QuantitiesAt q = model.At(tables.energy[i], kRestrictedCutoffMeV);
      ASSERT_EQ(q.collision, tables.collision[i]) << i;
      ASSERT_EQ(q.restricted, tables.restricted[i]) << i;
      ASSERT_EQ(q.radiative, tables.radiative[i]) << i;
      ASSERT_EQ(q.total, tables.total[i]) << i;
      ASSERT_EQ(q.csdaRange, tables.csdaRange[i]) << i;
      ASSERT_EQ(q.radiationYield, tables.radiationYield[i]) << i;
      ASSERT_EQ(q.densityEffect, tables.densityEffect[i]) << i;
    }
  }
}

// Between grid energies the csda range and the radiation yield grow from the grid's value
// below and meet the one above: just below a grid energy they equal its values to eight
// digits, and halfway they lie between the two.
TEST(MaterialModel, JoinsTheGridBetweenItsEnergies) {
  const MaterialModel model(MaterialOf(Listed("WATER, LIQUID")), Input().elements);
  const std::vector<double>& grid = model.tables().energy;
  for (std::size_t i : {std::size_t{0}, std::size_t{40}, std::size_t{96}, grid.size() - 2}) {
    SCOPED_TRACE(grid[i]);
    const double next = grid[i + 1];
    const QuantitiesAt justBelow = model.At(next * (1 - 1e-12), 0.01);
    EXPECT_LT(Relative(justBelow.csdaRange, model.tables().csdaRange[i + 1]), 1e-8);
    EXPECT_LT(Relative(justBelow.radiationYield, model.tables().radiationYield[i + 1]), 1e-8);
    EXPECT_LT(Relative(justBelow.radiative, model.tables().radiative[i + 1]), 1e-8);
    const double middle = std::sqrt(grid[i] * next);
    const QuantitiesAt q = model.At(middle, 0.01);
    EXPECT_GT(q.csdaRange, model.tables().csdaRange[i]);
    EXPECT_LT(q.csdaRange, model.tables().csdaRange[i + 1]);
    EXPECT_EQ(q.total, q.collision + q.radiative);
  }
  EXPECT_THROW(model.At(grid.front() * 0.999, 0.01), std::out_of_range);
  EXPECT_THROW(model.At(grid.back() * 1.001, 0.01), std::out_of_range);
  EXPECT_THROW(model.At(std::nan(""), 0.01), std::out_of_range);
}
