/*
 * Runs the command-line program through the Cli helper and checks restricted stopping powers
 * computed on the spot at a chosen cut-off with --cutoff and --input. Each test builds an argument
 * list, runs one process per call, and compares its status, standard output and standard error
 * with expected text. The values are checked against known check values, against the committed
 * restricted tables at 10 keV, and against a custom material rebuilt from its kept composition.
 * Refused arguments must produce a message, a status and an empty standard output. One test loads
 * the air reference and restricted table into the shared TableSet to get the energy grid, so it
 * depends on those loads succeeding first.
 */
#include <QDir>
#include <QFile>
#include <QProcess>

#include "cli/cli_support.h"
#include "data/loaders.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"
#include "support/fixtures.h"

namespace {

// Folder of the input data, passed after --input; it comes from the build as
// VESTREL_ESTAR_INPUT_DIR.
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);
// Committed tables folder, used as the folder the commands run in unless a test makes its own.
const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);

// Splits on '\n' only, so output that ends with a newline yields a final empty element: a header
// plus one row gives 3 elements, and CRLF rows keep their '\r'.
QStringList Lines(const std::string& text) {
  return QString::fromStdString(text).split(QLatin1Char('\n'));
}

// The commands run in the committed tables, the input data given with --input.
class AtCutoff : public ::testing::Test {
 protected:
  // Fixes the tables folder to the committed one so fixture tests pass only the arguments.
  static CliRun Cli(const QStringList& args) { return ::Cli(kTables, args); }

  // Builds "eval --restricted --cutoff KEV --input DIR MATERIAL" and appends the energies after
  // the material, one row expected per energy.
  static CliRun Eval(const QString& material, const QString& cutoffKeV,
                     const QStringList& energies) {
    return Cli(QStringList{QStringLiteral("eval"), QStringLiteral("--restricted"),
                           QStringLiteral("--cutoff"), cutoffKeV, QStringLiteral("--input"), kInput,
                           material} +
               energies);
  }
};

// The values of the method, as printed (the ratio with the window's four decimals: 1.1140,
// 0.9710 and 1.1137 are the check values 1.114, 0.971 and 1.114); up to twice the cut-off the
// restricted value is the collision value.
TEST_F(AtCutoff, GivesTheCheckValues) {
  // Energy and cut-off as given on the command line, and the expected start of the printed row.
  struct Case {
    QString energy, cutoff;
    std::string line;
  };
  // Rows are energy, collision, restricted and ratio to air, tab-separated; the last case stops
  // after the restricted column, so its ratio is not checked.
  const Case cases[] = {
      {QStringLiteral("1"), QStringLiteral("1"), "1.000E+00\t1.849E+00\t1.254E+00\t1.1140"},
      {QStringLiteral("10"), QStringLiteral("100"), "1.000E+01\t1.968E+00\t1.603E+00\t0.9710"},
      {QStringLiteral("1"), QStringLiteral("10"), "1.000E+00\t1.849E+00\t1.475E+00\t1.1137"},
      // 0.1 MeV is twice 50 keV: no transfer reaches the cut-off.
      {QStringLiteral("0.1"), QStringLiteral("50"), "1.000E-01\t4.115E+00\t4.115E+00\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Lower-case "water, liquid" is passed here, while other tests use "Water, Liquid", so the
    // name lookup must ignore case.
    const CliRun run = Eval(QStringLiteral("water, liquid"), c.cutoff, {c.energy});
    ASSERT_EQ(run.status, 0) << run.err;
    const QStringList lines = Lines(run.out);
    // Header, one row, and the empty element after the final newline.
    ASSERT_EQ(lines.size(), 3);
    // The header repeats the cut-off text as it was given, e.g. "Restricted at 100 keV".
    EXPECT_EQ(lines[0].toStdString(), "Energy (MeV)\tCollision (MeV cm2/g)\tRestricted at " +
                                          c.cutoff.toStdString() +
                                          " keV (MeV cm2/g)\tRatio to air");
    // A prefix match, so text after the expected digits is not compared.
    EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(c.line))) << lines[1].toStdString();
  }

  // The whole range of the input data; an element has no ratio.
  const CliRun ends = Eval(QStringLiteral("Lead"), QStringLiteral("5"),
                           {QStringLiteral("0.001"), QStringLiteral("1e4")});
  // Both ends of the input data's grid, 0.001 and 10000 MeV, must be accepted.
  ASSERT_EQ(ends.status, 0) << ends.err;
  const QStringList lines = Lines(ends.out);
  // Header, two rows, and the empty element after the final newline.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1.000E-03\t"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1.000E+04\t"))) << lines[2].toStdString();
  // An element prints "---" in the ratio column.
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t---"))) << lines[2].toStdString();
}

