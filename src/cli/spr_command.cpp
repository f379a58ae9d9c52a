/*
 * Implements the spr command in two forms, chosen by whether --spectrum is given. The spectrum
 * form reads a fluence spectrum, prepares the medium and detector models from the generator's
 * input data, and forms the Spencer-Attix ratio through dosimetry::SpencerAttixRatio. The beam
 * form reads R50 or I50 and a depth, and forms the water/air ratio through
 * dosimetry::ElectronBeamWaterAirRatio. RunSpr parses the options and refuses positional arguments
 * and any option of the other form. It then hands over to SpectrumRatio or ElectronBeamRatio, and
 * each of these writes one result record in the chosen format.
 */
#include <QDir>
#include <QStringList>
#include <optional>

#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/restricted_cutoff.h"
#include "dosimetry/electron_beam.h"
#include "dosimetry/spencer_attix.h"
#include "equal_interval/equal_interval.h"
#include "materials/composition.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"

// vestrel-cli spr: the Spencer–Attix stopping-power ratio medium/detector of an electron fluence
// spectrum at any cut-off, or the water/air ratio of a clinical electron beam by its quality and
// the depth of measurement.

namespace {

const char kSprHelp[] =
    "usage: vestrel-cli spr --spectrum FILE --medium NAME --detector NAME [--cutoff KEV]\n"
    "                       [--input DIR] [--format text|csv|json]\n"
    "       vestrel-cli spr (--r50 CM | --i50 CM) --depth CM [--format text|csv|json]\n"
    "\n"
    "With --spectrum: the Spencer-Attix stopping-power ratio medium/detector of an electron\n"
    "fluence spectrum at the cut-off Delta (keV, at least 1; default 10):\n"
    "  s = [ integral from Delta to Emax of Phi(E) L(E) dE + Phi(Delta) S(Delta) Delta ]\n"
    "      / [ the same for the detector ]\n"
    "with L the mass restricted collision stopping power at Delta (the collision stopping power\n"
    "up to twice Delta) and S the mass collision stopping power, computed on the spot as\n"
    "\"eval --cutoff\" computes them; Phi is taken linear between the spectrum's points and the\n"
    "integral is the trapezoid rule from Delta over the points above it (points below Delta do\n"
    "not count). The spectrum file holds one point a line: the energy in MeV and the fluence\n"
    "(electrons per MeV, any unit), separated by a comma, blanks or a tab; lines beginning with\n"
    "# and one heading line are skipped. At least two points, energies strictly rising,\n"
    "fluences 0 or more and not all 0; Delta must lie from the first energy to below the last.\n"
    "NAME is a material as \"eval\" or \"eval --restricted\" takes it (ICRU 90 and custom ones\n"
    "included).\n"
    "The text form gives the materials, the cut-off, the ratio with 5 decimals and the share\n"
    "of the track ends in the medium's sum; json one object with stopping_power_ratio (all its\n"
    "digits), medium, detector, cutoff_keV and track_end_fraction_medium.\n"
    "\n"
    "With --r50 (or --i50) and --depth: the water/air stopping-power ratio of a clinical\n"
    "electron beam by the fit of Burns, Ding and Rogers (Med. Phys. 23, 383, 1996) that the\n"
    "dosimetry protocols give, from the beam quality R50 (cm) and the depth z (cm); --i50 takes\n"
    "R50 from the depth of 50 % ionization: R50 = 1.029 I50 - 0.06 up to 10 cm, 1.059 I50 -\n"
    "0.37 above. The fit rests on the stopping powers of ICRU Report 37, not on those of ICRU\n"
    "Report 90. Outside R50 of 1 to 20 cm or z/R50 above 1.2 the fit is extrapolated: the\n"
    "ratio is given with a note.\n"
    "\n"
    "The generator's input data are read from --input DIR, else from\n"
    "../share/vestrel/estar-input beside the program's bin folder.\n";

// Text output shows the ratio with five decimals and the track-end share with four; JSON gives all
// digits instead.
constexpr std::string_view kRatioMask = "0.00000";
constexpr std::string_view kShareMask = "0.0000";
// Shown in every beam-form result, so the basis of the fit travels with the number.
const QString kFitBasis = QStringLiteral(
    "fit of Burns, Ding and Rogers (1996) on the stopping powers of ICRU Report 37, not ICRU "
    "Report 90");

int SpectrumRatio(const Arguments& args, const CliContext& context, OutputFormat format,
                  std::ostream& out) {
  // --spectrum is known to be present here; the two material names are checked next, before any
  // file is read.
  for (const char* needed : {"--medium", "--detector"}) {
    if (!args.values.contains(QLatin1String(needed))) {
      throw UsageError{QStringLiteral("%1 NAME is missing").arg(QLatin1String(needed)), kSprHelp};
    }
  }
  // The cut-off is 10 keV unless --cutoff gives another; an unreadable or too low --cutoff is a
  // Failure, not a usage error.
  double cutoffKeV = 10.0;
  QString problem;
  if (args.values.contains(QStringLiteral("--cutoff")) &&
      !ReadCutoffKeV(args.values.value(QStringLiteral("--cutoff")), &cutoffKeV, &problem)) {
    throw Failure{problem};
  }
  // For example, the default 10 keV becomes 0.010 MeV, the energy unit of the spectrum file.
  const double cutoff = cutoffKeV / kKeVPerMeV;
  // A relative spectrum path is named from the run's working directory, not from the process's.
  const QString spectrumPath =
      QDir(context.workingDir).absoluteFilePath(args.values.value(QStringLiteral("--spectrum")));
  const QString& dataFolder = context.tableFolder();

  // The spectrum first: a file that is no spectrum is refused before anything is computed.
  dosimetry::Spectrum spectrum;
  try {
    spectrum = dosimetry::ReadSpectrumFile(FsPath(spectrumPath));
    // The cut-off is checked against the spectrum's energies and against kHighestComputedEnergy
    // here, so these errors come before the material preparation.
    dosimetry::CheckSpectrumForCutoff(spectrum, spectrumPath.toStdString(), cutoff,
                                      kHighestComputedEnergy);
  } catch (const dosimetry::SpectrumError& e) {
    // Any spectrum problem becomes a Failure, with exit status 1, and its text is made printable.
    throw Failure{Printable(QString::fromStdString(e.what()))};
  }
  // Read only after the spectrum has passed, from --input or from the installed input folder.
  const tablegen::InputData input = ReadGeneratorInput(args, context);
  MaterialFile medium;
  MaterialFile detector;
  // PrepareModel also fills the MaterialFile, whose stem names the material in the result.
  const tablegen::MaterialModel mediumModel =
      PrepareModel(dataFolder, args.values.value(QStringLiteral("--medium")), input, &medium);
  const tablegen::MaterialModel detectorModel =
      PrepareModel(dataFolder, args.values.value(QStringLiteral("--detector")), input, &detector);
  const dosimetry::StoppingPowerRatio r =
      dosimetry::SpencerAttixRatio(spectrum, cutoff, mediumModel, detectorModel);

  const bool json = format == OutputFormat::Json;
  const QList<Field> fields = {
      {QStringLiteral("Medium"), QStringLiteral("medium")},
      {QStringLiteral("Detector"), QStringLiteral("detector")},
      {QStringLiteral("Cut-off (keV)"), QStringLiteral("cutoff_keV")},
      {QStringLiteral("Stopping-power ratio"), QStringLiteral("stopping_power_ratio")},
      {QStringLiteral("Track-end share of the medium's sum"),
       QStringLiteral("track_end_fraction_medium")}};
  // Five cells in the order of `fields`; the cut-off is echoed exactly as given.
  out << ResultText(format, fields,
                    {TextCell(medium.stem()), TextCell(detector.stem()), ExactNumberCell(cutoffKeV),
                     json ? ExactNumberCell(r.ratio) : NumberCell(r.ratio, kRatioMask),
                     json ? ExactNumberCell(r.trackEndFractionMedium)
                          : NumberCell(r.trackEndFractionMedium, kShareMask)});
  return 0;
}

int ElectronBeamRatio(const Arguments& args, OutputFormat format, std::ostream& out,
                      std::ostream& err) {
  const bool fromI50 = args.values.contains(QStringLiteral("--i50"));
  // Equal means both options were given or neither was; exactly one is allowed.
  if (fromI50 == args.values.contains(QStringLiteral("--r50"))) {
    throw UsageError{QStringLiteral("give either --r50 CM or --i50 CM"), kSprHelp};
  }
  if (!args.values.contains(QStringLiteral("--depth"))) {
    throw UsageError{QStringLiteral("--depth CM is missing"), kSprHelp};
  }
  // The number is read from whichever of the two options is present, and fromI50 tells the fit
  // which one it is.
  const double quality =
      NumberOption(args, fromI50 ? QStringLiteral("--i50") : QStringLiteral("--r50"), kSprHelp);
  const double depth = NumberOption(args, QStringLiteral("--depth"), kSprHelp);
  dosimetry::ElectronBeamRatio r;
  try {
    // Values the fit cannot take throw invalid_argument, which is reported as a Failure.
    r = dosimetry::ElectronBeamWaterAirRatio(quality, fromI50, depth);
  } catch (const std::invalid_argument& e) {
    throw Failure{QString::fromStdString(e.what())};
  }
  // Each extrapolation note goes to err, yet the result is still printed and the status stays 0.
  for (const std::string& note : r.extrapolations) {
    err << kProgram << ": note: " << note << "; the ratio is still given.\n";
  }
  const bool json = format == OutputFormat::Json;
  QList<Field> fields = {
      {QStringLiteral("Medium"), QStringLiteral("medium")},
      {QStringLiteral("Detector"), QStringLiteral("detector")},
      {QStringLiteral("R50 (cm)"), QStringLiteral("r50_cm")},
      {QStringLiteral("Depth (cm)"), QStringLiteral("depth_cm")},
      {QStringLiteral("Stopping-power ratio"), QStringLiteral("stopping_power_ratio")},
      {QStringLiteral("Basis"), QStringLiteral("basis")},
      {QStringLiteral("Extrapolated"), QStringLiteral("extrapolated")}};
  QStringList notes;
  // The same notes also fill the Extrapolated field, joined with "; "; without notes the field
  // shows "no".
  for (const std::string& note : r.extrapolations) notes << QString::fromStdString(note);
  // R50 comes from the result r, while the depth is echoed as given.
  out << ResultText(
      format, fields,
      {TextCell(QStringLiteral("water")), TextCell(QStringLiteral("air")), ExactNumberCell(r.r50Cm),
       ExactNumberCell(depth), json ? ExactNumberCell(r.ratio) : NumberCell(r.ratio, kRatioMask),
       TextCell(kFitBasis),
       notes.isEmpty() ? NoneCell(QStringLiteral("no"))
                       : TextCell(notes.join(QStringLiteral("; ")))});
  return 0;
}

}  // namespace

