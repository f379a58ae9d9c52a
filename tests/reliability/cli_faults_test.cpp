// vestrel-cli given paths and names that could damage the tables or forge its output: an
// output file in the table folders is refused, and names are printed so that no file name
// can make up a line or a field of its own.

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "cli/cli_support.h"
#include "reliability/child_process.h"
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
  // Links to nothing yet, which the writing would create: into a table folder, through a chain,
  // and to a name with a table file's extension.
  ASSERT_TRUE(QFile::link(tables.path() + QStringLiteral("/RST/new.csv"),
                          elsewhere.filePath(QStringLiteral("dangling.csv"))));
  ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("dangling.csv")),
                          elsewhere.filePath(QStringLiteral("chain.csv"))));
  ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("new.stp")),
                          elsewhere.filePath(QStringLiteral("to-table-name.csv"))));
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
      {elsewhere.filePath(QStringLiteral("dangling.csv")), "lies in the table folder"},
      {elsewhere.filePath(QStringLiteral("chain.csv")), "lies in the table folder"},
      {elsewhere.filePath(QStringLiteral("to-table-name.csv")), "would be a table file"},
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

// -o /dev/fd/N or /proc/self/fd/N whose descriptor the caller opened on a table file, or on a
// file in a table folder, is refused like the path of that file; the file stays as it was.
TEST(CliFaults, AnOpenOutputOnATableIsRefused) {
  TableDir tables;
  tables.writeStandardSet();
  tables.write(QStringLiteral("STP/notes.txt"), "notes\n");
  struct Case {
    QString file;  // in the table folders, opened for appending as descriptor 3
    QString output;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("STP/Lead.stp"), QStringLiteral("/dev/fd/3"), "would be a table file"},
      {QStringLiteral("STP/Lead.stp"), QStringLiteral("/proc/self/fd/3"), "would be a table file"},
      {QStringLiteral("STP/notes.txt"), QStringLiteral("/dev/fd/3"), "lies in the table folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.toStdString() + " on " + c.file.toStdString());
    const auto before = FolderContents(tables.path());
    ChildSetup setup;
    setup.workingDirectory = tables.path();
    const QByteArray path = QFile::encodeName(tables.path() + QLatin1Char('/') + c.file);
    setup.inChild = [path] {
      const int fd = open(path.constData(), O_WRONLY | O_APPEND);
      if (fd >= 0 && fd != 3) {
        dup2(fd, 3);
        close(fd);
      }
    };
    const ChildRun run = RunChild(QStringLiteral(VESTREL_CLI_EXE), TableTo(c.output), setup);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err.toStdString(), c.output.toStdString() + " is open on " +
                                                    tables.path().toStdString() + "/" +
                                                    c.file.toStdString()))
        << run.err.toStdString();
    EXPECT_TRUE(Contains(run.err.toStdString(), c.reason)) << run.err.toStdString();
    EXPECT_EQ(FolderContents(tables.path()), before);
  }
}

// A table file that never ends (a link to /proc/self/pagemap reports the size 0 and gives bytes
// without end) is refused like any file too large to be a table, by each command that reads it.
TEST(CliFaults, ATableThatNeverEndsIsRefused) {
  TableDir tables;
  tables.writeStandardSet();
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"),
                          tables.path() + QStringLiteral("/STC/Endless.stc")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"),
                          tables.path() + QStringLiteral("/RSC/Endless.rsc")));
  ChildSetup setup;
  setup.workingDirectory = tables.path();
  const QString cli = QStringLiteral(VESTREL_CLI_EXE);
  const ChildRun list = RunChild(cli, {QStringLiteral("list")}, setup);
  ASSERT_TRUE(list.exited);
  EXPECT_EQ(list.status, 0) << list.err.toStdString();
  EXPECT_TRUE(list.out.contains("unrestricted\tSTC/Endless.stc\t\n")) << list.out.toStdString();
  for (const QStringList& args :
       {QStringList{QStringLiteral("eval"), QStringLiteral("Endless"), QStringLiteral("1")},
        QStringList{QStringLiteral("eval"), QStringLiteral("--restricted"),
                    QStringLiteral("Endless"), QStringLiteral("1")}}) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const ChildRun eval = RunChild(cli, args, setup);
    ASSERT_TRUE(eval.exited);
    EXPECT_EQ(eval.status, 1);
    EXPECT_TRUE(eval.err.contains("Endless.")) << eval.err.toStdString();
    EXPECT_TRUE(eval.err.contains("it is too large to be a table file.")) << eval.err.toStdString();
    EXPECT_TRUE(eval.out.isEmpty());
  }
}

// Table files whose names are not valid UTF-8 cannot be named in a command: list says so on
// stderr, naming them with their bytes escaped, and lists the rest.
TEST(CliFaults, NamesThatAreNotUtf8AreReported) {
  TableDir tables;
  tables.writeStandardSet();
  const QByteArray folder = QFile::encodeName(tables.path());
  const std::vector<QByteArray> names = {folder + "/STC/Bad\xff\xfe.stc",
                                         folder + "/RSC/Caf\xe9.rsc"};
  for (const QByteArray& name : names) {
    const int fd = open(name.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  const CliRun list = Cli(tables.path(), {QStringLiteral("list")});
  for (const QByteArray& name : names) unlink(name.constData());  // Qt could not name them
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(Contains(list.out, "STC/Water, Liquid.stc")) << list.out;
  EXPECT_FALSE(Contains(list.out, "Bad")) << list.out;
  EXPECT_EQ(list.err,
            "vestrel-cli: 2 table files were left out: a name that is not valid UTF-8 cannot be "
            "given to the commands; rename them: STC/Bad\\xff\\xfe.stc, RSC/Caf\\xe9.rsc\n");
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

  // A working directory without table folders, named in the message.
  const QString strange = tables.path() + QStringLiteral("/no\ntables\there");
  ASSERT_TRUE(QDir().mkpath(strange));
  const CliRun none = Cli(strange, {QStringLiteral("list")});
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(NoOtherControls(none.err.substr(0, none.err.size() - 1))) << none.err;
  EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
  EXPECT_TRUE(Contains(none.err, "/no\\ntables\\there")) << none.err;
}

}  // namespace
