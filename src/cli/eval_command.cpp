/*
 * Runs the eval command along one of two paths, chosen by --cutoff. RunEval parses and checks the
 * options, prepares the optional density-effect model and hands over to one of two functions.
 * EvalAtCutoff computes restricted values from the generator input at the given cut-off;
 * EvalOnTable evaluates the material's unrestricted or restricted table. Both build a Records
 * value: first the field list, with the unit in each quantity's heading and a final δ column when
 * it is asked for, then one row of cells per accepted energy. A rejected energy is reported on err
 * and sets the status to kFailed, while the other energies are still printed in a single write at
 * the end.
 */
#include <QStringList>
#include <optional>

#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/restricted_cutoff.h"
#include "evaluation/evaluate.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"

// vestrel-cli eval: the values the windows show at given energies, from a material's table or
// computed at any cut-off.

namespace {

const char kEvalHelp[] =
    "usage: vestrel-cli eval [--restricted] [--density-effect [--input DIR]]\n"
    "                        [--units mass|linear] [--format text|csv|json] MATERIAL ENERGY...\n"
    "       vestrel-cli eval --restricted --cutoff KEV [--density-effect] [--input DIR]\n"
    "                        [--units mass|linear] [--format text|csv|json] MATERIAL ENERGY...\n"
    "\n"
    "Prints the values the unrestricted window (or, with --restricted, the restricted window)\n"
    "shows for each energy in MeV, one tab-separated line each after a header line:\n"
    "  unrestricted: energy, collision, radiative and total stopping power (MeV cm2/g),\n"
    "                csda range (g/cm2), radiation yield (\"no data\" below 0.01 MeV)\n"
    "  restricted:   energy, collision and restricted collision stopping power (MeV cm2/g,\n"
    "                cut-off 10 keV), ratio to air (compounds and mixtures; \"---\" otherwise)\n"
    "Energies are read as the Energy box reads them; the unrestricted values cover 0.001 to\n"
    "1000 MeV, the restricted ones 0.01 to 1000 MeV. An energy outside is reported on stderr\n"
    "(\"This energy is out of range.\") and the exit status is 1; the others are printed.\n"
    "\n"
    "MATERIAL is a file name with or without its folder and extension (\"Water, Liquid\",\n"
    "\"STC/Water, Liquid.stc\") or the name shown in the window (\"WATER, LIQUID\"), in any\n"
    "case. A name in both folders of a family is taken from STC or RSC.\n"
    "\n"
    "With --cutoff KEV the restricted values are computed on the spot for that cut-off energy\n"
    "(keV, at least 1) instead of being read from the 10 keV tables: at each energy from 0.001\n"
    "to 10000 MeV the collision and the restricted collision stopping power, with the density\n"
    "effect solved at that energy, and the ratio to dry air at the same energy and cut-off\n"
    "(compounds and mixtures; \"---\" otherwise). At energies up to twice the cut-off the\n"
    "restricted value is the collision value. The values are carried with the tables' 7\n"
    "digits, so that --cutoff 10 prints the tables' values at their energies. The composition\n"
    "is that of the generator's input data (materials.txt) or, for a custom material, the one\n"
    "\"vestrel-cli material\" kept beside its tables (RST/NAME.composition or\n"
    "RSC/NAME.composition); it must give the values of the material's 10 keV table, or the\n"
    "command refuses to compute. The input data are read from --input DIR, else from\n"
    "../share/vestrel/estar-input beside the program's bin folder.\n"
    "\n"
    "--units linear gives the stopping powers per length of the material at its own density\n"
    "(MeV/cm: the mass values times the density) and the csda range as a length (cm: divided\n"
    "by it); the radiation yield and the ratio to air have no unit and stay as they are. The\n"
    "headings and the JSON field names carry the unit (collision_MeV_per_cm, csda_range_cm).\n"
    "\n"
    "--density-effect adds a last column with the density-effect correction delta at each\n"
    "energy, computed with the generator's method from the material's composition as for\n"
    "--cutoff (liquid water at 1 MeV: 0.2428); JSON field density_effect_delta.\n"
    "\n"
    "--format csv writes the heading line and the same fields separated by commas, lines\n"
    "ending in CR LF; --format json an array of objects, one for each energy, with the fields\n"
    "energy_MeV, collision_MeV_cm2_per_g, radiative_MeV_cm2_per_g, total_MeV_cm2_per_g,\n"
    "csda_range_g_per_cm2 and radiation_yield (unrestricted) or energy_MeV,\n"
    "collision_MeV_cm2_per_g, restricted_MeV_cm2_per_g and ratio_to_air (restricted): numbers\n"
    "as the text shows them, null where it shows \"no data\" or \"---\".\n";

using numbers::kBoxMask;

// A field of a quantity in `units`: its heading and its JSON name carry the unit
// ("Collision (MeV/cm)", "collision_MeV_per_cm").
Field QuantityField(const QString& heading, const QString& name, Quantity quantity, Units units) {
  // Spaces become underscores before slashes become "_per_". For example, "MeV cm2/g" becomes
  // "MeV_cm2_per_g", which gives the field name collision_MeV_cm2_per_g.
  const std::string_view written = UnitName(quantity, units);
  // The explicit length is needed because a string_view need not end in a null.
  const QString unit = QString::fromLatin1(written.data(), static_cast<qsizetype>(written.size()));
  QString jsonUnit = unit;
  jsonUnit.replace(QLatin1Char(' '), QLatin1Char('_'))
      .replace(QLatin1Char('/'), QStringLiteral("_per_"));
  return {heading + QStringLiteral(" (") + unit + QLatin1Char(')'),
          name + QLatin1Char('_') + jsonUnit};
}

// Energy is always in MeV and never scaled, so its field carries no unit conversion.
const Field kEnergyField{QStringLiteral("Energy (MeV)"), QStringLiteral("energy_MeV")};

QList<Field> UnrestrictedEvalFields(Units units) {
  return {kEnergyField,
          QuantityField(QStringLiteral("Collision"), QStringLiteral("collision"),
                        Quantity::Collision, units),
          QuantityField(QStringLiteral("Radiative"), QStringLiteral("radiative"),
                        Quantity::Radiative, units),
          QuantityField(QStringLiteral("Total"), QStringLiteral("total"), Quantity::Total, units),
          QuantityField(QStringLiteral("CSDA range"), QStringLiteral("csda_range"),
                        Quantity::CsdaRange, units),
          {QStringLiteral("Radiation yield"), QStringLiteral("radiation_yield")}};
}

// The fields of the restricted values; `restricted` heads the cut-off's column ("Restricted",
// "Restricted at 5 keV").
QList<Field> RestrictedEvalFields(const QString& restricted, Units units) {
  return {kEnergyField,
          QuantityField(QStringLiteral("Collision"), QStringLiteral("collision"),
                        Quantity::Collision, units),
          QuantityField(restricted, QStringLiteral("restricted"), Quantity::Restricted, units),
          {QStringLiteral("Ratio to air"), QStringLiteral("ratio_to_air")}};
}

// Values of mass units into the units asked for, with the material's density.
struct UnitScale {
  Units units = Units::Mass;
  double density = 1.0;
  double operator()(double value, Quantity quantity) const {
    return InUnits(value, quantity, units, density);
  }
};

QList<Cell> UnrestrictedCells(const UnrestrictedEvaluation& r, const UnitScale& in) {
  // One "no data" cell serves both the range and the yield when the evaluation has neither.
  const Cell noData = NoneCell(QStringLiteral("no data"));
  // The first cell is r.E, the energy as evaluated, not the text that was typed.
  return {NumberCell(r.E, kBoxMask),
          NumberCell(in(r.collision, Quantity::Collision), kBoxMask),
          NumberCell(in(r.radiative, Quantity::Radiative), kBoxMask),
          NumberCell(in(r.total, Quantity::Total), kBoxMask),
          r.hasRangeAndYield ? NumberCell(in(r.csdaRange, Quantity::CsdaRange), kBoxMask) : noData,
          r.hasRangeAndYield ? NumberCell(r.radiationYield, kBoxMask) : noData};
}

// The restricted window's boxes: energy, the two collision stopping powers, and the ratio to
// air for a compound or mixture ("---" for an element).
QList<Cell> RestrictedCells(double energy, double collision, double restricted, bool hasRatio,
                            double ratio, const UnitScale& in) {
  return {NumberCell(energy, kBoxMask), NumberCell(in(collision, Quantity::Collision), kBoxMask),
          NumberCell(in(restricted, Quantity::Restricted), kBoxMask),
          hasRatio ? NumberCell(ratio, "0.0000") : NoneCell(QStringLiteral("---"))};
}

// --density-effect: the material made ready for δ at any energy (steps 1 to 3 of the method),
// or none.
struct DensityEffectColumn {
  // When the optional is empty, addField and addCell both do nothing. The field list and every row
  // therefore stay the same length with or without δ.
  std::optional<tablegen::CollisionModel> model;

