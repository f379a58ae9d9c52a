/*
 * Implements the range command: for each csda range on the command line it finds the kinetic
 * energy by inverting the csda column of the material's unrestricted table, and it prints the
 * pairs it found as text, CSV or JSON. Ranges outside the table are reported one by one on
 * standard error and make the exit status kFailed, while the others are still printed at the end.
 */
#include <QFileInfo>
#include <QStringList>

#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "evaluation/evaluate.h"
#include "materials/units.h"
#include "numbers/numbers_qt.h"

// vestrel-cli range: the kinetic energy whose csda range is given, from a material's table.

namespace {

const char kRangeHelp[] =
    "usage: vestrel-cli range [--units mass|linear] [--format text|csv|json] MATERIAL RANGE...\n"
    "\n"
    "Prints, for each csda range RANGE (g/cm2, or cm with --units linear: a length in the\n"
    "material at its own density), the kinetic energy whose csda range it is: the log-log\n"
    "interpolation of the material's csda column that \"eval\" uses, inverted, over the rows\n"
    "that carry a range (0.01 MeV to 1000 MeV), so that \"eval\" at the printed energy gives\n"
    "the range back (the energy is printed with ten significant digits for that). A range\n"
    "outside the table's ranges is reported on stderr and the exit status is 1; the others are\n"
    "printed.\n"
    "Ranges are read as the Energy box reads numbers. MATERIAL as for \"eval\".\n"
    "\n"
    "--format csv writes a heading line and CR LF line ends; --format json an array of objects\n"
    "with csda_range_g_per_cm2 (or csda_range_cm) and energy_MeV.\n";

// Ten significant digits, so that an energy printed here and given back to eval reproduces the
// range.
constexpr std::string_view kEnergyMask = "0.000000000E+00";

}  // namespace

int RunRange(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
             std::ostream& err) {
  // Options.
  const Arguments args = ParseArguments(
      rawArgs, {QStringLiteral("--units"), QStringLiteral("--format")}, {}, kRangeHelp);
  if (args.help) {
    out << kRangeHelp;
    return 0;
  }
  // The first positional argument is the material, and every further one is a range.
  if (args.positional.size() < 2) {
    throw UsageError{QStringLiteral("range needs a material and at least one range"), kRangeHelp};
  }
  const OutputFormat format = FormatOf(args, kRangeHelp);
  const Units units = UnitsOf(args, kRangeHelp);

  // Work: on the material's unrestricted table, as the unrestricted window reads it.
  const MaterialTable table =
      ReadMaterial(context.tableFolder(), TableFamily::Unrestricted, args.positional.first());
  // The density turns a linear range into an areal one and converts the table's limits back for
  // the message.
  const double density = table.unrestricted.density;
  const UnrestrictedColumns columns = UnrestrictedColumnsOf(table);
  const std::string_view unit = UnitName(Quantity::CsdaRange, units);
  // One heading pair for the range, named after the units in use, and one for the energy; rows are
  // added in the loop.
  Records records{
      {units == Units::Mass
           ? Field{QStringLiteral("CSDA range (g/cm2)"), QStringLiteral("csda_range_g_per_cm2")}
           : Field{QStringLiteral("CSDA range (cm)"), QStringLiteral("csda_range_cm")},
       {QStringLiteral("Energy (MeV)"), QStringLiteral("energy_MeV")}},
      {}};
  int status = 0;
  for (const QString& text : args.positional.mid(1)) {
    const double range = LeadingNumber(text);
    // A range in cm is a length in the material: times the density, an areal density.
    const double massRange = units == Units::Mass ? range : range * density;
    double energy = 0.0;
    if (EnergyOfCsdaRange(columns, massRange, &energy)) {
      // The range is echoed as its number was typed (ExactNumberCell), and the energy is formatted
      // to the mask.
      records.rows.append({ExactNumberCell(range), NumberCell(energy, kEnergyMask)});
      continue;
    }
    // The message gives the span of the table's ranges, from row kFirstCsdaRow to row
    // kUnrestrictedRows, converted to the units the user chose.
    const double first =
        InUnits(columns.csdaRange[kFirstCsdaRow], Quantity::CsdaRange, units, density);
    const double last =
        InUnits(columns.csdaRange[kUnrestrictedRows], Quantity::CsdaRange, units, density);
    err << kProgram << ": range \"" << Utf8(Printable(text)) << "\": outside the csda ranges of "
        << Utf8(Printable(QFileInfo(table.fileName).completeBaseName())) << ", "
        << numbers::FormatMask(first, "0.000E+00") << " to "
        << numbers::FormatMask(last, "0.000E+00") << ' ' << unit << ".\n";
    // The loop goes on, so one bad range does not stop the others from being printed.
    status = kFailed;
  }

  // Output.
  out << RecordsText(format, records, /*textHeading=*/true);
  // The rows found are printed even when a range missed; the status is then kFailed.
  return status;
}
