// Stopping powers of electrons: one function per step of the generator's method. Energies
// are in MeV unless a name says otherwise; stopping powers in MeV cm2/g, ranges in g/cm2.
//
// The method, in the order the steps run (tables.h runs them over the energy grid):
//
//  1. Electron density: Z/A = Σ w_j Z_j / A_j over the components (mass fraction w_j, atomic
//     weight A_j), and from it and the density ρ the plasma energy ħω_p = 28.81593 √(ρ Z/A) eV.
//     ρ is the density of the matter the electron crosses: the bulk density, or the grain
//     density of a porous material (the density-effect density of a material).
//  2. Oscillators: every atomic subshell of every component is one oscillator of the
//     density-effect model, with a strength f (its share of the material's electrons) and a
//     binding energy E; ε = (E / ħω_p)². The conduction electrons of a material of one element
//     (the negative last occupation of its shells) are free: their binding energy is 0 (or only
//     as many of them as the material says, the others staying bound). α is 1 for a free level
//     and 2/3 for a bound one.
//  3. Adjustment to the mean excitation energy I: the factor r by which every ε is multiplied
//     so that Σ f ln(r ε + α f) = 2 ln(I / ħω_p), i.e. so that the oscillators give the
//     material's I.
//  4. Density effect δ at a kinetic energy T, with y = β²γ²: 0 below the threshold of an
//     insulator (no free level and y ≤ 1 / Σ(f / ε)); otherwise δ = Σ f ln(1 + L / (ε + α f))
//     − L / (y + 1), with L > 0 the root of Σ f / (ε + L) = 1 / y.
//  5. Collision stopping power: the Bethe formula for electrons with the density effect δ,
//     K (Z/A) / (2β²) [ln(τ²(τ + 2) / (2 (I/mc²)²)) + F(τ) − δ], τ = T / mc².
//  6. Restricted collision stopping power for a cut-off Δ: energy transfers above Δ left out;
//     equal to the collision stopping power while the largest transfer T/2 lies below Δ
//     (T ≤ 2Δ), the same δ as step 5.
//  7. Radiative stopping power: the mass-fraction sum of the elements' values on the grid of
//     the input data; between grid energies a natural cubic spline of ln S_rad in ln T.
//  8. Total stopping power: collision + radiative.
//  9. CSDA range and radiation yield on the grid, integrated upwards from the first grid
//     energy T_1 (R(T_1) = T_1 / (2 S_tot(T_1))) with Simpson's rule over log-log splines of
//     the total and radiative stopping powers.
#pragma once

#include <span>
#include <vector>

