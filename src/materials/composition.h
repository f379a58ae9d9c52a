#pragma once

#include <QString>

#include "materials/material_files.h"
#include "tablegen/input.h"
#include "tablegen/material_model.h"
#include "tablegen/tables.h"

// What a material of the table folders is made of, so that its stopping powers can be computed
// on the spot with the generator's method, at any energy of the input data's grid and any
// cut-off: for the command line's cut-offs, ranges, density effects and stopping-power ratios,
// and for the Compare window.

// Below 1 keV the restricted formula's assumption, a cut-off far above the binding energies of
// the atomic electrons, fails.
inline constexpr double kLowestCutoffKeV = 1.0;
// The energies of the input data's grid, MeV: where values are computed.
inline constexpr double kLowestComputedEnergy = 0.001;
inline constexpr double kHighestComputedEnergy = 10000.0;

// True for an energy (MeV) at which values are computed: 0.001 to 10000 MeV, both ends included.
bool InComputedRange(double energy);

// The composition of a material of the table folders: the composition file that
// `vestrel-cli material` wrote beside its restricted table (RST/<stem>.composition or
// RSC/<stem>.composition), else for a compound or mixture the material of the key data whose
// table file it is, else the material of the input's materials.txt whose table file it is (same
// kind, same file name). On failure returns false with the reason in *problem.
bool CompositionOf(const QString& dataFolder, const MaterialFile& file,
                   const tablegen::InputData& input, tablegen::Material* material,
                   QString* problem);

// The air a compound's or mixture's ratio to air is taken against, as the restricted window takes
// it (data/loaders.h AirReferencePathFor): dry air of the ICRU 90 key data for a material of
// those key data, else the dry air of materials.txt. On failure returns false with the reason.
bool AirOf(const MaterialFile& file, const tablegen::InputData& input, tablegen::Material* air,
           QString* problem);

// Steps 1 to 3 of the method for a material (its composition checked as the generator checks a
// user's material). On failure returns false with the reason in *problem.
bool PrepareCollision(const tablegen::Material& material, const tablegen::ElementData& elements,
                      tablegen::CollisionModel* model, QString* problem);

// The restricted table of `file` (its restricted table: RST/<stem>.rst or RSC/<stem>.rsc) must
// hold what `model` gives at 10 keV at its energies, to a few units of their seventh digit, so
// that a composition and a table that do not belong together (a table made from other input
// data, or a table replaced while an older composition stayed) never give values under the
// table's name. On failure returns false with the reason in *problem.
bool CheckCompositionGivesItsTable(const QString& dataFolder, const MaterialFile& file,
                                   const tablegen::CollisionModel& model, QString* problem);

// The material of `file` made ready for every quantity at any energy and cut-off
// (tablegen::MaterialModel): its composition (CompositionOf), checked against its restricted
// table (CheckCompositionGivesItsTable). On failure returns false with the reason.
bool PrepareMaterialModel(const QString& dataFolder, const MaterialFile& file,
                          const tablegen::InputData& input,
                          std::optional<tablegen::MaterialModel>* model, QString* problem);
