/*
 * ComputeExportTable turns the start, end and interval boxes into equally spaced energies. It
 * interpolates the loaded table's two columns at them into TableSet.exportTable, or refuses with a
 * message and leaves exportTable as it was. A parameterized fixture runs each such test for both
 * table families: SetUp writes the standard table set into a temporary folder and loads that
 * family's table. Further tests cover the fixed-width list and CSV lines, the bounds of
 * exportTable on reading and writing, a material's own columns computed without TableSet, plain
 * file names, and CSV file writing.
 */
#include "equal_interval/equal_interval.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <stdexcept>

#include "equal_interval/export_record.h"
#include "support/export_tables.h"
#include "support/fixtures.h"

namespace {

class EqualIntervalTest : public testing::TestWithParam<TableFamily> {
 protected:
  void SetUp() override {
    tables_.writeStandardSet();
    LoadFamilyTable(tables_.path(), GetParam());
  }

  // Clearing the refusal and the table first keeps one case from seeing the previous case's
  // result.
  bool Compute(const QString& start, const QString& end, const QString& interval) {
    refusal_.clear();
    table_ = EqualIntervalTable{};
    return ComputeExportTable(GetParam(), {start, end, interval}, &table_, &refusal_);
  }

  int LastTabulatedRow() const {
    return GetParam() == TableFamily::Unrestricted ? kUnrestrictedRows : kRestrictedRows;
  }

  TableSetGuard tableSet_;
  TableDir tables_;
  EqualIntervalTable table_;
  QString refusal_;
};

TEST_P(EqualIntervalTest, RowCountsFollowTheKeVScaledRange) {
  struct Case {
    const char *start, *end, *interval;
    int rows;
    double first, last;  // MeV
  };
  // Rows are counted on keV-scaled values: 0.1 to 0.7 by 0.1 becomes 600/100 = 6 steps, so 7 rows.
  // Other cases: 1 to 2 by 3 gives one row, and 2 to 1 by 0.1 gives none. Text is read by its
  // leading number, so 0.5 to 1 by 0.25 gives 3 rows. 0.1 to 5.1 by 0.001 gives 5000 steps, 5001
  // rows, which is exactly the limit and not cut.
  const Case cases[] = {
      {"0.1", "10", "0.1", 100, 0.1, 10.0},  // the defaults of the dialogs
      {"0.1", "0.7", "0.1", 7, 0.1, 0.7},    // 0.7 - 0.1 over 0.1 in MeV falls just below 6
      {"1", "1", "0.1", 1, 1.0, 1.0},
      {"2", "1", "0.1", 0, 0, 0},
      {"1", "2", "3", 1, 1.0, 1.0},
      {"0.5 MeV", "1,5", "0.25keV", 3, 0.5, 1.0},  // leading numbers: 0.5, 1 and 0.25
      {"0.1", "5.1", "0.001", 5001, 0.1, 5.1},     // exactly the most rows, not cut
      // A negative interval counts down from the start; a range against the interval's
      // direction has no rows, whatever the sign of its ends.
      {"10", "9.5", "-0.1", 6, 10.0, 9.5},
      {"0.7", "0.1", "-0.1", 7, 0.7, 0.1},
      {"1", "1", "-0.1", 1, 1.0, 1.0},
      {"0.1", "-5", "0.1", 0, 0, 0},
      {"0.1", "10", "-0.1", 0, 0, 0},
      {"0", "-1", "0.1", 0, 0, 0},
      {"-2", "-1", "-0.1", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.interval);
    ASSERT_TRUE(Compute(c.start, c.end, c.interval)) << refusal_.toStdString();
    // lastRow is rows − 1, so an empty range gives −1.
    EXPECT_EQ(table_.lastRow, c.rows - 1);
    ASSERT_EQ(static_cast<int>(table_.energy.size()), c.rows);
    EXPECT_FALSE(table_.capped);
    if (c.rows > 0) {
      EXPECT_DOUBLE_EQ(table_.energy.front(), c.first);
      EXPECT_DOUBLE_EQ(table_.energy.back(), c.last);
    }
  }
}

// Past 5001 rows the table is cut, capped is set, and endText becomes the energy of the last kept
// row: 0.1 + 5000·0.001 = 5.1 rising, or 10 − 5000·0.001 = 5 falling.
TEST_P(EqualIntervalTest, MoreThan5001RowsAreCutAndTheEndEnergyRewritten) {
  // One row more than the table holds (rows 0 to 5001 asked for), and many more; rising and
  // falling.
  struct Case {
    const char *start, *end, *interval, *endText;
    double last;  // MeV
  };
  for (const Case& c :
       {Case{"0.1", "5.101", "0.001", "5.1", 5.1}, Case{"0.1", "10", "0.001", "5.1", 5.1},
        Case{"10", "4.999", "-0.001", "5", 5.0}, Case{"10", "-1", "-0.001", "5", 5.0}}) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.interval);
    ASSERT_TRUE(Compute(c.start, c.end, c.interval)) << refusal_.toStdString();
    EXPECT_EQ(table_.lastRow, 5000);
    ASSERT_EQ(static_cast<int>(table_.energy.size()), 5001);
    EXPECT_TRUE(table_.capped);
    EXPECT_EQ(table_.endText, c.endText);
    EXPECT_DOUBLE_EQ(table_.energy.back(), c.last);
  }

  // A quotient too large for any integer is cut the same way.
  ASSERT_TRUE(Compute("1e-300", "1000", "1e-300"));
  EXPECT_EQ(table_.lastRow, 5000);
  EXPECT_EQ(table_.endText, "0." + QString(296, QLatin1Char('0')) + "5001");
}

