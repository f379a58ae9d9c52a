#include "tablegen/tables.h"

namespace tablegen {

MaterialTables ComputeTables(const Material& material, const ElementData& elements) {
  MaterialTables t;
  t.name = material.name;
  t.density = material.density;
  t.meanExcitationEv = material.meanExcitationEv;
  t.zOverA = ElectronsPerMass(material.components, elements.atomicWeightOfZ);

  const double plasmaEv = PlasmaEnergyEv(material.density, t.zOverA);
  std::vector<Oscillator> oscillators = BuildOscillators(
      material.components, elements.atomicWeightOfZ, elements.shellsOfZ, t.zOverA, plasmaEv);
  ApplyAdjustment(oscillators, AdjustmentFactor(oscillators, material.meanExcitationEv, plasmaEv));

  const std::size_t n = elements.energyGrid.size();
  t.energy = elements.energyGrid;
  t.radiative = RadiativeOnGrid(material.components, elements.radiativeOfZ, n);
  t.collision.resize(n);
  t.restricted.resize(n);
  t.total.resize(n);
  t.densityEffect.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double energy = t.energy[i];
    const double delta = DensityEffect(oscillators, energy);
    t.densityEffect[i] = delta;
    t.collision[i] = CollisionStoppingPower(energy, t.zOverA, material.meanExcitationEv, delta);
    t.restricted[i] =
        RestrictedCollisionStoppingPower(energy, t.zOverA, material.meanExcitationEv, delta);
    t.total[i] = t.collision[i] + t.radiative[i];
  }
  RangeAndYield integrated = CsdaRangeAndYield(t.energy, t.total, t.radiative);
  t.csdaRange = std::move(integrated.csdaRange);
  t.radiationYield = std::move(integrated.radiationYield);
  return t;
}

Material MaterialOf(const MaterialRecord& record) {
  return Material{record.name, record.density, record.meanExcitationEv, record.components};
}

}  // namespace tablegen
