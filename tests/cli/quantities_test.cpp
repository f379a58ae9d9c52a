// The quantities the command line computes from a material's composition besides its tables:
// the density-effect correction δ beside the values, and as the file Monte Carlo codes read.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "cli/cli_support.h"
#include "data/material.h"
#include "evaluation/evaluate.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"
#include "support/fixtures.h"

namespace {

// Both folders come from compile-time macros, so every test here reads the shipped tables and
// input data where they lie.
const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

// Runs the command line over the shipped table folder; tests that need a folder of their own call
// Cli with a TableDir path instead.
CliRun InTables(const QStringList& args) { return Cli(kTables, args); }

}  // namespace

// --density-effect adds δ as the last text column and as density_effect_delta in JSON, over
// unrestricted and restricted tables alike, and the density-effect command takes the same names.
TEST(DensityEffect, IsAColumnOfEvalInEveryForm) {
  const CliRun water = InTables({QStringLiteral("eval"), QStringLiteral("--density-effect"),
                                 QStringLiteral("--input"), kInput, QStringLiteral("water, liquid"),
                                 QStringLiteral("1"), QStringLiteral("100")});
  ASSERT_EQ(water.status, 0) << water.err;
  // The heading must end with the new column right after Radiation yield, so δ is the last field
  // of every row.
  EXPECT_TRUE(Contains(water.out, "\tRadiation yield\tDensity effect\n")) << water.out;
  // Pinning the whole 1 MeV row shows the six earlier columns are unchanged by the option; its δ
  // of 2.428E-01 is the same value the density file below holds at 1 MeV.
  EXPECT_TRUE(Contains(water.out,
                       "\n1.000E+00\t1.849E+00\t1.280E-02\t1.862E+00\t4.367E-01\t"
                       "3.579E-03\t2.428E-01\n"))
      << water.out;
  EXPECT_TRUE(Contains(water.out, "\t7.077E+00\n")) << water.out;  // the database's δ at 100 MeV
  // With --restricted and a cut-off of 5, δ is still reported beside the restricted values.
  const CliRun lead = InTables({QStringLiteral("eval"), QStringLiteral("--restricted"),
                                QStringLiteral("--cutoff=5"), QStringLiteral("--density-effect"),
                                QStringLiteral("--input"), kInput, QStringLiteral("--format=json"),
                                QStringLiteral("Lead"), QStringLiteral("10")});
  ASSERT_EQ(lead.status, 0) << lead.err;
  // JSON output is an array with one object per energy, so the single energy given yields one row.
  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(lead.out)).array();
  ASSERT_EQ(rows.size(), 1);
  // Exact equality works because the printed value parses back to the same double as the literal.
  EXPECT_EQ(rows[0].toObject()[QStringLiteral("density_effect_delta")].toDouble(), 1.523);
  const CliRun graphite =
      InTables({QStringLiteral("eval"), QStringLiteral("--restricted"),
                QStringLiteral("--density-effect"), QStringLiteral("--input"), kInput,
                QStringLiteral("Graphite (ICRU 90)"), QStringLiteral("10")});
  EXPECT_TRUE(Contains(graphite.out, "\t3.381E+00\n")) << graphite.out;  // ICRU Report 90

  // Any name that eval takes: the unrestricted table's title or path too.
  for (const char* name : {"AIR, DRY (NEAR SEA LEVEL)", "STC/Water, Liquid.stc"}) {
    // The capitalised title and the path inside the table folder must resolve as the plain name
    // does; only the exit status is checked.
    const CliRun run =
        InTables({QStringLiteral("eval"), QStringLiteral("--density-effect"),
                  QStringLiteral("--input"), kInput, QLatin1String(name), QStringLiteral("1")});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
  }
  // The standalone command resolves a capitalised title the same way.
  const CliRun byTitle =
      InTables({QStringLiteral("density-effect"), QStringLiteral("WATER, LIQUID"),
                QStringLiteral("--input"), kInput});
  EXPECT_EQ(byTitle.status, 0) << byTitle.err;
}

