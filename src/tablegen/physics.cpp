/*
 * Implements the numeric steps of the stopping-power method as free functions and two spline
 * types. Steps 1 to 3 turn a composition into adjusted oscillators; DensityEffect and the two
 * stopping-power formulas then work per energy from those oscillators. The root searches of steps
 * 3 and 4 each bracket a monotone function of a logarithmic variable and pass it to the shared
 * Newton–bisection solver. NaturalCubicSpline is the one interpolator: LogLogSpline,
 * IntegrateRangeAndYield and CsdaRangeAndYield all evaluate it in ln T, one grid interval at a
 * time.
 */
#include "tablegen/physics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tablegen {
namespace {

// Finds the root of a function that rises (or falls) monotonically in u on [lo, hi], where
// the sign changes. eval(u) returns {value, derivative}. Newton steps, with a bisection
// step whenever Newton would leave the bracket.
template <typename Eval>
double SolveBracketed(Eval eval, double lo, double hi, bool rising) {
  double u = 0.5 * (lo + hi);
  for (int iteration = 0; iteration < 200; ++iteration) {
    const auto [f, d] = eval(u);
    if (f == 0.0) return u;
    // For a rising function a negative value puts the root above u, so lo moves up; for a falling
    // one it puts the root below u, so hi moves down.
    if ((f < 0.0) == rising) {
      lo = u;
    } else {
      hi = u;
    }
    // A zero derivative, or a Newton step on or outside the shrunk bracket, is replaced by
    // bisection, so u stays inside (lo, hi).
    double next = (d != 0.0) ? u - f / d : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const double step = std::abs(next - u);
    u = next;
    // Stops once a step is below 1e-14 relative to |u| (absolute when |u| < 1); after 200
    // iterations the last estimate is returned as it is.
    if (step <= 1e-14 * std::max(1.0, std::abs(u))) break;
  }
  return u;
}

}  // namespace

double ElectronsPerMass(std::span<const Component> components,
                        std::span<const double> atomicWeightOfZ) {
  double sum = 0.0;
  // atomicWeightOfZ is indexed by Z. Water (w_H = 0.111894, w_O = 0.888106, A_H = 1.008, A_O =
  // 15.999) gives 0.11101 + 0.44408 = 0.55509.
  for (const Component& c : components) sum += c.massFraction * c.z / atomicWeightOfZ[c.z];
  return sum;
}

double PlasmaEnergyEv(double density, double zOverA) {
  // Water at 1 g/cm3: 28.81593 × √0.55509 = 21.469 eV.
  return kPlasmaEnergyFactorEv * std::sqrt(density * zOverA);
}

std::vector<Oscillator> BuildOscillators(std::span<const Component> components,
                                         std::span<const double> atomicWeightOfZ,
                                         std::span<const ShellData> shellsOfZ, double zOverA,
                                         double plasmaEnergyEv, double conductionElectrons) {
  const bool singleElement = components.size() == 1;
  std::vector<Oscillator> oscillators;
  for (const Component& c : components) {
    const ShellData& shells = shellsOfZ[c.z];
    double electrons = 0.0;
    // Absolute values, so a negative conduction occupation still counts toward the atom's
    // electrons and the strengths of one component add up to its share.
    for (double n : shells.occupations) electrons += std::abs(n);
    // The component's fraction of the material's electrons; with zOverA from ElectronsPerMass over
    // the same components, these shares sum to 1.
    const double share = (c.massFraction * c.z / atomicWeightOfZ[c.z]) / zOverA;
    const auto add = [&](double occupation, double bindingEv) {
      Oscillator o;
      o.strength = share * occupation / electrons;
      // A binding energy of 0 gives ε = 0, which DensityEffect takes as a free level.
      const double ratio = bindingEv / plasmaEnergyEv;
      o.epsilon = ratio * ratio;
      o.alpha = bindingEv == 0.0 ? 1.0 : 2.0 / 3.0;
      oscillators.push_back(o);
    };
    for (std::size_t k = 0; k < shells.occupations.size(); ++k) {
      const double n = shells.occupations[k];
      const double binding = shells.bindingEv[k];
      // Only a negative occupation in a single-element material is handled as conduction
      // electrons; every other level keeps its listed binding energy.
      if (n >= 0.0 || !singleElement) {
        add(std::abs(n), binding);
      } else if (conductionElectrons < 0.0) {
        add(-n, 0.0);  // the conduction band: all of the level's electrons are free
      } else {
        // The free count is capped at the level's occupation: -n = 3 with conductionElectrons = 1
        // gives 2 bound and 1 free; conductionElectrons = 0 adds only the bound oscillator.
        const double free = std::min(conductionElectrons, -n);
        if (-n - free > 0.0) add(-n - free, binding);
        if (free > 0.0) add(free, 0.0);
      }
    }
  }
  return oscillators;
}

