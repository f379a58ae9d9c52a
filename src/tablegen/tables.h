// The tables of one material: every step of the method run over the energy grid.
#pragma once

#include <string>
#include <vector>

#include "data/vocabulary.h"
#include "tablegen/input.h"
#include "tablegen/physics.h"

namespace tablegen {

// All quantities on the full energy grid of the input (113 energies for ESTAR's grid).
struct MaterialTables {
  std::string name;
  double density = 0.0;
  double meanExcitationEv = 0.0;
  double zOverA = 0.0;
  std::vector<double> energy;
  std::vector<double> collision;
  std::vector<double> restricted;  // Δ = 10 keV
  std::vector<double> radiative;
  std::vector<double> total;
  std::vector<double> csdaRange;
  std::vector<double> radiationYield;
  std::vector<double> densityEffect;
};

// Rows of the written tables (data/vocabulary.h), as indices of the energy grid from 0: the
// unrestricted tables hold the first kUnrestrictedRows grid energies (0.001 to 1000 MeV), of
// which those from kFirstCsdaIndex (0.01 MeV) on carry a range and a yield; the restricted
// tables hold the kRestrictedRows energies from kFirstCsdaIndex on.
inline constexpr std::size_t kFirstCsdaIndex = kFirstCsdaRow - 1;

// Runs steps 1 to 9. The components must be known to `elements` (ElementData::Knows).
// Throws std::domain_error when the oscillators cannot be adjusted to I.
MaterialTables ComputeTables(const Material& material, const ElementData& elements);

// The material of a materials.txt entry.
Material MaterialOf(const MaterialRecord& record);

// A material made ready for its collision stopping powers at any energy: steps 1 to 3 done once
// (electrons per unit mass, oscillators adjusted to I).
struct CollisionModel {
  double zOverA = 0.0;
  double meanExcitationEv = 0.0;
  std::vector<Oscillator> oscillators;
};

// Steps 1 to 3. The components must be known to `elements` (ElementData::Knows). Throws
// std::domain_error when the oscillators cannot be adjusted to I.
CollisionModel PrepareCollisionModel(const Material& material, const ElementData& elements);

// Steps 4 to 9 on the grid for a material whose steps 1 to 3 are done (`model`).
MaterialTables ComputeTables(const Material& material, const CollisionModel& model,
                             const ElementData& elements);

// The collision and the restricted collision stopping power at one energy (MeV cm2/g), and the
// density-effect correction δ they were computed with.
struct CollisionStoppingPowers {
  double collision = 0.0;
  double restricted = 0.0;
  double densityEffect = 0.0;
};

// Steps 4 to 6 at kinetic energy T (MeV) for the cut-off `cutoff` (MeV): δ is solved at T itself,
// nothing is interpolated. For T <= 2Δ the restricted value is the collision value.
CollisionStoppingPowers CollisionStoppingPowersAt(const CollisionModel& model, double kineticEnergy,
                                                  double cutoff);

}  // namespace tablegen
