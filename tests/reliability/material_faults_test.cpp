// A custom material whose files cannot all be written: each failure is one message with its
// reason, and the table folders are as they were: no file of the material alone, no
// temporary file, and with --replace the old files unchanged.

#include <sys/stat.h>

#include <QDir>
#include <functional>
#include <optional>
#include <vector>

#include "cli/cli_support.h"
#include "reliability/file_faults.h"
#include "support/fixtures.h"

namespace {

const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

QStringList Gel(const QString& name) {
  return {QStringLiteral("material"),          name,
          QStringLiteral("--density"),         QStringLiteral("1.05"),
          QStringLiteral("--mean-excitation"), QStringLiteral("74"),
          QStringLiteral("--composition"),     QStringLiteral("1:0.105,6:0.1,7:0.03,8:0.765"),
          QStringLiteral("--input"),           kInput};
}

TEST(MaterialFaults, TheTwoFilesAreWrittenAllOrNone) {
  TableDir tables;
  tables.writeStandardSet();
  const QString gel = QStringLiteral("My Gel");
  const auto chmodFolder = [&](const char* folder, mode_t mode) {
    chmod((tables.path() + QLatin1Char('/') + QLatin1String(folder)).toLocal8Bit().constData(),
          mode);
  };
  struct Case {
    const char* what;
    QString name;
    bool replace;                   // an old material of the name is there and --replace is given
    std::function<bool()> prepare;  // false: the row cannot run here
    const char* reason;
  };
  std::optional<PermissionsEnforced> enforced;
  const std::vector<Case> cases = {
      {"the second folder write-protected", gel, false,
       [&] {
         chmodFolder("RSC", 0555);
         enforced.emplace();
         return CannotCreateIn(tables.path() + QStringLiteral("/RSC"));
       },
       "Permission denied"},
      {"the second folder write-protected, replacing", gel, true,
       [&] {
         chmodFolder("RSC", 0555);
         enforced.emplace();
         return CannotCreateIn(tables.path() + QStringLiteral("/RSC"));
       },
       "Permission denied"},
      {"a folder where the second file goes, replacing", gel, true,
       [&] {
         tables.remove(QStringLiteral("RSC/My Gel.rsc"));
         return QDir(tables.path()).mkpath(QStringLiteral("RSC/My Gel.rsc/inside"));
       },
       "Is a directory"},
      {"a name too long for the file system", QString(252, QLatin1Char('g')), false,
       [] { return true; }, "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.replace) {
      tables.write(QStringLiteral("STC/My Gel.stc"), "old unrestricted\r\n");
      tables.write(QStringLiteral("RSC/My Gel.rsc"), "old restricted\r\n");
    }
    const bool runs = c.prepare();
    const auto before = FolderContents(tables.path());
    const CliRun run =
        runs
            ? Cli(tables.path(), Gel(c.name) + (c.replace ? QStringList{QStringLiteral("--replace")}
                                                          : QStringList{}))
            : CliRun{};
    enforced.reset();
    chmodFolder("RSC", 0755);
    if (!runs) {
      std::printf("[ NOTE     ] row \"%s\" skipped: the folder stays writable here\n", c.what);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(FolderContents(tables.path()), before);
    QDir(tables.path() + QStringLiteral("/RSC/My Gel.rsc")).removeRecursively();
    tables.remove(QStringLiteral("STC/My Gel.stc"));
    tables.remove(QStringLiteral("RSC/My Gel.rsc"));
  }
}

}  // namespace