  // The field of the column, after the others.
  void addField(QList<Field>* fields) const {
    if (model) {
      fields->append({QStringLiteral("Density effect"), QStringLiteral("density_effect_delta")});
    }
  }
  // δ at `energy` after the row's other cells.
  void addCell(QList<Cell>* row, double energy) const {
    if (!model) return;
    // Only the densityEffect member of the computed result is kept for the cell.
    row->append(NumberCell(tablegen::CollisionStoppingPowersAt(*model, energy, 0.0).densityEffect,
                           kBoxMask));
  }
};

// Says on `err` why no values are printed for the energy typed as `text`.
void ReportEnergy(std::ostream& err, const QString& text, const QString& problem) {
  // The typed text goes through Printable before it reaches err.
  err << kProgram << ": energy \"" << Utf8(Printable(text)) << "\": " << Utf8(problem) << '\n';
}

// eval --restricted --cutoff KEV: the values computed at each energy, with δ from the same
// preparation when `withDelta`.
int EvalAtCutoff(const Arguments& args, const CliContext& context, OutputFormat format, Units units,
                 bool withDelta, std::ostream& out, std::ostream& err) {
  // PrepareAtCutoff itself throws the UsageError when --restricted is missing, using this
  // command's help text.
  const CutoffComputation computation =
      PrepareAtCutoff(args, context, args.positional.first(), kEvalHelp);
  DensityEffectColumn delta;
  // δ reuses the collision model of the cut-off computation, so it comes from the same preparation
  // as the printed values.
  if (withDelta) delta.model = computation.material;
  // The density is taken from the computation, so linear units need no separate table read here,
  // unlike in EvalOnTable.
  const UnitScale in{units, computation.density};
  Records records{
      RestrictedEvalFields(
          QStringLiteral("Restricted at %1 keV").arg(ShortestText(computation.cutoffKeV)),
          in.units),
      {}};
  delta.addField(&records.fields);
  int status = 0;
  for (const QString& text : args.positional.mid(1)) {
    const double energy = LeadingNumber(text);
    CutoffValues v;
    // The message starts out as the out-of-range text. It is reported as it stands when
    // InComputedRange rejects the energy, and ComputeAtCutoff may replace it with its own reason.
    QString problem = kOutOfRangeMessage + QLatin1Char(' ') + kComputedRangeMessage;
    // The && short-circuits, so ComputeAtCutoff is never called for an energy outside the computed
    // range.
    if (InComputedRange(energy) && ComputeAtCutoff(computation, energy, &v, &problem)) {
      records.rows.append(
          RestrictedCells(energy, v.collision, v.restricted, v.hasRatio, v.ratio, in));
      // δ is computed at the parsed energy and appended to the row just added.
      delta.addCell(&records.rows.last(), energy);
      continue;
    }
    ReportEnergy(err, text, problem);
    // Once set, kFailed stays even if later energies succeed; the loop goes on so that the
    // remaining energies are still printed.
    status = kFailed;
  }
  // The records are written once, after every energy has been tried, so the rejected ones appear
  // only on err.
  out << RecordsText(format, records, /*textHeading=*/true);
  return status;
}

// eval without --cutoff: the values of the family's window on the material's table.
int EvalOnTable(const Arguments& args, const CliContext& context, TableFamily family,
                OutputFormat format, Units units, const DensityEffectColumn& delta,
                std::ostream& out, std::ostream& err) {
  const MaterialTable table = ReadMaterial(context.tableFolder(), family, args.positional.first());
  // The density is read only for linear units, so mass output of a restricted table never needs
  // the matching unrestricted file.
  const UnitScale in{
      units, units == Units::Linear ? DensityOf(context.tableFolder(), family, table) : 1.0};
  Records records{family == TableFamily::Unrestricted
                      ? UnrestrictedEvalFields(in.units)
                      : RestrictedEvalFields(QStringLiteral("Restricted"), in.units),
                  {}};
  delta.addField(&records.fields);
  int status = 0;
  for (const QString& energy : args.positional.mid(1)) {
    bool inRange = false;
    if (family == TableFamily::Unrestricted) {
      // The typed text is passed in unparsed, so it is read the way the window's Energy box reads
      // it.
      const UnrestrictedEvaluation r = EvaluateUnrestricted(UnrestrictedColumnsOf(table), energy);
      inRange = r.inRange;
      if (inRange) {
        records.rows.append(UnrestrictedCells(r, in));
        // δ is taken at r.E, the energy as evaluated, so it matches the row's first cell.
        delta.addCell(&records.rows.last(), r.E);
      }
    } else {
      const RestrictedEvaluation r = EvaluateRestricted(RestrictedColumnsOf(table), energy);
      inRange = r.inRange;
      if (inRange) {
        records.rows.append(
            RestrictedCells(r.E, r.collision, r.restricted, r.hasRatio, r.ratio, in));
        delta.addCell(&records.rows.last(), r.E);
      }
    }
    // Unlike the cut-off path, the table path has no other reason to give, so it always reports
    // the out-of-range message.
    if (!inRange) {
      ReportEnergy(err, energy, kOutOfRangeMessage);
      status = kFailed;
    }
  }
  out << RecordsText(format, records, /*textHeading=*/true);
  return status;
}

}  // namespace

