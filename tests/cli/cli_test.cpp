/*
 * Runs vestrel-cli in two ways and checks what it prints. Most tests call RunCli in this process
 * through the VestrelCli fixture, whose SetUp writes the standard set of tables into a fresh
 * folder for each test, so tests that add or remove files do not affect each other. The other
 * tests start the built executable with QProcess to check the exact stdout bytes, the exit status
 * and the locale. The exit statuses seen here are 0 on success, 1 when a material or an energy
 * fails, and 2 for wrong usage.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/cli_support.h"
#include "equal_interval/equal_interval.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"
#include "support/fixtures.h"

namespace {

// Builds one expected row of the text output of eval: fields joined by tabs, ending in a bare
// "\n". The CSV output checked further down ends its lines in "\r\n" instead.
std::string Line(const QStringList& fields) {
  return fields.join(QLatin1Char('\t')).toStdString() + "\n";
}

// Each output line is family, path relative to the table folder, and the material's name,
// separated by tabs. Unrestricted files come first, and within each family the STP or RST folder
// comes before STC or RSC. Names keep the case in which the fixture files carry them.
TEST_F(VestrelCli, ListsBothFamiliesWithTheNamesTheWindowsShow) {
  const CliRun run = Cli({QStringLiteral("list")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "unrestricted\tSTP/Aluminum.stp\tALUMINUM\n"
            "unrestricted\tSTP/Lead.stp\tLEAD\n"
            "unrestricted\tSTC/Air.stc\tAIR, DRY (NEAR SEA LEVEL)\n"
            "unrestricted\tSTC/Water, Liquid.stc\tWATER, LIQUID\n"
            "restricted\tRST/Aluminum.rst\tAluminum\n"
            "restricted\tRSC/Air.rsc\tAir\n"
            "restricted\tRSC/Water, Liquid.rsc\tWater, Liquid\n");
}

// Mix is written into both STP and STC. A bare "mix" resolves to STC/Mix.stc, while "Mix.stp"
// picks the STP file by its extension.
TEST_F(VestrelCli, FindsMaterialsByPathFileNameOrNameInAnyCase) {
  // A name in both folders of a family, as a custom material's files are.
  tables.write(QStringLiteral("STP/Mix.stp"),
               UnrestrictedFixture(QStringLiteral("Electrons in  MIX"), 1.0, 70.0));
  tables.write(QStringLiteral("STC/Mix.stc"),
               UnrestrictedFixture(QStringLiteral("Electrons in  MIX"), 1.0, 70.0));
  // A file whose title names another file's stem.
  tables.write(QStringLiteral("STC/Other.stc"),
               UnrestrictedFixture(QStringLiteral("Electrons in  LEAD OXIDE"), 1.0, 70.0));
  // The title LEAD OXIDE of STC/Other.stc matches the stem of this file, so the bare query "Lead
  // Oxide" is expected to be refused. With ".stc" added, the same query matches only this file.
  tables.write(QStringLiteral("STC/Lead Oxide.stc"),
               UnrestrictedFixture(QStringLiteral("Electrons in  PBO"), 1.0, 70.0));
  struct Case {
    TableFamily family;
    QString query;
    // An empty path means the lookup must fail. Examples are a partial name such as "Water", a
    // file from the other family, or a material missing from that family.
    QString path;  // "" = refused
  };
  const Case cases[] = {
      {TableFamily::Unrestricted, QStringLiteral("aluminum"), QStringLiteral("STP/Aluminum.stp")},
      {TableFamily::Unrestricted, QStringLiteral("WATER, LIQUID"),
       QStringLiteral("STC/Water, Liquid.stc")},
      {TableFamily::Unrestricted, QStringLiteral("water, liquid.STC"),
       QStringLiteral("STC/Water, Liquid.stc")},
      {TableFamily::Unrestricted, QStringLiteral("air, dry (near sea level)"),
       QStringLiteral("STC/Air.stc")},
      {TableFamily::Unrestricted, QStringLiteral("stp/lead.stp"), QStringLiteral("STP/Lead.stp")},
      {TableFamily::Unrestricted, QStringLiteral("mix"), QStringLiteral("STC/Mix.stc")},
      {TableFamily::Unrestricted, QStringLiteral("Mix.stp"), QStringLiteral("STP/Mix.stp")},
      {TableFamily::Unrestricted, QStringLiteral("Lead Oxide"), QString()},
      {TableFamily::Unrestricted, QStringLiteral("lead oxide.stc"),
       QStringLiteral("STC/Lead Oxide.stc")},
      {TableFamily::Unrestricted, QStringLiteral("Water"), QString()},
      {TableFamily::Unrestricted, QStringLiteral("Aluminum.rst"), QString()},
      {TableFamily::Restricted, QStringLiteral("ALUMINUM"), QStringLiteral("RST/Aluminum.rst")},
      {TableFamily::Restricted, QStringLiteral("water, liquid"),
       QStringLiteral("RSC/Water, Liquid.rsc")},
      {TableFamily::Restricted, QStringLiteral("Lead"), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.toStdString());
    MaterialFile found;
    QString problem;
    const bool ok = FindMaterialFile(tables.path(), c.family, c.query, &found, &problem);
    // Success must agree exactly with whether a path is expected, and the problem text is printed
    // to show why a lookup failed.
    EXPECT_EQ(ok, !c.path.isEmpty()) << problem.toStdString();
    if (ok) {
      EXPECT_EQ(found.path(), c.path);
    } else {
      // A refusal must quote the query as the user typed it.
      EXPECT_TRUE(problem.contains(c.query)) << problem.toStdString();
    }
  }
}

// The energies after the material are evaluated in order, and an energy may carry a " MeV" suffix.
// Rows for good energies still reach stdout when others fail. Below range, above range and
// non-numeric input all get the same out-of-range message.
TEST_F(VestrelCli, EvaluatesLikeTheUnrestrictedWindow) {
  const std::vector<double> e = FixtureEnergies();
  const double scale = 1.2;  // Water, Liquid of the standard set
  // Row 5 lies below 0.01 MeV: no csda range and no yield; row 40 has them.
  const CliRun run = Cli({QStringLiteral("eval"), QStringLiteral("water, liquid"),
                          QString::number(e[5]), QString::number(e[40]) + QStringLiteral(" MeV"),
                          QStringLiteral("0.0009"), QStringLiteral("1001"), QStringLiteral("abc")});
  // The status is 1 because some energies failed, even though two rows were printed.
  EXPECT_EQ(run.status, 1);
  const std::string header =
      "Energy (MeV)\tCollision (MeV cm2/g)\tRadiative (MeV cm2/g)\tTotal (MeV cm2/g)\t"
      "CSDA range (g/cm2)\tRadiation yield\n";
  EXPECT_EQ(
      run.out,
      header +
          Line({BoxText(e[5]), BoxText(FixtureCollision(e[5], scale)),
                BoxText(FixtureRadiative(e[5], scale)), BoxText(FixtureTotal(e[5], scale)),
                QStringLiteral("no data"), QStringLiteral("no data")}) +
          Line({BoxText(e[40]), BoxText(FixtureCollision(e[40], scale)),
                BoxText(FixtureRadiative(e[40], scale)), BoxText(FixtureTotal(e[40], scale)),
                BoxText(FixtureCsdaRange(e[40], scale)), BoxText(FixtureYield(e[40], scale))}));
  // Each bad energy gets its own stderr line, in the order given, and quotes the input exactly.
  EXPECT_EQ(run.err,
            "vestrel-cli: energy \"0.0009\": This energy is out of range.\n"
            "vestrel-cli: energy \"1001\": This energy is out of range.\n"
            "vestrel-cli: energy \"abc\": This energy is out of range.\n");
}

// In the restricted table, water gets a ratio to air of 1.2 / 1.1, printed with four decimals
// through the mask "0.0000". Aluminum gets "---" in that column instead.
TEST_F(VestrelCli, EvaluatesLikeTheRestrictedWindowWithTheRatioForCompoundsOnly) {
  const double E = FixtureEnergies()[50];
  const CliRun water = Cli({QStringLiteral("eval"), QStringLiteral("--restricted"),
                            QStringLiteral("Water, Liquid"), QString::number(E)});
  ASSERT_EQ(water.status, 0) << water.err;
  EXPECT_EQ(water.out,
            "Energy (MeV)\tCollision (MeV cm2/g)\tRestricted (MeV cm2/g)\tRatio to air\n" +
                Line({BoxText(E), BoxText(FixtureCollision(E, 1.2)),
                      BoxText(FixtureRestricted(E, 1.2)), FormatMask(1.2 / 1.1, "0.0000")}));

  // "--restricted" is accepted after the material name as well as before it.
  const CliRun aluminum =
      Cli({QStringLiteral("eval"), QStringLiteral("aluminum"), QStringLiteral("--restricted"),
           QString::number(E), QStringLiteral("0.009")});
  EXPECT_EQ(aluminum.status, 1);
  EXPECT_TRUE(Contains(aluminum.out, Line({BoxText(E), BoxText(FixtureCollision(E)),
                                           BoxText(FixtureRestricted(E)), QStringLiteral("---")})))
      << aluminum.out;
  EXPECT_TRUE(Contains(aluminum.err, "\"0.009\": This energy is out of range.")) << aluminum.err;

  // The restricted values need the air reference, as the restricted window does.
  tables.remove(QStringLiteral("RSC/Air.rsc"));
  const CliRun noAir = Cli({QStringLiteral("eval"), QStringLiteral("--restricted"),
                            QStringLiteral("aluminum"), QStringLiteral("1")});
  EXPECT_EQ(noAir.status, 1);
  EXPECT_TRUE(Contains(noAir.err, "RSC/Air.rsc")) << noAir.err;
  EXPECT_TRUE(noAir.out.empty());
}

// Lookup failures exit with 1, usage errors with 2. In every case the only output is the message
// on stderr.
TEST_F(VestrelCli, RefusesUnknownMaterialsAndWrongUsage) {
  struct Case {
    QStringList args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{QStringLiteral("eval"), QStringLiteral("Gold"), QStringLiteral("1")},
       1,
       "no material \"Gold\" in STP or STC"},
      {{QStringLiteral("table"), QStringLiteral("Gold"), QStringLiteral("--start=1"),
        QStringLiteral("--end=2"), QStringLiteral("--step=1")},
       1,
       "no material \"Gold\""},
      {{QStringLiteral("eval"), QStringLiteral("Lead")}, 2, "at least one energy"},
      {{QStringLiteral("eval"), QStringLiteral("--cold"), QStringLiteral("Lead")},
       2,
       "unknown option \"--cold\""},
      {{QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start"),
        QStringLiteral("1")},
       2,
       "--end MEV is missing"},
      {{QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start"),
        QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("2"),
        QStringLiteral("--step")},
       2,
       "--step needs a value"},
      {{QStringLiteral("frobnicate")}, 2, "unknown command \"frobnicate\""},
      {{}, 2, "a command is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// Each command's --help exits 0, writes its usage on stdout and writes nothing to stderr. The
// top-level --help shows the general usage.
TEST_F(VestrelCli, EveryCommandHasHelp) {
  for (const char* command :
       {"list", "eval", "table", "material", "range", "density-effect", "spr"}) {
    const CliRun run = Cli({QLatin1String(command), QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Contains(run.out, std::string("usage: vestrel-cli ") + command)) << run.out;
    EXPECT_TRUE(run.err.empty());
  }
  const CliRun main = Cli({QStringLiteral("--help")});
  EXPECT_EQ(main.status, 0);
  EXPECT_TRUE(Contains(main.out, "usage: vestrel-cli COMMAND")) << main.out;
}

// --format csv and json give the same values as the text, in fields that scripts read by name:
// CSV with a heading line and quoted fields where needed, JSON an array of objects whose field
// names carry the units, null where the text shows "no data" or "---".
TEST_F(VestrelCli, PrintsTextCsvOrJson) {
  // CSV ends its lines in CR LF, starts with a heading line, and quotes fields that contain a
  // comma, such as the water path and name.
  const CliRun csv =
      Cli({QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("csv")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(Contains(csv.out, "family,file,name\r\nunrestricted,STP/Aluminum.stp,ALUMINUM\r\n"))
      << csv.out;
  EXPECT_TRUE(Contains(csv.out, "restricted,\"RSC/Water, Liquid.rsc\",\"Water, Liquid\"\r\n"))
      << csv.out;

  // Parse errors and non-array documents are reported as test failures, but the lambda still
  // returns document.array(). Qt gives an empty array for a non-array document, so the following
  // size checks fail instead of crashing.
  const auto json = [](const CliRun& run) {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    EXPECT_TRUE(document.isArray()) << run.out;
    return document.array();
  };
  const QJsonArray list = json(Cli({QStringLiteral("list"), QStringLiteral("--format=json")}));
  // The JSON list has the same seven materials in the same order as the text, so index 3 is the
  // STC water file.
  ASSERT_EQ(list.size(), 7);
  EXPECT_EQ(list[3].toObject(),
            (QJsonObject{{QStringLiteral("family"), QStringLiteral("unrestricted")},
                         {QStringLiteral("file"), QStringLiteral("STC/Water, Liquid.stc")},
                         {QStringLiteral("name"), QStringLiteral("WATER, LIQUID")}}));

  const std::vector<double> e = FixtureEnergies();
  const QJsonArray unrestricted =
      json(Cli({QStringLiteral("eval"), QStringLiteral("--format"), QStringLiteral("json"),
                QStringLiteral("water, liquid"), QString::number(e[5]), QString::number(e[40])}));
  ASSERT_EQ(unrestricted.size(), 2);
  const QJsonObject low = unrestricted[0].toObject();
  // QJsonObject keeps its keys sorted, so this list is alphabetical and says nothing about the
  // order of fields in the output.
  EXPECT_EQ(low.keys(),
            (QStringList{
                QStringLiteral("collision_MeV_cm2_per_g"), QStringLiteral("csda_range_g_per_cm2"),
                QStringLiteral("energy_MeV"), QStringLiteral("radiation_yield"),
                QStringLiteral("radiative_MeV_cm2_per_g"), QStringLiteral("total_MeV_cm2_per_g")}));
  // Both sides go through BoxText, so the JSON number only has to match the text's printed
  // precision.
  EXPECT_EQ(BoxText(low[QStringLiteral("collision_MeV_cm2_per_g")].toDouble()),
            BoxText(FixtureCollision(e[5], 1.2)));
  // Row 5 lies below the csda data, so JSON gives null where the text shows "no data".
  EXPECT_TRUE(low[QStringLiteral("csda_range_g_per_cm2")].isNull());
  EXPECT_EQ(BoxText(unrestricted[1][QStringLiteral("csda_range_g_per_cm2")].toDouble()),
            BoxText(FixtureCsdaRange(e[40], 1.2)));

  const QJsonArray aluminum = json(
      Cli({QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--format=json"),
           QStringLiteral("aluminum"), QString::number(e[50])}));
  ASSERT_EQ(aluminum.size(), 1);
  EXPECT_EQ(BoxText(aluminum[0][QStringLiteral("restricted_MeV_cm2_per_g")].toDouble()),
            BoxText(FixtureRestricted(e[50])));
  // JSON gives null for aluminum's ratio, where the text shows "---".
  EXPECT_TRUE(aluminum[0][QStringLiteral("ratio_to_air")].isNull());
  const CliRun waterCsv =
      Cli({QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--format=csv"),
           QStringLiteral("water, liquid"), QString::number(e[50])});
  const QStringList waterFields = {BoxText(e[50]), BoxText(FixtureCollision(e[50], 1.2)),
                                   BoxText(FixtureRestricted(e[50], 1.2)),
                                   FormatMask(1.2 / 1.1, "0.0000")};
  // Restricted CSV uses the text column titles joined by commas instead of tabs.
  EXPECT_EQ(waterCsv.out,
            "Energy (MeV),Collision (MeV cm2/g),Restricted (MeV cm2/g),Ratio to air\r\n" +
                waterFields.join(QLatin1Char(',')).toStdString() + "\r\n");

  // table: text and csv are the dialog's CSV; json the same rows and masks.
  const QStringList table = {QStringLiteral("table"), QStringLiteral("lead"),
                             QStringLiteral("--start=1"), QStringLiteral("--end=3"),
                             QStringLiteral("--step=1")};
  // For table, text output and --format=text are both the CSV.
  const CliRun text = Cli(table);
  EXPECT_EQ(Cli(table + QStringList{QStringLiteral("--format=csv")}).out, text.out);
  EXPECT_EQ(Cli(table + QStringList{QStringLiteral("--format=text")}).out, text.out);
  const QJsonArray rows = json(Cli(table + QStringList{QStringLiteral("--format=json")}));
  ASSERT_EQ(rows.size(), 3);
  // Index 3 of the split is the third data row, because index 0 is the heading. Field 2 is the
  // radiative column, and the mask " 0.0000E+00" turns the JSON number back into that CSV field.
  EXPECT_EQ(
      FormatMask(rows[2][QStringLiteral("radiative_MeV_cm2_per_g")].toDouble(), " 0.0000E+00"),
      QString::fromStdString(text.out).split(QStringLiteral("\r\n"))[3].split(QLatin1Char(','))[2]);

  // An unknown format is wrong usage, so the status is 2.
  const CliRun wrong = Cli({QStringLiteral("list"), QStringLiteral("--format=xml")});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(Contains(wrong.err, "--format \"xml\" is not one of text, csv and json"))
      << wrong.err;
}

// The program itself: exit status, stdout bytes unchanged (CR LF), messages on stderr.
TEST_F(VestrelCli, TheProgramWritesBytesAndStatus) {
  // The built executable runs in the fixture's table folder. Its raw stdout must equal the
  // in-process output byte for byte, so the CR LF line ends must come through unchanged.
  QProcess cli;
  cli.setWorkingDirectory(tables.path());
  cli.start(QStringLiteral(VESTREL_CLI_EXE),
            {QStringLiteral("table"), QStringLiteral("LEAD"), QStringLiteral("--start"),
             QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("3"),
             QStringLiteral("--step"), QStringLiteral("1")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0);
  EXPECT_EQ(QString::fromStdString(
                Cli({QStringLiteral("table"), QStringLiteral("LEAD"), QStringLiteral("--start"),
                     QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("3"),
                     QStringLiteral("--step"), QStringLiteral("1")})
                    .out)
                .toLatin1(),
            cli.readAllStandardOutput());

  // The same QProcess object is reused for a failing run. Its status must be 1, stdout must stay
  // empty, and the message must go to stderr.
  cli.start(QStringLiteral(VESTREL_CLI_EXE),
            {QStringLiteral("eval"), QStringLiteral("nothing"), QStringLiteral("1")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 1);
  EXPECT_TRUE(cli.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(cli.readAllStandardError().contains("no material \"nothing\""));
}

// Whatever locale the command runs in (the test programs run again under decimal-comma
// locales), vestrel-cli prints the bytes it prints in the "C" locale, from the committed
// tables.
TEST(VestrelCliInEveryLocale, PrintsTheBytesOfTheCLocale) {
  // Uses the committed tables, not the fixture's, so exact values can be checked further down.
  const QString tables = QStringLiteral(VESTREL_TABLES_DIR);
  // Runs the executable either in the inherited locale or with LC_ALL forced to "C" on top of the
  // system environment. In both cases it must exit with status 0.
  auto run = [&](const QStringList& args, bool cLocale) {
    QProcess cli;
    cli.setWorkingDirectory(tables);
    if (cLocale) {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
      cli.setProcessEnvironment(environment);
    }
    cli.start(QStringLiteral(VESTREL_CLI_EXE), args);
    EXPECT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    return cli.readAllStandardOutput();
  };
  const QStringList eval = {QStringLiteral("eval"), QStringLiteral("Aluminum"),
                            QStringLiteral("0.5"), QStringLiteral("0.03"), QStringLiteral("1e1")};
  const QStringList evalRestricted = {QStringLiteral("eval"), QStringLiteral("--restricted"),
                                      QStringLiteral("Water, Liquid"), QStringLiteral("0.5")};
  const QStringList table = {QStringLiteral("table"),   QStringLiteral("Aluminum"),
                             QStringLiteral("--start"), QStringLiteral("0.1"),
                             QStringLiteral("--end"),   QStringLiteral("10"),
                             QStringLiteral("--step"),  QStringLiteral("0.1")};
  for (const QStringList& args : {eval, evalRestricted, table}) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const QByteArray here = run(args, false);
    EXPECT_EQ(here, run(args, true));
    // Three outputs must all be equal: the inherited locale, the C locale, and the in-process run
    // under the test program's own locale.
    EXPECT_EQ(here.toStdString(), ::Cli(tables, args).out);  // in this process, in its locale
  }

  // Five pieces are expected: the heading, three rows, and the empty piece after the last "\n".
  // The value "1e1" is accepted and printed as 1.000E+01.
  const QList<QByteArray> values = run(eval, false).split('\n');
  ASSERT_EQ(values.size(), 5);
  EXPECT_TRUE(values[1].startsWith("5.000E-01\t")) << values[1].toStdString();
  // Pins one full row of committed values, each printed in E notation with four significant
  // digits.
  EXPECT_EQ(values[2], "3.000E-02\t7.287E+00\t7.059E-03\t7.294E+00\t2.367E-03\t5.353E-04");
  EXPECT_TRUE(values[3].startsWith("1.000E+01\t")) << values[3].toStdString();
  EXPECT_TRUE(run(evalRestricted, false).contains("\n5.000E-01\t"));

  // Steps of 0.1 from 0.1 to 10 give 100 rows. Adding the heading and the empty piece after the
  // final line end gives 102 pieces.
  const QList<QByteArray> rows = run(table, false).split('\n');
  ASSERT_EQ(rows.size(), 1 + 100 + 1);
  // Splitting on '\n' leaves each '\r' at the end of its line. Each row must hold three
  // comma-separated fields, each a space followed by d.dddd E±dd.
  const QRegularExpression row(
      QStringLiteral(R"(^( \d\.\d{4}E[+-]\d\d,){2} \d\.\d{4}E[+-]\d\d\r$)"));
  for (qsizetype k = 1; k <= 100; ++k) {
    EXPECT_TRUE(row.match(QString::fromLatin1(rows[k])).hasMatch()) << rows[k].toStdString();
  }
}

}  // namespace