TEST(DensityEffect, WritesTheFileOfTheMonteCarloCodes) {
  // QTemporaryDir removes its folder and the written file when out leaves scope.
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString path = out.filePath(QStringLiteral("water.density"));
  const CliRun toFile = InTables({QStringLiteral("density-effect"), QStringLiteral("Water, Liquid"),
                                  QStringLiteral("--input"), kInput, QStringLiteral("-o"), path});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  // With -o the data goes to the file, and stdout gets only a one-line note with the count of
  // energies.
  EXPECT_EQ(toFile.out, "wrote 113 energies to " + path.toStdString() + "\n");
  // Without -o the same bytes go to stdout, giving the reference the file is compared against.
  const CliRun toStdout =
      InTables({QStringLiteral("density-effect"), QStringLiteral("Water, Liquid"),
                QStringLiteral("--input"), kInput});
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.toStdString(), toStdout.out);
  const QList<QByteArray> lines = bytes.split('\n');
  // Three heading lines and 29 data lines; split leaves one empty element after the final LF. With
  // four pairs per line, 113 energies fill 28 lines and one pair spills onto the 29th.
  ASSERT_EQ(lines.size(), 3 + 29 + 1);  // and the empty rest after the last LF
  // The first line is the material's title in capitals, though the name was given in mixed case.
  EXPECT_EQ(lines[0], "WATER, LIQUID");
  // The second line opens with the same 113 the note on stdout reported; the other fields are
  // pinned as they stand.
  EXPECT_EQ(lines[1], "113 75 1 2");
  // Pairs start at lines[3] and are energy,δ; δ is zero at the lowest energies.
  EXPECT_TRUE(lines[3].startsWith(" 1.00E-03,0.000E+00  1.25E-03,0.000E+00"));
  // The pair at 1 MeV: the 49th energy of the grid, the first of line 3 + 12.
  EXPECT_TRUE(lines[15].startsWith(" 1.00E+00,2.428E-01  ")) << lines[15].toStdString();

  // A fresh folder holding the standard set gives a table folder the test may write to.
  TableDir tables;
  tables.writeStandardSet();
  const CliRun intoTables =
      Cli(tables.path(), {QStringLiteral("density-effect"), QStringLiteral("Water, Liquid"),
                          QStringLiteral("-o"), QStringLiteral("STC/w.density")});
  // An -o target inside the table folder being read is refused with status 1, and the message says
  // so.
  EXPECT_EQ(intoTables.status, 1);
  EXPECT_TRUE(Contains(intoTables.err, "lies in the table folder")) << intoTables.err;
}

// --units linear: stopping powers per length at the material's density, the csda range as a
// length; the yield and the ratio to air as they are; headings and JSON names with the unit.
TEST(LinearUnits, ScaleByTheMaterialsDensityInEval) {
  // Every eval here asks for JSON, so values compare as numbers rather than text.
  const auto eval = [](const QStringList& more) {
    return InTables(QStringList{QStringLiteral("eval"), QStringLiteral("--format=json")} + more);
  };
  // Takes the first row of the output's JSON array; each call here asks for one energy.
  const auto first = [](const CliRun& run) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array()[0].toObject();
  };
  const QJsonObject mass = first(eval({QStringLiteral("Lead"), QStringLiteral("1")}));
  const QJsonObject linear =
      first(eval({QStringLiteral("--units=linear"), QStringLiteral("Lead"), QStringLiteral("1")}));
  // The lead density the linear values are expected to scale by, in g/cm3.
  const double density = 11.35;
  // BoxText compares at printed precision, because the linear value is rounded on its own and not
  // from the rounded mass value times the density.
  EXPECT_EQ(BoxText(linear[QStringLiteral("collision_MeV_per_cm")].toDouble()),
            BoxText(mass[QStringLiteral("collision_MeV_cm2_per_g")].toDouble() * density));
  // The range divides instead: g/cm2 over g/cm3 gives cm.
  EXPECT_EQ(BoxText(linear[QStringLiteral("csda_range_cm")].toDouble()),
            BoxText(mass[QStringLiteral("csda_range_g_per_cm2")].toDouble() / density));
  // The yield has no unit, so the whole JSON value and its name stay unchanged.
  EXPECT_EQ(linear[QStringLiteral("radiation_yield")], mass[QStringLiteral("radiation_yield")]);
  const QJsonObject water =
      first(eval({QStringLiteral("--units=linear"), QStringLiteral("--restricted"),
                  QStringLiteral("water, liquid"), QStringLiteral("1")}));
  // Liquid water has density 1, so the linear value equals the mass one; ratio_to_air is a ratio
  // and keeps its name.
  EXPECT_EQ(water[QStringLiteral("restricted_MeV_per_cm")].toDouble(), 1.475);  // density 1
  EXPECT_EQ(water[QStringLiteral("ratio_to_air")].toDouble(), 1.1137);
  // A restricted table holds no density: the unrestricted table of the same material gives it.
  const QJsonObject leadMass =
      first(eval({QStringLiteral("--restricted"), QStringLiteral("Lead"), QStringLiteral("1")}));
  // Succeeding here shows the density was taken from lead's unrestricted table.
  const QJsonObject leadLinear =
      first(eval({QStringLiteral("--units=linear"), QStringLiteral("--restricted"),
                  QStringLiteral("Lead"), QStringLiteral("1")}));
  // (both printed to four digits)
  EXPECT_NEAR(leadLinear[QStringLiteral("restricted_MeV_per_cm")].toDouble() /
                  leadMass[QStringLiteral("restricted_MeV_cm2_per_g")].toDouble(),
              density, density * 1e-3);
  // --units and its value as two separate arguments work as --units=linear does.
  const CliRun text =
      InTables({QStringLiteral("eval"), QStringLiteral("--units"), QStringLiteral("linear"),
                QStringLiteral("Lead"), QStringLiteral("1")});
  EXPECT_TRUE(Contains(text.out,
                       "Energy (MeV)\tCollision (MeV/cm)\tRadiative (MeV/cm)\tTotal "
                       "(MeV/cm)\tCSDA range (cm)\tRadiation yield\n"))
      << text.out;
  // start, end and step of 1 give a single row at 1 MeV.
  const CliRun table = InTables({QStringLiteral("table"), QStringLiteral("Lead"),
                                 QStringLiteral("--start=1"), QStringLiteral("--end=1"),
                                 QStringLiteral("--step=1"), QStringLiteral("--units=linear")});
  // The CSV keeps its own heading words and CRLF line ends, with the unit added to each
  // stopping-power column.
  EXPECT_EQ(table.out,
            "MeV, Collision (MeV/cm), Radiate (MeV/cm)\r\n 1.0000E+00, 1.1281E+01, 1.4638E+00\r\n");
  // An unknown unit is a usage error with status 2, as other option errors are.
  EXPECT_EQ(InTables({QStringLiteral("eval"), QStringLiteral("--units=volume"),
                      QStringLiteral("Lead"), QStringLiteral("1")})
                .status,
            2);
}

