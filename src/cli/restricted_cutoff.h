#pragma once

#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "materials/composition.h"
#include "materials/material_files.h"
#include "tablegen/input.h"
#include "tablegen/tables.h"

// The restricted collision stopping power at any cut-off energy, computed on the spot from the
// table generator's input data with the generator's own method (the density effect solved at
// each energy, nothing interpolated): for a material of the restricted table folders, named as
// the commands name it, with its ratio to dry air at the same energy and cut-off (the air of the
// ICRU 90 key data for a material of those key data). No table is read or written.

// Says where the values at a cut-off are computed.
inline const QString kComputedRangeMessage =
    QStringLiteral("With --cutoff the energies run from 0.001 MeV to 10000 MeV.");

// The cut-off given on the command line, keV: all of the text one number, finite and at least
// kLowestCutoffKeV. On refusal returns false with the reason in *problem.
bool ReadCutoffKeV(const QString& text, double* cutoffKeV, QString* problem);

// A material made ready for its values at one cut-off.
struct CutoffComputation {
  tablegen::CollisionModel material;
  // Dry air (materials::AirOf), for the ratio of a compound or mixture; none for an element (the
  // restricted window shows no ratio for elements).
  std::optional<tablegen::CollisionModel> air;
  double cutoffKeV = 0.0;  // as given
  double cutoff = 0.0;     // MeV
  double density = 0.0;    // g/cm3, of the composition (the table's)
};

// Prepares the material of `file` (CompositionOf) and, for a compound or mixture, its air (AirOf).
// The composition must give, at 10 keV, the values of the restricted table of `file` (within
// a few units of their seventh digit): values are never computed for a table from a
// composition it was not made from. On failure returns false with the reason in *problem.
bool PrepareCutoffComputation(const QString& dataFolder, const MaterialFile& file,
                              const tablegen::InputData& input, double cutoffKeV,
                              CutoffComputation* computation, QString* problem);

struct CutoffValues {
  double collision = 0.0;   // unrestricted collision stopping power, MeV cm2/g
  double restricted = 0.0;  // restricted collision stopping power at the cut-off, MeV cm2/g
  bool hasRatio = false;
  double ratio = 0.0;  // restricted / restricted of dry air, same energy and cut-off
};

// The values at an energy InComputedRange. Each stopping power is carried with the 7
// significant digits of the tables (tablegen::AsTabulated) and the ratio is formed from those,
// so that at a table's energy and its 10 keV every mask shows the digits the table gives. On
// failure (the formula gives no positive finite value there) returns false with the reason in
// *problem.
bool ComputeAtCutoff(const CutoffComputation& computation, double energy, CutoffValues* values,
                     QString* problem);

// The rows of an equal-interval table: the collision and the restricted value at each energy
// (MeV), as ComputeAtCutoff gives them. All rows or none: a row energy of 0 or below, one
// outside InComputedRange or one without values refuses the whole table, with the reason in
// *problem.
bool ComputeRowsAtCutoff(const CutoffComputation& computation, std::span<const double> energies,
                         std::vector<std::array<double, 2>>* rows, QString* problem);