// The program of a build finds the project's input data without --input, as an installed one
// finds the installed ones.
TEST_F(AtCutoff, TheBuiltProgramFindsTheInputDataItself) {
  // Runs the built executable directly, not through Cli, so the program has to locate the input
  // data on its own.
  QProcess cli;
  cli.setWorkingDirectory(kTables);
  cli.start(QStringLiteral(VESTREL_CLI_EXE),
            {QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--cutoff"),
             QStringLiteral("1"), QStringLiteral("Water, Liquid"), QStringLiteral("1")});
  // Gives the process 30 seconds; a timeout fails the test before the exit code is read.
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  // The same row as the first check value at a 1 keV cut-off, so the data found are the ones
  // kInput names.
  EXPECT_TRUE(cli.readAllStandardOutput().endsWith("\n1.000E+00\t1.849E+00\t1.254E+00\t1.1140\n"));
}

// At 10 keV the values computed on the spot are those of the committed restricted tables at
// their 81 energies, digit for digit as printed, ratio to air included, for every material.
TEST_F(AtCutoff, TenKeVGivesTheCommittedTablesForEveryMaterial) {
  LoadError error;
  // Set before the loads; the energies are then read back from the shared TableSet.
  TableSet.CurrentDataFile = QStringLiteral("RSC/Air.rsc");
  MaterialKind layout = MaterialKind::Compound;
  ASSERT_TRUE(LoadAirReference(kTables, &error) && LoadRestrictedTable(kTables, &layout, &error))
      << error.message().toStdString();
  QStringList energies;
  // TableSet.energy is read from index 1 to kRestrictedRows, turned into text and passed as the
  // energies of both runs.
  for (int i = 1; i <= kRestrictedRows; ++i) energies << ShortestText(TableSet.energy[i]);

  const QList<MaterialFile> files = ListMaterialFiles(kTables, TableFamily::Restricted);
  ASSERT_EQ(files.size(), 279 + 3);  // the database's materials and the three of the key data
  for (const MaterialFile& file : files) {
    SCOPED_TRACE(file.path().toStdString());
    // Without --cutoff, eval reads the committed restricted table of the material file.
    const CliRun tabulated =
        Cli(QStringList{QStringLiteral("eval"), QStringLiteral("--restricted"), file.path()} +
            energies);
    // The same file and energies computed from the input data at 10 keV.
    const CliRun computed = Eval(file.path(), QStringLiteral("10"), energies);
    ASSERT_EQ(tabulated.status, 0) << tabulated.err;
    ASSERT_EQ(computed.status, 0) << computed.err;
    // Drops the header, which differs between the two runs because only the computed one names a
    // cut-off.
    const QStringList expected = Lines(tabulated.out).mid(1);
    ASSERT_EQ(expected.size(), kRestrictedRows + 1);  // the rows and nothing after the last
    // Every row is compared as text, so any change in the last printed digit fails.
    ASSERT_EQ(Lines(computed.out).mid(1), expected);
  }
}

// The equal-interval table at a cut-off has the export's layout; at 10 keV and tabulated
// energies it is the committed table's, byte for byte.
TEST_F(AtCutoff, TableHasTheExportLayout) {
  // Start 1, end 10, step 1 gives ten rows.
  const QStringList rows = {QStringLiteral("--start"), QStringLiteral("1"),
                            QStringLiteral("--end"),   QStringLiteral("10"),
                            QStringLiteral("--step"),  QStringLiteral("1")};
  const QStringList water = {QStringLiteral("table"), QStringLiteral("Water, Liquid"),
                             QStringLiteral("--restricted")};
  const CliRun tabulated = Cli(water + rows);
  const CliRun computed = Cli(water + rows +
                              QStringList{QStringLiteral("--cutoff"), QStringLiteral("10"),
                                          QStringLiteral("--input"), kInput});
  ASSERT_EQ(computed.status, 0) << computed.err;
  // Byte equality covers the header, number format and CRLF line ends.
  EXPECT_EQ(computed.out, tabulated.out);
  EXPECT_TRUE(
      QByteArray::fromStdString(computed.out).startsWith("MeV, Unrestricted, Restricted\r\n"));

  // Another cut-off, from the input data's first energy: the same rows as eval gives.
  const CliRun oneKeV = Cli({QStringLiteral("table"), QStringLiteral("Water, Liquid"),
                             QStringLiteral("--restricted"), QStringLiteral("--cutoff=1"),
                             QStringLiteral("--input"), kInput, QStringLiteral("--start=0.001"),
                             QStringLiteral("--end=1"), QStringLiteral("--step=0.999")});
  ASSERT_EQ(oneKeV.status, 0) << oneKeV.err;
  const QStringList lines = Lines(oneKeV.out);
  // Header, two CRLF rows split on '\n', and the empty element after the last newline.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" 1.0000E-03, "))) << lines[1].toStdString();
  // 1.849 is the collision value that eval prints at 1 MeV.
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral(" 1.0000E+00, 1.849"))) << lines[2].toStdString();
  // 1.25 is the start of eval's restricted value 1.254E+00 at a 1 keV cut-off.
  EXPECT_TRUE(lines[2].contains(QStringLiteral(", 1.25"))) << lines[2].toStdString();
  // The '\r' of the CRLF line end stays because Lines splits on '\n'.
  EXPECT_TRUE(lines[2].endsWith(QLatin1Char('\r')));
}

