/*
 * Implements the material command. It reads a name, a density, a mean excitation energy and either
 * a composition or a formula, then checks the name and loads the generator's element data. The
 * table generator then computes the material and writes its files, and one line is printed per
 * written path. Option mistakes become UsageError (exit 2); failures from checking, parsing or
 * generation become Failure (exit 1) with printable text. Whether the name already exists is
 * decided inside GenerateMaterial, so only the Refuse or Replace choice is passed to it.
 */
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "data/vocabulary_qt.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"
#include "tablegen/formula.h"
#include "tablegen/generate.h"
#include "tablegen/writer.h"

// vestrel-cli material: the tables of a custom material, computed by the table generator and
// written into the table folders in use with the composition they were computed from.

namespace {

namespace fs = std::filesystem;

// Help text printed for --help and attached to this command's UsageErrors.
const char kMaterialHelp[] =
    "usage: vestrel-cli material NAME --density G_PER_CM3 --mean-excitation EV\n"
    "                            (--composition Z:FRACTION[,Z:FRACTION...] | --formula FORMULA)\n"
    "                            [--input DIR] [--density-effect-density G_PER_CM3] [--replace]\n"
    "\n"
    "Computes the tables of a custom material with the table generator and writes its two\n"
    "files into the data folder, where the windows list them at their next refresh: STP and\n"
    "RST for a material of one element, STC and RSC for a compound or mixture. Beside the\n"
    "restricted table it keeps the composition (RST/NAME.composition or RSC/NAME.composition),\n"
    "what the tables were computed from, so that \"eval --cutoff\" and \"table --cutoff\"\n"
    "compute the material again. All three files are written or none: after a failure the\n"
    "data folder is as it was. The composition gives mass fractions summing to 1, e.g.\n"
    "--composition 1:0.111894,8:0.888106.\n"
    "\n"
    "--formula gives a compound by its chemical formula in place of --composition: element\n"
    "symbols with atom counts, which may be decimal, and groups in parentheses (H2O, C5H8O2,\n"
    "SiO2, CaCO3, Ca5(PO4)3OH, C1.5H3). The mass fractions are computed with the atomic\n"
    "weights of the input data, and the composition file keeps them. An unknown symbol, an\n"
    "unbalanced parenthesis or a count of 0 is refused with its position in the formula.\n"
    "\n"
    "--density-effect-density gives the density at which the density effect is computed where\n"
    "it differs from the bulk density: the grain density of a porous or pressed material (for\n"
    "graphite 2.265 g/cm3 whatever its bulk density). The composition file keeps it.\n"
    "\n"
    "The generator's input data (energy-grid.txt, atomic-weights.txt, shells.txt,\n"
    "radiative.txt) are read from --input DIR, else from ../share/vestrel/estar-input beside\n"
    "the program's bin folder. A material of the same name is kept and the command refused\n"
    "unless --replace is given; then the old material's files go, of either kind, so that the\n"
    "name gives the new material only. Two commands at once that write into the same data\n"
    "folder take turns. A name that would replace the air reference RSC/Air.rsc is refused.\n";

// The number an option gives (NumberOption); a UsageError also when the option is missing.
double StrictNumber(const Arguments& args, const QString& name, const char* unit) {
  // Presence is checked first because NumberOption would otherwise be handed empty text for a
  // missing option. This way the message names the option and its unit, e.g. "--density G_PER_CM3
  // is missing".
  if (!args.values.contains(name)) {
    throw UsageError{QStringLiteral("%1 %2 is missing").arg(name, QLatin1String(unit)),
                     kMaterialHelp};
  }
  return NumberOption(args, name, kMaterialHelp);
}

}  // namespace

