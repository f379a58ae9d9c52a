/*
 * Checks the generator's physics in two ways: against reference values taken from the real input,
 * and against hand-built inputs whose answers are known. RealTables reads the real input folder
 * once and computes the tables of every material. RowOf finds a grid energy in those tables.
 * RoundSignificant cuts each computed value to the four digits the reference values are printed
 * with. The remaining tests build oscillators, stopping powers and splines by hand and compare the
 * results with closed forms, such as power laws, which a log-log spline reproduces exactly.
 */
#include "tablegen/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tablegen/input.h"
#include "tablegen/tablegen_fixtures.h"
#include "tablegen/tables.h"

using namespace tablegen;

namespace {

// `value` rounded to `digits` significant digits.
double RoundSignificant(double value, int digits) {
  // Zero is handled apart because log10(0) is minus infinity and would make the scale meaningless.
  if (value == 0.0) return 0.0;
  // The scale moves the wanted digits in front of the decimal point. For 1.84911 at 4 digits,
  // floor(log10) is 0 and the scale is 1000: round(1849.11) / 1000 gives 1.849. For 0.0128049,
  // floor(log10) is -2 and the scale is 1e5, which gives 0.0128.
  const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::abs(value))));
  return std::round(value * scale) / scale;
}

// The tables of every material of the real input, by name.
const std::map<std::string, MaterialTables>& RealTables() {
  // The lambda runs only when the static is first initialised, so the input is read and every
  // table computed once; every later test gets the same map.
  static const std::map<std::string, MaterialTables> tables = [] {
    std::map<std::string, MaterialTables> out;
    const InputData input = ReadInputFolder(tablegen_test::EstarInput());
    for (const MaterialRecord& record : input.materials) {
      // emplace keeps the first record when two materials share a name.
      out.emplace(record.name, ComputeTables(MaterialOf(record), input.elements));
    }
    return out;
  }();
  return tables;
}

std::size_t RowOf(const MaterialTables& t, double energy) {
  for (std::size_t i = 0; i < t.energy.size(); ++i) {
    // A relative tolerance lets grid energies that went through parsing or computation still match
    // literals such as 1 or 100.
    if (std::abs(t.energy[i] - energy) <= 1e-12 * energy) return i;
  }
  // On a miss this records a non-fatal failure and returns row 0, so the caller keeps running and
  // compares against row 0.
  ADD_FAILURE() << "no grid energy " << energy;
  return 0;
}

// One reference row: the material name, the energy in MeV, and six quantities that are compared
// after rounding.
struct CheckValue {
  const char* material;
  double energy;
  double collision, radiative, total, csdaRange, radiationYield, delta;
};

// The published values, 4 significant digits (δ of air: exactly 0).
const CheckValue kCheckValues[] = {
    {"WATER, LIQUID", 1, 1.849, 1.280E-02, 1.862, 4.367E-01, 3.579E-03, 0.2428},
    {"WATER, LIQUID", 100, 2.202, 2.434, 4.636, 32.58, 0.3192, 7.077},
    {"AIR, DRY (NEAR SEA LEVEL)", 1, 1.661, 1.271E-02, 1.674, 4.912E-01, 3.997E-03, 0},
    {"LEAD", 10, 1.201, 1.206, 2.407, 6.133, 0.3162, 1.523},
};

}  // namespace

TEST(CheckValues, PublishedValuesToTheirPrintedDigits) {
  for (const CheckValue& c : kCheckValues) {
    SCOPED_TRACE(std::string(c.material) + " at " + std::to_string(c.energy) + " MeV");
    const MaterialTables& t = RealTables().at(c.material);
    const std::size_t i = RowOf(t, c.energy);
    // EXPECT_DOUBLE_EQ allows only a few ULPs, so the rounded value must equal the literal as it
    // parses.
    EXPECT_DOUBLE_EQ(RoundSignificant(t.collision[i], 4), c.collision);
    EXPECT_DOUBLE_EQ(RoundSignificant(t.radiative[i], 4), c.radiative);
    EXPECT_DOUBLE_EQ(RoundSignificant(t.total[i], 4), c.total);
    EXPECT_DOUBLE_EQ(RoundSignificant(t.csdaRange[i], 4), c.csdaRange);
    EXPECT_DOUBLE_EQ(RoundSignificant(t.radiationYield[i], 4), c.radiationYield);
    EXPECT_DOUBLE_EQ(RoundSignificant(t.densityEffect[i], 4), c.delta);
  }
}