TEST_F(AtCutoff, RefusesWhatItCannotCompute) {
  struct Case {
    QStringList args;
    int status;
    std::string message;
  };
  // Prefix for the table cases; each case adds its cut-off and energy range.
  const QStringList table = {QStringLiteral("table"), QStringLiteral("Water, Liquid"),
                             QStringLiteral("--restricted"), QStringLiteral("--input"), kInput};
  // Status 1 marks values that cannot be computed; status 2 marks options used without the option
  // they need.
  const Case cases[] = {
      {{QStringLiteral("0.5"), QStringLiteral("water, liquid"), QStringLiteral("1")},
       1,
       "the cut-off 0.5 keV is below 1 keV. The restricted formula assumes a cut-off far above "
       "the binding energies"},
      {{QStringLiteral("0"), QStringLiteral("water, liquid"), QStringLiteral("1")},
       1,
       "below 1 keV"},
      {{QStringLiteral("-5"), QStringLiteral("water, liquid"), QStringLiteral("1")},
       1,
       "below 1 keV"},
      {{QStringLiteral("5keV"), QStringLiteral("water, liquid"), QStringLiteral("1")},
       1,
       "the cut-off \"5keV\" is not a number of keV"},
      {{QStringLiteral("nan"), QStringLiteral("water, liquid"), QStringLiteral("1")},
       1,
       "not a number"},
      {{QStringLiteral("1e999"), QStringLiteral("water, liquid"), QStringLiteral("1")},
       1,
       "too large"},
      {{QStringLiteral("5"), QStringLiteral("Kryptonite"), QStringLiteral("1")},
       1,
       "no material \"Kryptonite\" in RST or RSC"},
      {table + QStringList{QStringLiteral("--cutoff=5"), QStringLiteral("--start=9000"),
                           QStringLiteral("--end=11000"), QStringLiteral("--step=1000")},
       1,
       "The table would have a row at 11000 MeV. With --cutoff the energies run from 0.001 MeV "
       "to 10000 MeV."},
      {table + QStringList{QStringLiteral("--cutoff=5"), QStringLiteral("--start=0.0005"),
                           QStringLiteral("--end=1"), QStringLiteral("--step=0.5")},
       1, "a row at 0.0005 MeV"},
      {table + QStringList{QStringLiteral("--cutoff=0.9"), QStringLiteral("--start=1"),
                           QStringLiteral("--end=2"), QStringLiteral("--step=1")},
       1, "below 1 keV"},
      {{QStringLiteral("eval"), QStringLiteral("--cutoff"), QStringLiteral("5"),
        QStringLiteral("water, liquid"), QStringLiteral("1")},
       2,
       "--cutoff goes with --restricted"},
      {{QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--input"), kInput,
        QStringLiteral("water, liquid"), QStringLiteral("1")},
       2,
       "--input goes with --cutoff"},
  };
  for (const Case& c : cases) {
    // Cases that do not start with a command get "eval --restricted --input DIR --cutoff" in
    // front, so their first element is the cut-off value.
    const QStringList args =
        c.args.first() == QLatin1String("eval") || c.args.first() == QLatin1String("table")
            ? c.args
            : QStringList{QStringLiteral("eval"), QStringLiteral("--restricted"),
                          QStringLiteral("--input"), kInput, QStringLiteral("--cutoff")} +
                  c.args;
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CliRun run = Cli(args);
    // A refused command must print nothing to standard output, so the table range is checked
    // before any row is written.
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }

  // Energies outside the input data's grid are refused one by one; the others are printed.
  const CliRun energies = Eval(QStringLiteral("water, liquid"), QStringLiteral("5"),
                               {QStringLiteral("0.0009"), QStringLiteral("1"),
                                QStringLiteral("10001"), QStringLiteral("x")});
  // One refused energy makes the status 1 even though the others are printed.
  EXPECT_EQ(energies.status, 1);
  // Header, the single row for 1 MeV, and the empty element after the final newline.
  EXPECT_EQ(Lines(energies.out).size(), 3);
  const std::string range =
      "This energy is out of range. With --cutoff the energies run from "
      "0.001 MeV to 10000 MeV.\n";
  // Messages come in the order of the arguments, one per refused energy.
  EXPECT_EQ(energies.err, "vestrel-cli: energy \"0.0009\": " + range +
                              "vestrel-cli: energy \"10001\": " + range +
                              "vestrel-cli: energy \"x\": " + range);
}

