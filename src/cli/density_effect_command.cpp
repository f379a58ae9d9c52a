/*
 * Runs the density-effect command. It parses the options, refuses an output that would land on a
 * table, reads the generator's input data and prepares the named material's model from its
 * composition. It then formats δ on the model's energy grid in the EGS-style text layout. That
 * text goes to stdout, or to a file with a short confirmation on stdout.
 */
#include <QStringList>

#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_stream.h"
#include "tablegen/writer.h"

// vestrel-cli density-effect: the density-effect correction δ of a material on the energies of
// the input grid, in the layout of the density-correction files that the material preparation
// of Monte Carlo codes of the EGS family reads.

namespace {

const char kDensityEffectHelp[] =
    "usage: vestrel-cli density-effect MATERIAL [-o FILE] [--input DIR]\n"
    "\n"
    "Writes the density-effect correction delta of MATERIAL on the 113 energies of the input\n"
    "grid (0.001 MeV to 10000 MeV), computed with the generator's method from the material's\n"
    "composition (that of the input data, of the ICRU 90 key data or the one a custom material\n"
    "keeps), in the layout of the density-correction files that the material preparation of\n"
    "Monte Carlo codes of the EGS family reads: line 1 the material's name; line 2 the number\n"
    "of energies, I in eV, the density in g/cm3 and the number of elements; line 3 each\n"
    "element's Z and mass fraction; then \"energy,delta\" pairs (1.00E-03,0.000E+00), four to a\n"
    "line, two blanks apart, each line beginning with a blank. Lines end in LF.\n"
    "\n"
    "Without -o the file goes to stdout; with -o it is written to FILE as \"table -o\" writes\n"
    "(replaced only when the whole file was written; never a table). MATERIAL as for \"eval\"\n"
    "or \"eval --restricted\". The generator's input data are read from --input DIR, else from\n"
    "../share/vestrel/estar-input beside the program's bin folder.\n";

}  // namespace

int RunDensityEffect(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
                     std::ostream& err) {
  // Options.
  const Arguments args = ParseArguments(rawArgs, {QStringLiteral("-o"), QStringLiteral("--input")},
                                        {}, kDensityEffectHelp);
  if (args.help) {
    out << kDensityEffectHelp;
    return 0;
  }
  // The only positional argument is the material; energies come from the input grid and are not
  // accepted.
  if (args.positional.size() != 1) {
    throw UsageError{QStringLiteral("density-effect needs exactly one material"),
                     kDensityEffectHelp};
  }
  // OutputOf is given the working directory, so that -o FILE is named from there.
  const Output output = OutputOf(args, context.workingDir);

  // Checks.
  const QString& dataFolder = context.tableFolder();
  // This check runs before the input data are read and the model is prepared, so a refused target
  // costs no computation.
  RefuseTableOutput(output, dataFolder);

  // Work.
  const tablegen::InputData input = ReadGeneratorInput(args, context);
  const tablegen::MaterialModel model = PrepareModel(dataFolder, args.positional.first(), input);
  // The text is built from the material's description and its computed tables. It is held in
  // memory in full before anything is written.
  const std::string file = tablegen::FormatDensityEffectFile(model.material(), model.tables());

  // Output.
  const QString written = WriteOutput(output, QByteArray::fromStdString(file), out, err);
  // The count line is added only when WriteOutput returns a name.
  if (!written.isEmpty()) {
    // The count is the size of the model's energy column, the number of energy/δ pairs in the
    // file.
    out << "wrote " << model.tables().energy.size() << " energies to " << Utf8(written) << '\n';
  }
  return 0;
}
