/*
 * Builds a material's grid tables once and answers for any energy inside the grid. The
 * two-argument constructor runs steps 1 to 3 and hands the collision model to the second
 * constructor. That one fills the tables and fits log-log splines of the total and radiative
 * stopping powers. At() solves the collision quantities at T itself and takes the rest from the
 * splines and the grid values below T.
 */
#include "tablegen/material_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace tablegen {
namespace {

std::vector<double> Logs(const std::vector<double>& values) {
  std::vector<double> out(values.size());
  std::transform(values.begin(), values.end(), out.begin(), [](double v) { return std::log(v); });
  return out;
}

}  // namespace

MaterialModel::MaterialModel(const Material& material, const ElementData& elements)
    : MaterialModel(material, PrepareCollisionModel(material, elements), elements) {}

// Members initialise in declaration order, so tables_ is computed from collision_ after the move,
// not from the moved-from argument, and both splines read the finished tables_.
MaterialModel::MaterialModel(const Material& material, CollisionModel collision,
                             const ElementData& elements)
    : material_(material),
      collision_(std::move(collision)),
      tables_(ComputeTables(material, collision_, elements)),
      logTotal_(Logs(tables_.energy), Logs(tables_.total)),
      logRadiative_(Logs(tables_.energy), Logs(tables_.radiative)) {}

QuantitiesAt MaterialModel::At(double kineticEnergy, double cutoff) const {
  const std::vector<double>& grid = tables_.energy;
  // The negated test rejects NaN as well.
  if (!(kineticEnergy >= grid.front() && kineticEnergy <= grid.back())) {
    throw std::out_of_range("the energy lies outside the grid of the input data");
  }
  // The grid interval [T_i, T_i+1] that holds T, T_i <= T.
  const auto above = std::upper_bound(grid.begin(), grid.end(), kineticEnergy);
  // At T = grid.back() upper_bound returns end, so i is the last index; the exact-match branch
  // below returns before i + 1 is ever read.
  const std::size_t i = static_cast<std::size_t>(above - grid.begin()) - 1;
  const CollisionStoppingPowers s = CollisionStoppingPowersAt(collision_, kineticEnergy, cutoff);
  QuantitiesAt q;
  q.collision = s.collision;
  q.restricted = s.restricted;
  q.densityEffect = s.densityEffect;
  if (kineticEnergy == grid[i]) {
    q.radiative = tables_.radiative[i];
    q.total = tables_.total[i];
    q.csdaRange = tables_.csdaRange[i];
    q.radiationYield = tables_.radiationYield[i];
    return q;
  }
  q.radiative = std::exp(logRadiative_.InInterval(i, std::log(kineticEnergy)));
  q.total = q.collision + q.radiative;
  const RangeAndYieldIntegrals step =
      IntegrateRangeAndYield(logTotal_, logRadiative_, i, grid[i], kineticEnergy, tables_.total[i],
                             tables_.radiative[i], q.total, q.radiative, kSimpsonSubIntervals);
  q.csdaRange = tables_.csdaRange[i] + step.range;
  // The yield is stored divided by its energy: times grid[i] it is the integral up to T_i, the
  // step adds T_i to T, and dividing by T gives Y(T).
  q.radiationYield = (tables_.radiationYield[i] * grid[i] + step.yield) / kineticEnergy;
  return q;
}

}  // namespace tablegen