int RunSpr(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
           std::ostream& err) {
  // Options.
  const Arguments args = ParseArguments(
      rawArgs,
      {QStringLiteral("--spectrum"), QStringLiteral("--medium"), QStringLiteral("--detector"),
       QStringLiteral("--cutoff"), QStringLiteral("--input"), QStringLiteral("--r50"),
       QStringLiteral("--i50"), QStringLiteral("--depth"), QStringLiteral("--format")},
      {}, kSprHelp);
  if (args.help) {
    out << kSprHelp;
    return 0;
  }
  // Checks: one of the two forms, nothing of the other.
  if (!args.positional.isEmpty()) {
    // Both forms take only options, so any positional word is refused.
    throw UsageError{QStringLiteral("spr takes its values as options only"), kSprHelp};
  }
  const OutputFormat format = FormatOf(args, kSprHelp);
  // The presence of --spectrum alone decides the form; --format belongs to both, and only the beam
  // form receives err, for its notes.
  const bool spectrumForm = args.values.contains(QStringLiteral("--spectrum"));
  const QStringList beamOptions = {QStringLiteral("--r50"), QStringLiteral("--i50"),
                                   QStringLiteral("--depth")};
  const QStringList spectrumOptions = {QStringLiteral("--medium"), QStringLiteral("--detector"),
                                       QStringLiteral("--cutoff"), QStringLiteral("--input")};
  // The options of the form not chosen are refused: for example, --r50 5 --medium water gives
  // "--medium goes with --spectrum FILE".
  for (const QString& option : spectrumForm ? beamOptions : spectrumOptions) {
    if (args.values.contains(option)) {
      throw UsageError{spectrumForm ? QStringLiteral("%1 does not go with --spectrum").arg(option)
                                    : QStringLiteral("%1 goes with --spectrum FILE").arg(option),
                       kSprHelp};
    }
  }
  // Work and output.
  return spectrumForm ? SpectrumRatio(args, context, format, out)
                      : ElectronBeamRatio(args, format, out, err);
}