TEST(CheckValues, RestrictedWaterAndAirAtOneMeV) {
  const MaterialTables& water = RealTables().at("WATER, LIQUID");
  const MaterialTables& air = RealTables().at("AIR, DRY (NEAR SEA LEVEL)");
  const double w = water.restricted[RowOf(water, 1.0)];
  const double a = air.restricted[RowOf(air, 1.0)];
  EXPECT_DOUBLE_EQ(RoundSignificant(w, 4), 1.475);
  EXPECT_DOUBLE_EQ(RoundSignificant(a, 4), 1.324);
  // The ratio is rounded from the unrounded w / a, not computed from the two rounded values.
  EXPECT_DOUBLE_EQ(RoundSignificant(w / a, 4), 1.114);
}

TEST(CheckValues, RestrictedEqualsCollisionUpToTwiceTheCutoffAndIsBelowAbove) {
  for (const auto& [name, t] : RealTables()) {
    SCOPED_TRACE(name);
    for (std::size_t i = 0; i < t.energy.size(); ++i) {
      // At or below 0.02 MeV the restricted value must equal the collision value bit for bit;
      // above it, it must be strictly smaller. ASSERT ends the whole test at the first bad row.
      if (t.energy[i] <= 0.02) {
        ASSERT_EQ(t.restricted[i], t.collision[i]) << "at " << t.energy[i] << " MeV";
      } else {
        ASSERT_LT(t.restricted[i], t.collision[i]) << "at " << t.energy[i] << " MeV";
      }
    }
  }
}

TEST(CheckValues, EveryTabulatedQuantityIsPositiveAndRangeRises) {
  for (const auto& [name, t] : RealTables()) {
    SCOPED_TRACE(name);
    for (std::size_t i = 0; i < t.energy.size(); ++i) {
      ASSERT_GT(t.collision[i], 0.0);
      ASSERT_GT(t.restricted[i], 0.0);
      ASSERT_GT(t.radiationYield[i], 0.0);
      // δ may be exactly zero (air at 1 MeV, an insulator at low energy), so it is only required
      // to be non-negative.
      ASSERT_GE(t.densityEffect[i], 0.0);
      if (i > 0) {
        // The CSDA range must rise strictly from the second row on.
        ASSERT_GT(t.csdaRange[i], t.csdaRange[i - 1]);
      }
    }
  }
}

// Oscillators of liquid water built by hand: H (1 level) and O (3 levels).
class WaterOscillators : public ::testing::Test {
 protected:
  // Weights and shells are indexed by Z, so size 9 makes index 8 (oxygen) valid; the other entries
  // stay zero or empty. Each ShellData pairs the electron counts of the levels with their binding
  // energies in eV.
  void SetUp() override {
    weights.assign(9, 0.0);
    weights[1] = 1.00794;
    weights[8] = 15.9994;
    shells.resize(9);
    shells[1] = {{1}, {13.6}};
    shells[8] = {{2, 2, 4}, {538, 28.48, 13.62}};
    // The order matters: zOverA feeds the plasma energy (density 1.0), and both feed
    // BuildOscillators.
    zOverA = ElectronsPerMass(components, weights);
    plasma = PlasmaEnergyEv(1.0, zOverA);
    oscillators = BuildOscillators(components, weights, shells, zOverA, plasma);
  }
  std::vector<Component> components{{1, 0.111894}, {8, 0.888106}};
  std::vector<double> weights;
  std::vector<ShellData> shells;
  double zOverA = 0, plasma = 0;
  std::vector<Oscillator> oscillators;
};