// The energy of a csda range: over every table, the energy printed for a range evaluates back
// to that range to its printed digit, at every tabulated range and halfway between them.
TEST(RangeToEnergy, RoundTripsOverEveryTable) {
  // Counts every table read, so one that fails to list would show up below.
  int materials = 0;
  for (const TableFolder folder : {TableFolder::Stp, TableFolder::Stc}) {
    for (const MaterialFile& file : ListMaterialFiles(kTables, FamilyOf(folder))) {
      // Listing is by family, which can include other folders; skipping them here keeps any table
      // from being read twice.
      if (file.folder != folder) continue;
      MaterialTable table;
      ASSERT_TRUE(ReadMaterialTable(kTables, file.folder, file.fileName, &table, nullptr));
      ++materials;
      const UnrestrictedColumns t = UnrestrictedColumnsOf(table);
      for (int i = kFirstCsdaRow; i <= kUnrestrictedRows; ++i) {
        // Each row tests its tabulated range and the geometric mean with the row before, the
        // midpoint on a log scale: ranges 1 and 4 give 2. The first row has no predecessor, so it
        // repeats.
        const double ranges[] = {
            t.csdaRange[i],
            i > kFirstCsdaRow ? std::sqrt(t.csdaRange[i] * t.csdaRange[i - 1]) : t.csdaRange[i]};
        for (const double range : ranges) {
          double energy = 0.0;
          ASSERT_TRUE(EnergyOfCsdaRange(t, range, &energy)) << file.path().toStdString();
          // Ten significant digits, the same form the range command prints, as in 8.311216423E-01.
          const QString printed = FormatMask(energy, "0.000000000E+00");
          // Evaluating from the printed text follows the path a user would take when typing the
          // energy back in.
          const UnrestrictedEvaluation back = EvaluateUnrestricted(t, printed);
          // At 0.01 MeV itself the window shows no range (row 17 is the upper row there).
          if (!back.hasRangeAndYield) {
            // Only the first row may lack a range on the way back; anywhere else that is a
            // failure.
            EXPECT_EQ(i, kFirstCsdaRow);
            continue;
          }
          // BoxText compares at the precision the range is displayed with, so the round trip has
          // to hold to the last printed digit.
          ASSERT_EQ(BoxText(back.csdaRange), BoxText(range))
              << file.path().toStdString() << " row " << i << " energy " << printed.toStdString();
        }
      }
    }
  }
  // Pins the number of tables read, so a table that stops being listed or read fails here instead
  // of being skipped silently.
  EXPECT_EQ(materials, 279 + 3);
}