int RunMaterial(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
                std::ostream& /*err*/) {
  // Options.
  const Arguments args =
      ParseArguments(rawArgs,
                     {QStringLiteral("--density"), QStringLiteral("--mean-excitation"),
                      QStringLiteral("--composition"), QStringLiteral("--input"),
                      QStringLiteral("--density-effect-density"), QStringLiteral("--formula")},
                     {QStringLiteral("--replace")}, kMaterialHelp);
  if (args.help) {
    out << kMaterialHelp;
    return 0;
  }
  // Exactly one positional argument is accepted. A name with blanks arrives as one argument only
  // when quoted, so zero words or several unquoted words are refused.
  if (args.positional.size() != 1) {
    throw UsageError{QStringLiteral("material needs exactly one NAME (quote a name with blanks)"),
                     kMaterialHelp};
  }
  tablegen::Material material;
  // The generator gets the name as UTF-8, while the messages below still use the original QString
  // argument.
  material.name = Utf8(args.positional.first());
  material.density = StrictNumber(args, QStringLiteral("--density"), "G_PER_CM3");
  material.meanExcitationEv = StrictNumber(args, QStringLiteral("--mean-excitation"), "EV");
  // The field is set only when the option is given; otherwise material.densityEffectDensity stays
  // as the Material was constructed.
  if (args.values.contains(QStringLiteral("--density-effect-density"))) {
    material.densityEffectDensity =
        StrictNumber(args, QStringLiteral("--density-effect-density"), "G_PER_CM3");
    // The negated comparison also rejects NaN, and isnormal rejects infinity and subnormal values:
    // 1e-310 passes "> 0" but fails isnormal. This is a Failure (exit 1), not a UsageError.
    if (!(material.densityEffectDensity > 0.0) || !std::isnormal(material.densityEffectDensity)) {
      throw Failure{QStringLiteral("--density-effect-density must be greater than 0 g/cm3")};
    }
  }
  const bool byFormula = args.values.contains(QStringLiteral("--formula"));
  // Exactly one of the two must be present. Equal presence means both or neither, and byFormula
  // tells which of the two messages applies.
  if (byFormula == args.values.contains(QStringLiteral("--composition"))) {
    throw UsageError{byFormula ? QStringLiteral("give either --composition or --formula, not both")
                               : QStringLiteral("--composition Z:FRACTION,... or --formula "
                                                "FORMULA is missing"),
                     kMaterialHelp};
  }

  // Checks.
  try {
    // The name checks run before the element data are read, so a bad name fails without touching
    // the input folder. The MaterialError text is passed through Printable before it is shown.
    tablegen::CheckMaterialName(material.name);
    tablegen::CheckNotAirReference(material.name);
  } catch (const tablegen::MaterialError& e) {
    throw Failure{Printable(QString::fromUtf8(e.what()))};
  }
  // Relative input folders are named from the working directory.
  const tablegen::ElementData elements = ReadGeneratorElements(args, context);
  const QString& dataFolder = context.tableFolder();

  // Work: whether the name exists is checked while the set is written, under one lock.
  std::vector<fs::path> written;
  // Parsing sits inside this try so that a bad composition or formula gets the same printable
  // Failure as errors raised during generation.
  try {
    material.components =
        byFormula
            ? tablegen::ParseFormula(Utf8(args.values.value(QStringLiteral("--formula"))), elements)
            : tablegen::ParseComposition(Utf8(args.values.value(QStringLiteral("--composition"))),
                                         elements);
    // Returns the written paths, which are echoed below. Without --replace the Refuse choice is
    // passed, and an existing material surfaces as MaterialExists.
    written = tablegen::GenerateMaterial(material, elements, FsPath(dataFolder),
                                         args.has(QStringLiteral("--replace"))
                                             ? tablegen::ExistingMaterial::Replace
                                             : tablegen::ExistingMaterial::Refuse);
  } catch (const tablegen::MaterialExists& e) {
    // The existing-name refusal gets its own message: the clashing file, the data folder in native
    // separators and the hint to give --replace.
    throw Failure{QStringLiteral("%1 already exists in the data folder %2; give --replace to "
                                 "write over the files of \"%3\".")
                      .arg(Printable(FromFsPath(e.file())),
                           Printable(QDir::toNativeSeparators(dataFolder)),
                           Printable(args.positional.first()))};
  } catch (const tablegen::MaterialError& e) {
    throw Failure{Printable(QString::fromUtf8(e.what()))};
  } catch (const std::exception& e) {
    // Any other standard exception from parsing or writing, such as a filesystem error, is
    // reported with the material's name.
    throw Failure{QStringLiteral("The tables of \"%1\" could not be written: %2")
                      .arg(args.positional.first(), Printable(QString::fromUtf8(e.what())))};
  }

  // Output.
  for (const fs::path& path : written) {
    // Each path is shown with native separators and escaped by Printable, one "wrote" line per
    // path in the order the generator returned them.
    out << "wrote " << Utf8(Printable(QDir::toNativeSeparators(FromFsPath(path)))) << '\n';
  }
  return 0;
}
