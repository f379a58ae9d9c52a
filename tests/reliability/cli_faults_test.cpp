// vestrel-cli given paths and names that could damage the tables or forge its output: an
// output file in the table folders is refused, and names are printed so that no file name
// can make up a line or a field of its own.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "cli/cli_support.h"
#include "reliability/file_faults.h"
#include "support/fixtures.h"

namespace {

QStringList TableTo(const QString& output) {
  return {QStringLiteral("table"),
          QStringLiteral("Lead"),
          QStringLiteral("--start=1"),
          QStringLiteral("--end=2"),
          QStringLiteral("--step=1"),
          QStringLiteral("-o"),
          output};
}

TEST(CliFaults, AnOutputFileInTheTableFoldersIsRefused) {
  TableDir tables;
  tables.writeStandardSet();
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  ASSERT_TRUE(QDir(tables.path()).mkpath(QStringLiteral("RSC/sub")));
  ASSERT_TRUE(QFile::link(tables.path() + QStringLiteral("/STP/Lead.stp"),
                          elsewhere.filePath(QStringLiteral("link.csv"))));
  ASSERT_TRUE(QFile::link(tables.path() + QStringLiteral("/STC"),
                          elsewhere.filePath(QStringLiteral("tables"))));
  struct Case {
    QString output;
    const char* reason;  // nullptr: written
  };
  const std::vector<Case> cases = {
      {QStringLiteral("STP/Aluminum.stp"), "would be a table file"},
      {QStringLiteral("STP/new.csv"), "lies in the table folder"},
      {QStringLiteral("RSC/sub/new.csv"), "lies in the table folder"},
      {tables.path() + QStringLiteral("/RST/../STC/./new.csv"), "lies in the table folder"},
      {QStringLiteral("lead.STC"), "would be a table file"},
      {elsewhere.filePath(QStringLiteral("lead.Rsc")), "would be a table file"},
      {elsewhere.filePath(QStringLiteral("link.csv")), "would be a table file"},
      {elsewhere.filePath(QStringLiteral("tables/new.csv")), "lies in the table folder"},
      {QStringLiteral("new.csv"), nullptr},  // beside the table folders
      {elsewhere.filePath(QStringLiteral("STP.csv")), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.toStdString());
    const auto before = FolderContents(tables.path());
    const auto beforeElsewhere = FolderContents(elsewhere.path());
    const CliRun run = Cli(tables.path(), TableTo(c.output));
    if (c.reason == nullptr) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(QFile::remove(QDir(tables.path()).absoluteFilePath(c.output)));
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(FolderContents(tables.path()), before);
    EXPECT_EQ(FolderContents(elsewhere.path()), beforeElsewhere);
  }
}

// True when the text holds no control character but the line ends and the tabs between
// fields.
bool NoOtherControls(const std::string& text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) return false;
  }
  return true;
}

TEST(CliFaults, NamesAreEscapedSoThatNoFileCanForgeALineOrAField) {
  TableDir tables;
  tables.writeStandardSet();
  const QString forged = QStringLiteral("Evil\nrestricted\tRSC\tFAKE");
  tables.write(QStringLiteral("STC/") + forged + QStringLiteral(".stc"),
               UnrestrictedFixture(QStringLiteral("Electrons in  EVIL\tNAME\x1b[31m"), 1.0, 70.0));
  tables.write(QStringLiteral("RSC/") + forged + QStringLiteral(".rsc"), RestrictedFixture(false));
  tables.write(QStringLiteral("RSC/Back\\slash\x7f.rsc"), RestrictedFixture(false));
  tables.write(QStringLiteral("STC/Bro\rken.stc"), "not a table\r\n");

  const CliRun list = Cli(tables.path(), {QStringLiteral("list")});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(NoOtherControls(list.out)) << list.out;
  const QStringList lines = QString::fromStdString(list.out).split(QLatin1Char('\n'));
  EXPECT_EQ(lines.size(), 7 + 4 + 1);  // the standard set, four more files, the final line end
  for (const QString& line : lines.mid(0, lines.size() - 1)) {
    EXPECT_EQ(line.count(QLatin1Char('\t')), 2) << line.toStdString();
  }
  EXPECT_TRUE(Contains(
      list.out, "unrestricted\tSTC/Evil\\nrestricted\\tRSC\\tFAKE.stc\tEVIL\\tNAME\\x1b[31m\n"))
      << list.out;
  EXPECT_TRUE(Contains(
      list.out,
      "restricted\tRSC/Evil\\nrestricted\\tRSC\\tFAKE.rsc\tEvil\\nrestricted\\tRSC\\tFAKE\n"))
      << list.out;
  EXPECT_TRUE(Contains(list.out, "restricted\tRSC/Back\\\\slash\\x7f.rsc\tBack\\\\slash\\x7f\n"))
      << list.out;
  EXPECT_TRUE(Contains(list.out, "unrestricted\tSTC/Bro\\rken.stc\t\n")) << list.out;

  // Messages that echo a name, a path or a typed text.
  struct Case {
    QStringList args;
    std::string part;  // of what is printed
  };
  const std::vector<Case> cases = {
      {{QStringLiteral("eval"), QStringLiteral("no\nsuch"), QStringLiteral("1")},
       "no material \"no\\nsuch\""},
      {{QStringLiteral("eval"), QStringLiteral("Bro\rken"), QStringLiteral("1")},
       "\"STC/Bro\\rken.stc\""},
      {{QStringLiteral("eval"), QStringLiteral("Lead"), QStringLiteral("x\ny\x1b")},
       "energy \"x\\ny\\x1b\""},
      {{QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start=1"),
        QStringLiteral("--end=2"), QStringLiteral("--step=1"), QStringLiteral("-o"),
        QStringLiteral("out\nfile.csv")},
       "rows to " + tables.path().toStdString() + "/out\\nfile.csv\n"},
      {{QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start=1"),
        QStringLiteral("--end=2"), QStringLiteral("--step=1"), QStringLiteral("-o"),
        QStringLiteral("no\tfolder/x.csv")},
       "no\\tfolder/x.csv"},
      {{QStringLiteral("eval"), QStringLiteral("--c\nold")}, "unknown option \"--c\\nold\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const CliRun run = Cli(tables.path(), c.args);
    const std::string printed = run.out + run.err;
    EXPECT_TRUE(NoOtherControls(printed)) << printed;
    EXPECT_TRUE(Contains(printed, c.part)) << printed;
  }
}

}  // namespace
