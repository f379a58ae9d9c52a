// vestrel-cli given paths and names that could damage the tables or forge its output: an
// output file in the table folders is refused, and names are printed so that no file name
// can make up a line or a field of its own.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "cli_support.h"
#include "file_faults.h"
#include "fixtures.h"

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
    const CliRun run = Cli(TableTo(c.output));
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

}  // namespace
