/*
 * Reads the --cutoff value and computes restricted and unrestricted collision stopping powers at
 * that cut-off, directly from the generator's input data. ReadCutoffKeV gives the cut-off.
 * PrepareCutoffComputation builds the material's collision model (and dry air for a compound) into
 * a CutoffComputation. ComputeAtCutoff or ComputeRowsAtCutoff then evaluate that prepared
 * computation at energies, one at a time or for a whole table.
 */
#include "cli/restricted_cutoff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "data/printable.h"
#include "equal_interval/equal_interval.h"
#include "numbers/numbers_qt.h"
#include "tablegen/generate.h"
#include "tablegen/writer.h"

namespace {

// Sets the reason and returns false, so each refusal is a single return statement.
bool Fail(QString* problem, const QString& message) {
  *problem = message;
  return false;
}

// NaN and infinities fail isfinite, and zero and negative values fail the second test.
bool Usable(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

bool ReadCutoffKeV(const QString& text, double* cutoffKeV, QString* problem) {
  double value = 0.0;
  // The text is trimmed first, so blanks around it do not make it unreadable.
  switch (ReadNumber(text.trimmed(), &value)) {
    case numbers::ReadResult::Read:
      break;
    case numbers::ReadResult::NotANumber:
      return Fail(problem, QStringLiteral("the cut-off \"%1\" is not a number of keV (e.g. "
                                          "--cutoff 5)")
                               .arg(Printable(text)));
    case numbers::ReadResult::TooLarge:
      return Fail(problem,
                  QStringLiteral("the cut-off \"%1\" is too large a number").arg(Printable(text)));
  }
  // Written as a negation so that a NaN, which fails every comparison, is refused too; 0.5 keV is
  // refused with the reason shown.
  if (!(value >= kLowestCutoffKeV)) {
    return Fail(problem,
                QStringLiteral("the cut-off %1 keV is below 1 keV. The restricted formula assumes "
                               "a cut-off far above the binding energies of the atomic "
                               "electrons, which fails below 1 keV.")
                    .arg(ShortestText(value)));
  }
  *cutoffKeV = value;
  return true;
}

bool PrepareCutoffComputation(const QString& dataFolder, const MaterialFile& file,
                              const tablegen::InputData& input, double cutoffKeV,
                              CutoffComputation* computation, QString* problem) {
  // Built in a local and moved out only at the end, so on any failure *computation is left as it
  // was.
  CutoffComputation prepared;
  prepared.cutoffKeV = cutoffKeV;
  // Divided, so that 10 keV is the very 0.010 MeV of the tables.
  prepared.cutoff = cutoffKeV / kKeVPerMeV;
  tablegen::Material material;
  // Each step runs only if the one before succeeded; the last compares the prepared model with the
  // material's own table.
  if (!CompositionOf(dataFolder, file, input, &material, problem) ||
      !PrepareCollision(material, input.elements, &prepared.material, problem) ||
      !CheckCompositionGivesItsTable(dataFolder, file, prepared.material, problem)) {
    return false;
  }
  prepared.density = material.density;
  if (file.kind() == MaterialKind::Compound) {
    tablegen::Material air;
    // The optional is filled before PrepareCollision writes into it; only MaterialKind::Compound
    // gets air, so other kinds carry no ratio.
    prepared.air.emplace();
    if (!AirOf(file, input, &air, problem) ||
        !PrepareCollision(air, input.elements, &*prepared.air, problem)) {
      return false;
    }
  }
  *computation = std::move(prepared);
  return true;
}

bool ComputeAtCutoff(const CutoffComputation& computation, double energy, CutoffValues* values,
                     QString* problem) {
  const tablegen::CollisionStoppingPowers s =
      tablegen::CollisionStoppingPowersAt(computation.material, energy, computation.cutoff);
  CutoffValues result;
  result.collision = tablegen::AsTabulated(s.collision);
  result.restricted = tablegen::AsTabulated(s.restricted);
  // Zero, negative or non-finite values from the formula make the energy refused rather than
  // printed.
  bool usable = Usable(result.collision) && Usable(result.restricted);
  if (computation.air) {
    const double air = tablegen::AsTabulated(
        tablegen::CollisionStoppingPowersAt(*computation.air, energy, computation.cutoff)
            .restricted);
    result.hasRatio = true;
    // Formed from the already rounded values, so the ratio agrees with the digits of the two
    // tabulated stopping powers.
    result.ratio = result.restricted / air;
    usable = usable && Usable(air) && Usable(result.ratio);
  }
  if (!usable) {
    return Fail(problem, QStringLiteral("at %1 MeV the formula gives no positive stopping power "
                                        "for this material.")
                             .arg(PlainDecimal(energy)));
  }
  *values = result;
  return true;
}

bool ComputeRowsAtCutoff(const CutoffComputation& computation, std::span<const double> energies,
                         std::vector<std::array<double, 2>>* rows, QString* problem) {
  // Filled here and moved to *rows only after every energy succeeds, so a failure leaves *rows
  // untouched.
  std::vector<std::array<double, 2>> computed(energies.size());
  for (std::size_t i = 0; i < energies.size(); ++i) {
    const double energy = energies[i];
    // Checked before the range test, so a zero or negative energy, or a NaN, gets its own message.
    if (!(energy > 0.0)) return Fail(problem, RowEnergyNotPositiveMessage(energy));
    if (!InComputedRange(energy)) {
      return Fail(problem, QStringLiteral("The table would have a row at %1 MeV. %2")
                               .arg(PlainDecimal(energy), kComputedRangeMessage));
    }
    CutoffValues v;
    QString why;
    if (!ComputeAtCutoff(computation, energy, &v, &why)) {
      return Fail(problem, QStringLiteral("The table cannot be computed: %1").arg(why));
    }
    computed[i] = {v.collision, v.restricted};
  }
  *rows = std::move(computed);
  return true;
}
