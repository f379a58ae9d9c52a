// A custom material whose files cannot all be written: each failure is one message with its
// reason, and the table folders are as they were: no file of the material alone, no
// temporary file, and with --replace the old files unchanged. A material whose values no table
// may hold is refused with its reason; two commands that write the same material at once take
// turns.

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cli/cli_support.h"
#include "files/atomic_file.h"
#include "reliability/child_process.h"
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

// Lead with I = 1200 eV: the Bethe formula gives negative collision stopping powers at the
// lowest energies, and from them not-a-number ranges. Both programs refuse it with the reason
// and write nothing.
TEST(MaterialFaults, AMaterialWhoseValuesNoTableHoldsIsRefused) {
  TableDir tables;
  tables.writeStandardSet();
  const QStringList heavy = {QStringLiteral("--density"),         QStringLiteral("11.35"),
                             QStringLiteral("--mean-excitation"), QStringLiteral("1200"),
                             QStringLiteral("--composition"),     QStringLiteral("82:1")};
  struct Case {
    QString program;
    QStringList args;
  };
  const std::vector<Case> cases = {
      {QStringLiteral(VESTREL_CLI_EXE),
       QStringList{QStringLiteral("material"), QStringLiteral("Heavy"), QStringLiteral("--input"),
                   kInput} +
           heavy},
      {QStringLiteral(VESTREL_TABLEGEN_EXE),
       QStringList{QStringLiteral("--input"), kInput, QStringLiteral("--output"), tables.path(),
                   QStringLiteral("--material"), QStringLiteral("Heavy")} +
           heavy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.toStdString());
    const auto before = FolderContents(tables.path());
    ChildSetup setup;
    setup.workingDirectory = tables.path();
    const ChildRun run = RunChild(c.program, c.args, setup);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    const std::string err = run.err.toStdString();
    EXPECT_TRUE(Contains(err,
                         "cannot tabulate 'Heavy': the collision stopping power at 0.001 "
                         "MeV would be -"))
        << err;
    EXPECT_TRUE(Contains(err,
                         "the mean excitation energy (1200 eV) is too large for the method "
                         "at low energies"))
        << err;
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(FolderContents(tables.path()), before);
  }
}

// Runs of vestrel-cli started together in `workingDir`; each one's status (-1: it did not
// exit by itself) and standard error.
std::vector<ChildRun> RunTogether(const QString& workingDir, const std::vector<QStringList>& runs) {
  std::vector<std::unique_ptr<QProcess>> children;
  for (const QStringList& args : runs) {
    children.push_back(std::make_unique<QProcess>());
    children.back()->setWorkingDirectory(workingDir);
    children.back()->start(QStringLiteral(VESTREL_CLI_EXE), args);
  }
  std::vector<ChildRun> results;
  for (const std::unique_ptr<QProcess>& child : children) {
    ChildRun run;
    run.exited = child->waitForFinished(120000) && child->exitStatus() == QProcess::NormalExit;
    run.status = run.exited ? child->exitCode() : -1;
    run.err = child->readAllStandardError();
    results.push_back(run);
  }
  return results;
}

// The density ("1.05" or "1.1") that all the files of the material `stem` were made with, when
// they are the whole set of one kind and nothing of the other kind is there; "" otherwise.
QByteArray DensityOfTheWholeSet(const QString& dataFolder, const QString& stem) {
  const auto path = [&](const char* file) {
    return dataFolder + QLatin1Char('/') + QLatin1String(file).arg(stem);
  };
  const std::vector<const char*> elementSet = {"STP/%1.stp", "RST/%1.rst", "RST/%1.composition"};
  const std::vector<const char*> compoundSet = {"STC/%1.stc", "RSC/%1.rsc", "RSC/%1.composition"};
  const auto count = [&](const std::vector<const char*>& set) {
    return std::count_if(set.begin(), set.end(),
                         [&](const char* file) { return QFileInfo::exists(path(file)); });
  };
  const auto elements = count(elementSet);
  const auto compounds = count(compoundSet);
  if (elements + compounds != 3 || (elements != 0 && compounds != 0)) return {};
  QByteArray density;
  for (const char* file : elements == 3 ? elementSet : compoundSet) {
    QFile f(path(file));
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const bool low = bytes.contains("1.050000E+00") || bytes.contains("density 1.05\r\n");
    const bool high = bytes.contains("1.100000E+00") || bytes.contains("density 1.1\r\n");
    if (low == high) return {};
    const QByteArray found = low ? "1.05" : "1.1";
    if (!density.isEmpty() && found != density) return {};
    density = found;
  }
  return density;
}

// Pairs of `material` runs of the same name started together. Without --replace exactly one of
// each pair writes the material and the other is refused because the name exists; with it,
// both succeed and the set on disk comes whole from one of them, also when one of them makes
// an element and the other a compound.
TEST(MaterialFaults, TwoRunsAtOnceTakeTurns) {
  TableDir tables;
  tables.writeStandardSet();
  const auto gel = [](const QString& name, const char* density, const char* composition) {
    QStringList args = Gel(name);
    args[3] = QLatin1String(density);
    args[7] = QLatin1String(composition);
    return args;
  };
  const char* const kCompound = "1:0.105,6:0.1,7:0.03,8:0.765";
  const char* const kElement = "8:1";
  constexpr int kPairs = 12;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE(pair);
    const QString name = QStringLiteral("Gel %1").arg(pair);
    const QStringList first = gel(name, "1.05", kCompound);
    const QStringList second = gel(name, "1.1", pair % 2 == 0 ? kCompound : kElement);

    const std::vector<ChildRun> fresh = RunTogether(tables.path(), {first, second});
    ASSERT_TRUE(fresh[0].exited && fresh[1].exited);
    EXPECT_EQ((fresh[0].status == 0) + (fresh[1].status == 0), 1)
        << fresh[0].err.toStdString() << fresh[1].err.toStdString();
    const ChildRun& refused = fresh[0].status == 0 ? fresh[1] : fresh[0];
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("already exists in the data folder"))
        << refused.err.toStdString();
    const QByteArray winner = fresh[0].status == 0 ? "1.05" : "1.1";
    EXPECT_EQ(DensityOfTheWholeSet(tables.path(), name), winner);

    const QStringList replace{QStringLiteral("--replace")};
    const std::vector<ChildRun> replaced =
        RunTogether(tables.path(), {first + replace, second + replace});
    ASSERT_TRUE(replaced[0].exited && replaced[1].exited);
    EXPECT_EQ(replaced[0].status, 0) << replaced[0].err.toStdString();
    EXPECT_EQ(replaced[1].status, 0) << replaced[1].err.toStdString();
    EXPECT_FALSE(DensityOfTheWholeSet(tables.path(), name).isEmpty());
  }
}

// The lock is taken before anything is checked or written: while another holds it, a run waits.
TEST(MaterialFaults, ARunWaitsForTheLockOfTheDataFolder) {
  TableDir tables;
  tables.writeStandardSet();
  const auto before = FolderContents(tables.path());
  QProcess child;
  child.setWorkingDirectory(tables.path());
  {
    const files::FolderLock held(QFile::encodeName(tables.path()).toStdString());
    child.start(QStringLiteral(VESTREL_CLI_EXE), Gel(QStringLiteral("My Gel")));
    EXPECT_FALSE(child.waitForFinished(1500));
    EXPECT_EQ(FolderContents(tables.path()), before);
  }
  ASSERT_TRUE(child.waitForFinished(120000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo::exists(tables.path() + QStringLiteral("/RSC/My Gel.composition")));
}

}  // namespace
