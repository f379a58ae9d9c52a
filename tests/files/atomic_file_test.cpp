#include "files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The files of `removed` go in the same step: a set that fails after they went (at its last
// file, when a folder stands in its way at the very moment it takes its place) brings them
// back with their bytes, takes back the new files already placed and leaves no backup or
// temporary file.
TEST_F(AtomicFile, AFailureAtTheLastPlacementTakesEverythingBack) {
  write(QStringLiteral("kept"), "old kept");
  write(QStringLiteral("gone"), "old gone");
  const auto before = FolderContents(dir_.path());
  const std::vector<files::FileContent> set = {{path(QStringLiteral("fresh")), "new fresh"},
                                               {path(QStringLiteral("kept")), "new kept"},
                                               {path(QStringLiteral("last")), "new last"}};
  const std::vector<std::filesystem::path> removed = {path(QStringLiteral("gone")),
                                                      path(QStringLiteral("never there"))};
  const std::string last = path(QStringLiteral("last"));
  files::SetBeforePlacementHook([&](const std::filesystem::path& target) {
    if (target == last) QDir(dir_.path()).mkpath(QStringLiteral("last/in the way"));
  });
  EXPECT_THROW(files::WriteFilesAtomically(set, files::MissingFolders::Refuse, removed),
               files::WriteError);
  files::SetBeforePlacementHook({});
  QDir(dir_.path()).rmpath(QStringLiteral("last/in the way"));
  EXPECT_EQ(FolderContents(dir_.path()), before);

  // Without the obstacle the same set goes through: the removed file is gone, no backup stays.
  files::WriteFilesAtomically(set, files::MissingFolders::Refuse, removed);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"fresh", "kept", "last"}));
  EXPECT_EQ(read(QStringLiteral("kept")), "new kept");
}

// Writing over another user's file (the tests run as root) leaves it that user's.
TEST_F(AtomicFile, AReplacedFileKeepsItsOwner) {
  write(QStringLiteral("theirs.csv"), "old\r\n");
  const std::string file = path(QStringLiteral("theirs.csv"));
  if (::geteuid() != 0 || ::chown(file.c_str(), 4242, 4343) != 0) {
    GTEST_SKIP() << "files can be given away only by root";
  }
  files::WriteFileAtomically(file, "new\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4242u);
  EXPECT_EQ(status.st_gid, 4343u);
  EXPECT_EQ(read(QStringLiteral("theirs.csv")), "new\r\n");
}

// Fresh files are written without a sync each and refused where a file is: after a failure the
// ones already written are gone.
TEST_F(AtomicFile, FreshFilesAreAllOrNone) {
  write(QStringLiteral("taken"), "old");
  const std::vector<files::FileContent> failing = {{path(QStringLiteral("a")), "a"},
                                                   {path(QStringLiteral("taken")), "b"}};
  EXPECT_THROW(files::WriteFreshFiles(failing), files::WriteError);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("a"))));
  EXPECT_EQ(read(QStringLiteral("taken")), "old");
  files::WriteFreshFiles(std::vector<files::FileContent>{{path(QStringLiteral("a")), "a"}});
  files::SyncFileSystem(path(QStringLiteral("a")));
  files::SyncFolder(dir_.path().toStdString());
  EXPECT_EQ(read(QStringLiteral("a")), "a");
}

// While a folder lock lives nobody else gets the folder's lock; afterwards they do.
TEST_F(AtomicFile, AFolderLockIsExclusive) {
  const auto tryLock = [&] {
    const int fd = ::open(dir_.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    const bool got = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return got;
  };
  {
    const files::FolderLock lock(dir_.path().toStdString());
    EXPECT_FALSE(tryLock());
  }
  EXPECT_TRUE(tryLock());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{});
  EXPECT_THROW(files::FolderLock(path(QStringLiteral("no such folder"))), files::WriteError);
}

}  // namespace