double AdjustmentFactor(std::span<const Oscillator> oscillators, double meanExcitationEv,
                        double plasmaEnergyEv) {
  const double target = 2.0 * std::log(meanExcitationEv / plasmaEnergyEv);
  // In u = ln r the left side rises monotonically.
  auto eval = [&](double u) {
    const double r = std::exp(u);
    double sum = 0.0;
    double derivative = 0.0;
    for (const Oscillator& o : oscillators) {
      const double arg = r * o.epsilon + o.alpha * o.strength;
      sum += o.strength * std::log(arg);
      // With r = e^u, d/du of f ln(r ε + α f) is f r ε / (r ε + α f), never negative.
      derivative += o.strength * r * o.epsilon / arg;
    }
    return std::pair{sum - target, derivative};
  };
  double lo = 0.0;
  double hi = 0.0;
  // Brackets the root in steps of 4 in ln r (a factor of about 54.6 in r): upward when r = 1 falls
  // short of the target, downward otherwise. The ±700 limits keep e^u finite.
  if (eval(0.0).first < 0.0) {
    while (eval(hi).first < 0.0) {
      lo = hi;
      hi += 4.0;
      if (hi > 700.0) throw std::domain_error("no adjustment factor: I is too high");
    }
  } else {
    while (eval(lo).first > 0.0) {
      hi = lo;
      lo -= 4.0;
      // As r → 0 the sum only falls to Σ f ln(α f), so a target below that floor has no root. If
      // every ε is 0 the sum does not depend on r, and a mismatch ends in one of the two throws.
      if (lo < -700.0) {
        throw std::domain_error(
            "no adjustment factor: I is too low for the electron shells of this composition");
      }
    }
  }
  return std::exp(SolveBracketed(eval, lo, hi, /*rising=*/true));
}

void ApplyAdjustment(std::span<Oscillator> oscillators, double factor) {
  for (Oscillator& o : oscillators) o.epsilon *= factor;
}

double DensityEffect(std::span<const Oscillator> oscillators, double kineticEnergy) {
  const double tau = kineticEnergy / kElectronRestEnergyMeV;
  // At T = 1 MeV: τ = 1.95695 and y = 7.7436.
  const double y = tau * (tau + 2.0);  // β²γ²
  bool conduction = false;
  double sumAtZero = 0.0;
  for (const Oscillator& o : oscillators) {
    if (o.epsilon == 0.0) {
      conduction = true;
    } else {
      // The limit of Σ f/(ε + L) as L → 0. A free level (ε = 0) makes that limit infinite, so a
      // root L > 0 then always exists.
      sumAtZero += o.strength / o.epsilon;
    }
  }
  if (!conduction && y * sumAtZero <= 1.0) return 0.0;

  // Σ f / (ε + L) = 1 / y, solved in u = ln L, where ln Σ f / (ε + L) falls monotonically.
  const double logY = std::log(y);
  auto eval = [&](double u) {
    const double l = std::exp(u);
    double sum = 0.0;
    double slope = 0.0;
    for (const Oscillator& o : oscillators) {
      const double q = 1.0 / (o.epsilon + l);
      sum += o.strength * q;
      slope += o.strength * q * q;
    }
    // The second value is d/du of ln Σ, −L Σ f/(ε + L)² divided by Σ f/(ε + L), for the Newton
    // step.
    return std::pair{std::log(sum) + logY, -l * slope / sum};
  };
  // Σ f / (ε + L) ≤ 1 / L, so the root lies at or below L = y; step down to bracket it.
  double hi = logY;
  double lo = hi;
  // Each step divides L by e^4 until the left side is no longer negative; -745 stops the search
  // where exp(u) comes close to underflowing to 0.
  while (eval(lo).first < 0.0 && lo > -745.0) {
    hi = lo;
    lo -= 4.0;
  }
  const double l = std::exp(SolveBracketed(eval, lo, hi, /*rising=*/false));
  double delta = 0.0;
  for (const Oscillator& o : oscillators) {
    // log1p keeps accuracy when L is small against ε + α f.
    delta += o.strength * std::log1p(l / (o.epsilon + o.alpha * o.strength));
  }
  // y + 1 = γ².
  return delta - l / (y + 1.0);
}

