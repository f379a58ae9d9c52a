// The key data of ICRU Report 90 for liquid water, dry air and graphite: read from the project's
// key-data file, computed with the generator's method, they give the report's electronic
// (collision) stopping powers and density-effect corrections to their printed digits.
#include <gtest/gtest.h>

#include "numbers/numbers.h"
#include "tablegen/input.h"
#include "tablegen/physics.h"
#include "tablegen/tablegen_fixtures.h"
#include "tablegen/tables.h"
#include "tablegen/writer.h"

namespace fs = std::filesystem;
using namespace tablegen;
using namespace tablegen_test;

namespace {

const Material& Named(const std::vector<Material>& materials, const std::string& name) {
  for (const Material& m : materials) {
    if (m.name == name) return m;
  }
  throw std::runtime_error("no key-data material " + name);
}

// The report's values to their printed digits: 4 significant ones.
std::string FourDigits(double x) { return numbers::FormatMask(x, "0.000E+00"); }

}  // namespace

TEST(KeyData, GivesTheReportsStoppingPowersAndDensityEffect) {
  const InputData input = ReadInputFolder(EstarInput());
  ASSERT_EQ(input.keyData.size(), 3u);
  struct Case {
    const char* material;
    double energy;          // MeV
    const char* collision;  // S_el/ρ, MeV cm2/g
    const char* delta;
  };
  const Case cases[] = {
      {"Water, Liquid (ICRU 90)", 0.01, "2.239E+01", "0.000E+00"},
      {"Water, Liquid (ICRU 90)", 1, "1.845E+00", "2.086E-01"},
      {"Water, Liquid (ICRU 90)", 10, "1.967E+00", "2.928E+00"},
      {"Water, Liquid (ICRU 90)", 100, "2.202E+00", "6.998E+00"},
      {"Air, Dry (ICRU 90)", 1, "1.661E+00", "0.000E+00"},
      {"Air, Dry (ICRU 90)", 10, "1.979E+00", "0.000E+00"},
      {"Graphite (ICRU 90)", 0.01, "1.999E+01", "2.634E-03"},
      {"Graphite (ICRU 90)", 1, "1.606E+00", "7.593E-01"},
      {"Graphite (ICRU 90)", 10, "1.729E+00", "3.381E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + " at " + numbers::ShortestText(c.energy) + " MeV");
    const CollisionModel model =
        PrepareCollisionModel(Named(input.keyData, c.material), input.elements);
    const CollisionStoppingPowers s = CollisionStoppingPowersAt(model, c.energy, 0.010);
    EXPECT_EQ(FourDigits(s.collision), c.collision);
    EXPECT_EQ(FourDigits(s.densityEffect), c.delta);
  }
}

// Graphite's conduction level: of carbon's two electrons at 11.26 eV one stays bound and one
// is free, beside the two at 288 eV and the two at 16.59 eV; without the split both are free.
TEST(KeyData, SplitsTheConductionLevelOfGraphite) {
  const ElementData elements = ReadElementData(EstarInput());
  const Component carbon[] = {{6, 1.0}};
  const double zOverA = ElectronsPerMass(carbon, elements.atomicWeightOfZ);
  const double plasma = PlasmaEnergyEv(2.265, zOverA);
  const std::vector<Oscillator> split = BuildOscillators(
      carbon, elements.atomicWeightOfZ, elements.shellsOfZ, zOverA, plasma, /*conduction=*/1.0);
  ASSERT_EQ(split.size(), 4u);
  const double bindingEv[] = {288, 16.59, 11.26, 0};
  const double strength[] = {2.0 / 6, 2.0 / 6, 1.0 / 6, 1.0 / 6};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(split[k].strength, strength[k]) << k;
    EXPECT_DOUBLE_EQ(split[k].epsilon, (bindingEv[k] / plasma) * (bindingEv[k] / plasma)) << k;
    EXPECT_EQ(split[k].alpha, k == 3 ? 1.0 : 2.0 / 3.0) << k;
  }
  const std::vector<Oscillator> allFree =
      BuildOscillators(carbon, elements.atomicWeightOfZ, elements.shellsOfZ, zOverA, plasma);
  ASSERT_EQ(allFree.size(), 3u);
  EXPECT_EQ(allFree[2].epsilon, 0.0);
  EXPECT_DOUBLE_EQ(allFree[2].strength, 2.0 / 6);
}

