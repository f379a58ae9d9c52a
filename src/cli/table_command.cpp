/*
 * Runs the "table" command: it reads the options, checks that the three energy values are present
 * and not empty, and refuses an output that would land on a table file. It then builds the
 * equal-interval table, either from the material's table file or by computing each row at the
 * requested cut-off. Finally it converts the values to the chosen units and writes them in the
 * chosen format. Both table builders turn a refusal into a thrown Failure, and RunTable picks
 * between them only by whether --cutoff was given.
 */
#include <QStringList>
#include <array>
#include <vector>

#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/output_stream.h"
#include "cli/restricted_cutoff.h"
#include "equal_interval/equal_interval.h"

// vestrel-cli table: the equal-interval table of the export dialogs, from a material's table or
// computed at any cut-off.

namespace {

// The help text is handed to ParseArguments, to each UsageError and to PrepareAtCutoff, so any
// usage error can print it after its message.
const char kTableHelp[] =
    "usage: vestrel-cli table MATERIAL --start MEV --end MEV --step MEV [--restricted]\n"
    "                         [--cutoff KEV [--input DIR]] [--units mass|linear]\n"
    "                         [--format text|csv|json] [-o FILE]\n"
    "\n"
    "Writes the equal-interval table of the export dialogs as CSV: the same rows (at most 5001)\n"
    "and the same bytes (header line, CR LF line ends). Unrestricted: energy, collision and\n"
    "radiative stopping power; with --restricted: energy, unrestricted and restricted\n"
    "collision stopping power. Without -o the CSV goes to stdout; with -o it is written to\n"
    "FILE (replaced only when the whole file was written). A FILE that is an output already\n"
    "open (\"-\", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written as it\n"
    "stands, appending where it was opened for appending (as with \">>\"); on standard output\n"
    "the CSV stands alone, as without -o. A FILE inside the table folders in use, or with\n"
    "the extension of a table file (.stp, .stc, .rst, .rsc), is refused, and so is an open\n"
    "output whose descriptor is open on such a file. MATERIAL as for \"eval\".\n"
    "\n"
    "With --restricted --cutoff KEV the unrestricted and the restricted collision stopping\n"
    "power of each row are computed on the spot for that cut-off, as \"eval --cutoff\" computes\n"
    "them (rows from 0.001 to 10000 MeV; --input as there), in the same layout.\n"
    "\n"
    "--units linear gives both stopping powers per length at the material's own density\n"
    "(MeV/cm, the mass values times the density); the header line names the unit\n"
    "(\"MeV, Collision (MeV/cm), Radiate (MeV/cm)\") and the JSON fields carry it\n"
    "(collision_MeV_per_cm).\n"
    "\n"
    "--format text and csv both give the CSV above; json an array of objects, one for each\n"
    "row, with the fields energy_MeV and collision_MeV_cm2_per_g, radiative_MeV_cm2_per_g\n"
    "(unrestricted) or unrestricted_MeV_cm2_per_g, restricted_MeV_cm2_per_g (restricted),\n"
    "the numbers through the same mask.\n";

// The rows of the export dialogs' rule on the table of the material `query` names, and, when
// `density` is given, the material's density.
EqualIntervalTable TableFromFile(const QString& dataFolder, TableFamily family,
                                 const QString& query, const EnergyBoxes& boxes, double* density) {
  const MaterialTable material = ReadMaterial(dataFolder, family, query);
  EqualIntervalTable table;
  QString refusal;
  // The refusal text is trimmed and becomes the Failure message; the table is not used when the
  // rule refuses.
  if (!ComputeEqualIntervalTable(ExportColumnsOf(material), boxes, &table, &refusal)) {
    throw Failure{refusal.trimmed()};
  }
  // The density is looked up only when the caller passes a pointer, which RunTable does only for
  // linear units.
  if (density) *density = DensityOf(dataFolder, family, material);
  return table;
}

// table --restricted --cutoff KEV: the rows of the equal-interval rule, each computed on the
// spot; the whole table is refused when a row lies outside the computed energies.
EqualIntervalTable TableAtCutoff(const Arguments& args, const CliContext& context,
                                 const EnergyBoxes& boxes, double* density) {
  // Unlike TableFromFile, this always writes *density, so `density` must not be null; RunTable
  // always passes its own.
  const CutoffComputation computation =
      PrepareAtCutoff(args, context, args.positional.first(), kTableHelp);
  *density = computation.density;
  EqualIntervalTable table;
  QString refusal;
  // The energies are laid out first; because of the short-circuit, rows are computed only for
  // accepted energies. Either step leaves its reason in the one shared `refusal`.
  if (!EqualIntervalEnergies(boxes, &table, &refusal) ||
      !ComputeRowsAtCutoff(computation, table.energy, &table.values, &refusal)) {
    throw Failure{refusal.trimmed()};
  }
  return table;
}

}  // namespace