TEST(RangeToEnergy, PrintsEnergiesAndRefusesRangesOutsideTheTable) {
  const CliRun pmma =
      InTables({QStringLiteral("range"), QStringLiteral("--units=linear"),
                QStringLiteral("Polymethyl Methacralate (Lucite, Perspex, Plexiglass)"),
                QStringLiteral("0.3")});
  ASSERT_EQ(pmma.status, 0) << pmma.err;
  // With linear units the heading is in cm, the range is echoed as typed, and the energy has ten
  // significant digits.
  EXPECT_EQ(pmma.out, "CSDA range (cm)\tEnergy (MeV)\n0.3\t8.311216423E-01\n");
  // One range below the table, one inside it and one above it.
  const CliRun water = InTables({QStringLiteral("range"), QStringLiteral("--format=json"),
                                 QStringLiteral("water, liquid"), QStringLiteral("1e-9"),
                                 QStringLiteral("0.4367"), QStringLiteral("101")});
  // Any refused range makes the status 1, but the valid one is still printed as a JSON row.
  EXPECT_EQ(water.status, 1);
  EXPECT_EQ(water.out,
            "[\n  {\"csda_range_g_per_cm2\": 0.4367, \"energy_MeV\": 9.999411355E-01}\n]\n");
  // With no --units, the refusal gives the table's limits in g/cm2.
  EXPECT_TRUE(Contains(water.err,
                       "range \"1e-9\": outside the csda ranges of Water, Liquid, "
                       "2.515E-04 to 1.002E+02 g/cm2."))
      << water.err;
  EXPECT_TRUE(Contains(water.err, "range \"101\": outside")) << water.err;
}

// Every command's JSON stays valid and gives back the name whatever the material is called:
// quotes, backslashes and letters beyond ASCII in a custom material's name (its unrestricted
// table keeps them, its file names do not), a tab in a table file's name put there by hand.
TEST(JsonOutput, StaysValidForEveryMaterialName) {
  // A fresh folder, so list returns only the materials this test puts there.
  TableDir tables;
  const auto copy = [&](const QString& from, const QString& to) {
    QFile file(kTables + QLatin1Char('/') + from);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    tables.write(to, file.readAll());
  };
  copy(QStringLiteral("RSC/Air.rsc"), QStringLiteral("RSC/Air.rsc"));
  // The file name gets a literal tab, which the JSON output must escape.
  copy(QStringLiteral("RSC/Water, Liquid.rsc"), QStringLiteral("RSC/Tab\tIn Name.rsc"));
  // A quote, a backslash, a slash and two letters beyond ASCII, each of which JSON or a file name
  // has to handle.
  const QString quoted = QStringLiteral("Gel \"7\" \\ 1/2 \u00e9\u00f8");
  const CliRun made =
      Cli(tables.path(), {QStringLiteral("material"), quoted, QStringLiteral("--density=1.05"),
                          QStringLiteral("--mean-excitation=74"),
                          QStringLiteral("--formula=C5H8O2"), QStringLiteral("--input"), kInput});
  ASSERT_EQ(made.status, 0) << made.err;

  // Appends --format=json and expects status 0 and a clean parse; the document is returned either
  // way, so later checks still run.
  const auto json = [&](const QStringList& args) {
    const CliRun run = Cli(tables.path(), args + QStringList{QStringLiteral("--format=json")});
    EXPECT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return document;
  };
  QStringList names;
  for (const QJsonValue& row : json({QStringLiteral("list")}).array()) {
    names << row.toObject()[QStringLiteral("name")].toString();
  }
  // Quote, backslash and slash each become '-', as in "Gel -7- - 1-2", while the letters beyond
  // ASCII stay.
  const QString restricted = QStringLiteral("Gel -7- - 1-2 \u00e9\u00f8");
  // Titles take capitals of ASCII letters only.
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("GEL \"7\" \\ 1/2 \u00e9\u00f8"), QStringLiteral("Air"),
                         restricted, QStringLiteral("Tab\tIn Name")}));
  EXPECT_EQ(json({QStringLiteral("eval"), quoted, QStringLiteral("1")}).array().size(), 1);
  EXPECT_EQ(json({QStringLiteral("range"), quoted, QStringLiteral("0.5")}).array().size(), 1);
  // The lower-case name with a tab still finds the restricted table named "Tab\tIn Name".
  EXPECT_EQ(json({QStringLiteral("eval"), QStringLiteral("--restricted"),
                  QStringLiteral("tab\tin name"), QStringLiteral("1")})
                .array()
                .size(),
            1);
  // Three energy and fluence pairs at 0.005, 0.1 and 1 MeV, which span the default 10 keV cut-off.
  tables.write(QStringLiteral("spectrum.txt"), "0.005 1\n0.1 1\n1 1\n");
  const QJsonObject spr =
      json({QStringLiteral("spr"), QStringLiteral("--spectrum"),
            tables.path() + QStringLiteral("/spectrum.txt"), QStringLiteral("--medium"), restricted,
            QStringLiteral("--detector"), QStringLiteral("Air"), QStringLiteral("--input"), kInput})
          .object();
  // The medium comes back under the restricted name as given, with its dashes and non-ASCII
  // letters.
  EXPECT_EQ(spr[QStringLiteral("medium")].toString(), restricted);
  EXPECT_GT(spr[QStringLiteral("stopping_power_ratio")].toDouble(), 0.9);
}
