/*
 * Installs the build once with the CMake install command into a temporary prefix, then checks the
 * installed tree and runs the installed programs from it. The suite-wide setup does the install
 * and records its log; each test's SetUp stops that test with the log if the install did not
 * succeed, so a failed install shows once per test instead of as scattered missing-file failures.
 * Tests share the prefix, so any test that writes into it removes its files again. Each test also
 * gets its own empty working folder, so the programs must find their data through the install
 * layout rather than the current directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>

namespace {

// Gives a fixed marker instead of empty bytes when the file cannot be opened, so the failure
// message shows that a file was unreadable.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// One installation for all tests of this program.
class Installed : public ::testing::Test {
 protected:
  // Runs once before the first test; the install output is merged into one channel so the log
  // holds stdout and stderr in order.
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<QTemporaryDir>();
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(VESTREL_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(VESTREL_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix_->path()});
    // Counts as installed only when the process finished within 120 s, was not killed or crashed,
    // and exited with 0.
    installed_ = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit &&
                 install.exitCode() == 0;
    log_ = install.readAll();
  }
  // Resetting the pointer destroys the QTemporaryDir, which removes the whole installed tree.
  static void TearDownTestSuite() { prefix_.reset(); }

  // ASSERT here ends only the current test, so every test reports the same install log.
  void SetUp() override { ASSERT_TRUE(installed_) << log_.toStdString(); }

  // Paths under the prefix are written with forward slashes, e.g. At("bin/vestrel") gives
  // "<prefix>/bin/vestrel".
  static QString At(const QString& relative) {
    return prefix_->path() + QLatin1Char('/') + relative;
  }

  // A working directory that holds no table folders.
  QTemporaryDir elsewhere;

  // Static so the one installation is shared by all tests; it lives from SetUpTestSuite until
  // TearDownTestSuite.
  static std::unique_ptr<QTemporaryDir> prefix_;
  static bool installed_;
  static QByteArray log_;
};

std::unique_ptr<QTemporaryDir> Installed::prefix_;
bool Installed::installed_ = false;
QByteArray Installed::log_;

TEST_F(Installed, LaysOutProgramsTablesMenuEntryAndIcon) {
  for (const char* program : {"bin/vestrel", "bin/vestrel-cli"}) {
    EXPECT_TRUE(QFileInfo(At(QLatin1String(program))).isExecutable()) << program;
  }
  // Every committed table, in the folder the programs look in.
  for (const char* folder : {"STP", "STC", "RST", "RSC"}) {
    // QDir sorts names by default, so both listings come in the same order and can be compared as
    // lists.
    const QStringList committed =
        QDir(QStringLiteral(VESTREL_TABLES_DIR "/") + QLatin1String(folder)).entryList(QDir::Files);
    // An empty source folder would make the equality below pass with nothing installed.
    EXPECT_FALSE(committed.isEmpty());
    EXPECT_EQ(QDir(At(QStringLiteral("share/vestrel/tables/") + QLatin1String(folder)))
                  .entryList(QDir::Files),
              committed)
        << folder;
  }
  // The table generator's input data, byte for byte.
  const QDir input(QStringLiteral(VESTREL_ESTAR_INPUT_DIR));
  const QStringList inputFiles = input.entryList(QDir::Files);
  // Pins the number of input files so a file dropped from both the source and the install is still
  // caught.
  EXPECT_EQ(inputFiles.size(), 5);
  EXPECT_EQ(QDir(At(QStringLiteral("share/vestrel/estar-input"))).entryList(QDir::Files),
            inputFiles);
  for (const QString& name : inputFiles) {
    EXPECT_EQ(ReadAll(At(QStringLiteral("share/vestrel/estar-input/") + name)),
              ReadAll(input.filePath(name)))
        << name.toStdString();
  }
  // And the key data beside it.
  EXPECT_EQ(ReadAll(At(QStringLiteral("share/vestrel/icru90-key-data.txt"))),
            ReadAll(QStringLiteral(VESTREL_ESTAR_INPUT_DIR "/../icru90-key-data.txt")));
  // Keeps the byte comparison above from passing on two empty files.
  EXPECT_FALSE(
      ReadAll(QStringLiteral(VESTREL_ESTAR_INPUT_DIR "/../icru90-key-data.txt")).isEmpty());

  // The desktop entry is read as an INI file; its keys live under the "Desktop Entry" group.
  QSettings entry(At(QStringLiteral("share/applications/vestrel.desktop")), QSettings::IniFormat);
  entry.beginGroup(QStringLiteral("Desktop Entry"));
  EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
  EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("vestrel"));
  EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("vestrel"));

  QFile icon(At(QStringLiteral("share/icons/hicolor/scalable/apps/vestrel.svg")));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  // Only the root element's name is checked; reading on to the end makes the reader report any
  // malformed XML further in.
  QXmlStreamReader xml(&icon);
  ASSERT_TRUE(xml.readNextStartElement());
  EXPECT_EQ(xml.name(), QStringLiteral("svg"));
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// The material name is given in lower case and the working folder holds no tables, so the program
// must locate the installed tables itself.
TEST_F(Installed, CommandLineFindsTheInstalledTablesFromAnyFolder) {
  QProcess cli;
  cli.setWorkingDirectory(elsewhere.path());
  cli.start(At(QStringLiteral("bin/vestrel-cli")),
            {QStringLiteral("eval"), QStringLiteral("--restricted"),
             QStringLiteral("water, liquid"), QStringLiteral("1")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  const QByteArray out = cli.readAllStandardOutput();
  EXPECT_TRUE(out.startsWith("Energy (MeV)\tCollision")) << out.toStdString();
  EXPECT_TRUE(out.contains("\n1.000E+00\t")) << out.toStdString();
}

// From a folder without tables, the installed command line computes a custom material from the
// installed input data (no --input) into the installed tables, where the commands find it.
TEST_F(Installed, CommandLineComputesAMaterialFromAnyFolder) {
  // Returns -1 on timeout or abnormal exit, else the exit code; output is stdout followed by
  // stderr, so the later comparisons also cover messages.
  const auto run = [&](const QStringList& args, QByteArray* out) {
    QProcess cli;
    cli.setWorkingDirectory(elsewhere.path());
    cli.start(At(QStringLiteral("bin/vestrel-cli")), args);
    if (!cli.waitForFinished(60000)) return -1;
    *out = cli.readAllStandardOutput() + cli.readAllStandardError();
    return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  };
  QByteArray made;
  ASSERT_EQ(
      run({QStringLiteral("material"), QStringLiteral("My Water"), QStringLiteral("--density"),
           QStringLiteral("1.0"), QStringLiteral("--mean-excitation"), QStringLiteral("75"),
           QStringLiteral("--composition"), QStringLiteral("1:0.111894,8:0.888106")},
          &made),
      0)
      << made.toStdString();
  // The material command is expected to write both table kinds into the installed table folders.
  const QString stc = At(QStringLiteral("share/vestrel/tables/STC/My Water.stc"));
  const QString rsc = At(QStringLiteral("share/vestrel/tables/RSC/My Water.rsc"));
  EXPECT_TRUE(QFileInfo(stc).isFile()) << made.toStdString();
  EXPECT_TRUE(QFileInfo(rsc).isFile()) << made.toStdString();
  // Liquid water computed anew has the committed values.
  QByteArray mine, committed;
  EXPECT_EQ(run({QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("my water"),
                 QStringLiteral("1"), QStringLiteral("100")},
                &mine),
            0)
      << mine.toStdString();
  EXPECT_EQ(run({QStringLiteral("eval"), QStringLiteral("--restricted"),
                 QStringLiteral("water, liquid"), QStringLiteral("1"), QStringLiteral("100")},
                &committed),
            0);
  // Byte equality of the whole output, including stderr, against the committed material.
  EXPECT_EQ(mine, committed);
  // Its composition is kept beside its tables, and any cut-off is computed from it and from
  // the installed input data as for the material it copies.
  const QString composition = At(QStringLiteral("share/vestrel/tables/RSC/My Water.composition"));
  EXPECT_TRUE(QFileInfo(composition).isFile()) << made.toStdString();
  const auto atCutoff = [](const QString& material) {
    return QStringList{QStringLiteral("eval"),
                       QStringLiteral("--restricted"),
                       QStringLiteral("--cutoff"),
                       QStringLiteral("5"),
                       material,
                       QStringLiteral("0.002"),
                       QStringLiteral("1"),
                       QStringLiteral("5000")};
  };
  EXPECT_EQ(run(atCutoff(QStringLiteral("my water")), &mine), 0) << mine.toStdString();
  EXPECT_EQ(run(atCutoff(QStringLiteral("water, liquid")), &committed), 0)
      << committed.toStdString();
  // The same comparison with a 5 keV cut-off, which is computed rather than read from the tables.
  EXPECT_EQ(mine, committed);
  EXPECT_TRUE(mine.contains("Restricted at 5 keV")) << mine.toStdString();
  // Removes the new material from the shared prefix; left behind, it would break the
  // folder-listing comparison in the layout test if that ran later. These lines are skipped when
  // the ASSERT above fails.
  QFile::remove(stc);
  QFile::remove(rsc);
  QFile::remove(composition);
}

// From a folder without tables, the installed command line computes the restricted stopping
// power at any cut-off from the installed input data (no --input), in every format.
TEST_F(Installed, CommandLineComputesAnyCutOffFromAnyFolder) {
  QProcess cli;
  cli.setWorkingDirectory(elsewhere.path());
  // The same QProcess is restarted three times; each start comes only after the previous run has
  // finished.
  cli.start(At(QStringLiteral("bin/vestrel-cli")),
            {QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--cutoff"),
             QStringLiteral("1"), QStringLiteral("water, liquid"), QStringLiteral("1")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_TRUE(cli.readAllStandardOutput().contains("\n1.000E+00\t1.849E+00\t1.254E+00\t1.1140\n"));

  cli.start(
      At(QStringLiteral("bin/vestrel-cli")),
      {QStringLiteral("table"), QStringLiteral("water, liquid"), QStringLiteral("--restricted"),
       QStringLiteral("--cutoff=100"), QStringLiteral("--start=10"), QStringLiteral("--end=10"),
       QStringLiteral("--step=1"), QStringLiteral("--format=json")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  // The restricted value is matched only to its leading digits, so the digits after them are not
  // fixed.
  EXPECT_TRUE(cli.readAllStandardOutput().contains(
      "{\"energy_MeV\": 1.0000E+01, \"unrestricted_MeV_cm2_per_g\": 1.9680E+00, "
      "\"restricted_MeV_cm2_per_g\": 1.603"));

  cli.start(At(QStringLiteral("bin/vestrel-cli")),
            {QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--cutoff"),
             QStringLiteral("0.5"), QStringLiteral("water, liquid"), QStringLiteral("1")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  // A cut-off of 0.5 is refused with exit code 1 and a message naming the 1 keV lower limit.
  EXPECT_EQ(cli.exitCode(), 1);
  EXPECT_TRUE(cli.readAllStandardError().contains("below 1 keV"));
}

// The installed program starts offscreen from a folder without tables and keeps running
// until it is told to stop.
TEST_F(Installed, ProgramStartsFromAnyFolder) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the window program start without a display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(elsewhere.path());
  program.start(At(QStringLiteral("bin/vestrel")), {});
  ASSERT_TRUE(program.waitForStarted(30000));
  // Still running after 1.5 s counts as a successful start; stderr is shown if it quit early.
  EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  program.terminate();
  // Falls back to kill when terminate is not obeyed within 10 s, so no process outlives the test.
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished(10000);
  }
  EXPECT_EQ(program.state(), QProcess::NotRunning);
}

}  // namespace
