// vestrel-cli spr: the Spencer–Attix ratio of a spectrum as the dosimetry library computes it,
// the refusals of spectra and options, and the clinical electron-beam fit in both forms.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <optional>

#include "cli/cli_support.h"
#include "dosimetry/spencer_attix.h"
#include "materials/composition.h"
#include "numbers/numbers_qt.h"

namespace {

// Both folders come from compile-time macros, the same shipped data the dosimetry library is given
// below.
const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

// Each Spectrum call writes a new numbered file in one temporary folder, so a test can hold
// several spectra at once.
class Spr : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // Uses EXPECT rather than ASSERT because ASSERT can only be used in functions that return void;
  // calls number the files "spectrum 1.txt", "spectrum 2.txt", and so on.
  QString Spectrum(const QByteArray& text) {
    const QString path = dir_.filePath(QStringLiteral("spectrum %1.txt").arg(++count_));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    return path;
  }
  // Fixes the medium to liquid water, the detector to Air and the input folder; more adds options
  // after them.
  static CliRun Ratio(const QString& spectrum, const QStringList& more = {}) {
    return Cli(kTables, QStringList{QStringLiteral("spr"), QStringLiteral("--spectrum"), spectrum,
                                    QStringLiteral("--medium"), QStringLiteral("water, liquid"),
                                    QStringLiteral("--detector"), QStringLiteral("Air"),
                                    QStringLiteral("--input"), kInput} +
                            more);
  }

  QTemporaryDir dir_;
  int count_ = 0;
};

tablegen::MaterialModel Model(const QString& name) {
  // Static, so the input folder is read once and shared by every model built in this file.
  static const tablegen::InputData input = tablegen::ReadInputFolder(VESTREL_ESTAR_INPUT_DIR);
  MaterialFile file;
  QString problem;
  EXPECT_TRUE(FindMaterialFile(kTables, TableFamily::Restricted, name, &file, &problem));
  std::optional<tablegen::MaterialModel> model;
  EXPECT_TRUE(PrepareMaterialModel(kTables, file, input, &model, &problem))
      << problem.toStdString();
  return std::move(*model);
}

}  // namespace

TEST_F(Spr, GivesTheRatioOfTheDosimetryLibraryInEveryForm) {
  // A comment line and a heading line come before four pairs; the same text feeds both the CLI and
  // ParseSpectrum, so both read the same spectrum.
  const QByteArray text = "# E (MeV), fluence\nenergy,fluence\n0.005,3\n0.02,2\n0.5,1.5\n4,0.5\n";
  const QString spectrum = Spectrum(text);
  const dosimetry::Spectrum parsed = dosimetry::ParseSpectrum(text.toStdString(), "s");
  // The cut-off is in keV on the command line and in MeV for the library: 10 keV becomes 0.01.
  for (const double cutoffKeV : {10.0, 5.0}) {
    SCOPED_TRACE(cutoffKeV);
    const dosimetry::StoppingPowerRatio expected = dosimetry::SpencerAttixRatio(
        parsed, cutoffKeV / 1000.0, Model(QStringLiteral("Water, Liquid")),
        Model(QStringLiteral("Air")));
    const CliRun json = Ratio(spectrum, {QStringLiteral("--format=json"),
                                         QStringLiteral("--cutoff=") + ShortestText(cutoffKeV)});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    // Exact equality requires the JSON to carry the library's ratio at full precision.
    EXPECT_EQ(o[QStringLiteral("stopping_power_ratio")].toDouble(), expected.ratio);
    EXPECT_EQ(o[QStringLiteral("track_end_fraction_medium")].toDouble(),
              expected.trackEndFractionMedium);
    // The medium comes back spelled as its table has it, not as typed.
    EXPECT_EQ(o[QStringLiteral("medium")].toString(), QStringLiteral("Water, Liquid"));
    EXPECT_EQ(o[QStringLiteral("detector")].toString(), QStringLiteral("Air"));
    EXPECT_EQ(o[QStringLiteral("cutoff_keV")].toDouble(), cutoffKeV);
    EXPECT_EQ(json.out.back(), '\n');
    // The only newline is the last character, so the output is one JSON object on one line.
    EXPECT_EQ(json.out.find('\n'), json.out.size() - 1);  // one object, one line
  }
  // Without --cutoff the default is 10 keV, which is why the expected ratio uses 0.01 MeV.
  const CliRun plain = Ratio(spectrum);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(Contains(
      plain.out, "Stopping-power ratio\t" +
                     FormatMask(dosimetry::SpencerAttixRatio(parsed, 0.01,
                                                             Model(QStringLiteral("Water, Liquid")),
                                                             Model(QStringLiteral("Air")))
                                    .ratio,
                                "0.00000")
                         .toStdString() +
                     "\n"))
      << plain.out;
  EXPECT_TRUE(Contains(plain.out, "Cut-off (keV)\t10\n")) << plain.out;
}

