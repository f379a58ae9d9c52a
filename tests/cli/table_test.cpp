// vestrel-cli table: the export dialogs' CSV bytes, where they go, and what is refused.
#include <QDir>
#include <QTemporaryDir>

#include "cli/cli_support.h"
#include "data/material.h"
#include "equal_interval/equal_interval.h"
#include "equal_interval/export_record.h"

namespace {

// The bytes the export dialog saves for the same table: the export core over the loaded table.
QByteArray DialogBytes(TableFamily family, const EnergyBoxes& boxes) {
  EqualIntervalTable table;
  QString refusal;
  EXPECT_TRUE(ComputeExportTable(family, boxes, &table, &refusal)) << refusal.toStdString();
  return ExportCsvBytes(family, table);
}

TEST_F(VestrelCli, WritesTheDialogsCsvBytesToStdoutOrAFile) {
  const std::vector<double> e = FixtureEnergies();
  // Unrestricted Aluminum from 0.01 MeV in steps of 0.02 MeV: row 1 is tabulated 0.03 MeV.
  const CliRun run =
      Cli({QStringLiteral("table"), QStringLiteral("aluminum"), QStringLiteral("--start"),
           QStringLiteral("0.01"), QStringLiteral("--end"), QStringLiteral("0.5"),
           QStringLiteral("--step"), QStringLiteral("0.02")});
  ASSERT_EQ(run.status, 0) << run.err;
  const QByteArray bytes = QByteArray::fromStdString(run.out);
  const QList<QByteArray> lines = bytes.split('\n');
  ASSERT_EQ(lines.size(), 1 + 25 + 1);  // header, rows 0 to 24, nothing after the last CR LF
  EXPECT_EQ(lines[0], "MeV, Collision, Radiate\r");
  EXPECT_EQ(lines[2],
            (CsvLine(0.03, FixtureCollision(0.03), FixtureRadiative(0.03)) + QStringLiteral("\r"))
                .toLatin1());
  EXPECT_TRUE(lines.last().isEmpty());
  ASSERT_TRUE(LoadMaterialTable(tables.path(), "STP", "Aluminum.stp", nullptr));
  EXPECT_EQ(bytes,
            DialogBytes(TableFamily::Unrestricted,
                        {QStringLiteral("0.01"), QStringLiteral("0.5"), QStringLiteral("0.02")}));
  // A negative step after its option counts down, as in the dialog.
  const CliRun down =
      Cli({QStringLiteral("table"), QStringLiteral("aluminum"), QStringLiteral("--start"),
           QStringLiteral("0.5"), QStringLiteral("--end"), QStringLiteral("0.01"),
           QStringLiteral("--step"), QStringLiteral("-0.02")});
  ASSERT_EQ(down.status, 0) << down.err;
  EXPECT_EQ(QByteArray::fromStdString(down.out),
            DialogBytes(TableFamily::Unrestricted,
                        {QStringLiteral("0.5"), QStringLiteral("0.01"), QStringLiteral("-0.02")}));
  EXPECT_TRUE(
      QByteArray::fromStdString(down.out).startsWith("MeV, Collision, Radiate\r\n 5.0000E-01,"));

  // -o names the file from the working directory the command was given in, not from the
  // data folder the command reads.
  QTemporaryDir elsewhere;
  const QString workingDir = QDir::currentPath();
  const QStringList restricted = {
      QStringLiteral("table"),   QStringLiteral("Water, Liquid"), QStringLiteral("--restricted"),
      QStringLiteral("--start"), QStringLiteral("0.1"),           QStringLiteral("--end"),
      QStringLiteral("1"),       QStringLiteral("--step"),        QStringLiteral("0.1")};
  const CliRun missingData = ::Cli(elsewhere.path(), restricted);
  EXPECT_EQ(missingData.status, 1);
  EXPECT_TRUE(Contains(missingData.err, "No table folders")) << missingData.err;

  const CliRun toStdout = Cli(restricted);
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  const CliRun toFile = Cli(
      restricted + QStringList{QStringLiteral("-o"), elsewhere.filePath(QStringLiteral("w.csv"))});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out,
            "wrote 10 rows to " + elsewhere.filePath(QStringLiteral("w.csv")).toStdString() + "\n");
  QFile written(elsewhere.filePath(QStringLiteral("w.csv")));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), toStdout.out);
  EXPECT_TRUE(
      QByteArray::fromStdString(toStdout.out).startsWith("MeV, Unrestricted, Restricted\r\n"));
  EXPECT_EQ(QDir::currentPath(), workingDir);  // the commands never change it
}