// Returns 0 on success. Bad options throw UsageError and refused work throws Failure, so nothing
// else reaches the caller as a return code.
int RunTable(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
             std::ostream& err) {
  // Options.
  const Arguments args =
      ParseArguments(rawArgs,
                     {QStringLiteral("--start"), QStringLiteral("--end"), QStringLiteral("--step"),
                      QStringLiteral("-o"), QStringLiteral("--cutoff"), QStringLiteral("--input"),
                      QStringLiteral("--format"), QStringLiteral("--units")},
                     {QStringLiteral("--restricted")}, kTableHelp);
  // Help is printed before any other check, so --help works even without a material or energies.
  if (args.help) {
    out << kTableHelp;
    return 0;
  }
  if (args.positional.size() != 1) {
    throw UsageError{QStringLiteral("table needs exactly one material"), kTableHelp};
  }
  // Only the presence of the three options is checked here; an empty value is refused further
  // down.
  for (const char* name : {"--start", "--end", "--step"}) {
    if (!args.values.contains(QLatin1String(name))) {
      throw UsageError{QStringLiteral("%1 MEV is missing").arg(QLatin1String(name)), kTableHelp};
    }
  }
  const OutputFormat format = FormatOf(args, kTableHelp);
  const Units units = UnitsOf(args, kTableHelp);
  // Stays 1.0 when no density is fetched, that is, with mass units and no --cutoff.
  double density = 1.0;  // for linear units
  if (args.has(QStringLiteral("--input")) && !args.has(QStringLiteral("--cutoff"))) {
    throw UsageError{QStringLiteral("--input goes with --cutoff"), kTableHelp};
  }
  // The output file is named from the working directory, not from the data folder.
  const Output output = OutputOf(args, context.workingDir);
  const TableFamily family = FamilyOf(args);
  const EnergyBoxes boxes{args.values.value(QStringLiteral("--start")),
                          args.values.value(QStringLiteral("--end")),
                          args.values.value(QStringLiteral("--step"))};

  // Checks.
  if (boxes.start.isEmpty() || boxes.end.isEmpty() || boxes.interval.isEmpty()) {
    throw Failure{kInputAllColumnMessage.trimmed()};
  }
  const QString& dataFolder = context.tableFolder();
  // The output target is refused before any table is read or computed, so a forbidden FILE
  // produces no work and no partial output.
  RefuseTableOutput(output, dataFolder);

  // Work: --cutoff goes with --restricted, so that family is then the restricted one.
  const EqualIntervalTable table =
      args.has(QStringLiteral("--cutoff"))
          ? TableAtCutoff(args, context, boxes, &density)
          : TableFromFile(dataFolder, family, args.positional.first(), boxes,
                          units == Units::Linear ? &density : nullptr);

  // Output.
  if (table.capped) {
    err << kProgram << ": more than " << kExportRows << " rows were asked for; the table ends at "
        << Utf8(table.endText) << " MeV\n";
  }
  // The values are converted on a copy. Both columns are stopping powers, so both go through the
  // collision conversion with the same density.
  std::vector<std::array<double, 2>> values = table.values;
  for (std::array<double, 2>& row : values) {
    for (double& value : row) value = InUnits(value, Quantity::Collision, units, density);
  }
  const QByteArray bytes = EqualIntervalText(format, family, units, table.energy, values);
  // When WriteOutput names where it wrote, a summary follows on out; lastRow 4, for example,
  // prints "wrote 5 rows".
  const QString written = WriteOutput(output, bytes, out, err);
  if (!written.isEmpty()) {
    out << "wrote " << table.lastRow + 1 << " rows to " << Utf8(written) << '\n';
  }
  return 0;
}
