// The quantities the command line computes from a material's composition besides its tables:
// the density-effect correction δ beside the values, and as the file Monte Carlo codes read.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/cli_support.h"
#include "support/fixtures.h"

namespace {

const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

CliRun InTables(const QStringList& args) { return Cli(kTables, args); }

}  // namespace

TEST(DensityEffect, IsAColumnOfEvalInEveryForm) {
  const CliRun water = InTables({QStringLiteral("eval"), QStringLiteral("--density-effect"),
                                 QStringLiteral("--input"), kInput, QStringLiteral("water, liquid"),
                                 QStringLiteral("1"), QStringLiteral("100")});
  ASSERT_EQ(water.status, 0) << water.err;
  EXPECT_TRUE(Contains(water.out, "\tRadiation yield\tDensity effect\n")) << water.out;
  EXPECT_TRUE(Contains(water.out,
                       "\n1.000E+00\t1.849E+00\t1.280E-02\t1.862E+00\t4.367E-01\t"
                       "3.579E-03\t2.428E-01\n"))
      << water.out;
  EXPECT_TRUE(Contains(water.out, "\t7.077E+00\n")) << water.out;  // the database's δ at 100 MeV
  const CliRun lead = InTables({QStringLiteral("eval"), QStringLiteral("--restricted"),
                                QStringLiteral("--cutoff=5"), QStringLiteral("--density-effect"),
                                QStringLiteral("--input"), kInput, QStringLiteral("--format=json"),
                                QStringLiteral("Lead"), QStringLiteral("10")});
  ASSERT_EQ(lead.status, 0) << lead.err;
  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(lead.out)).array();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject()[QStringLiteral("density_effect_delta")].toDouble(), 1.523);
  const CliRun graphite =
      InTables({QStringLiteral("eval"), QStringLiteral("--restricted"),
                QStringLiteral("--density-effect"), QStringLiteral("--input"), kInput,
                QStringLiteral("Graphite (ICRU 90)"), QStringLiteral("10")});
  EXPECT_TRUE(Contains(graphite.out, "\t3.381E+00\n")) << graphite.out;  // ICRU Report 90
}

TEST(DensityEffect, WritesTheFileOfTheMonteCarloCodes) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString path = out.filePath(QStringLiteral("water.density"));
  const CliRun toFile = InTables({QStringLiteral("density-effect"), QStringLiteral("Water, Liquid"),
                                  QStringLiteral("--input"), kInput, QStringLiteral("-o"), path});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "wrote 113 energies to " + path.toStdString() + "\n");
  const CliRun toStdout =
      InTables({QStringLiteral("density-effect"), QStringLiteral("Water, Liquid"),
                QStringLiteral("--input"), kInput});
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.toStdString(), toStdout.out);
  const QList<QByteArray> lines = bytes.split('\n');
  ASSERT_EQ(lines.size(), 3 + 29 + 1);  // and the empty rest after the last LF
  EXPECT_EQ(lines[0], "WATER, LIQUID");
  EXPECT_EQ(lines[1], "113 75 1 2");
  EXPECT_TRUE(lines[3].startsWith(" 1.00E-03,0.000E+00  1.25E-03,0.000E+00"));
  // The pair at 1 MeV: the 49th energy of the grid, the first of line 3 + 12.
  EXPECT_TRUE(lines[15].startsWith(" 1.00E+00,2.428E-01  ")) << lines[15].toStdString();

  TableDir tables;
  tables.writeStandardSet();
  const CliRun intoTables =
      Cli(tables.path(), {QStringLiteral("density-effect"), QStringLiteral("Water, Liquid"),
                          QStringLiteral("-o"), QStringLiteral("STC/w.density")});
  EXPECT_EQ(intoTables.status, 1);
  EXPECT_TRUE(Contains(intoTables.err, "lies in the table folder")) << intoTables.err;
}