// Each tabulated energy is printed with 17 significant digits, which round-trips a double, and
// asked for as a one-row range. Row 0 must reproduce that row's collision value and the family's
// second column within 1e-12 relative.
TEST_P(EqualIntervalTest, TabulatedEnergiesReproduceTheirRows) {
  const double* second = SecondColumn(GetParam());
  for (int row : {2, 20, 47, LastTabulatedRow()}) {
    const double E = TableSet.energy[row];
    SCOPED_TRACE(E);
    const QString text = QString::number(E, 'g', 17);
    ASSERT_TRUE(Compute(text, text, "1")) << refusal_.toStdString();
    ASSERT_EQ(table_.lastRow, 0);
    EXPECT_NEAR(TableSet.exportTable[0][0] / TableSet.collision[row], 1.0, 1e-12);
    EXPECT_NEAR(TableSet.exportTable[0][1] / second[row], 1.0, 1e-12);
  }
}

TEST_P(EqualIntervalTest, EnergiesBelowTheTableAreExtrapolatedFromRowsOneAndTwo) {
  const double* e = TableSet.energy.data();
  const double* second = SecondColumn(GetParam());
  // E = e[1]/2 lies below the first tabulated row. The expectation extends the log-log line
  // through rows 1 and 2: if e[2] = 2·e[1], then t = ln 4 / ln 2 = 2.
  const double E = e[1] / 2;
  const QString text = QString::number(E, 'g', 17);
  ASSERT_TRUE(Compute(text, text, "1")) << refusal_.toStdString();
  const double t = (std::log(e[2]) - std::log(E)) / (std::log(e[2]) - std::log(e[1]));
  const double collision =
      std::exp(std::log(TableSet.collision[2]) -
               (std::log(TableSet.collision[2]) - std::log(TableSet.collision[1])) * t);
  const double other =
      std::exp(std::log(second[2]) - (std::log(second[2]) - std::log(second[1])) * t);
  EXPECT_NEAR(TableSet.exportTable[0][0] / collision, 1.0, 1e-12);
  EXPECT_NEAR(TableSet.exportTable[0][1] / other, 1.0, 1e-12);
  EXPECT_GT(TableSet.exportTable[0][0], TableSet.collision[1]);  // collision rises to low E
}

