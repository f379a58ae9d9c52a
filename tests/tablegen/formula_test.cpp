// Chemical formulas: mass fractions from the input data's atomic weights, groups and decimal
// counts, and each refusal with its position.
#include "tablegen/formula.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tablegen/generate.h"
#include "tablegen/tablegen_fixtures.h"
#include "tablegen/tables.h"

using namespace tablegen;
using namespace tablegen_test;

namespace {

// Reads the element data on the first call only and keeps it in a function-local static, so every
// test in this file shares one set of atomic weights.
const ElementData& Elements() {
  static const ElementData elements = ReadElementData(EstarInput());
  return elements;
}

// Atomic weight of element z from that shared data, indexed directly by Z, so z must lie within
// the table.
double A(int z) { return Elements().atomicWeightOfZ[z]; }

}  // namespace

// The expected fractions use the same atomic weights as the parser, so EXPECT_DOUBLE_EQ can hold;
// each case lists its atoms in rising Z because the components must come back in that order, for
// example H2O gives mass 2·A(1)+A(8) and hydrogen's fraction 2·A(1) over that mass.
TEST(Formula, GivesTheMassFractionsInTheOrderOfZ) {
  struct Case {
    const char* formula;
    std::vector<std::pair<int, double>> atoms;  // Z and atom count
  };
  // The cases mix repeated groups ("Ca5(PO4)3OH" gives oxygen 4·3+1 = 13), a symbol that appears
  // more than once and is merged ("CH3COOH" gives 4 H, 2 C, 2 O), a decimal count, nested groups
  // and a lone symbol.
  const Case cases[] = {
      {"H2O", {{1, 2}, {8, 1}}},
      {"C5H8O2", {{1, 8}, {6, 5}, {8, 2}}},
      {"SiO2", {{8, 2}, {14, 1}}},
      {"CaCO3", {{6, 1}, {8, 3}, {20, 1}}},
      {"Ca5(PO4)3OH", {{1, 1}, {8, 13}, {15, 3}, {20, 5}}},
      {"CH3COOH", {{1, 4}, {6, 2}, {8, 2}}},
      {"C1.5H3", {{1, 3}, {6, 1.5}}},
      {"((CH2)2O)3", {{1, 12}, {6, 6}, {8, 3}}},
      {"Pb", {{82, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    double mass = 0.0;
    // Formula mass in atomic-weight units; dividing each n·A(z) by it makes the fractions sum to
    // 1.
    for (const auto& [z, n] : c.atoms) mass += n * A(z);
    const std::vector<Component> components = ParseFormula(c.formula, Elements());
    // ASSERT rather than EXPECT, because the loop below indexes both vectors by k.
    ASSERT_EQ(components.size(), c.atoms.size());
    for (std::size_t k = 0; k < components.size(); ++k) {
      EXPECT_EQ(components[k].z, c.atoms[k].first);
      EXPECT_DOUBLE_EQ(components[k].massFraction, c.atoms[k].second * A(c.atoms[k].first) / mass);
    }
  }
}

// H2O at 1 g/cm3 and 75 eV gives the database's liquid water to within one unit of the fourth
// significant digit everywhere (the database's fractions, 0.111894 and 0.888106, were rounded
// to six digits from other atomic weights).
TEST(Formula, WaterGivesTheDatabasesLiquidWater) {
  const InputData input = ReadInputFolder(EstarInput());
  Material water;
  water.name = "H2O";
  water.density = 1.0;
  water.meanExcitationEv = 75.0;
  water.components = ParseFormula("H2O", input.elements);
  // Index 0 is hydrogen, the lowest Z; the 1e-5 tolerance allows for the database's six-digit
  // rounding.
  EXPECT_NEAR(water.components[0].massFraction, 0.111894, 1e-5);
  const MaterialTables mine = ComputeTables(water, input.elements);
  MaterialTables listed;
  for (const MaterialRecord& r : input.materials) {
    // If no record has this name, listed stays empty and the size check below stops the test.
    if (r.name == "WATER, LIQUID") listed = ComputeTables(MaterialOf(r), input.elements);
  }
  ASSERT_EQ(listed.energy.size(), mine.energy.size());
  const auto withinOneUnit = [](double a, double b) {
    // One unit in the fourth significant digit of b: b = 2.35 gives floor(log10 b) = 0 and a unit
    // of 0.001, and b = 0.0234 gives -2 and a unit of 1e-5.
    const double unit = std::pow(10.0, std::floor(std::log10(b)) - 3);
    return std::abs(a - b) <= unit;
  };
  for (std::size_t i = 0; i < mine.energy.size(); ++i) {
    SCOPED_TRACE(mine.energy[i]);
    EXPECT_TRUE(withinOneUnit(mine.collision[i], listed.collision[i]));
    EXPECT_TRUE(withinOneUnit(mine.radiative[i], listed.radiative[i]));
    EXPECT_TRUE(withinOneUnit(mine.csdaRange[i], listed.csdaRange[i]));
    EXPECT_TRUE(withinOneUnit(mine.restricted[i], listed.restricted[i]));
  }
}

// Each message is matched as a substring of what(), and positions count characters from 1: in
// "CaCO0.0" the count starts at character 5.
TEST(Formula, RefusesWithThePosition) {
  struct Case {
    const char* formula;
    const char* message;
  };
  const Case cases[] = {
      {"Xx2", "at position 1: unknown element symbol 'Xx'"},
      {"H2(O", "at position 3: '(' is never closed"},
      {"H2O)", "at position 4: ')' closes no parenthesis"},
      {"H0O", "at position 2: the count '0' must be greater than 0"},
      {"CaCO0.0", "at position 5: the count '0.0' must be greater than 0"},
      {"H.5", "at position 2: the count '.5' is not a number"},
      {"H1..2", "at position 2: the count '1..2' is not a number"},
      {"h2o", "at position 1: expected an element symbol or '(', found 'h'"},
      {"H2 O", "at position 3: expected an element symbol or '(', found ' '"},
      {"2H2O", "at position 1: expected an element symbol"},
      {"C()2", "at position 2: the parentheses hold nothing"},
      {"Md", "at position 1: unknown element symbol 'Md'"},  // element 101
      {"", "the formula is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    try {
      ParseFormula(c.formula, Elements());
      // Reached only when ParseFormula returns normally, so a formula that was wrongly accepted
      // fails its own case and the loop goes on.
      ADD_FAILURE() << "accepted";
    } catch (const MaterialError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Symbols end at Z = 100; Z = 101 gives an empty string, the same bound at which "Md" is refused
  // above.
  EXPECT_EQ(ElementSymbol(8), "O");
  EXPECT_EQ(ElementSymbol(100), "Fm");
  EXPECT_EQ(ElementSymbol(101), "");
}
