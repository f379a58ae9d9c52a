#include "charts/nearest_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/table_set.h"
#include "support/fixtures.h"

namespace {

// Rows at exactly 4, 5 and 6 on the axis (energies 1, e and e² with offset 4), so that
// halfway points are exact; rows above `last` lie further right.
void LoadExactEnergies() {
  TableSet.energy.fill(0.0);
  for (int i = 1; i <= kUnrestrictedRows; ++i) TableSet.energy[i] = std::exp(double(i - 1));
}

TEST(NearestRowTest, PicksTheNearestRowOnTheLogAxisAndTheUpperOneOnATie) {
  LoadExactEnergies();
  ASSERT_EQ(std::log(TableSet.energy[2]), 1.0);
  ASSERT_EQ(std::log(TableSet.energy[3]), 2.0);
  struct Case {
    float x;
    int last;
    int row;
  };
  const float below = std::nextafter(4.5f, 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {4.5f, 3, 2},     // halfway between rows 1 and 2: the upper row
      {below, 3, 1},    // just left of halfway: the lower row
      {5.5f, 3, 3},     // halfway between rows 2 and 3
      {4.0f, 3, 1},     // on row 1
      {5.2f, 3, 2},     //
      {-100.0f, 3, 1},  // far left of the table
      {nan, 3, 1},      //
      {100.0f, 3, 3},   // far right: never past last, though later rows exist
      {5.9f, 2, 2},     // beyond the last row
      {6.0f, 3, 3},     // on the last row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestRow(c.x, 4.0, c.last), c.row) << "X = " << c.x << ", last = " << c.last;
  }
}

TEST(NearestRowTest, RowsOfTheUnrestrictedGrid) {
  const auto energies = FixtureEnergies();
  for (int i = 1; i <= kUnrestrictedRows; ++i) TableSet.energy[i] = energies[i];
  const double c = 6.909;
  auto at = [&](int row) { return std::log(energies[row]) + c; };
  EXPECT_EQ(NearestRow(0.0001f, c, 97), 1);
  EXPECT_EQ(NearestRow(13.79f, c, 97), 97);
  EXPECT_EQ(NearestRow(static_cast<float>(at(40)), c, 97), 40);
  EXPECT_EQ(NearestRow(static_cast<float>(0.3 * at(40) + 0.7 * at(41)), c, 97), 41);
  EXPECT_EQ(NearestRow(static_cast<float>(0.7 * at(40) + 0.3 * at(41)), c, 97), 40);
}

}  // namespace