int RunEval(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
            std::ostream& err) {
  // Options and their checks.
  const Arguments args = ParseArguments(
      rawArgs,
      {QStringLiteral("--cutoff"), QStringLiteral("--input"), QStringLiteral("--format"),
       QStringLiteral("--units")},
      {QStringLiteral("--restricted"), QStringLiteral("--density-effect")}, kEvalHelp);
  if (args.help) {
    out << kEvalHelp;
    return 0;
  }
  // At least two arguments are needed: the material followed by one or more energies.
  if (args.positional.size() < 2) {
    throw UsageError{QStringLiteral("eval needs a material and at least one energy"), kEvalHelp};
  }
  const OutputFormat format = FormatOf(args, kEvalHelp);
  const Units units = UnitsOf(args, kEvalHelp);
  const bool withDelta = args.has(QStringLiteral("--density-effect"));
  // --input only matters when generator input is read, that is, with --cutoff or --density-effect;
  // given alone, it is a usage error.
  if (args.has(QStringLiteral("--input")) && !args.has(QStringLiteral("--cutoff")) && !withDelta) {
    throw UsageError{QStringLiteral("--input goes with --cutoff or --density-effect"), kEvalHelp};
  }

  // Work and output.
  if (args.has(QStringLiteral("--cutoff"))) {
    return EvalAtCutoff(args, context, format, units, withDelta, out, err);
  }
  DensityEffectColumn delta;
  if (withDelta) {
    // PrepareModel looks in either family; only the collision part of the prepared model is kept,
    // and the rest is dropped with the temporary.
    delta.model = PrepareModel(context.tableFolder(), args.positional.first(),
                               ReadGeneratorInput(args, context))
                      .collisionModel();
  }
  return EvalOnTable(args, context, FamilyOf(args), format, units, delta, out, err);
}