TEST_F(WaterOscillators, StrengthsShareTheElectronsAndTheFactorMeetsI) {
  EXPECT_NEAR(zOverA, 0.555087, 1e-5);  // as the data source lists it
  EXPECT_NEAR(plasma, 21.469, 1e-3);
  // One hydrogen level plus three oxygen levels gives four oscillators, in the order the shell
  // lists give.
  ASSERT_EQ(oscillators.size(), 4u);
  double sum = 0;
  for (const Oscillator& o : oscillators) sum += o.strength;
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // Hydrogen has one electron, so its strength is mass fraction / atomic weight / zOverA: 0.111894
  // / 1.00794 / 0.555087, about 0.2.
  EXPECT_NEAR(oscillators[0].strength, 0.111894 / 1.00794 / zOverA, 1e-12);  // H 1s
  // Oscillator 3 is oxygen's 4-electron level and oscillator 1 its first 2-electron level.
  EXPECT_NEAR(oscillators[3].strength, 2 * oscillators[1].strength, 1e-12);  // O: 4 vs 2 electrons

  const double r = AdjustmentFactor(oscillators, 75.0, plasma);
  ApplyAdjustment(oscillators, r);
  double lhs = 0;
  for (const Oscillator& o : oscillators)
    lhs += o.strength * std::log(o.epsilon + o.alpha * o.strength);
  // After adjustment, Σ f ln(ε + α f) must equal 2 ln(I / plasma energy), with I = 75 eV.
  EXPECT_NEAR(lhs, 2 * std::log(75.0 / plasma), 1e-12);
}

TEST_F(WaterOscillators, DensityEffectIsZeroBelowTheThresholdAndMeetsTheHighEnergyLimit) {
  ApplyAdjustment(oscillators, AdjustmentFactor(oscillators, 75.0, plasma));
  // Water gets no density effect at 0.01 MeV; compare aluminum below, which has one at 0.001 MeV.
  EXPECT_EQ(DensityEffect(oscillators, 0.01), 0.0);  // an insulator at low energy
  // Far above: δ → 2 ln(βγ) + 2 ln(ħω_p / I) − 1.
  const double t = 1e6;
  // With τ = T / mc², τ(τ + 2) equals (βγ)², so ln(τ(τ + 2)) is the 2 ln(βγ) term of the limit.
  const double tau = t / kElectronRestEnergyMeV;
  const double limit = std::log(tau * (tau + 2)) + 2 * std::log(plasma / 75.0) - 1;
  EXPECT_NEAR(DensityEffect(oscillators, t), limit, 1e-4);
  // δ rises with energy.
  double previous = 0;
  // Energies go geometrically by 1.5 (0.1, 0.15, 0.225, …) up to 1e4 MeV; δ may never fall,
  // starting from 0.
  for (double e = 0.1; e < 1e4; e *= 1.5) {
    const double delta = DensityEffect(oscillators, e);
    EXPECT_GE(delta, previous) << e;
    previous = delta;
  }
}

TEST(DensityEffect, ConductorHasEffectAtEveryEnergy) {
  std::vector<double> weights(14, 0.0);
  weights[13] = 26.981539;
  std::vector<ShellData> shells(14);
  // The test expects the level listed with a negative count to become the last oscillator, with ε
  // = 0 and α = 1, while the bound levels get α = 2/3.
  shells[13] = {{2, 2, 2, 4, -3}, {1564, 121, 77, 77, 5.986}};
  const std::vector<Component> aluminum{{13, 1.0}};
  const double zOverA = ElectronsPerMass(aluminum, weights);
  const double plasma = PlasmaEnergyEv(2.6989, zOverA);
  std::vector<Oscillator> oscillators = BuildOscillators(aluminum, weights, shells, zOverA, plasma);
  ASSERT_EQ(oscillators.back().epsilon, 0.0);  // conduction band of a single element
  EXPECT_EQ(oscillators.back().alpha, 1.0);
  EXPECT_EQ(oscillators.front().alpha, 2.0 / 3.0);
  ApplyAdjustment(oscillators, AdjustmentFactor(oscillators, 166.0, plasma));
  // With an ε = 0 oscillator the density effect is already positive at 0.001 MeV.
  EXPECT_GT(DensityEffect(oscillators, 0.001), 0.0);

  // In a compound the same level keeps its binding energy.
  weights.resize(17, 0.0);
  weights[16] = 32.066;
  shells.resize(17);
  shells[16] = {{2, 2, 2, 4, 2, 4}, {2472, 229, 168, 167, 18, 10}};
  const std::vector<Component> mixture{{13, 0.5}, {16, 0.5}};
  const double z2 = ElectronsPerMass(mixture, weights);
  const auto mixed = BuildOscillators(mixture, weights, shells, z2, PlasmaEnergyEv(2.0, z2));
  // In the aluminum–sulfur mixture every oscillator, including aluminum's last level, has a
  // positive ε.
  for (const Oscillator& o : mixed) EXPECT_GT(o.epsilon, 0.0);
}

