#include "data/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A prefix with bin/ and share/vestrel/tables/, and a separate working directory.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prefix.isValid() && working.isValid());
    QDir(prefix.path()).mkpath(QStringLiteral("bin"));
    QDir(prefix.path()).mkpath(QStringLiteral("share/vestrel/tables"));
  }
  QString bin() const { return prefix.path() + QStringLiteral("/bin"); }
  QString installed() const { return prefix.path() + QStringLiteral("/share/vestrel/tables"); }
  QTemporaryDir prefix, working;
};

TEST_F(DataFolder, WorkingDirectoryFirstThenTheInstalledFolder) {
  DataFolderChoice choice = FindDataFolder(working.path(), bin());
  EXPECT_FALSE(choice.found);
  EXPECT_TRUE(choice.folder.isEmpty());
  EXPECT_TRUE(choice.missingMessage().contains(working.path()));
  EXPECT_TRUE(choice.missingMessage().contains(installed()));

  QDir(installed()).mkdir(QStringLiteral("RSC"));
  choice = FindDataFolder(working.path(), bin());
  EXPECT_TRUE(choice.found);
  EXPECT_EQ(choice.folder, installed());

  // Any one table folder in the working directory makes it the data folder; a file of that
  // name does not.
  QFile file(working.path() + QStringLiteral("/STP"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(FindDataFolder(working.path(), bin()).folder, installed());
  QDir(working.path()).mkdir(QStringLiteral("STC"));
  EXPECT_EQ(FindDataFolder(working.path(), bin()).folder, working.path());
}

}  // namespace
