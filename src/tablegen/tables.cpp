/*
 * Turns a material into its tables. PrepareCollisionModel runs steps 1 to 3 once,
 * CollisionStoppingPowersAt runs steps 4 to 6 at one energy, and ComputeTables loops those over
 * the input grid before integrating step 9. The one-argument ComputeTables only prepares the model
 * and delegates, so a caller that already holds a CollisionModel skips the oscillator adjustment.
 */
#include "tablegen/tables.h"

namespace tablegen {

CollisionModel PrepareCollisionModel(const Material& material, const ElementData& elements) {
  CollisionModel model;
  model.zOverA = ElectronsPerMass(material.components, elements.atomicWeightOfZ);
  model.meanExcitationEv = material.meanExcitationEv;
  // The plasma energy uses PlasmaDensity(), not density, which is the value copied into the
  // tables.
  const double plasmaEv = PlasmaEnergyEv(material.PlasmaDensity(), model.zOverA);
  model.oscillators =
      BuildOscillators(material.components, elements.atomicWeightOfZ, elements.shellsOfZ,
                       model.zOverA, plasmaEv, material.conductionElectrons);
  // The factor is found from the unadjusted oscillators and only then applied to them.
  ApplyAdjustment(model.oscillators,
                  AdjustmentFactor(model.oscillators, material.meanExcitationEv, plasmaEv));
  return model;
}

CollisionStoppingPowers CollisionStoppingPowersAt(const CollisionModel& model, double kineticEnergy,
                                                  double cutoff) {
  // One δ is used for both stopping powers.
  const double delta = DensityEffect(model.oscillators, kineticEnergy);
  return {CollisionStoppingPower(kineticEnergy, model.zOverA, model.meanExcitationEv, delta),
          RestrictedCollisionStoppingPower(kineticEnergy, model.zOverA, model.meanExcitationEv,
                                           delta, cutoff),
          delta};
}

MaterialTables ComputeTables(const Material& material, const ElementData& elements) {
  return ComputeTables(material, PrepareCollisionModel(material, elements), elements);
}

MaterialTables ComputeTables(const Material& material, const CollisionModel& model,
                             const ElementData& elements) {
  MaterialTables t;
  t.name = material.name;
  t.density = material.density;
  t.meanExcitationEv = material.meanExcitationEv;
  t.zOverA = model.zOverA;

  const std::size_t n = elements.energyGrid.size();
  t.energy = elements.energyGrid;
  t.radiative = RadiativeOnGrid(material.components, elements.radiativeOfZ, n);
  t.collision.resize(n);
  t.restricted.resize(n);
  t.total.resize(n);
  t.densityEffect.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const CollisionStoppingPowers s =
        CollisionStoppingPowersAt(model, t.energy[i], kRestrictedCutoffMeV);
    t.densityEffect[i] = s.densityEffect;
    t.collision[i] = s.collision;
    t.restricted[i] = s.restricted;
    t.total[i] = s.collision + t.radiative[i];
  }
  // Runs after the loop because step 9 needs total and radiative over the whole grid.
  RangeAndYield integrated = CsdaRangeAndYield(t.energy, t.total, t.radiative);
  t.csdaRange = std::move(integrated.csdaRange);
  t.radiationYield = std::move(integrated.radiationYield);
  return t;
}

Material MaterialOf(const MaterialRecord& record) {
  Material material;
  material.name = record.name;
  material.density = record.density;
  material.meanExcitationEv = record.meanExcitationEv;
  material.components = record.components;
  return material;
}

}  // namespace tablegen
