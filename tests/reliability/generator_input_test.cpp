// The table generator's input files must be plain files of a sane size: anything else (a
// device, a FIFO, a folder, a huge file) is refused at once with a message naming the file,
// by vestrel-tablegen and by vestrel-cli material, instead of being read without end or
// waited on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "reliability/child_process.h"
#include "support/fixtures.h"

namespace {

const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);
constexpr long long kLargestInputFile = 16LL * 1024 * 1024;

TEST(GeneratorInput, OnlyPlainFilesOfASaneSizeAreRead) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString input = work.filePath(QStringLiteral("input"));
  const QString radiative = input + QStringLiteral("/radiative.txt");
  const QByteArray path = radiative.toLocal8Bit();
  struct Case {
    const char* what;
    std::function<bool()> replace;  // puts something else in radiative.txt's place
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), radiative); },
       "is not a plain file"},
      {"a FIFO", [&] { return mkfifo(path.constData(), 0644) == 0; }, "is not a plain file"},
      {"a link to a FIFO",
       [&] {
         const QByteArray fifo = work.filePath(QStringLiteral("fifo")).toLocal8Bit();
         return mkfifo(fifo.constData(), 0644) == 0 &&
                QFile::link(QString::fromLocal8Bit(fifo), radiative);
       },
       "is not a plain file"},
      {"a folder", [&] { return QDir().mkdir(radiative); }, "is a folder"},
      {"a file larger than an input file can be",
       [&] {
         QFile huge(radiative);
         return huge.open(QIODevice::WriteOnly) && huge.resize(kLargestInputFile + 1);
       },
       "is too large"},
  };
  TableDir tables;
  tables.writeStandardSet();
  const QString output = work.filePath(QStringLiteral("tables"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(input).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(input));
    for (const char* name :
         {"energy-grid.txt", "atomic-weights.txt", "shells.txt", "materials.txt"}) {
      ASSERT_TRUE(QFile::copy(kInput + QLatin1Char('/') + QLatin1String(name),
                              input + QLatin1Char('/') + QLatin1String(name)));
    }
    ASSERT_TRUE(c.replace());
    ChildSetup setup;
    setup.workingDirectory = tables.path();
    setup.timeoutMs = 30000;  // a refusal is at once; reading /dev/zero or a FIFO never ends
    const ChildRun generator =
        RunChild(QStringLiteral(VESTREL_TABLEGEN_EXE),
                 {QStringLiteral("--input"), input, QStringLiteral("--output"), output}, setup);
    ASSERT_TRUE(generator.exited) << "killed: it read or waited without end";
    EXPECT_EQ(generator.status, 1);
    EXPECT_TRUE(generator.err.contains("radiative.txt: " + QByteArray(c.reason)))
        << generator.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));

    const ChildRun material =
        RunChild(QStringLiteral(VESTREL_CLI_EXE),
                 {QStringLiteral("material"), QStringLiteral("My Gel"),
                  QStringLiteral("--density=1"), QStringLiteral("--mean-excitation=75"),
                  QStringLiteral("--composition=1:0.11,8:0.89"), QStringLiteral("--input"), input},
                 setup);
    ASSERT_TRUE(material.exited) << "killed: it read or waited without end";
    EXPECT_EQ(material.status, 1);
    EXPECT_TRUE(material.err.contains("radiative.txt: " + QByteArray(c.reason)))
        << material.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tables.path() + QStringLiteral("/STC/My Gel.stc")));
  }
}

}  // namespace