TEST_P(EqualIntervalTest, RefusalsLeaveTheExportTableAlone) {
  struct Case {
    const char *start, *end, *interval;
    QString message;
  };
  // A zero, unreadable or negative-zero interval gets one message. Otherwise the first row at or
  // below 0 MeV is named: 0.25 down by 0.1 gives 0.25, 0.15, 0.05, then −0.05. In keV, 2 −
  // 2000·0.001 is exactly 0. 1e306 MeV is finite but overflows when scaled to keV.
  const Case cases[] = {
      {"0.1", "10", "0", kIntervalZeroMessage},
      {"0.1", "10", "abc", kIntervalZeroMessage},
      {"1", "1", "-0", kIntervalZeroMessage},
      // Any row at 0 MeV or below: the first one is named.
      {"0", "10", "0.1", RowEnergyNotPositiveMessage(0)},
      {" ", "10", "0.1", RowEnergyNotPositiveMessage(0)},  // blanks read as 0
      {"-1", "10", "0.1", RowEnergyNotPositiveMessage(-1)},
      {"-0", "0", "1", RowEnergyNotPositiveMessage(0)},
      {"0.1", "-5", "-0.1", RowEnergyNotPositiveMessage(0)},
      {"0.25", "-5", "-0.1", RowEnergyNotPositiveMessage(-0.05)},
      {"2", "-1", "-0.001", RowEnergyNotPositiveMessage(0)},
      {"999", "1001", "1", AboveTableMessage(1001, 1000)},
      {"1001", "999", "-1", AboveTableMessage(1001, 1000)},
      {"1e306", "1e306", "1", kNumberTooLargeMessage},  // finite, but not in keV
      {"1e400", "1", "1", kNumberTooLargeMessage},
      {"0.1", "10", "1d310", kNumberTooLargeMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.interval);
    // Row 0 is preset to −7 and −8, so any write by a refused call shows up.
    TableSet.exportTable[0] = {-7.0, -8.0};
    EXPECT_FALSE(Compute(c.start, c.end, c.interval));
    EXPECT_EQ(refusal_, c.message);
    EXPECT_EQ(TableSet.exportTable[0][0], -7.0);
    EXPECT_EQ(TableSet.exportTable[0][1], -8.0);
  }
}

// Loading the other family's table takes over TableSet's columns, so this family is refused until
// its own table is loaded again.
TEST_P(EqualIntervalTest, ColumnsOfTheOtherWindowAreRefused) {
  LoadFamilyTable(tables_.path(), OtherFamily(GetParam()));
  TableSet.exportTable[0] = {-7.0, -8.0};
  EXPECT_FALSE(Compute("0.1", "10", "0.1"));
  EXPECT_EQ(refusal_, OtherTableLoadedMessage(GetParam()));
  // It names the table that is loaded and the window whose OK loads this one again.
  const bool unrestricted = GetParam() == TableFamily::Unrestricted;
  EXPECT_TRUE(refusal_.contains(unrestricted ? "table of the restricted window is loaded"
                                             : "table of the unrestricted window is loaded"));
  EXPECT_TRUE(refusal_.contains(unrestricted ? "OK in the unrestricted window"
                                             : "OK in the restricted window"));
  EXPECT_EQ(TableSet.exportTable[0][0], -7.0);

  LoadFamilyTable(tables_.path(), GetParam());
  EXPECT_TRUE(Compute("0.1", "10", "0.1"));
}

INSTANTIATE_TEST_SUITE_P(BothTables, EqualIntervalTest,
                         testing::Values(TableFamily::Unrestricted, TableFamily::Restricted),
                         FamilyParamName);

// The restricted table ends at row 81 (1000 MeV), while the unrestricted load left rows 82–97
// filled. The restricted computation must still stop at row 81 and refuse 1001 MeV against the
// 1000 MeV limit.
TEST(EqualIntervalRestricted, UsesOnlyTheRestrictedRowsAfterAnUnrestrictedLoad) {
  const TableSetGuard tableSet;
  TableDir tables;
  tables.writeStandardSet();
  LoadFamilyTable(tables.path(), TableFamily::Unrestricted);
  LoadFamilyTable(tables.path(), TableFamily::Restricted);
  ASSERT_NE(TableSet.energy[97], 0.0);  // rows 82 to 97 still hold the unrestricted grid

  EqualIntervalTable table;
  QString refusal;
  ASSERT_TRUE(ComputeExportTable(TableFamily::Restricted, {"1000", "1000", "1"}, &table, &refusal));
  EXPECT_DOUBLE_EQ(TableSet.exportTable[0][0], TableSet.collision[81]);
  EXPECT_DOUBLE_EQ(TableSet.exportTable[0][1], TableSet.restricted[81]);
  EXPECT_FALSE(
      ComputeExportTable(TableFamily::Restricted, {"1001", "1001", "1"}, &table, &refusal));
  EXPECT_EQ(refusal, AboveTableMessage(1001, 1000));
}

