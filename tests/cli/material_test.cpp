/*
 * Checks the "material" command, which computes a custom material from its density, mean
 * excitation and either mass fractions or a chemical formula. It writes a compound into STC and
 * RSC and an element into STP and RST, with a ".composition" file beside the restricted table.
 * Each test builds an argument list from Water, runs it in a temporary TableDir, and then compares
 * the files written and the output of the "list" and "eval" commands with the committed tables.
 * The refusal tests check the status and message, and that no table was written or changed.
 * --replace removes the old material's files whatever their family.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "cli/cli_support.h"
#include "support/fixtures.h"

namespace {

// Folder of the input data, passed after --input; it comes from the build as
// VESTREL_ESTAR_INPUT_DIR.
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

// Tests change entries by index: 3 is the density, 5 the mean excitation, 7 the composition and 9
// the input folder; resize(8) drops --input and its folder.
QStringList Water(const QString& name) {
  return {QStringLiteral("material"),          name,
          QStringLiteral("--density"),         QStringLiteral("1.0"),
          QStringLiteral("--mean-excitation"), QStringLiteral("75"),
          QStringLiteral("--composition"),     QStringLiteral("1:0.111894, 8:0.888106"),
          QStringLiteral("--input"),           kInput};
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Liquid water computed as a custom material gives the committed tables' values: its two
// files land in the compounds' folders (an element's in the elements' folders) with its
// composition beside the restricted one, and the commands find them by name.
TEST(CustomMaterial, WritesTheTwoFilesOfItsFamilyThatTheWindowsList) {
  TableDir tables;
  // Copies the committed Air.rsc, the only file in the folder before the materials are made.
  tables.write(QStringLiteral("RSC/Air.rsc"),
               ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/RSC/Air.rsc")));
  const CliRun made = Cli(tables.path(), Water(QStringLiteral("My Water")));
  ASSERT_EQ(made.status, 0) << made.err;
  QStringList oxygen = Water(QStringLiteral("My Oxygen"));
  // A single element, oxygen, sends the material to the element folders STP and RST.
  oxygen[7] = QStringLiteral("8:1");
  const CliRun element = Cli(tables.path(), oxygen);
  ASSERT_EQ(element.status, 0) << element.err;
  // Each run prints one "wrote" line per file in the order unrestricted, restricted, then
  // composition, with the full path.
  EXPECT_EQ(made.out + element.out,
            "wrote " + tables.path().toStdString() + "/STC/My Water.stc\n" + "wrote " +
                tables.path().toStdString() + "/RSC/My Water.rsc\n" + "wrote " +
                tables.path().toStdString() + "/RSC/My Water.composition\n" + "wrote " +
                tables.path().toStdString() + "/STP/My Oxygen.stp\n" + "wrote " +
                tables.path().toStdString() + "/RST/My Oxygen.rst\n" + "wrote " +
                tables.path().toStdString() + "/RST/My Oxygen.composition\n");
  // QDir sorts by name by default, which gives the order of the expected lists.
  const auto names = [&](const char* folder) {
    return QDir(tables.path() + QLatin1Char('/') + QLatin1String(folder)).entryList(QDir::Files);
  };
  EXPECT_EQ(names("STP"), QStringList{QStringLiteral("My Oxygen.stp")});
  EXPECT_EQ(names("RST"), (QStringList{QStringLiteral("My Oxygen.composition"),
                                       QStringLiteral("My Oxygen.rst")}));
  EXPECT_EQ(names("STC"), QStringList{QStringLiteral("My Water.stc")});
  EXPECT_EQ(names("RSC"),
            (QStringList{QStringLiteral("Air.rsc"), QStringLiteral("My Water.composition"),
                         QStringLiteral("My Water.rsc")}));
  // Everything but the title line is the committed table's.
  const auto afterTitle = [](const QByteArray& bytes) { return bytes.mid(bytes.indexOf('\n')); };
  EXPECT_EQ(afterTitle(ReadAll(tables.path() + QStringLiteral("/STC/My Water.stc"))),
            afterTitle(ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/STC/Water, Liquid.stc"))));

  const CliRun list = Cli(tables.path(), {QStringLiteral("list")});
  // The unrestricted table's title is in upper case, the restricted one keeps the name as given.
  EXPECT_TRUE(Contains(list.out, "unrestricted\tSTC/My Water.stc\tMY WATER\n")) << list.out;
  EXPECT_TRUE(Contains(list.out, "restricted\tRSC/My Water.rsc\tMy Water\n")) << list.out;

  const QStringList energies = {QStringLiteral("0.005"), QStringLiteral("1.5"),
                                QStringLiteral("300")};
  const CliRun mine =
      Cli(tables.path(), QStringList{QStringLiteral("eval"), QStringLiteral("--restricted"),
                                     QStringLiteral("my water")} +
                             energies);
  // Status 1 comes from the refused 0.005 MeV; the two energies inside the table are still
  // printed.
  ASSERT_EQ(mine.status, 1);  // 0.005 MeV lies below the restricted table
  const CliRun committed = Cli(QStringLiteral(VESTREL_TABLES_DIR),
                               QStringList{QStringLiteral("eval"), QStringLiteral("--restricted"),
                                           QStringLiteral("water, liquid")} +
                                   energies);
  // The committed material refuses the same energy, so both outputs hold the same rows.
  EXPECT_EQ(mine.out, committed.out);
  EXPECT_TRUE(Contains(mine.out, "\t1.")) << mine.out;  // the ratio to air of a compound
}

// Without --input the program reads the input data beside it: a program of the build folder
// finds the project's, as an installed one finds the installed ones.
TEST(CustomMaterial, TheProgramFindsItsInputDataWithoutInput) {
  TableDir tables;
  tables.write(QStringLiteral("RSC/Air.rsc"),
               ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/RSC/Air.rsc")));
  QStringList args = Water(QStringLiteral("My Water"));
  // Keeps the first eight arguments, through the composition value.
  args.resize(8);  // no --input DIR
  // Runs the built executable, not Cli, so that it has to find the input data beside itself.
  QProcess cli;
  cli.setWorkingDirectory(tables.path());
  cli.start(QStringLiteral(VESTREL_CLI_EXE), args);
  // Computing both tables may take longer, so the timeout is 60 seconds.
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  const auto afterTitle = [](const QByteArray& bytes) { return bytes.mid(bytes.indexOf('\n')); };
  const QByteArray written = ReadAll(tables.path() + QStringLiteral("/STC/My Water.stc"));
  ASSERT_FALSE(written.isEmpty());
  EXPECT_EQ(afterTitle(written),
            afterTitle(ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/STC/Water, Liquid.stc"))));
  EXPECT_TRUE(QFileInfo::exists(tables.path() + QStringLiteral("/RSC/My Water.rsc")));
}

TEST(CustomMaterial, RefusesWhatWouldBreakTheTables) {
  TableDir tables;
  // The folder is filled with writeStandardSet; the refusals below must leave it as it was.
  tables.writeStandardSet();
  struct Case {
    QStringList args;
    int status;
    std::string message;
  };
  QStringList badComposition = Water(QStringLiteral("Mix"));
  badComposition[7] = QStringLiteral("1:0.5,8:0.4");
  QStringList badDensity = Water(QStringLiteral("Mix"));
  badDensity[3] = QStringLiteral("dense");
  QStringList noInput = Water(QStringLiteral("Mix"));
  noInput[9] = tables.path() + QStringLiteral("/no-input");
  QStringList withoutInput = Water(QStringLiteral("Mix"));
  withoutInput.resize(8);
  // A fraction that its composition file could not read back.
  QStringList subnormal = Water(QStringLiteral("Mix"));
  // 1e-310 is below the smallest normal double.
  subnormal[7] = QStringLiteral("8:1,1:1e-310");
  // Status 1 marks input that cannot be used; status 2 marks an argument that does not parse.
  const Case cases[] = {
      {subnormal, 1, "the mass fraction is too small to compute with"},
      {Water(QStringLiteral("Water, Liquid")), 1, "STC/Water, Liquid.stc already exists"},
      {Water(QStringLiteral("air")), 1, "would replace Air.rsc"},
      {badComposition, 1, "sum"},
      {badDensity, 2, "--density \"dense\" is not a number"},
      {noInput, 1, "The input data of the table generator in"},
      {withoutInput, 1, "The input data of the table generator were not found: no --input DIR"},
  };
  const QByteArray water = ReadAll(tables.path() + QStringLiteral("/STC/Water, Liquid.stc"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliRun run = Cli(tables.path(), c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
  }
  // No refused case may change the existing table, write Mix.stc, or add any file to STC.
  EXPECT_EQ(ReadAll(tables.path() + QStringLiteral("/STC/Water, Liquid.stc")), water);
  EXPECT_FALSE(QFileInfo::exists(tables.path() + QStringLiteral("/STC/Mix.stc")));
  EXPECT_EQ(QDir(tables.path() + QStringLiteral("/STC")).entryList(QDir::Files).size(), 2);

  // --replace writes over an existing material's files.
  const CliRun replaced = Cli(tables.path(), Water(QStringLiteral("Water, Liquid")) +
                                                 QStringList{QStringLiteral("--replace")});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(ReadAll(tables.path() + QStringLiteral("/STC/Water, Liquid.stc")), water);
}

// --replace takes the old material's files away whatever its kind: a compound replaced by an
// element of the same name (and back) leaves the new material's set alone under the name.
TEST(CustomMaterial, ReplacingByTheOtherKindRemovesTheOldSet) {
  TableDir tables;
  tables.write(QStringLiteral("RSC/Air.rsc"),
               ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/RSC/Air.rsc")));
  // --replace is appended after the input folder, so indices 5 and 7 still reach the mean
  // excitation and composition.
  QStringList element = Water(QStringLiteral("My Gel")) + QStringList{QStringLiteral("--replace")};
  element[5] = QStringLiteral("95");
  element[7] = QStringLiteral("8:1");
  const QStringList compound =
      Water(QStringLiteral("My Gel")) + QStringList{QStringLiteral("--replace")};
  // Collects the My Gel files in the order STP, STC, RST, RSC, each folder in name order, to match
  // the expected sets.
  const auto files = [&] {
    QStringList all;
    for (const char* folder : {"STP", "STC", "RST", "RSC"}) {
      for (const QString& name : QDir(tables.path() + QLatin1Char('/') + QLatin1String(folder))
                                     .entryList({QStringLiteral("My Gel.*")}, QDir::Files)) {
        all << QLatin1String(folder) + QLatin1Char('/') + name;
      }
    }
    return all;
  };
  const QStringList compoundSet = {QStringLiteral("STC/My Gel.stc"),
                                   QStringLiteral("RSC/My Gel.composition"),
                                   QStringLiteral("RSC/My Gel.rsc")};
  const QStringList elementSet = {QStringLiteral("STP/My Gel.stp"),
                                  QStringLiteral("RST/My Gel.composition"),
                                  QStringLiteral("RST/My Gel.rst")};
  // --replace is accepted even when no material of that name exists yet.
  const CliRun first = Cli(tables.path(), compound);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(files(), compoundSet);

  const CliRun toElement = Cli(tables.path(), element);
  ASSERT_EQ(toElement.status, 0) << toElement.err;
  // Only the element's three files remain; the compound's STC and RSC files are gone.
  EXPECT_EQ(files(), elementSet);
  const CliRun eval = Cli(tables.path(), {QStringLiteral("eval"), QStringLiteral("--restricted"),
                                          QStringLiteral("My Gel"), QStringLiteral("1")});
  // Without --cutoff, eval reads the written RST table and needs no input data.
  EXPECT_EQ(eval.status, 0) << eval.err;
  EXPECT_TRUE(Contains(eval.out, "\t---\n")) << eval.out;  // an element: no ratio to air
  // The composition file records the new mean excitation, 95 eV.
  EXPECT_TRUE(
      Contains(ReadAll(tables.path() + QStringLiteral("/RST/My Gel.composition")).toStdString(),
               "mean-excitation 95\r\n"));

  const CliRun back = Cli(tables.path(), compound);
  ASSERT_EQ(back.status, 0) << back.err;
  // Replacing back removes the element's files and leaves the compound set alone.
  EXPECT_EQ(files(), compoundSet);
}

// --density-effect-density: the density effect at the grain density, kept in the composition
// file, from which any cut-off is computed again; graphite of bulk density 1.7 and grains of
// 2.265 g/cm3 has the smaller stopping power of the denser matter at high energies.
TEST(CustomMaterial, TakesTheDensityOfTheDensityEffect) {
  TableDir tables;
  tables.write(QStringLiteral("RSC/Air.rsc"),
               ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/RSC/Air.rsc")));
  const auto graphite = [&](const QString& name, const QStringList& more) {
    // Options use the "--name=value" form; the input folder stays a separate pair.
    return Cli(tables.path(),
               QStringList{QStringLiteral("material"), name, QStringLiteral("--density=1.7"),
                           QStringLiteral("--mean-excitation=78"),
                           QStringLiteral("--composition=6:1"), QStringLiteral("--input"), kInput} +
                   more);
  };
  // Bulk gets no density-effect density, so its composition file has no such line.
  ASSERT_EQ(graphite(QStringLiteral("Bulk"), {}).status, 0);
  const CliRun grains =
      graphite(QStringLiteral("Grains"),
               {QStringLiteral("--density-effect-density"), QStringLiteral("2.265")});
  ASSERT_EQ(grains.status, 0) << grains.err;
  EXPECT_TRUE(ReadAll(tables.path() + QStringLiteral("/RST/Grains.composition"))
                  .contains("\r\ndensity-effect-density 2.265\r\n"));
  EXPECT_FALSE(
      ReadAll(tables.path() + QStringLiteral("/RST/Bulk.composition")).contains("density-effect"));
  // Reads the CSV output at 100 MeV, takes the first data row, and returns its second field, the
  // collision value.
  const auto collisionAt100 = [&](const QString& name) {
    const CliRun run = Cli(tables.path(), {QStringLiteral("eval"), QStringLiteral("--format=csv"),
                                           name, QStringLiteral("100")});
    EXPECT_EQ(run.status, 0) << run.err;
    return QString::fromStdString(run.out)
        .split(QStringLiteral("\r\n"))
        .value(1)
        .section(QLatin1Char(','), 1, 1);
  };
  // The grains material must come out with the smaller collision value.
  EXPECT_LT(collisionAt100(QStringLiteral("grains")).toStdString(),
            collisionAt100(QStringLiteral("bulk")).toStdString());
  // The cut-off computation rebuilds the material from its composition file, which now carries the
  // density-effect density.
  const CliRun atCutoff =
      Cli(tables.path(),
          {QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--cutoff=5"),
           QStringLiteral("--input"), kInput, QStringLiteral("grains"), QStringLiteral("1")});
  EXPECT_EQ(atCutoff.status, 0) << atCutoff.err;
  // A density-effect density of 0 is refused with status 1.
  const CliRun zero =
      graphite(QStringLiteral("Zero"), {QStringLiteral("--density-effect-density=0")});
  EXPECT_EQ(zero.status, 1);
  EXPECT_TRUE(Contains(zero.err, "--density-effect-density must be greater than 0")) << zero.err;
}

// --formula in place of --composition: H2O at 1 g/cm3 and 75 eV is the database's liquid water
// (its printed values at 1 MeV), its composition file keeps the mass fractions of the atomic
// weights; a formula that cannot be read is refused with its position, and so is a command
// with both or neither of the two.
TEST(CustomMaterial, TakesAChemicalFormula) {
  TableDir tables;
  tables.write(QStringLiteral("RSC/Air.rsc"),
               ReadAll(QStringLiteral(VESTREL_TABLES_DIR "/RSC/Air.rsc")));
  // Keeps the name "H2O" and puts --formula and the formula at indices 6 and 7 instead of
  // --composition.
  const auto byFormula = [&](const QString& formula, const QStringList& more = {}) {
    QStringList args = Water(QStringLiteral("H2O"));
    args[6] = QStringLiteral("--formula");
    args[7] = formula;
    return Cli(tables.path(), args + more);
  };
  const CliRun made = byFormula(QStringLiteral("H2O"));
  ASSERT_EQ(made.status, 0) << made.err;
  // H2O has two elements, so its composition goes into RSC beside the compound's restricted table.
  EXPECT_TRUE(Contains(made.out, "/RSC/H2O.composition\n")) << made.out;
  const QByteArray composition = ReadAll(tables.path() + QStringLiteral("/RSC/H2O.composition"));
  // The mass fractions come from the atomic weights and differ from Water's 0.111894 in the fifth
  // decimal.
  EXPECT_TRUE(composition.contains("\r\ncomponent 1 0.111898344")) << composition.toStdString();
  EXPECT_TRUE(composition.contains("\r\ncomponent 8 0.888101655")) << composition.toStdString();
  const auto eval = [](const QString& folder, const QString& name) {
    const CliRun run =
        Cli(folder, {QStringLiteral("eval"), name, QStringLiteral("1"), QStringLiteral("10")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Compares the output from its first newline on.
    return run.out.substr(run.out.find('\n'));
  };
  // The slightly different fractions still print the same values at 1 and 10 MeV.
  EXPECT_EQ(eval(tables.path(), QStringLiteral("h2o")),
            eval(QStringLiteral(VESTREL_TABLES_DIR), QStringLiteral("Water, Liquid")));

  struct Case {
    const char* formula;
    QStringList more;
    int status;
    const char* message;
  };
  // Positions count from 1: in "Ca5(PO4" the '(' is the fourth character, and in "C0H2" the count
  // '0' is the second.
  const Case cases[] = {
      {"Xx2", {}, 1, "at position 1: unknown element symbol 'Xx'"},
      {"Ca5(PO4", {}, 1, "at position 4: '(' is never closed"},
      {"C0H2", {}, 1, "at position 2: the count '0' must be greater than 0"},
      {"H2O", {QStringLiteral("--composition=8:1")}, 2, "either --composition or --formula"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    const CliRun run = byFormula(QString::fromLatin1(c.formula), c.more);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
  }
  QStringList neither = Water(QStringLiteral("None"));
  // Removes --composition and its value, so neither option is given.
  neither.remove(6, 2);
  const CliRun none = Cli(tables.path(), neither);
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(Contains(none.err, "--composition Z:FRACTION,... or --formula FORMULA is missing"))
      << none.err;
  // Air.rsc, H2O.composition and H2O.rsc: none of the refused commands wrote a file to RSC.
  EXPECT_EQ(QDir(tables.path() + QStringLiteral("/RSC")).entryList(QDir::Files).size(), 3);
}

// The materials of the ICRU 90 key data are listed and evaluated like every other.
TEST(KeyDataMaterials, AreListedAndEvaluated) {
  // Runs in the committed tables folder.
  const QString tables = QStringLiteral(VESTREL_TABLES_DIR);
  const CliRun list = Cli(tables, {QStringLiteral("list")});
  for (const char* line :
       {"unrestricted\tSTC/Water, Liquid (ICRU 90).stc\tWATER, LIQUID (ICRU 90)\n",
        "restricted\tRSC/Air, Dry (ICRU 90).rsc\tAir, Dry (ICRU 90)\n",
        "restricted\tRSC/Graphite (ICRU 90).rsc\tGraphite (ICRU 90)\n"}) {
    EXPECT_TRUE(Contains(list.out, line)) << line;
  }
  const CliRun water =
      Cli(tables,
          {QStringLiteral("eval"), QStringLiteral("Water, Liquid (ICRU 90)"), QStringLiteral("1")});
  ASSERT_EQ(water.status, 0) << water.err;
  // 1.845 at 1 MeV, where the database's liquid water prints 1.849.
  EXPECT_TRUE(Contains(water.out, "\n1.000E+00\t1.845E+00\t")) << water.out;
  // The lower-case name and the 5 keV cut-off are computed from the input data like any database
  // material.
  const CliRun graphite =
      Cli(tables, {QStringLiteral("eval"), QStringLiteral("--restricted"),
                   QStringLiteral("--cutoff=5"), QStringLiteral("--input"), kInput,
                   QStringLiteral("graphite (icru 90)"), QStringLiteral("1")});
  ASSERT_EQ(graphite.status, 0) << graphite.err;
  EXPECT_TRUE(Contains(graphite.out, "\n1.000E+00\t1.606E+00\t")) << graphite.out;
}

}  // namespace