TEST_F(Spr, RefusesWhatIsNoSpectrumAndWrongOptions) {
  struct Case {
    QStringList args;
    int status;
    std::string message;
  };
  const QString falling = Spectrum("1,1\n0.5,1\n");
  // The spectrum starts at 0.02 MeV, which is 20 keV and above the default 10 keV cut-off.
  const QString narrow = Spectrum("0.02,1\n1,1\n");
  const Case cases[] = {
      {{QStringLiteral("--spectrum"), falling}, 1, ":2: the energies must rise from line to line"},
      {{QStringLiteral("--spectrum"), narrow},
       1,
       "the cut-off 10 keV does not lie within the spectrum"},
      {{QStringLiteral("--spectrum"), dir_.filePath(QStringLiteral("missing.txt"))},
       1,
       "cannot open the file"},
      {{QStringLiteral("--spectrum"), narrow, QStringLiteral("--r50=5")},
       2,
       "--r50 does not go with --spectrum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliRun run =
        Cli(kTables, QStringList{QStringLiteral("spr"), QStringLiteral("--medium=water, liquid"),
                                 QStringLiteral("--detector=air")} +
                         c.args);
    // Unusable data gives status 1, while a clash of options gives 2; stdout stays empty in both.
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  const CliRun noDetector = Cli(kTables, {QStringLiteral("spr"), QStringLiteral("--spectrum"),
                                          narrow, QStringLiteral("--medium=water, liquid")});
  EXPECT_EQ(noDetector.status, 2);
  EXPECT_TRUE(Contains(noDetector.err, "--detector NAME is missing")) << noDetector.err;
}

TEST(SprOfAnElectronBeam, GivesTheFitWithItsNotes) {
  const auto run = [](const QStringList& args) {
    return Cli(kTables, QStringList{QStringLiteral("spr")} + args);
  };
  struct Case {
    const char* r50;
    const char* depth;
    const char* ratio;
  };
  // Each R50 and depth pair is checked against its ratio to four decimals, taken as the start of
  // the printed value.
  for (const Case& c :
       {Case{"2", "1.1", "1.0782"}, Case{"5", "2.9", "1.0439"}, Case{"10", "5.9", "1.0104"}}) {
    const CliRun r = run({QStringLiteral("--r50"), QLatin1String(c.r50), QStringLiteral("--depth"),
                          QLatin1String(c.depth)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, std::string("Stopping-power ratio\t") + c.ratio)) << r.out;
    // Every fit result carries the note on stdout, and stderr stays empty at these depths.
    EXPECT_TRUE(Contains(r.out, "not ICRU Report 90")) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  const CliRun deep = run(
      {QStringLiteral("--i50=5"), QStringLiteral("--depth=7"), QStringLiteral("--format=json")});
  ASSERT_EQ(deep.status, 0) << deep.err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(deep.out)).object();
  // I50 is converted: 1.029 × 5 − 0.06 = 5.085 cm, so a depth of 7 lies beyond 1.2 R50 = 6.102 and
  // is flagged as extrapolated.
  EXPECT_DOUBLE_EQ(o[QStringLiteral("r50_cm")].toDouble(), 1.029 * 5 - 0.06);
  EXPECT_TRUE(o[QStringLiteral("extrapolated")].toString().contains(QStringLiteral("1.2 R50")));
  EXPECT_TRUE(Contains(deep.err, "note: the fit is extrapolated")) << deep.err;
  // A zero R50, a negative I50 and a negative depth are refused with status 1 and nothing on
  // stdout.
  for (const QStringList& refused :
       {QStringList{QStringLiteral("--r50=0"), QStringLiteral("--depth=1")},
        QStringList{QStringLiteral("--i50=-1"), QStringLiteral("--depth=1")},
        QStringList{QStringLiteral("--r50=5"), QStringLiteral("--depth=-0.5")}}) {
    const CliRun r = run(refused);
    EXPECT_EQ(r.status, 1) << refused.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(r.out.empty());
  }
  // A missing depth, or R50 and I50 given together, is a usage error with status 2.
  EXPECT_EQ(run({QStringLiteral("--r50=5")}).status, 2);  // no depth
  EXPECT_EQ(run({QStringLiteral("--r50=5"), QStringLiteral("--i50=5"), QStringLiteral("--depth=1")})
                .status,
            2);
}