TEST(EqualIntervalExtrapolation, ValuesThatLeaveTheNumbersAreRefused) {
  // A steep two-row table: far below it the log-log line falls to 0.
  const TableSetGuard tableSet;
  TableSet.columnsOwner = ColumnsOwner::Unrestricted;
  // Collision is 1e100 at row 1 and 1e200 at row 2. At 1e-10 MeV, t = (ln 2 − ln 1e-10)/ln 2 ≈
  // 34.2, so the line gives about 10^(200 − 3420), which underflows to 0 and is refused.
  for (int i = 1; i <= kUnrestrictedRows; ++i) {
    TableSet.energy[i] = i;
    TableSet.collision[i] = std::pow(10.0, std::min(i, 3) * 100.0);
    TableSet.radiative[i] = 1.0;
  }
  EqualIntervalTable table;
  QString refusal;
  EXPECT_FALSE(
      ComputeExportTable(TableFamily::Unrestricted, {"1e-10", "1e-10", "1"}, &table, &refusal));
  EXPECT_EQ(refusal, ExtrapolationMessage(1e-10));
}

// A list line holds three values in four-decimal E form, two blanks apart: 34 characters. A CSV
// line puts a blank before each value and commas between them: 35 characters. 0.00009999951 rounds
// up into the next exponent, giving 1.0000E-04.
TEST(ExportLines, ListAndCsvLinesHaveTheirFixedWidths) {
  const QString list = ListLine(0.1, 1.23456, 0.0123);
  EXPECT_EQ(list, "1.0000E-01  1.2346E+00  1.2300E-02");
  EXPECT_EQ(list.size(), 34);
  const QString csv = CsvLine(0.1, 1.23456, 0.0123);
  EXPECT_EQ(csv, " 1.0000E-01, 1.2346E+00, 1.2300E-02");
  EXPECT_EQ(csv.size(), 35);
  EXPECT_EQ(CsvLine(1000, 12345.678, 0.00009999951), " 1.0000E+03, 1.2346E+04, 1.0000E-04");
}

// The header depends on the family, and a table with no rows gives the header alone. Every line
// ends in CR LF.
TEST(ExportLines, CsvBytesAreHeaderAndRowsEndingInCrLf) {
  TableSet.exportTable[0] = {1.5, 0.25};
  TableSet.exportTable[1] = {2.0, 0.5};
  EqualIntervalTable table;
  table.lastRow = 1;
  table.energy = {0.1, 0.2};
  EXPECT_EQ(ExportCsvBytes(TableFamily::Unrestricted, table),
            QByteArray("MeV, Collision, Radiate\r\n"
                       " 1.0000E-01, 1.5000E+00, 2.5000E-01\r\n"
                       " 2.0000E-01, 2.0000E+00, 5.0000E-01\r\n"));
  EXPECT_EQ(ExportCsvBytes(TableFamily::Restricted, EqualIntervalTable{}),
            QByteArray("MeV, Unrestricted, Restricted\r\n"));
}

TEST(ExportLines, RowsPastTheExportTableAreNeverRead) {
  EqualIntervalTable table;
  // lastRow = kExportRows lies past exportTable, so both exporters throw out_of_range instead of
  // reading past the end.
  table.lastRow = kExportRows;  // one row past the last row of exportTable
  table.energy.assign(kExportRows + 1, 1.0);
  EXPECT_THROW(ExportCsvBytes(TableFamily::Unrestricted, table), std::out_of_range);
  EXPECT_THROW(ExportListLines(table), std::out_of_range);
}

TEST(ExportLines, RowsPastTheExportTableAreNeverWritten) {
  const TableSetGuard tableSet;
  TableSet.exportTable[0] = {-7.0, -8.0};
  EqualIntervalTable table;
  table.lastRow = kExportRows;  // one row past the last row of exportTable
  table.energy.assign(kExportRows + 1, 1.0);
  table.values.assign(kExportRows + 1, {1.0, 2.0});
  // The throw comes before any row is stored: row 0 keeps its −7.
  EXPECT_THROW(StoreExportRows(table), std::out_of_range);
  EXPECT_EQ(TableSet.exportTable[0][0], -7.0);
}

