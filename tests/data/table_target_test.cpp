// Whether a path would write over a table: links followed to their end, dangling or chained,
// folders on the way resolved.
#include "data/table_target.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fixtures.h"

// Symlinks in a temporary folder point into the table folder: one to an existing table, one to a
// missing file in STP, a chain through that dangling link, one to the STC folder, and one into a
// folder that does not exist.
TEST(TableTarget, FollowsEveryLinkToWhereTheWritingWouldLand) {
  TableDir tables;
  tables.writeStandardSet();
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString out = elsewhere.path();
  const QString data = tables.path();
  // This link is named .csv but ends at an .rsc table, so the expected kind is TableFile in Rsc.
  ASSERT_TRUE(QFile::link(data + "/RSC/Water, Liquid.rsc", out + "/to-table.csv"));
  ASSERT_TRUE(QFile::link(data + "/STP/not yet there.csv", out + "/dangling.csv"));
  // The chain passes through dangling.csv and ends at the same missing STP file, so it too is
  // InTableFolder Stp.
  ASSERT_TRUE(QFile::link(out + "/dangling.csv", out + "/chain.csv"));
  ASSERT_TRUE(QFile::link(data + "/STC", out + "/folder-link"));
  ASSERT_TRUE(QFile::link(out + "/nowhere/x.csv", out + "/lost.csv"));
  using Kind = TableTarget::Kind;
  struct Case {
    QString path;
    Kind kind;
    TableFolder folder;
  };
  const Case cases[] = {
      {out + "/plain.csv", Kind::None, TableFolder::Stp},
      {out + "/lost.csv", Kind::None, TableFolder::Stp},
      {out + "/lead.RSC", Kind::TableFile, TableFolder::Rsc},
      {out + "/to-table.csv", Kind::TableFile, TableFolder::Rsc},
      {data + "/RST/new.csv", Kind::InTableFolder, TableFolder::Rst},
      {out + "/dangling.csv", Kind::InTableFolder, TableFolder::Stp},
      {out + "/chain.csv", Kind::InTableFolder, TableFolder::Stp},
      {out + "/folder-link/new.csv", Kind::InTableFolder, TableFolder::Stc},
      {data + "/RST/../beside.csv", Kind::None, TableFolder::Stp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const TableTarget target = TableTargetOf(c.path, data);
    EXPECT_EQ(target.kind, c.kind);
    // The folder is compared only when the kind is not None.
    if (c.kind != Kind::None) {
      EXPECT_EQ(target.folder, c.folder);
    }
  }
  // The folders in use decide: the same path is free for another data folder.
  EXPECT_EQ(TableTargetOf(data + "/RST/new.csv", out).kind, Kind::None);
}
