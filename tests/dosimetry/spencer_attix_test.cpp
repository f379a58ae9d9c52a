// Spencer–Attix ratios: a flat spectrum on a few points against the sum written out by hand,
// the points that do not count, and the refusals of a cut-off outside the spectrum.
#include "dosimetry/spencer_attix.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tablegen/input.h"

using namespace dosimetry;

namespace {

// The input folder is read once into a function-local static that every test here shares.
const tablegen::InputData& Input() {
  static const tablegen::InputData input = tablegen::ReadInputFolder(VESTREL_ESTAR_INPUT_DIR);
  return input;
}

// The name must match exactly. The material model is built from that record and the input's
// elements; an unknown name throws.
tablegen::MaterialModel Listed(const std::string& name) {
  for (const tablegen::MaterialRecord& r : Input().materials) {
    if (r.name == name) return tablegen::MaterialModel(tablegen::MaterialOf(r), Input().elements);
  }
  throw std::runtime_error("not listed: " + name);
}

}  // namespace

// The hand sum: trapezoids of restricted stopping power L at fluence 1 from Δ = 0.01 MeV to 10
// MeV, with widths 0.01, 0.08, 0.9 and 9, plus a track-end term Φ(Δ)·S(Δ)·Δ. Here S is the
// unrestricted collision stopping power at Δ. The 5 keV point lies below Δ and enters only through
// Φ(Δ), which is 1 between 0.005 and 0.02.
TEST(SpencerAttix, AFlatSpectrumGivesTheSumWrittenOut) {
  const tablegen::MaterialModel water = Listed("WATER, LIQUID");
  const tablegen::MaterialModel air = Listed("AIR, DRY (NEAR SEA LEVEL)");
  // Φ = 1 at 5 keV (below the cut-off: it counts only through Φ(Δ)), 20 keV, 100 keV, 1 and
  // 10 MeV; Δ = 10 keV.
  const Spectrum flat = ParseSpectrum("0.005 1\n0.02 1\n0.1 1\n1 1\n10 1\n", "flat");
  const double cutoff = 0.010;
  const auto sumByHand = [&](const tablegen::MaterialModel& m) {
    const auto L = [&](double e) {
      return tablegen::CollisionStoppingPowersAt(m.collisionModel(), e, cutoff).restricted;
    };
    const double S =
        tablegen::CollisionStoppingPowersAt(m.collisionModel(), cutoff, cutoff).collision;
    // Φ(Δ) = 1 on the flat spectrum, so the track end is S·0.01.
    const double trackEnd = 1.0 * S * cutoff;
    const double integral = 0.5 * (L(0.01) + L(0.02)) * 0.01 + 0.5 * (L(0.02) + L(0.1)) * 0.08 +
                            0.5 * (L(0.1) + L(1)) * 0.9 + 0.5 * (L(1) + L(10)) * 9;
    return std::pair{integral, trackEnd};
  };
  const auto [waterIntegral, waterTrackEnd] = sumByHand(water);
  const auto [airIntegral, airTrackEnd] = sumByHand(air);
  const SpencerAttixSum sum = SpencerAttixSumOf(flat, cutoff, water);
  EXPECT_DOUBLE_EQ(sum.integral, waterIntegral);
  EXPECT_DOUBLE_EQ(sum.trackEnd, waterTrackEnd);
  const StoppingPowerRatio r = SpencerAttixRatio(flat, cutoff, water, air);
  // The ratio is water's total over air's total, with each total being integral plus track end.
  EXPECT_DOUBLE_EQ(r.ratio, (waterIntegral + waterTrackEnd) / (airIntegral + airTrackEnd));
  // The track-end fraction is water's track end over water's total.
  EXPECT_DOUBLE_EQ(r.trackEndFractionMedium, waterTrackEnd / (waterIntegral + waterTrackEnd));
  // A ratio of sums of positive terms lies between the ratios of its terms.
  double lowest = 1e9;
  double highest = 0.0;
  for (double e : {0.01, 0.02, 0.1, 1.0, 10.0}) {
    const double w =
        tablegen::CollisionStoppingPowersAt(water.collisionModel(), e, cutoff).restricted;
    const double a =
        tablegen::CollisionStoppingPowersAt(air.collisionModel(), e, cutoff).restricted;
    lowest = std::min(lowest, w / a);
    highest = std::max(highest, w / a);
  }
  // Strict bounds against the restricted-power ratios at the five energies from Δ to 10 MeV.
  EXPECT_GT(r.ratio, lowest);
  EXPECT_LT(r.ratio, highest);
  // The same material on both sides gives exactly 1.
  EXPECT_EQ(SpencerAttixRatio(flat, cutoff, water, water).ratio, 1.0);
}

// When Δ falls on the first point, Φ(Δ) is that point's fluence 2. The integral is then one
// trapezoid of Φ·L from 0.01 to 0.5, of width 0.49.
TEST(SpencerAttix, ACutOffOnAPointTakesThatPointsFluence) {
  const tablegen::MaterialModel water = Listed("WATER, LIQUID");
  const Spectrum s = ParseSpectrum("0.01 2\n0.5 1\n", "s");
  const SpencerAttixSum sum = SpencerAttixSumOf(s, 0.01, water);
  const auto L = [&](double e) {
    return tablegen::CollisionStoppingPowersAt(water.collisionModel(), e, 0.01).restricted;
  };
  EXPECT_DOUBLE_EQ(sum.trackEnd, 2 * L(0.01) * 0.01);
  EXPECT_DOUBLE_EQ(sum.integral, 0.5 * (2 * L(0.01) + 1 * L(0.5)) * 0.49);
}

TEST(SpencerAttix, RefusesACutOffOutsideTheSpectrumAndEnergiesBeyondTheComputedOnes) {
  const Spectrum s = ParseSpectrum("E phi\n0.005 1\n0.1 1\n20000 1\n", "beam.txt");
  struct Case {
    double cutoff;
    double highest;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {0.001, 1e6, 0, "the cut-off 1 keV does not lie within the spectrum"},
      {20000, 1e6, 0, "does not lie within"},
      {0.01, 10000, 4, "the energy 20000 MeV lies above 10000 MeV"},
  };
  for (const Case& c : cases) {
    try {
      CheckSpectrumForCutoff(s, "beam.txt", c.cutoff, c.highest);
      ADD_FAILURE() << "accepted " << c.cutoff;
    } catch (const SpectrumError& e) {
      EXPECT_EQ(e.file(), "beam.txt");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
  }
  // A cut-off equal to the first energy, 0.005, counts as within the spectrum.
  EXPECT_NO_THROW(CheckSpectrumForCutoff(s, "beam.txt", 0.005, 1e6));  // its first energy
}
