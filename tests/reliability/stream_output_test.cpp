// vestrel-cli table -o naming an output that is already open (standard output, standard
// error, a numbered descriptor, or a link to one) writes to that stream as it stands: a file
// opened for appending keeps its earlier lines and stays the same file. A standard output that
// cannot take all a command prints fails the command with the reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "reliability/child_process.h"
#include "support/fixtures.h"

namespace {

const QByteArray kEarlier = "an earlier line\n";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

ino_t InodeOf(const QString& path) {
  struct stat status {};
  return stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_ino : 0;
}

// The standard set of tables, and a folder for what the tests write.
class StreamOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    tables.writeStandardSet();
    ASSERT_TRUE(work.isValid());
  }
  TableDir tables;
  QTemporaryDir work;
};

TEST_F(StreamOutput, AnOpenOutputIsWrittenAsItStands) {
  const QString log = work.filePath(QStringLiteral("log.txt"));
  const QString link = work.filePath(QStringLiteral("to-stdout"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/stdout"), link));
  const QStringList table = {QStringLiteral("table"), QStringLiteral("Lead"),
                             QStringLiteral("--start=1"), QStringLiteral("--end=3"),
                             QStringLiteral("--step=0.5")};
  ChildSetup plain;
  plain.workingDirectory = tables.path();
  const ChildRun alone = RunChild(QStringLiteral(VESTREL_CLI_EXE), table, plain);
  ASSERT_EQ(alone.status, 0) << alone.err.toStdString();
  const QByteArray csv = alone.out;
  ASSERT_TRUE(csv.startsWith("MeV, Collision, Radiate\r\n"));

  enum class Redirected { Stdout, Stderr, Descriptor3 };
  struct Case {
    QString output;
    Redirected redirected;
    QByteArray stdoutLine;  // what standard output shows when the log is not it
  };
  const std::vector<Case> cases = {
      {QStringLiteral("-"), Redirected::Stdout, {}},
      {QStringLiteral("/dev/stdout"), Redirected::Stdout, {}},
      {QStringLiteral("/dev/fd/1"), Redirected::Stdout, {}},
      {QStringLiteral("/proc/self/fd/1"), Redirected::Stdout, {}},
      {link, Redirected::Stdout, {}},
      {QStringLiteral("/dev/stderr"), Redirected::Stderr, "wrote 5 rows to /dev/stderr\n"},
      {QStringLiteral("/dev/fd/3"), Redirected::Descriptor3, "wrote 5 rows to /dev/fd/3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.toStdString());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(kEarlier) == kEarlier.size());
    file.close();
    const ino_t inode = InodeOf(log);
    ChildSetup setup;
    setup.workingDirectory = tables.path();
    const QByteArray logPath = log.toLocal8Bit();
    switch (c.redirected) {
      case Redirected::Stdout:
        setup.appendStdoutTo = log;
        break;
      case Redirected::Stderr:
        setup.appendStderrTo = log;
        break;
      case Redirected::Descriptor3:
        setup.inChild = [logPath] {
          const int fd = open(logPath.constData(), O_WRONLY | O_APPEND);
          if (fd >= 0 && fd != 3) {
            dup2(fd, 3);
            close(fd);
          }
        };
        break;
    }
    const ChildRun run = RunChild(QStringLiteral(VESTREL_CLI_EXE),
                                  table + QStringList{QStringLiteral("-o"), c.output}, setup);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(log), kEarlier + csv);
    EXPECT_EQ(InodeOf(log), inode);  // the same file, not a new one put in its place
    if (c.redirected != Redirected::Stdout) {
      EXPECT_EQ(run.out, c.stdoutLine);
    }
  }
}

// Every command writes all it prints or fails: standard output on a full device, under a
// file-size limit or closed gives exit status 1 and the system's reason on stderr, whatever
// the command and however little it printed.
TEST_F(StreamOutput, AnOutputThatCannotTakeItAllFailsTheCommand) {
  const QString limited = work.filePath(QStringLiteral("limited.txt"));
  const QStringList json = {QStringLiteral("--format"), QStringLiteral("json")};
  const std::vector<QStringList> commands = {
      QStringList{QStringLiteral("list")} + json,
      QStringList{QStringLiteral("eval"), QStringLiteral("Lead"), QStringLiteral("1")} + json,
      {QStringLiteral("eval"), QStringLiteral("Lead"), QStringLiteral("1")},
      {QStringLiteral("table"), QStringLiteral("Lead"), QStringLiteral("--start=0.01"),
       QStringLiteral("--end=10"), QStringLiteral("--step=0.01")},
      {QStringLiteral("--help")},
  };
  struct Output {
    const char* what;
    std::function<void(ChildSetup&)> setUp;
    const char* reason;
  };
  const std::vector<Output> outputs = {
      {"a full device",
       [](ChildSetup& setup) { setup.appendStdoutTo = QStringLiteral("/dev/full"); },
       "No space left on device"},
      {"a file-size limit",
       [&](ChildSetup& setup) {
         QFile::remove(limited);
         setup.appendStdoutTo = limited;
         setup.fileSizeLimit = 100;
       },
       "File too large"},
      {"a closed output", [](ChildSetup& setup) { setup.inChild = [] { close(1); }; },
       "Bad file descriptor"},
  };
  for (const Output& output : outputs) {
    for (const QStringList& command : commands) {
      SCOPED_TRACE(std::string(output.what) + ": " + command.join(QLatin1Char(' ')).toStdString());
      ChildSetup setup;
      setup.workingDirectory = tables.path();
      output.setUp(setup);
      const ChildRun run = RunChild(QStringLiteral(VESTREL_CLI_EXE), command, setup);
      ASSERT_TRUE(run.exited);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err.toStdString(),
                std::string("vestrel-cli: the output could not be written in full to standard "
                            "output: ") +
                    output.reason + ".\n");
    }
  }
}

}  // namespace
