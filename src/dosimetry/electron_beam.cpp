/*
 * Computes the water/air stopping-power ratio of an electron beam from the fitted formula, after
 * checking the inputs and turning an I50 into R50. ElectronBeamWaterAirRatio validates the inputs,
 * derives R50 and records each range the fit leaves as a sentence. Only then does it evaluate
 * WaterAirRatioOfElectronBeam, which checks nothing itself.
 */
#include "dosimetry/electron_beam.h"

#include <cmath>
#include <stdexcept>

#include "numbers/numbers.h"

namespace dosimetry {
namespace {

// The coefficients of the fit.
constexpr double kA = 1.0752;
constexpr double kB = -0.50867;
constexpr double kC = 0.088670;
constexpr double kD = -0.08402;
constexpr double kE = -0.42806;
constexpr double kF = 0.064627;
constexpr double kG = 0.003085;
constexpr double kH = -0.12460;

// The range the fit was made for.
constexpr double kLowestR50Cm = 1.0;
constexpr double kHighestR50Cm = 20.0;
constexpr double kDeepestRelativeDepth = 1.2;  // z / R50
constexpr double kLowestI50Cm = 2.0;           // of the I50 relation

std::string Cm(double value) { return numbers::ShortestText(value) + " cm"; }

}  // namespace

double R50FromI50(double i50Cm) {
  // Example: I50 = 5 cm gives R50 = 1.029·5 − 0.06 = 5.085 cm; I50 = 12 cm gives 1.059·12 − 0.37 =
  // 12.338 cm.
  return i50Cm <= 10.0 ? 1.029 * i50Cm - 0.06 : 1.059 * i50Cm - 0.37;
}

double WaterAirRatioOfElectronBeam(double r50Cm, double depthCm) {
  // Needs R50 > 0 for the logarithm. At R50 = 1 cm, x = 0, so at depth 0 the ratio is kA / 1 =
  // 1.0752.
  const double x = std::log(r50Cm);
  const double y = depthCm / r50Cm;
  return (kA + kB * x + kC * x * x + kD * y) /
         (1.0 + kE * x + kF * x * x + kG * x * x * x + kH * y);
}

ElectronBeamRatio ElectronBeamWaterAirRatio(double qualityCm, bool fromI50, double depthCm) {
  const char* quality = fromI50 ? "I50" : "R50";
  if (!std::isfinite(qualityCm) || !(qualityCm > 0.0)) {
    throw std::invalid_argument(std::string(quality) + " must be greater than 0 cm, not " +
                                Cm(qualityCm));
  }
  if (!std::isfinite(depthCm) || depthCm < 0.0) {
    throw std::invalid_argument("the depth must be 0 cm or more, not " + Cm(depthCm));
  }
  ElectronBeamRatio result;
  result.r50Cm = fromI50 ? R50FromI50(qualityCm) : qualityCm;
  if (fromI50) {
    // A small positive I50 can still give a negative R50: I50 = 0.05 cm gives 0.05145 − 0.06 =
    // −0.00855 cm.
    if (!(result.r50Cm > 0.0)) {
      throw std::invalid_argument("I50 = " + Cm(qualityCm) + " gives R50 = " + Cm(result.r50Cm) +
                                  ": too small a beam quality");
    }
    if (qualityCm < kLowestI50Cm) {
      result.extrapolations.push_back("the relation between I50 and R50 is extrapolated below " +
                                      Cm(kLowestI50Cm) + " (I50 = " + Cm(qualityCm) + ")");
    }
  }
  // Extrapolations are noted, never refused; the ratio is computed either way.
  if (result.r50Cm < kLowestR50Cm || result.r50Cm > kHighestR50Cm) {
    result.extrapolations.push_back("the fit is extrapolated: it was made for R50 from " +
                                    Cm(kLowestR50Cm) + " to " + Cm(kHighestR50Cm) +
                                    " (R50 = " + Cm(result.r50Cm) + ")");
  }
  // R50 is positive here, so the division is defined.
  if (depthCm / result.r50Cm > kDeepestRelativeDepth) {
    result.extrapolations.push_back(
        "the fit is extrapolated: it was made for depths up to " +
        numbers::ShortestText(kDeepestRelativeDepth) +
        " R50 (z/R50 = " + numbers::ShortestText(depthCm / result.r50Cm) + ")");
  }
  result.ratio = WaterAirRatioOfElectronBeam(result.r50Cm, depthCm);
  return result;
}

}  // namespace dosimetry
