/*
 * Computes Spencer–Attix stopping-power ratios from one electron fluence spectrum.
 * CheckSpectrumForCutoff is meant to run first and throws SpectrumError for a cut-off outside the
 * spectrum or for a point above the computed energies. SpencerAttixSumOf then walks the spectrum
 * upward from the cut-off, adding trapezoids of fluence times restricted stopping power, plus the
 * track-end term. SpencerAttixRatio runs that sum for medium and detector on the same spectrum and
 * cut-off, then divides the two.
 */
#include "dosimetry/spencer_attix.h"

#include "numbers/numbers.h"

namespace dosimetry {

void CheckSpectrumForCutoff(const Spectrum& spectrum, const std::string& file, double cutoff,
                            double highestEnergy) {
  const double first = spectrum.energy.front();
  const double last = spectrum.energy.back();
  // The negated test also refuses a NaN cut-off. A cut-off equal to the last energy is refused
  // because no point above it would be integrated.
  if (!(cutoff >= first && cutoff < last)) {
    throw SpectrumError(file, 0,
                        "the cut-off " + numbers::ShortestText(cutoff * 1000.0) +
                            " keV does not lie within the spectrum, which runs from " +
                            numbers::ShortestText(first) + " MeV to " +
                            numbers::ShortestText(last) +
                            " MeV (the cut-off may be its first energy, not its last)");
  }
  // Every point is checked, including those at or below the cut-off.
  for (std::size_t k = 0; k < spectrum.energy.size(); ++k) {
    if (spectrum.energy[k] > highestEnergy) {
      throw SpectrumError(file, spectrum.line[k],
                          "the energy " + numbers::ShortestText(spectrum.energy[k]) +
                              " MeV lies above " + numbers::ShortestText(highestEnergy) +
                              " MeV, the highest energy at which stopping powers are computed");
    }
  }
}

SpencerAttixSum SpencerAttixSumOf(const Spectrum& spectrum, double cutoff,
                                  const tablegen::MaterialModel& material) {
  const auto restrictedAt = [&](double energy) {
    return tablegen::CollisionStoppingPowersAt(material.collisionModel(), energy, cutoff)
        .restricted;
  };
  SpencerAttixSum sum;
  // At E = Δ no transfer reaches the cut-off: L_Δ(Δ) is the collision stopping power S(Δ).
  double lowerEnergy = cutoff;
  // The integral's lower end is the cut-off itself, with its fluence interpolated, not the nearest
  // spectrum point.
  double lowerFluence = FluenceAt(spectrum, cutoff);
  double lowerValue = lowerFluence * restrictedAt(cutoff);
  // Reuses lowerValue = Φ(Δ)·L_Δ(Δ), so the track end is Φ(Δ)·S(Δ)·Δ.
  sum.trackEnd = lowerValue * cutoff;
  for (std::size_t k = 0; k < spectrum.energy.size(); ++k) {
    const double energy = spectrum.energy[k];
    // Points at or below Δ are skipped, and so is a NaN energy. With Δ = 0.01 and points 0.005,
    // 0.02, 0.05, the intervals are [0.01, 0.02] and [0.02, 0.05].
    if (!(energy > cutoff)) continue;
    const double value = spectrum.fluence[k] * restrictedAt(energy);
    sum.integral += 0.5 * (lowerValue + value) * (energy - lowerEnergy);
    lowerEnergy = energy;
    lowerValue = value;
  }
  return sum;
}

StoppingPowerRatio SpencerAttixRatio(const Spectrum& spectrum, double cutoff,
                                     const tablegen::MaterialModel& medium,
                                     const tablegen::MaterialModel& detector) {
  const SpencerAttixSum m = SpencerAttixSumOf(spectrum, cutoff, medium);
  const SpencerAttixSum d = SpencerAttixSumOf(spectrum, cutoff, detector);
  // The track-end fraction is taken from the medium's sum only.
  return {m.total() / d.total(), m.trackEnd / m.total()};
}

}  // namespace dosimetry
