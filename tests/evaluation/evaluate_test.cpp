#include "evaluate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "interpolation.h"
#include "loaders.h"

namespace {

class Evaluate : public ::testing::Test {
 protected:
  void SetUp() override {
    TableSet = TableSetRecord{};
    dir.writeStandardSet();
    TableSet.CurrentDataFile = "STC/Water, Liquid.stc";
    ASSERT_TRUE(LoadUnrestrictedTable(nullptr));
  }
  void loadRestricted(const QString& path, int compound) {
    ASSERT_TRUE(LoadAirReference(nullptr));
    TableSet.CurrentDataFile = path;
    ASSERT_TRUE(LoadRestrictedTable(nullptr, nullptr));
    TableSet.compoundSelected = compound;
  }
  TableDir dir;
};

}  // namespace

TEST_F(Evaluate, RangeEndsAndTabulatedEnergiesGiveTheRows) {
  const auto& t = TableSet;
  auto r = EvaluateUnrestricted("0.001");
  ASSERT_TRUE(r.inRange);
  EXPECT_EQ(r.row, 2);
  EXPECT_DOUBLE_EQ(r.collision, t.collision[1]);
  EXPECT_DOUBLE_EQ(r.total, t.total[1]);
  EXPECT_FALSE(r.hasRangeAndYield);
  r = EvaluateUnrestricted("1000");
  ASSERT_TRUE(r.inRange);
  EXPECT_EQ(r.row, 97);
  EXPECT_DOUBLE_EQ(r.radiative, t.radiative[97]);
  EXPECT_DOUBLE_EQ(r.csdaRange, t.csdaRange[97]);
  EXPECT_DOUBLE_EQ(r.radiationYield, t.radiationYield[97]);
  for (int i = 2; i <= 97; ++i) {
    r = EvaluateUnrestricted(QString::number(t.energy[i], 'g', 17));
    EXPECT_EQ(r.row, i);
    EXPECT_NEAR(r.collision, t.collision[i], 1e-12 * t.collision[i]);
  }
}

TEST_F(Evaluate, OutOfRangeTexts) {
  for (const char* text : {"1000.0001", "0.0009", "", "abc", "-1", "1e999", "x5"}) {
    EXPECT_FALSE(EvaluateUnrestricted(text).inRange) << text;
  }
  EXPECT_TRUE(EvaluateUnrestricted("2 0").inRange);
  EXPECT_DOUBLE_EQ(EvaluateUnrestricted("2 0").E, 20);
}

TEST_F(Evaluate, RangeAndYieldOnlyFromRowEighteenOn) {
  const auto& t = TableSet;
  auto atRow17 = EvaluateUnrestricted(QString::number(t.energy[17], 'g', 17));
  EXPECT_EQ(atRow17.row, 17);
  EXPECT_FALSE(atRow17.hasRangeAndYield);
  auto above = EvaluateUnrestricted(QString::number(t.energy[17] * 1.0001, 'g', 17));
  EXPECT_EQ(above.row, 18);
  EXPECT_TRUE(above.hasRangeAndYield);
}

TEST_F(Evaluate, GeometricMeanEnergyGivesGeometricMeanValues) {
  const auto& t = TableSet;
  for (int i : {18, 40, 97}) {
    const double E = std::sqrt(t.energy[i - 1] * t.energy[i]);
    const auto r = EvaluateUnrestricted(QString::number(E, 'g', 17));
    EXPECT_NEAR(r.radiationYield, std::sqrt(t.radiationYield[i - 1] * t.radiationYield[i]),
                1e-12 * r.radiationYield);
    EXPECT_NEAR(r.csdaRange, std::sqrt(t.csdaRange[i - 1] * t.csdaRange[i]), 1e-12 * r.csdaRange);
  }
}

TEST_F(Evaluate, RestrictedRangeRowsAndRatio) {
  loadRestricted("RSC/Water, Liquid.rsc", 1);
  const auto& t = TableSet;
  auto r = EvaluateRestricted("0.01");
  ASSERT_TRUE(r.inRange);
  EXPECT_EQ(r.row, 2);
  EXPECT_DOUBLE_EQ(r.restricted, t.restricted[1]);
  EXPECT_DOUBLE_EQ(r.ratio, t.ratioToAir[1]);
  r = EvaluateRestricted("1000");
  EXPECT_EQ(r.row, 81);
  EXPECT_DOUBLE_EQ(r.collision, t.collision[81]);
  EXPECT_NEAR(r.ratio, t.ratioToAir[81], 1e-15);
  r = EvaluateRestricted("5e-1");
  EXPECT_DOUBLE_EQ(r.E, 0.5);
  // The ratio is linear in ln E between the rows, not a quotient of interpolated values.
  const int i = r.row;
  const double w = std::log(0.5 / t.energy[i - 1]) / std::log(t.energy[i] / t.energy[i - 1]);
  EXPECT_NEAR(r.ratio, t.ratioToAir[i - 1] + w * (t.ratioToAir[i] - t.ratioToAir[i - 1]), 1e-14);
  for (const char* text : {"0.0099", "1000.001", "", "a1"})
    EXPECT_FALSE(EvaluateRestricted(text).inRange);
}

TEST_F(Evaluate, RestrictedElementHasNoRatio) {
  loadRestricted("RST/Aluminum.rst", 0);
  const auto r = EvaluateRestricted("1");
  ASSERT_TRUE(r.inRange);
  EXPECT_FALSE(r.hasRatio);
}

TEST(Interpolation, BracketingStopsAtTheLastRow) {
  const double e[] = {0, 1, 2, 4};
  EXPECT_EQ(BracketingRow(e, 3, 0.5), 2);
  EXPECT_EQ(BracketingRow(e, 3, 1), 2);
  EXPECT_EQ(BracketingRow(e, 3, 1.5), 2);
  EXPECT_EQ(BracketingRow(e, 3, 2), 2);
  EXPECT_EQ(BracketingRow(e, 3, 4), 3);
  EXPECT_EQ(BracketingRow(e, 3, 4.5), 0);
}