// The density of the density effect changes δ alone: the plasma energy is taken at it, the
// bulk density does not enter the mass stopping powers.
TEST(KeyData, TheDensityEffectDensityReplacesTheBulkDensity) {
  const InputData input = ReadInputFolder(EstarInput());
  Material porous = Named(input.keyData, "Graphite (ICRU 90)");
  porous.density = 1.7;  // pressed or porous graphite, grains of 2.265 g/cm3
  Material bulk = porous;
  bulk.densityEffectDensity = 0.0;
  const double T = 10.0;
  const double atGrain =
      CollisionStoppingPowersAt(PrepareCollisionModel(porous, input.elements), T, 0.01)
          .densityEffect;
  const double atBulk =
      CollisionStoppingPowersAt(PrepareCollisionModel(bulk, input.elements), T, 0.01).densityEffect;
  const double asListed =
      CollisionStoppingPowersAt(
          PrepareCollisionModel(Named(input.keyData, "Graphite (ICRU 90)"), input.elements), T,
          0.01)
          .densityEffect;
  EXPECT_EQ(atGrain, asListed);
  EXPECT_LT(atBulk, atGrain);  // less dense matter, a smaller density effect
}

// A composition file keeps the density of the density effect and the conduction electrons; a
// key-data file is read block by block and refused with its line where it is wrong.
TEST(KeyData, FilesKeepTheNewLinesAndRefuseWhatCannotBe) {
  TempFolder folder;
  const ElementData elements = ReadElementData(EstarInput());
  Material written;
  written.name = "Pressed powder";
  written.density = 1.2;
  written.meanExcitationEv = 80.5;
  written.densityEffectDensity = 2.5;
  written.components = {{6, 1.0}};
  written.conductionElectrons = 0.5;
  const fs::path file = folder.path() / "P.composition";
  WriteBytes(file, FormatCompositionFile(written));
  const Material read = ReadCompositionFile(file, elements);
  EXPECT_EQ(read.densityEffectDensity, 2.5);
  EXPECT_EQ(read.conductionElectrons, 0.5);
  Material plain = written;
  plain.densityEffectDensity = 0.0;
  plain.conductionElectrons = kAllConductionElectronsFree;
  EXPECT_EQ(FormatCompositionFile(plain).find("density-effect"), std::string::npos);
  EXPECT_EQ(FormatCompositionFile(plain).find("conduction"), std::string::npos);

  const std::string carbon = "density 2\nmean-excitation 81\ncomponent 6 1\n";
  const std::pair<std::string, const char*> broken[] = {
      {"density 1\nname A\n", "expected a line 'name NAME' first"},
      {"name A\n" + carbon + "name A\n" + carbon, "'A' is described twice"},
      {"name A\n" + carbon + "conduction-electrons 3\n", "holds only 2 electrons per atom"},
      {"name A\n" + carbon + "conduction-electrons -1\n", "must be 0 or more"},
      {"name A\ndensity 1\nmean-excitation 75\ncomponent 1 0.11\ncomponent 8 0.89\n"
       "conduction-electrons 1\n",
       "only for a material of one element"},
      {"name A\n" + carbon + "density-effect-density 0\n", "must be greater than 0"},
      {"name A\ndensity 2\nmean-excitation 81\nname B\n" + carbon, "'A' has no line 'component'"},
      {"", "describes no material"},
  };
  const fs::path keyData = folder.path() / "key-data.txt";
  for (const auto& [text, problem] : broken) {
    SCOPED_TRACE(text);
    WriteBytes(keyData, text);
    try {
      ReadKeyData(keyData, elements);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), keyData);
      EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
    }
  }
}