// ComputeEqualIntervalTable on a material's own columns leaves TableSet untouched, with owner None
// and row 0 still 0. It must still give the same energies, values and CSV bytes as the dialogs'
// path after loading the family table.
TEST(EqualIntervalColumns, AMaterialsOwnColumnsGiveTheDialogsRowsWithoutTableSet) {
  const TableSetGuard tableSet;
  TableDir tables;
  tables.writeStandardSet();
  const EnergyBoxes boxes{"0.05", "20", "0.05"};
  for (const TableFamily family : {TableFamily::Unrestricted, TableFamily::Restricted}) {
    SCOPED_TRACE(FamilyParamName({family, 0}));
    const bool unrestricted = family == TableFamily::Unrestricted;
    MaterialTable material;
    ASSERT_TRUE(ReadMaterialTable(tables.path(), unrestricted ? "STP" : "RSC",
                                  unrestricted ? "Aluminum.stp" : "Water, Liquid.rsc", &material,
                                  nullptr));
    TableSet = TableSetRecord{};
    EqualIntervalTable own;
    QString refusal;
    ASSERT_TRUE(ComputeEqualIntervalTable(ExportColumnsOf(material), boxes, &own, &refusal))
        << refusal.toStdString();
    EXPECT_EQ(TableSet.columnsOwner, ColumnsOwner::None);
    EXPECT_EQ(TableSet.exportTable[0][0], 0.0);

    LoadFamilyTable(tables.path(), family);
    EqualIntervalTable dialogs;
    ASSERT_TRUE(ComputeExportTable(family, boxes, &dialogs, &refusal)) << refusal.toStdString();
    EXPECT_EQ(own.energy, dialogs.energy);
    EXPECT_EQ(own.values, dialogs.values);
    EXPECT_EQ(CsvBytes(family, own.energy, own.values), ExportCsvBytes(family, dialogs));
  }
}

TEST(CsvFileName, OnlyPlainNamesAreAccepted) {
  // Blanks and leading dots are accepted. Empty names, "." and "..", and any slash or backslash
  // are refused.
  for (const char* name : {"result", "result.csv", " ", "..a", "a b"}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
  for (const char* name : {"", ".", "..", "a/b", "/tmp/x", "a\\b", "../x"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
  EXPECT_EQ(CsvPath("/home/me", "result"), "/home/me/result.csv");
  // CsvPath always appends .csv, even to a name that already ends in .csv.
  EXPECT_EQ(CsvPath("/", "result.csv"), "/result.csv.csv");
}

class CsvFileTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return folder_.filePath(name); }
  QByteArray read(const QString& name) const {
    QFile f(path(name));
    // An unopenable file reads as "<unreadable>", so a comparison fails instead of matching empty
    // bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  QTemporaryDir folder_;
};

TEST_F(CsvFileTest, ReplacesTheFileWithExactlyTheBytes) {
  QString reason;
  // A shorter second write must leave exactly the new bytes, with no tail of the first content. No
  // other file may remain in the folder.
  ASSERT_TRUE(WriteCsvFile(path("t.csv"), "a long first content\r\n", &reason));
  ASSERT_TRUE(WriteCsvFile(path("t.csv"), "MeV\r\n", &reason)) << reason.toStdString();
  EXPECT_EQ(read("t.csv"), "MeV\r\n");
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"t.csv"});
}

TEST_F(CsvFileTest, AFailedWriteNamesTheReasonAndLeavesNothingBehind) {
  QString reason;
  // A missing parent folder fails and gives a reason.
  EXPECT_FALSE(WriteCsvFile(path("missing/t.csv"), "MeV\r\n", &reason));
  EXPECT_FALSE(reason.isEmpty());

  // A folder in the way of the file: refused, and the folder keeps what it holds.
  ASSERT_TRUE(QDir(folder_.path()).mkpath("t.csv"));
  ASSERT_TRUE(WriteCsvFile(path("t.csv/inside.csv"), "old\r\n", &reason));
  reason.clear();
  // Writing over a folder is refused. The folder keeps its file, and no file is left at the top of
  // the temporary folder.
  EXPECT_FALSE(WriteCsvFile(path("t.csv"), "MeV\r\n", &reason));
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(read("t.csv/inside.csv"), "old\r\n");
  EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