namespace tablegen {

inline constexpr double kElectronRestEnergyMeV = 0.51099895;  // mc²
inline constexpr double kBetheConstant = 0.307075;            // K = 4π r_e² mc² N_A, MeV cm2/mol
inline constexpr double kPlasmaEnergyFactorEv = 28.81593;     // ħω_p = 28.81593 √(ρ Z/A) eV
inline constexpr double kRestrictedCutoffMeV = 0.010;         // Δ = 10 keV

// One component of a material: an element with its mass fraction.
struct Component {
  int z = 0;
  double massFraction = 0.0;
};

// Atomic subshells of one element as listed in shells.txt.
struct ShellData {
  std::vector<double> occupations;  // the last one may be negative: conduction electrons
  std::vector<double> bindingEv;
};

// One oscillator of the density-effect model. epsilon = (E / ħω_p)², adjusted by the factor
// of step 3 once AdjustOscillators has run.
struct Oscillator {
  double strength = 0.0;  // f
  double epsilon = 0.0;   // ε
  double alpha = 0.0;     // 1 for a level of binding energy 0, 2/3 otherwise
};

// Step 1. Electrons per unit mass: Z/A = Σ w_j Z_j / A_j.
double ElectronsPerMass(std::span<const Component> components,
                        std::span<const double> atomicWeightOfZ);

// Step 1. Plasma energy ħω_p in eV for a density in g/cm3.
double PlasmaEnergyEv(double density, double zOverA);

// In a material of one element, all the electrons of its conduction level are free.
inline constexpr double kAllConductionElectronsFree = -1.0;

// Step 2. One oscillator per subshell of every component. shellsOfZ[z] holds the subshells of
// element z. In a material of one component the conduction level (negative last occupation)
// gets binding energy 0; when `conductionElectrons` is 0 or more, only that many of the level's
// electrons per atom are free (one oscillator of binding energy 0) and the rest stay bound at
// the level's binding energy (a second oscillator). In a compound every level keeps its
// listed binding energy.
std::vector<Oscillator> BuildOscillators(std::span<const Component> components,
                                         std::span<const double> atomicWeightOfZ,
                                         std::span<const ShellData> shellsOfZ, double zOverA,
                                         double plasmaEnergyEv,
                                         double conductionElectrons = kAllConductionElectronsFree);

// Step 3. The factor r > 0 with Σ f ln(r ε + α f) = 2 ln(I / ħω_p). Throws std::domain_error
// when no such r exists (an I too low for the oscillators).
double AdjustmentFactor(std::span<const Oscillator> oscillators, double meanExcitationEv,
                        double plasmaEnergyEv);

// Step 3. Replaces every ε by r ε.
void ApplyAdjustment(std::span<Oscillator> oscillators, double factor);

// Step 4. Density-effect correction δ at kinetic energy T, solved for this energy.
double DensityEffect(std::span<const Oscillator> oscillators, double kineticEnergy);

// Step 5. Mass collision stopping power.
double CollisionStoppingPower(double kineticEnergy, double zOverA, double meanExcitationEv,
                              double delta);

// Step 6. Mass restricted collision stopping power for the cut-off energy `cutoff`; equals the
// collision stopping power when T ≤ 2Δ.
double RestrictedCollisionStoppingPower(double kineticEnergy, double zOverA,
                                        double meanExcitationEv, double delta,
                                        double cutoff = kRestrictedCutoffMeV);

// A natural cubic spline through (x_i, y_i) with strictly rising x.
class NaturalCubicSpline {
 public:
  NaturalCubicSpline(std::span<const double> x, std::span<const double> y);

  // Value at x. Outside [x_0, x_n-1] the end cubic is extended.
  double operator()(double x) const;
  // Value at x known to lie in [x_i, x_i+1].
  double InInterval(std::size_t i, double x) const;

 private:
  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<double> second_;  // second derivatives at the knots
};

// Step 7. Radiative stopping power of the mixture on the grid: Σ_j w_j S_rad,j(T_i).
// radiativeOfZ[z] holds element z's values on the grid.
std::vector<double> RadiativeOnGrid(std::span<const Component> components,
                                    std::span<const std::vector<double>> radiativeOfZ,
                                    std::size_t gridSize);

// Step 7 between grid energies: ln S_rad interpolated by a natural cubic spline in ln T.
class LogLogSpline {
 public:
  LogLogSpline(std::span<const double> energies, std::span<const double> values);
  double operator()(double kineticEnergy) const;
  double InInterval(std::size_t i, double kineticEnergy) const;

 private:
  NaturalCubicSpline spline_;
};

// Step 9. CSDA range R(T_i) and radiation yield Y(T_i) on the grid, integrated upward from
// T_1 with Simpson's rule (`subIntervals` per grid interval) over log-log splines of the
// total and radiative stopping powers.
struct RangeAndYield {
  std::vector<double> csdaRange;
  std::vector<double> radiationYield;
};
inline constexpr int kSimpsonSubIntervals = 20;
RangeAndYield CsdaRangeAndYield(std::span<const double> energies, std::span<const double> total,
                                std::span<const double> radiative,
                                int subIntervals = kSimpsonSubIntervals);

// Step 9 over [a, b] within one grid interval i: ∫ dT / S_tot and ∫ S_rad / S_tot dT by
// Simpson's rule with `subIntervals`, the inner points from the splines of ln S_tot and
// ln S_rad in ln T (knots on the grid), the ends from the values given at a and b.
struct RangeAndYieldIntegrals {
  double range = 0.0;
  double yield = 0.0;
};
RangeAndYieldIntegrals IntegrateRangeAndYield(const NaturalCubicSpline& logTotal,
                                              const NaturalCubicSpline& logRadiative, std::size_t i,
                                              double a, double b, double totalAtA,
                                              double radiativeAtA, double totalAtB,
                                              double radiativeAtB, int subIntervals);

}  // namespace tablegen
