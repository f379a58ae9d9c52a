// The real programs under a file-size limit (ulimit -f): a write that would grow a file
// beyond it fails and is refused with its reason, like any failed write; the process is not
// ended by SIGXFSZ, and nothing is left half-written.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <vector>

#include "reliability/child_process.h"
#include "reliability/file_faults.h"
#include "support/fixtures.h"

namespace {

const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

// Only the material's options; each case puts the subcommand or program-specific flags and the
// name in front.
QStringList Gel() {
  return {QStringLiteral("--density"),         QStringLiteral("1.05"),
          QStringLiteral("--mean-excitation"), QStringLiteral("74"),
          QStringLiteral("--composition"),     QStringLiteral("1:0.105,6:0.1,7:0.03,8:0.765")};
}

TEST(SizeLimit, EachProgramRefusesTheWriteAndKeepsWhatWasThere) {
  TableDir tables;
  tables.writeStandardSet();
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QFile old(out.filePath(QStringLiteral("old.csv")));
  // Five bytes, below the 1000-byte limit, so the first case checks that a refused overwrite
  // leaves the old content.
  ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\r\n") == 5);
  old.close();

  struct Case {
    const char* what;
    QString program;
    QStringList args;
    // The four cases that give no reason expect the system's text for a write beyond the file-size
    // limit.
    const char* reason = "File too large";
  };
  const QString cli = QStringLiteral(VESTREL_CLI_EXE);
  const QString tablegen = QStringLiteral(VESTREL_TABLEGEN_EXE);
  const std::vector<Case> cases = {
      {"vestrel-cli table -o over an existing file",
       cli,
       {QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start=0.01"),
        QStringLiteral("--end=10"), QStringLiteral("--step=0.01"), QStringLiteral("-o"),
        out.filePath(QStringLiteral("old.csv"))},
       "The file could not be saved"},
      {"vestrel-cli table -o to a new file",
       cli,
       {QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start=0.01"),
        QStringLiteral("--end=10"), QStringLiteral("--step=0.01"), QStringLiteral("-o"),
        out.filePath(QStringLiteral("new.csv"))},
       "The file could not be saved"},
      {"vestrel-cli material", cli,
       QStringList{QStringLiteral("material"), QStringLiteral("My Gel"), QStringLiteral("--input"),
                   kInput} +
           Gel()},
      {"vestrel-cli material --replace over an existing material", cli,
       QStringList{QStringLiteral("material"), QStringLiteral("Water, Liquid"),
                   QStringLiteral("--replace"), QStringLiteral("--input"), kInput} +
           Gel()},
      {"vestrel-tablegen, every table",
       tablegen,
       {QStringLiteral("--input"), kInput, QStringLiteral("--output"),
        out.filePath(QStringLiteral("tables"))}},
      {"vestrel-tablegen, one material", tablegen,
       QStringList{QStringLiteral("--input"), kInput, QStringLiteral("--output"), tables.path(),
                   QStringLiteral("--material"), QStringLiteral("My Gel")} +
           Gel()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are snapshotted before every run; equal maps afterwards mean no partial,
    // temporary or extra file was left in either.
    const auto tablesBefore = FolderContents(tables.path());
    const auto outBefore = FolderContents(out.path());
    ChildSetup setup;
    setup.workingDirectory = tables.path();
    setup.fileSizeLimit = 1000;  // every file written here is larger
    const ChildRun run = RunChild(c.program, c.args, setup);
    // A process ended by SIGXFSZ, whose default action ends it, does not count as exited, so this
    // catches a program that does not ignore the signal.
    ASSERT_TRUE(run.exited) << "ended by a signal";
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    EXPECT_EQ(FolderContents(tables.path()), tablesBefore);
    EXPECT_EQ(FolderContents(out.path()), outBefore);
  }
}

// The window program ignores SIGXFSZ from its start (the export dialogs' own test shows the
// refusal that follows): read from the running program's status in /proc.
TEST(SizeLimit, TheWindowProgramIgnoresTheSignalFromItsStart) {
  TableDir tables;
  tables.writeStandardSet();
  QProcess program;
  program.setWorkingDirectory(tables.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(environment);
  // The child starts with the default action, so an ignore inherited from the test process cannot
  // make the check pass; only the program itself can set the bit.
  program.setChildProcessModifier([] { signal(SIGXFSZ, SIG_DFL); });
  program.start(QStringLiteral(VESTREL_EXE), {});
  ASSERT_TRUE(program.waitForStarted());
  const QString status = QStringLiteral("/proc/%1/status").arg(program.processId());
  // SigIgn is a hexadecimal mask in which signal n is bit n-1; for example, signal 1 would be the
  // value 0x1.
  const unsigned long long bit = 1ull << (SIGXFSZ - 1);
  bool ignored = false;
  QElapsedTimer waited;
  waited.start();
  // The program sets it at once; the wait only covers a slow start (a sanitizer build).
  while (!ignored && program.state() == QProcess::Running && waited.elapsed() < 30000) {
    // The status file is read again on each pass because it reflects the process only at the
    // moment it is read.
    QFile file(status);
    if (file.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("SigIgn:")) {
          bool ok = false;
          // mid(7) skips the seven characters of "SigIgn:"; ok rejects a field that does not parse
          // as hexadecimal.
          ignored = (line.mid(7).trimmed().toULongLong(&ok, 16) & bit) != 0 && ok;
        }
      }
    }
    if (!ignored) QThread::msleep(20);
  }
  // Checking that the program still runs tells a crash or early exit apart from a bit that was
  // merely never set.
  EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  // The program never ends by itself, so it is killed and reaped before the verdict.
  program.kill();
  program.waitForFinished();
  EXPECT_TRUE(ignored);
}

}  // namespace
