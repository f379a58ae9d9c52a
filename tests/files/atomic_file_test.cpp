#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reliability/file_faults.h"

namespace {

class AtomicFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  std::string path(const QString& name) const { return dir_.filePath(name).toStdString(); }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  }
  QByteArray read(const QString& name) const {
    QFile f(dir_.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  mode_t mode(const QString& name) const {
    struct stat status {};
    return ::stat(path(name).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  }

  QTemporaryDir dir_;
};

// A link is followed: the file it leads to gets the new bytes and keeps its permissions, and
// the link stays a link. Nothing else is left in the folder.
TEST_F(AtomicFile, ReplacesTheFileALinkLeadsToAndKeepsItsPermissions) {
  write(QStringLiteral("old.csv"), "a longer old content\r\n");
  ASSERT_EQ(::chmod(path(QStringLiteral("old.csv")).c_str(), 0640), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("old.csv"), dir_.filePath(QStringLiteral("link.csv"))));

  files::WriteFileAtomically(path(QStringLiteral("link.csv")), "new\r\n");
  files::WriteFileAtomically(path(QStringLiteral("fresh.csv")), "fresh\r\n");

  EXPECT_EQ(read(QStringLiteral("old.csv")), "new\r\n");
  EXPECT_EQ(mode(QStringLiteral("old.csv")), 0640u);
  EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("link.csv"))).isSymLink());
  EXPECT_EQ(read(QStringLiteral("fresh.csv")), "fresh\r\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"fresh.csv", "link.csv", "old.csv"}));
}

// Each refusal names the file and the system's reason, at the step that failed, and leaves
// the folder as it was: no temporary file, the old file unchanged.
TEST_F(AtomicFile, EachRefusalLeavesTheFolderAsItWas) {
  write(QStringLiteral("keep.csv"), "old\r\n");
  std::optional<FileSizeLimit> limit;
  struct Case {
    const char* what;
    QString name;
    files::WriteStep step;
    std::string reason;
    std::function<void()> prepare = [] {};
  };
  const std::vector<Case> cases = {
      {"a folder in the place of the file", "folder", files::WriteStep::Check, "Is a directory",
       [&] { ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("folder/inside"))); }},
      {"a FIFO in the place of the file", "fifo", files::WriteStep::Check,
       "it names a device or another special file, not a file.",
       [&] { ASSERT_EQ(::mkfifo(path(QStringLiteral("fifo")).c_str(), 0666), 0); }},
      {"a folder that does not exist", "missing/new.csv", files::WriteStep::Create,
       "No such file or directory"},
      {"a name too long for the file system", QString(300, QLatin1Char('n')),
       files::WriteStep::Check,
       "File name too long: the name has 300 bytes, the file system takes at most 255"},
      {"a file-size limit reached while writing", "keep.csv", files::WriteStep::Write,
       "File too large",
       [&] {
         files::IgnoreFileSizeSignal();  // what the programs do first at start
         limit.emplace(1000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const auto before = FolderContents(dir_.path());
    const std::string bytes(4000, 'x');
    try {
      files::WriteFileAtomically(path(c.name), bytes);
      ADD_FAILURE() << "written";
    } catch (const files::WriteError& e) {
      EXPECT_EQ(e.path(), path(c.name));
      EXPECT_EQ(e.step(), c.step);
      EXPECT_EQ(e.reason(), c.reason);
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    limit.reset();
    EXPECT_EQ(FolderContents(dir_.path()), before);
  }
  EXPECT_EQ(read(QStringLiteral("keep.csv")), "old\r\n");
}

// A set is written all or none: a failure at its second file leaves the first file's old
// bytes and no new folder; a set that succeeds replaces every file and leaves no backup.
TEST_F(AtomicFile, ASetIsWrittenAllOrNone) {
  write(QStringLiteral("first"), "old first");
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("folder/inside")));
  const auto before = FolderContents(dir_.path());
  const std::vector<files::FileContent> failing = {
      {path(QStringLiteral("first")), "new first"},
      {path(QStringLiteral("new/second")), "new second"},
      {path(QStringLiteral("folder")), "a folder stands here"}};
  EXPECT_THROW(files::WriteFilesAtomically(failing, files::MissingFolders::Create),
               files::WriteError);
  EXPECT_EQ(FolderContents(dir_.path()), before);

  write(QStringLiteral("second"), "old second");
  const std::vector<files::FileContent> set = {{path(QStringLiteral("first")), "new first"},
                                               {path(QStringLiteral("second")), "new second"},
                                               {path(QStringLiteral("new/third")), "third"}};
  files::WriteFilesAtomically(set, files::MissingFolders::Create);
  EXPECT_EQ(read(QStringLiteral("first")), "new first");
  EXPECT_EQ(read(QStringLiteral("second")), "new second");
  EXPECT_EQ(read(QStringLiteral("new/third")), "third");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"first", "folder", "new", "second"}));

  // Without leave to create folders, a missing one fails the set.
  EXPECT_THROW(files::WriteFilesAtomically(std::vector<files::FileContent>{
                   {path(QStringLiteral("first")), "x"}, {path(QStringLiteral("other/y")), "y"}}),
               files::WriteError);
  EXPECT_EQ(read(QStringLiteral("first")), "new first");
}

}  // namespace