namespace {

double BetaSquared(double tau) { return tau * (tau + 2.0) / ((tau + 1.0) * (tau + 1.0)); }

}  // namespace

double CollisionStoppingPower(double kineticEnergy, double zOverA, double meanExcitationEv,
                              double delta) {
  const double tau = kineticEnergy / kElectronRestEnergyMeV;
  const double beta2 = BetaSquared(tau);
  const double iRel = meanExcitationEv * 1e-6 / kElectronRestEnergyMeV;
  const double f =
      1.0 - beta2 +
      (tau * tau / 8.0 - (2.0 * tau + 1.0) * std::numbers::ln2) / ((tau + 1.0) * (tau + 1.0));
  return kBetheConstant * zOverA / (2.0 * beta2) *
         (std::log(tau * tau * (tau + 2.0) / (2.0 * iRel * iRel)) + f - delta);
}

double RestrictedCollisionStoppingPower(double kineticEnergy, double zOverA,
                                        double meanExcitationEv, double delta, double cutoff) {
  // The largest transfer to the secondary electron is T/2, so for T ≤ 2Δ (0.02 MeV at Δ = 10 keV)
  // nothing is left out; past it η < τ holds for the logarithms below.
  if (kineticEnergy <= 2.0 * cutoff) {
    return CollisionStoppingPower(kineticEnergy, zOverA, meanExcitationEv, delta);
  }
  const double tau = kineticEnergy / kElectronRestEnergyMeV;
  const double eta = cutoff / kElectronRestEnergyMeV;
  const double beta2 = BetaSquared(tau);
  const double iRel = meanExcitationEv * 1e-6 / kElectronRestEnergyMeV;
  const double g = -1.0 - beta2 + std::log((tau - eta) * eta) + tau / (tau - eta) +
                   (eta * eta / 2.0 + (2.0 * tau + 1.0) * std::log(1.0 - eta / tau)) /
                       ((tau + 1.0) * (tau + 1.0));
  return kBetheConstant * zOverA / (2.0 * beta2) *
         (std::log(2.0 * (tau + 2.0) / (iRel * iRel)) + g - delta);
}

NaturalCubicSpline::NaturalCubicSpline(std::span<const double> x, std::span<const double> y)
    : x_(x.begin(), x.end()), y_(y.begin(), y.end()), second_(x.size(), 0.0) {
  const std::size_t n = x_.size();
  if (n != y_.size() || n < 2) throw std::invalid_argument("spline needs matching x and y, n >= 2");
  if (n == 2) return;
  // Tridiagonal system for the inner second derivatives (natural ends: zero).
  std::vector<double> diag(n, 0.0);
  std::vector<double> rhs(n, 0.0);
  // Row i: h0 s_i-1 + 2(h0 + h1) s_i + h1 s_i+1 = rhs_i, where s holds the second derivatives.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = x_[i] - x_[i - 1];
    const double h1 = x_[i + 1] - x_[i];
    diag[i] = 2.0 * (h0 + h1);
    rhs[i] = 6.0 * ((y_[i + 1] - y_[i]) / h1 - (y_[i] - y_[i - 1]) / h0);
  }
  // Forward elimination: row i's sub-diagonal x_i − x_i-1 equals row i−1's super-diagonal, so one
  // difference serves both.
  for (std::size_t i = 2; i + 1 < n; ++i) {
    const double sub = x_[i] - x_[i - 1];
    const double m = sub / diag[i - 1];
    diag[i] -= m * sub;
    rhs[i] -= m * rhs[i - 1];
  }
  // Back substitution from the last inner knot down to 1; second_[n-1] stays 0.
  for (std::size_t i = n - 2; i >= 1; --i) {
    const double super = x_[i + 1] - x_[i];
    second_[i] = (rhs[i] - super * second_[i + 1]) / diag[i];
  }
}

double NaturalCubicSpline::InInterval(std::size_t i, double x) const {
  const double h = x_[i + 1] - x_[i];
  // a and b weight the two knots and sum to 1; at x = x_i the cubic terms vanish and the value is
  // y_i. Outside the interval this interval's cubic is extended.
  const double a = (x_[i + 1] - x) / h;
  const double b = (x - x_[i]) / h;
  return a * y_[i] + b * y_[i + 1] +
         ((a * a * a - a) * second_[i] + (b * b * b - b) * second_[i + 1]) * h * h / 6.0;
}

