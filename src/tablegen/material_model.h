// One material made ready for every quantity of the method at any energy of the input grid's
// range (0.001 to 10000 MeV for the database's grid) and any cut-off: what the Compare window
// and the commands that compute on the spot work on.
#pragma once

#include <vector>

#include "tablegen/input.h"
#include "tablegen/physics.h"
#include "tablegen/tables.h"

namespace tablegen {

// Every quantity at one kinetic energy. Stopping powers in MeV cm2/g, the csda range in g/cm2.
struct QuantitiesAt {
  double collision = 0.0;
  double radiative = 0.0;
  double total = 0.0;
  double csdaRange = 0.0;
  double radiationYield = 0.0;
  double densityEffect = 0.0;  // δ
  double restricted = 0.0;     // at the cut-off asked for
};

class MaterialModel {
 public:
  // Steps 1 to 3 once, and steps 4 to 9 on the grid: the tables of ComputeTables. The
  // components must be known to `elements`. Throws std::domain_error when the oscillators
  // cannot be adjusted to I.
  MaterialModel(const Material& material, const ElementData& elements);
  // The same from the material's steps 1 to 3 already done (PrepareCollisionModel of `material`).
  MaterialModel(const Material& material, CollisionModel collision, const ElementData& elements);

  const Material& material() const { return material_; }
  // The tables on the grid, as ComputeTables gives them.
  const MaterialTables& tables() const { return tables_; }
  const CollisionModel& collisionModel() const { return collision_; }
  double lowestEnergy() const { return tables_.energy.front(); }
  double highestEnergy() const { return tables_.energy.back(); }

  // Every quantity at kinetic energy T (MeV, from lowestEnergy() to highestEnergy()) with the
  // restricted value at `cutoff` (MeV). The collision stopping power, δ and the restricted value
  // are solved at T itself; the radiative stopping power comes from the log-log spline through
  // the grid; the csda range and the radiation yield add to their values at the grid energy
  // below T the integral up to T (Simpson's rule, as on the grid). At a grid energy every value
  // is the grid's.
  QuantitiesAt At(double kineticEnergy, double cutoff) const;

 private:
  Material material_;
  CollisionModel collision_;
  MaterialTables tables_;
  NaturalCubicSpline logTotal_;      // ln S_tot against ln T, knots on the grid
  NaturalCubicSpline logRadiative_;  // ln S_rad against ln T
};

}  // namespace tablegen
