// The water/air ratio of clinical electron beams: the fit's check values, I50 as the quality,
// the refusals and the notes on extrapolation.
#include "dosimetry/electron_beam.h"

#include <gtest/gtest.h>

#include "numbers/numbers.h"

using dosimetry::ElectronBeamWaterAirRatio;

// At R50 of 2, 5 and 10 cm, the ratio formatted to four decimals must match the check values.
// These inputs lie inside the fit's range, so no extrapolation note is given.
TEST(ElectronBeam, GivesTheFitsCheckValues) {
  struct Case {
    double r50, depth;
    const char* ratio;
  };
  for (const Case& c : {Case{2, 1.1, "1.0782"}, Case{5, 2.9, "1.0439"}, Case{10, 5.9, "1.0104"}}) {
    const auto r = ElectronBeamWaterAirRatio(c.r50, /*fromI50=*/false, c.depth);
    EXPECT_EQ(numbers::FormatMask(r.ratio, "0.0000"), c.ratio) << c.r50;
    EXPECT_TRUE(r.extrapolations.empty());
  }
}

// Below I50 = 12 the first line is used: for example, I50 = 5 gives 1.029·5 − 0.06 = 5.085 cm. At
// 12 the second line, 1.059·I50 − 0.37, applies.
TEST(ElectronBeam, TakesR50FromI50) {
  EXPECT_DOUBLE_EQ(dosimetry::R50FromI50(5), 1.029 * 5 - 0.06);
  EXPECT_DOUBLE_EQ(dosimetry::R50FromI50(10), 1.029 * 10 - 0.06);
  EXPECT_DOUBLE_EQ(dosimetry::R50FromI50(12), 1.059 * 12 - 0.37);
  const auto fromI50 = ElectronBeamWaterAirRatio(5, /*fromI50=*/true, 2.9);
  EXPECT_DOUBLE_EQ(fromI50.r50Cm, 1.029 * 5 - 0.06);
  EXPECT_EQ(fromI50.ratio, dosimetry::WaterAirRatioOfElectronBeam(1.029 * 5 - 0.06, 2.9));
}

TEST(ElectronBeam, RefusesWhatHasNoMeaningAndSaysWhereItExtrapolates) {
  EXPECT_THROW(ElectronBeamWaterAirRatio(0, false, 1), std::invalid_argument);
  EXPECT_THROW(ElectronBeamWaterAirRatio(-2, true, 1), std::invalid_argument);
  EXPECT_THROW(ElectronBeamWaterAirRatio(5, false, -0.1), std::invalid_argument);
  // I50 = 0.05 gives R50 = 1.029·0.05 − 0.06 ≈ −0.009 cm, so a positive I50 is still refused.
  EXPECT_THROW(ElectronBeamWaterAirRatio(0.05, true, 0), std::invalid_argument);  // R50 < 0
  EXPECT_EQ(ElectronBeamWaterAirRatio(5, false, 0).extrapolations.size(), 0u);    // the surface
  struct Case {
    double quality;
    bool fromI50;
    double depth;
    const char* note;
  };
  // Each case leaves one limit. 0.5 and 25 cm lie outside 1–20 cm. Depth 6.5 at R50 5 gives z/R50
  // = 1.3. I50 1.5 gives R50 ≈ 1.48 cm, which is in range, so only the I50 note appears.
  const Case cases[] = {
      {0.5, false, 0.2, "R50 from 1 cm to 20 cm (R50 = 0.5 cm)"},
      {25, false, 10, "R50 from 1 cm to 20 cm (R50 = 25 cm)"},
      {5, false, 6.5, "depths up to 1.2 R50 (z/R50 = 1.3)"},
      {1.5, true, 0.5, "extrapolated below 2 cm (I50 = 1.5 cm)"},
  };
  for (const Case& c : cases) {
    const auto r = ElectronBeamWaterAirRatio(c.quality, c.fromI50, c.depth);
    ASSERT_EQ(r.extrapolations.size(), 1u) << c.note;
    EXPECT_NE(r.extrapolations[0].find(c.note), std::string::npos) << r.extrapolations[0];
    // Extrapolated results still carry a usable positive ratio.
    EXPECT_GT(r.ratio, 0.0);
  }
}
