/*
 * Checks the energy evaluations against the loaded tables. Each fixture writes a standard set of
 * table files into a temporary folder and loads "Water, Liquid.stc" into the shared TableSet. The
 * tests then type energies as text and compare the returned row, columns and flags with that
 * table's own arrays. Covered are exact rows at the range ends and at tabulated energies, refused
 * texts, log-log interpolation of range and yield, the restricted ratio, evaluating a material's
 * own columns against TableSet, and a sweep over every committed table file.
 */
#include "evaluation/evaluate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <vector>

#include "data/material.h"
#include "evaluation/interpolation.h"
#include "numbers/numbers_qt.h"
#include "support/fixtures.h"

namespace {

// SetUp must write the standard set before loading from it; a failed load stops the test before
// its body runs.
class Evaluate : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.writeStandardSet();
    ASSERT_TRUE(LoadMaterialTable(dir.path(), "STC", "Water, Liquid.stc", nullptr));
  }
  // The ASSERT here returns only from this helper, so a failed load is reported but the calling
  // test goes on.
  void loadRestricted(const QString& folder, const QString& fileName) {
    ASSERT_TRUE(LoadMaterialTable(dir.path(), folder, fileName, nullptr));
  }
  TableSetGuard tableSet_;
  TableDir dir;
};

}  // namespace

// The first tabulated energy lies on row 1 yet reports row 2, the upper end of its bracket, while
// its values are row 1's. Every other tabulated energy reports its own row. The loop's exact
// equality checks that an energy written by ShortestText reads back to the same double and returns
// the tabulated values untouched.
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
    r = EvaluateUnrestricted(ShortestText(t.energy[i]));
    EXPECT_EQ(r.row, i);
    EXPECT_EQ(r.collision, t.collision[i]);
    EXPECT_EQ(r.radiative, t.radiative[i]);
  }
}

// These are texts above 1000, below 0.001, empty, non-numeric, negative, overflowing to infinity
// and starting with a letter. Spaces inside a number are skipped, so "2 0" reads as 20.
TEST_F(Evaluate, OutOfRangeTexts) {
  for (const char* text : {"1000.0001", "0.0009", "", "abc", "-1", "1e999", "x5"}) {
    EXPECT_FALSE(EvaluateUnrestricted(text).inRange) << text;
  }
  EXPECT_TRUE(EvaluateUnrestricted("2 0").inRange);
  EXPECT_DOUBLE_EQ(EvaluateUnrestricted("2 0").E, 20);
}

// The exact row-17 energy stays on row 17 without range and yield. An energy just above it falls
// in the bracket (17, 18] and reports row 18, which has them.
TEST_F(Evaluate, RangeAndYieldOnlyFromRowEighteenOn) {
  const auto& t = TableSet;
  auto atRow17 = EvaluateUnrestricted(ShortestText(t.energy[17]));
  EXPECT_EQ(atRow17.row, 17);
  EXPECT_FALSE(atRow17.hasRangeAndYield);
  auto above = EvaluateUnrestricted(ShortestText(t.energy[17] * 1.0001));
  EXPECT_EQ(above.row, 18);
  EXPECT_TRUE(above.hasRangeAndYield);
}

// Interpolation is linear in ln E and ln y. At the geometric mean of two row energies the weight
// is 1/2, so ln y is the mean of the two ln y and y is their geometric mean, checked to a relative
// 1e-12.
TEST_F(Evaluate, GeometricMeanEnergyGivesGeometricMeanValues) {
  const auto& t = TableSet;
  for (int i : {18, 40, 97}) {
    const double E = std::sqrt(t.energy[i - 1] * t.energy[i]);
    const auto r = EvaluateUnrestricted(ShortestText(E));
    EXPECT_NEAR(r.radiationYield, std::sqrt(t.radiationYield[i - 1] * t.radiationYield[i]),
                1e-12 * r.radiationYield);
    EXPECT_NEAR(r.csdaRange, std::sqrt(t.csdaRange[i - 1] * t.csdaRange[i]), 1e-12 * r.csdaRange);
  }
}