double NaturalCubicSpline::operator()(double x) const {
  std::size_t lo = 0;
  std::size_t hi = x_.size() - 1;
  // Keeps x_[lo] ≤ x < x_[hi] for x inside; below x_0 lo stays 0, and above the last knot lo ends
  // at n − 2.
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (x_[mid] > x) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return InInterval(lo, x);
}

std::vector<double> RadiativeOnGrid(std::span<const Component> components,
                                    std::span<const std::vector<double>> radiativeOfZ,
                                    std::size_t gridSize) {
  std::vector<double> result(gridSize, 0.0);
  for (const Component& c : components) {
    const std::vector<double>& element = radiativeOfZ[c.z];
    // radiativeOfZ[z] must hold at least gridSize values.
    for (std::size_t i = 0; i < gridSize; ++i) result[i] += c.massFraction * element[i];
  }
  return result;
}

namespace {

std::vector<double> Logs(std::span<const double> values) {
  std::vector<double> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = std::log(values[i]);
  return out;
}

}  // namespace

LogLogSpline::LogLogSpline(std::span<const double> energies, std::span<const double> values)
    : spline_(Logs(energies), Logs(values)) {}

double LogLogSpline::operator()(double kineticEnergy) const {
  return std::exp(spline_(std::log(kineticEnergy)));
}

double LogLogSpline::InInterval(std::size_t i, double kineticEnergy) const {
  return std::exp(spline_.InInterval(i, std::log(kineticEnergy)));
}

RangeAndYieldIntegrals IntegrateRangeAndYield(const NaturalCubicSpline& logTotal,
                                              const NaturalCubicSpline& logRadiative, std::size_t i,
                                              double a, double b, double totalAtA,
                                              double radiativeAtA, double totalAtB,
                                              double radiativeAtB, int subIntervals) {
  // Simpson's rule pairs sub-intervals, so the count must be even and at least 2.
  if (subIntervals < 2 || subIntervals % 2 != 0) {
    throw std::invalid_argument("Simpson's rule needs an even number of sub-intervals");
  }
  const double h = (b - a) / subIntervals;
  double rangeSum = 1.0 / totalAtA + 1.0 / totalAtB;
  double yieldSum = radiativeAtA / totalAtA + radiativeAtB / totalAtB;
  // Inner points are equally spaced in T and evaluated through interval i's cubic in ln T; odd k
  // weigh 4 and even k weigh 2, so 20 sub-intervals give ten 4s and nine 2s.
  for (int k = 1; k < subIntervals; ++k) {
    const double x = std::log(a + k * h);
    const double weight = (k % 2 == 1) ? 4.0 : 2.0;
    // 1 / S_tot and S_rad / S_tot from the two log-log splines.
    const double inverseTotal = std::exp(-logTotal.InInterval(i, x));
    rangeSum += weight * inverseTotal;
    yieldSum += weight * std::exp(logRadiative.InInterval(i, x)) * inverseTotal;
  }
  return {rangeSum * h / 3.0, yieldSum * h / 3.0};
}

RangeAndYield CsdaRangeAndYield(std::span<const double> energies, std::span<const double> total,
                                std::span<const double> radiative, int subIntervals) {
  const std::size_t n = energies.size();
  const std::vector<double> logEnergies = Logs(energies);
  // Fewer than two energies make the spline constructor throw std::invalid_argument here.
  const NaturalCubicSpline logTotal(logEnergies, Logs(total));
  const NaturalCubicSpline logRadiative(logEnergies, Logs(radiative));
  RangeAndYield out;
  out.csdaRange.resize(n);
  out.radiationYield.resize(n);
  // T_1/(2 S_tot(T_1)) equals ∫ dT/S_tot from 0 to T_1 when S_tot falls as 1/T below T_1; the
  // yield integral starts the same way, weighted by S_rad/S_tot.
  double range = energies[0] / (2.0 * total[0]);
  double yieldIntegral = energies[0] * radiative[0] / (2.0 * total[0]);
  out.csdaRange[0] = range;
  out.radiationYield[0] = yieldIntegral / energies[0];
  for (std::size_t i = 1; i < n; ++i) {
    const RangeAndYieldIntegrals step = IntegrateRangeAndYield(
        logTotal, logRadiative, i - 1, energies[i - 1], energies[i], total[i - 1], radiative[i - 1],
        total[i], radiative[i], subIntervals);
    range += step.range;
    yieldIntegral += step.yield;
    out.csdaRange[i] = range;
    // The yield is stored as the running integral divided by its upper energy, and
    // MaterialModel::At multiplies it back by that energy.
    out.radiationYield[i] = yieldIntegral / energies[i];
  }
  return out;
}

}  // namespace tablegen
