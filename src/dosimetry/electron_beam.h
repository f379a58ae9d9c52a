// The water/air stopping-power ratio of clinical electron beams by beam quality and depth: the
// empirical fit of Burns, Ding and Rogers (Med. Phys. 23, 383, 1996), which the dosimetry
// protocols give. The fit rests on the stopping powers of ICRU Report 37, not on those of ICRU
// Report 90.
#pragma once

#include <string>
#include <vector>

namespace dosimetry {

// The beam quality R50 (cm) from the depth of 50 % ionization I50 (cm): 1.029 I50 − 0.06 for
// I50 up to 10 cm (the relation is given from 2 cm), 1.059 I50 − 0.37 above.
double R50FromI50(double i50Cm);

// s_w,air = (a + b x + c x² + d y) / (1 + e x + f x² + g x³ + h y), x = ln R50, y = z / R50.
double WaterAirRatioOfElectronBeam(double r50Cm, double depthCm);

// The fit at a beam quality and depth, with what was done to get it.
struct ElectronBeamRatio {
  double ratio = 0.0;
  double r50Cm = 0.0;
  // Where the fit (or the I50 relation) is used outside the range it was made for: one
  // sentence each; the ratio is still given.
  std::vector<std::string> extrapolations;
};

// From R50 (or, with `fromI50`, from I50) and the depth, both in cm. Refuses
// (std::invalid_argument, the message says why) an R50 or I50 of 0 or less, an I50 that gives an
// R50 of 0 or less, and a negative depth.
ElectronBeamRatio ElectronBeamWaterAirRatio(double qualityCm, bool fromI50, double depthCm);

}  // namespace dosimetry