TEST(AdjustmentFactor, RefusesAnImpossiblyLowI) {
  const std::vector<Oscillator> oscillators{{0.5, 0.0, 1.0}, {0.5, 4.0, 2.0 / 3.0}};
  // With r → 0 the sum tends to Σ f ln(α f); an I below that cannot be met.
  EXPECT_THROW(AdjustmentFactor(oscillators, 0.01, 20.0), std::domain_error);
}

TEST(RestrictedCollision, BothFormsAgreeAtTwiceTheCutoff) {
  const double at = 2 * kRestrictedCutoffMeV;
  // Both forms get the same arguments. Exactly at twice the cutoff they must be identical, and
  // just above it (relative 1e-9) within 1e-6 relative, so there is no jump where the restricted
  // form takes over.
  const double collision = CollisionStoppingPower(at, 0.5, 80.0, 0.0);
  EXPECT_EQ(RestrictedCollisionStoppingPower(at, 0.5, 80.0, 0.0), collision);
  EXPECT_NEAR(RestrictedCollisionStoppingPower(at * (1 + 1e-9), 0.5, 80.0, 0.0), collision,
              1e-6 * collision);
  // Half the energy transfers are cut off far above Δ: restricted well below unrestricted.
  EXPECT_LT(RestrictedCollisionStoppingPower(100, 0.5, 80.0, 1.0),
            0.8 * CollisionStoppingPower(100, 0.5, 80.0, 1.0));
}

TEST(NaturalCubicSpline, PassesThroughTheKnotsAndIsExactForLines) {
  const std::vector<double> x{0, 1, 2.5, 4, 7};
  const std::vector<double> line{1, 3, 6, 9, 15};  // y = 2x + 1
  // A line has zero second derivative, which matches the natural end conditions, so the spline
  // must reproduce it between unevenly spaced knots too.
  const NaturalCubicSpline spline(x, line);
  for (double at : {0.0, 0.3, 1.7, 3.2, 6.9}) EXPECT_NEAR(spline(at), 2 * at + 1, 1e-12);
  const std::vector<double> wiggly{0, 1, -1, 2, 0};
  const NaturalCubicSpline through(x, wiggly);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(through(x[i]), wiggly[i], 1e-12);
}

TEST(LogLogSpline, PowerLawsAreExactBetweenGridEnergies) {
  const std::vector<double> energies{0.001, 0.01, 0.1, 1, 10, 100};
  std::vector<double> values;
  values.reserve(energies.size());
  // 3e-3 T^0.8 is a straight line in log-log, so the log-log spline must hit it to 1e-15 away from
  // the knots.
  for (double e : energies) values.push_back(3e-3 * std::pow(e, 0.8));
  const LogLogSpline spline(energies, values);
  for (double e : {0.002, 0.05, 3.0, 70.0}) EXPECT_NEAR(spline(e), 3e-3 * std::pow(e, 0.8), 1e-15);
}

TEST(CsdaRangeAndYield, PowerLawsGiveTheClosedForms) {
  // S_tot = 2 T^0.5 and S_rad = 0.1 T: both straight in log-log, so the splines are exact.
  std::vector<double> energies, total, radiative;
  // The grid runs from 1e-3 MeV, each step by a factor of 1.25, to below 2000 MeV.
  for (double e = 1e-3; e < 2000; e *= 1.25) {
    energies.push_back(e);
    total.push_back(2 * std::sqrt(e));
    radiative.push_back(0.1 * e);
  }
  const RangeAndYield r = CsdaRangeAndYield(energies, total, radiative);
  const double t1 = energies[0];
  // Every seventh grid energy is checked.
  for (std::size_t i = 0; i < energies.size(); i += 7) {
    const double t = energies[i];
    // The expected range is t1 / (2 S_tot(t1)) for the part below the first grid energy, plus ∫ dT
    // / (2√T) from t1 to t, which is √t − √t1.
    const double range = t1 / (2 * total[0]) + (std::sqrt(t) - std::sqrt(t1));
    // ∫ S_rad/S_tot dT = ∫ 0.05 T^0.5 dT = (0.1/3) T^1.5.
    const double yield =
        (t1 * radiative[0] / (2 * total[0]) + 0.1 / 3 * (std::pow(t, 1.5) - std::pow(t1, 1.5))) / t;
    // Both comparisons use a relative tolerance of 1e-9.
    EXPECT_NEAR(r.csdaRange[i], range, 1e-9 * range) << t;
    EXPECT_NEAR(r.radiationYield[i], yield, 1e-9 * yield) << t;
  }
}