// The restricted range runs from 0.01 to 1000 MeV over rows up to 81.
TEST_F(Evaluate, RestrictedRangeRowsAndRatio) {
  loadRestricted("RSC", "Water, Liquid.rsc");
  const auto& t = TableSet;
  auto r = EvaluateRestricted("0.01");
  ASSERT_TRUE(r.inRange);
  EXPECT_EQ(r.row, 2);
  EXPECT_DOUBLE_EQ(r.restricted, t.restricted[1]);
  EXPECT_DOUBLE_EQ(r.ratio, t.ratioToAir[1]);
  r = EvaluateRestricted("1000");
  EXPECT_EQ(r.row, 81);
  EXPECT_DOUBLE_EQ(r.collision, t.collision[81]);
  EXPECT_EQ(r.ratio, t.ratioToAir[81]);
  r = EvaluateRestricted("5e-1");
  EXPECT_DOUBLE_EQ(r.E, 0.5);
  // The ratio is linear in ln E between the rows, not a quotient of interpolated values.
  const int i = r.row;
  // w is E's fractional position between the two bracketing row energies on a log scale: 0 at
  // energy[i-1], 1 at energy[i].
  const double w = std::log(0.5 / t.energy[i - 1]) / std::log(t.energy[i] / t.energy[i - 1]);
  EXPECT_NEAR(r.ratio, t.ratioToAir[i - 1] + w * (t.ratioToAir[i] - t.ratioToAir[i - 1]), 1e-14);
  for (const char* text : {"0.0099", "1000.001", "", "a1"})
    EXPECT_FALSE(EvaluateRestricted(text).inRange);
}

// An element table from RST gives values in range but no ratio.
TEST_F(Evaluate, RestrictedElementHasNoRatio) {
  loadRestricted("RST", "Aluminum.rst");
  const auto r = EvaluateRestricted("1");
  ASSERT_TRUE(r.inRange);
  EXPECT_FALSE(r.hasRatio);
}

// The evaluations work on the columns they are given: a material's own table, read while
// TableSet holds another, gives what the same table gives once it is in TableSet.
TEST_F(Evaluate, AMaterialsOwnColumnsGiveWhatTableSetGives) {
  MaterialTable lead, water;
  ASSERT_TRUE(ReadMaterialTable(dir.path(), "STP", "Lead.stp", &lead, nullptr));
  ASSERT_TRUE(ReadMaterialTable(dir.path(), "RSC", "Water, Liquid.rsc", &water, nullptr));
  // 0.001 and 0.005 lie below the restricted range and 2000 above both ranges, so refusals are
  // compared too. 3.3 falls between rows.
  const QStringList energies = {"0.001", "0.005", "0.02", "0.5", "3.3", "1000", "2000"};
  std::vector<UnrestrictedEvaluation> unrestricted;
  std::vector<RestrictedEvaluation> restricted;
  for (const QString& text : energies) {
    unrestricted.push_back(EvaluateUnrestricted(UnrestrictedColumnsOf(lead), text));
    restricted.push_back(EvaluateRestricted(RestrictedColumnsOf(water), text));
  }
  // The evaluations above ran while TableSet still held the water table from SetUp; only now does
  // lead replace it.
  ShareMaterialTable(lead);
  for (qsizetype k = 0; k < energies.size(); ++k) {
    SCOPED_TRACE(energies[k].toStdString());
    const UnrestrictedEvaluation& own = unrestricted[k];
    const UnrestrictedEvaluation shared = EvaluateUnrestricted(energies[k]);
    EXPECT_EQ(own.inRange, shared.inRange);
    EXPECT_EQ(own.row, shared.row);
    // Exact equality: the same columns and arithmetic must give identical doubles.
    EXPECT_EQ(own.total, shared.total);
    EXPECT_EQ(own.hasRangeAndYield, shared.hasRangeAndYield);
    EXPECT_EQ(own.radiationYield, shared.radiationYield);
  }
  ShareMaterialTable(water);
  for (qsizetype k = 0; k < energies.size(); ++k) {
    SCOPED_TRACE(energies[k].toStdString());
    const RestrictedEvaluation& own = restricted[k];
    const RestrictedEvaluation shared = EvaluateRestricted(energies[k]);
    EXPECT_EQ(own.inRange, shared.inRange);
    EXPECT_EQ(own.row, shared.row);
    EXPECT_EQ(own.restricted, shared.restricted);
    EXPECT_EQ(own.hasRatio, own.inRange);  // a compound's ratio
    EXPECT_EQ(own.ratio, shared.ratio);
  }
}