// The command computes on the material's own table: the windows' record stays as it was.
TEST_F(VestrelCli, TablesLeaveTheWindowsRecordAlone) {
  const TableSetGuard tableSet;
  TableSet.CurrentDataFile = QStringLiteral("STP/Lead.stp");
  TableSet.columnsOwner = ColumnsOwner::Unrestricted;
  TableSet.exportTable[0] = {-7.0, -8.0};
  for (const char* family : {"--restricted", "--format=text"}) {
    const CliRun run =
        Cli({QStringLiteral("table"), QStringLiteral("Water, Liquid"), QLatin1String(family),
             QStringLiteral("--start"), QStringLiteral("0.1"), QStringLiteral("--end"),
             QStringLiteral("1"), QStringLiteral("--step"), QStringLiteral("0.1")});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(TableSet.CurrentDataFile, "STP/Lead.stp");
  EXPECT_EQ(TableSet.columnsOwner, ColumnsOwner::Unrestricted);
  EXPECT_EQ(TableSet.exportTable[0][0], -7.0);
  EXPECT_EQ(TableSet.energy[1], 0.0);
  EXPECT_FALSE(TableSet.airLoaded);
}

TEST_F(VestrelCli, RefusesTablesAsTheDialogsDo) {
  const QStringList base = {QStringLiteral("table"), QStringLiteral("Lead")};
  struct Case {
    QString start, end, step;
    QString message;
  };
  const Case cases[] = {
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), kIntervalZeroMessage},
      {QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("1"),
       RowEnergyNotPositiveMessage(-1)},
      {QStringLiteral(""), QStringLiteral("2"), QStringLiteral("1"), kInputAllColumnMessage},
      {QStringLiteral("1"), QStringLiteral("2000"), QStringLiteral("1"),
       AboveTableMessage(1001.0, 1000.0)},
  };
  for (const Case& c : cases) {
    const CliRun run =
        Cli(base + QStringList{QStringLiteral("--start"), c.start, QStringLiteral("--end"), c.end,
                               QStringLiteral("--step"), c.step});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vestrel-cli: " + c.message.trimmed().toStdString() + "\n");
    EXPECT_TRUE(run.out.empty());
  }
  // More rows than a table holds (one more, and many more): cut at row 5000, said on stderr,
  // still written.
  struct Capped {
    QString start, end;
    std::string lastEnergy;  // MeV, as said on stderr
    QByteArray lastLine;     // the beginning of the last line
  };
  for (const Capped& c :
       {Capped{QStringLiteral("0.1"), QStringLiteral("5.101"), "5.1", " 5.1000E+00,"},
        Capped{QStringLiteral("1"), QStringLiteral("900"), "6", " 6.0000E+00,"}}) {
    SCOPED_TRACE(c.end.toStdString());
    const CliRun capped =
        Cli(base + QStringList{QStringLiteral("--start"), c.start, QStringLiteral("--end"), c.end,
                               QStringLiteral("--step=0.001")});
    EXPECT_EQ(capped.status, 0) << capped.err;
    const QList<QByteArray> lines = QByteArray::fromStdString(capped.out).split('\n');
    ASSERT_EQ(lines.size(), 1 + kExportRows + 1);  // header, rows 0 to 5000, empty rest
    EXPECT_TRUE(lines[kExportRows].startsWith(c.lastLine)) << lines[kExportRows].toStdString();
    EXPECT_TRUE(Contains(capped.err, "the table ends at " + c.lastEnergy + " MeV\n")) << capped.err;
  }
  // A file that cannot be written.
  const CliRun unwritable =
      Cli(base + QStringList{QStringLiteral("--start=1"), QStringLiteral("--end=2"),
                             QStringLiteral("--step=1"), QStringLiteral("-o"),
                             QStringLiteral("no-such-folder/x.csv")});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_TRUE(Contains(unwritable.err, "The file could not be saved")) << unwritable.err;
}

}  // namespace