// A custom material is computed again from the composition kept beside its tables; without it
// the command says what is missing.
TEST(CutoffOfACustomMaterial, IsComputedFromItsKeptComposition) {
  // An empty temporary tables folder; only Air.rsc is copied in before the material is made.
  TableDir tables;
  QFile air(kTables + QStringLiteral("/RSC/Air.rsc"));
  ASSERT_TRUE(air.open(QIODevice::ReadOnly));
  tables.write(QStringLiteral("RSC/Air.rsc"), air.readAll());
  // The density, mean excitation and mass fractions of liquid water, so the results can be
  // compared with the committed "Water, Liquid".
  const CliRun made =
      Cli(tables.path(),
          {QStringLiteral("material"), QStringLiteral("My Water"), QStringLiteral("--density"),
           QStringLiteral("1"), QStringLiteral("--mean-excitation"), QStringLiteral("75"),
           QStringLiteral("--composition"), QStringLiteral("1:0.111894,8:0.888106"),
           QStringLiteral("--input"), kInput});
  ASSERT_EQ(made.status, 0) << made.err;
  const QStringList at = {QStringLiteral("eval"),     QStringLiteral("--restricted"),
                          QStringLiteral("--cutoff"), QStringLiteral("3"),
                          QStringLiteral("--input"),  kInput};
  const QStringList energies = {QStringLiteral("0.002"), QStringLiteral("0.5"),
                                QStringLiteral("700")};
  // The custom material is looked up in lower case in its own folder, and its restricted values
  // are computed at a 3 keV cut-off.
  const CliRun mine = Cli(tables.path(), at + QStringList{QStringLiteral("my water")} + energies);
  ASSERT_EQ(mine.status, 0) << mine.err;
  const CliRun listed = Cli(kTables, at + QStringList{QStringLiteral("water, liquid")} + energies);
  // All three energies, including 700 MeV, must print the same rows as the committed material.
  EXPECT_EQ(mine.out, listed.out);

  // A composition that its table was not made from (here another density) is refused.
  QFile composition(tables.path() + QStringLiteral("/RSC/My Water.composition"));
  ASSERT_TRUE(composition.open(QIODevice::ReadOnly));
  // The composition file uses CRLF line ends, so the replace below matches "density 1\r\n"
  // exactly.
  QByteArray text = composition.readAll();
  composition.close();
  text.replace("density 1\r\n", "density 1.01\r\n");
  tables.write(QStringLiteral("RSC/My Water.composition"), text);
  const CliRun other =
      Cli(tables.path(), at + QStringList{QStringLiteral("my water"), QStringLiteral("1")});
  // Status 1 with no output, as for the other refusals.
  EXPECT_EQ(other.status, 1);
  // The density shows only where the density effect does: from 0.55 MeV on.
  EXPECT_TRUE(Contains(other.err,
                       "RSC/My Water.rsc was not computed from the composition and "
                       "input data at hand: at 0.55 MeV it holds 1.994999 MeV cm2/g "
                       "where they give 1.99483."))
      << other.err;
  EXPECT_TRUE(other.out.empty());

  // With the composition gone, the cut-off cannot be computed, and the message names the table
  // whose composition is missing.
  tables.remove(QStringLiteral("RSC/My Water.composition"));
  const CliRun lost =
      Cli(tables.path(), at + QStringList{QStringLiteral("my water"), QStringLiteral("1")});
  EXPECT_EQ(lost.status, 1);
  EXPECT_TRUE(Contains(lost.err, "The composition of \"RSC/My Water.rsc\" is not known"))
      << lost.err;
}

}  // namespace