// BracketingRow reads rows 1 to 3 only. It returns the first row k from 2 on with x at or below
// energy[k], and 0 past the last row. Even 0.5, below row 1, gives 2.
TEST(Interpolation, BracketingStopsAtTheLastRow) {
  const double e[] = {0, 1, 2, 4};
  EXPECT_EQ(BracketingRow(e, 3, 0.5), 2);
  EXPECT_EQ(BracketingRow(e, 3, 1), 2);
  EXPECT_EQ(BracketingRow(e, 3, 1.5), 2);
  EXPECT_EQ(BracketingRow(e, 3, 2), 2);
  EXPECT_EQ(BracketingRow(e, 3, 4), 3);
  EXPECT_EQ(BracketingRow(e, 3, 4.5), 0);
}

namespace {

const QString kCommittedTables = QStringLiteral(VESTREL_TABLES_DIR);

// The files of a table folder of the committed tables.
QStringList TableFiles(const QString& folder) {
  // The extension is the folder name in lower case, for example "STP" gives "*.stp", listed by
  // name.
  return QDir(QDir(kCommittedTables).filePath(folder))
      .entryList({QLatin1String("*.") + folder.toLower()}, QDir::Files, QDir::Name);
}

}  // namespace

// Every row of every committed table: its energy typed into the Energy box shows the texts
// the list row and the row display show for that row, digit for digit.
TEST(CommittedTables, ATypedTableEnergyShowsThatRowsTexts) {
  // This plain TEST has no fixture, so it keeps its own guard over TableSet.
  const TableSetGuard tableSet;
  const auto& t = TableSet;
  int files = 0;
  for (const QString& folder : {QStringLiteral("STP"), QStringLiteral("STC")}) {
    for (const QString& name : TableFiles(folder)) {
      SCOPED_TRACE((folder + QLatin1Char('/') + name).toStdString());
      LoadError error;
      ASSERT_TRUE(LoadMaterialTable(kCommittedTables, folder, name, &error))
          << error.message().toStdString();
      ++files;
      for (int k = 1; k <= kUnrestrictedRows; ++k) {
        const UnrestrictedEvaluation r = EvaluateUnrestricted(ShortestText(t.energy[k]));
        ASSERT_TRUE(r.inRange);
        // This checks that ShortestText reproduces the tabulated double exactly.
        ASSERT_EQ(r.E, t.energy[k]);
        EXPECT_EQ(UnrestrictedRowText(r.E, r.collision, r.radiative, r.total),
                  UnrestrictedRowText(t.energy[k], t.collision[k], t.radiative[k], t.total[k]))
            << "row " << k;
        if (r.hasRangeAndYield) {
          EXPECT_EQ(BoxText(r.csdaRange), BoxText(t.csdaRange[k])) << "row " << k;
          EXPECT_EQ(BoxText(r.radiationYield), BoxText(t.radiationYield[k])) << "row " << k;
        }
      }
    }
  }
  // This counts the STP and STC files together: 282.
  EXPECT_EQ(files, 279 + 3);  // the database's materials and the three of the key data

  files = 0;
  for (const QString& folder : {QStringLiteral("RST"), QStringLiteral("RSC")}) {
    for (const QString& name : TableFiles(folder)) {
      SCOPED_TRACE((folder + QLatin1Char('/') + name).toStdString());
      LoadError error;
      ASSERT_TRUE(LoadMaterialTable(kCommittedTables, folder, name, &error))
          << error.message().toStdString();
      // compoundSelected is 1 for RSC files and 0 for RST files.
      ASSERT_EQ(TableSet.compoundSelected, folder == QLatin1String("RSC") ? 1 : 0);
      ++files;
      for (int k = 1; k <= kRestrictedRows; ++k) {
        const RestrictedEvaluation r = EvaluateRestricted(ShortestText(t.energy[k]));
        ASSERT_TRUE(r.inRange);
        ASSERT_EQ(r.E, t.energy[k]);
        EXPECT_EQ(RestrictedRowText(r.E, r.collision, r.restricted),
                  RestrictedRowText(t.energy[k], t.collision[k], t.restricted[k]))
            << "row " << k;
        EXPECT_EQ(r.hasRatio, TableSet.compoundSelected == 1);
        if (r.hasRatio) {
          // The ratio is compared after rounding to four decimals.
          EXPECT_EQ(FormatMask(r.ratio, "0.0000"), FormatMask(t.ratioToAir[k], "0.0000"))
              << "row " << k;
        }
      }
    }
  }
  EXPECT_EQ(files, 279 + 3);  // the database's materials and the three of the key data
}
