// Spencer–Attix stopping-power ratios: the restricted collision stopping powers of two
// materials averaged over the electron fluence spectrum at the point of measurement, with the
// track ends. For a spectrum Φ(E), a cut-off Δ, a medium m and a detector d:
//
//   s_m,d = [ ∫_Δ^Emax Φ(E) L_Δ,m(E) dE + Φ(Δ) S_m(Δ) Δ ] / [ the same for d ]
//
// L_Δ is the mass restricted collision stopping power at the cut-off Δ (the collision stopping
// power up to 2Δ), S the mass collision stopping power, both computed on the spot with the
// generator's method; Φ is linear between the spectrum's points. The integral is the trapezoid
// rule over [Δ, E_k], [E_k, E_k+1], … (E_k the first point above Δ) with L_Δ at every point;
// points below Δ do not count.
#pragma once

#include <string>

#include "dosimetry/spectrum.h"
#include "tablegen/material_model.h"

namespace dosimetry {

// The two parts of one material's sum, MeV² cm2/g per unit of fluence.
struct SpencerAttixSum {
  double integral = 0.0;  // ∫_Δ^Emax Φ L_Δ dE
  double trackEnd = 0.0;  // Φ(Δ) S(Δ) Δ
  double total() const { return integral + trackEnd; }
};

struct StoppingPowerRatio {
  double ratio = 0.0;                   // s_m,d
  double trackEndFractionMedium = 0.0;  // the track ends' share of the medium's sum
};

// Refuses (SpectrumError naming the spectrum's file) a cut-off that does not lie within the
// spectrum (from its first point up to, not including, its last), and a spectrum whose points
// above the cut-off reach beyond `highestEnergy` (MeV), the end of the computed energies.
void CheckSpectrumForCutoff(const Spectrum& spectrum, const std::string& file, double cutoff,
                            double highestEnergy);

// One material's sum at the cut-off `cutoff` (MeV). The spectrum must pass
// CheckSpectrumForCutoff for the model's energies.
SpencerAttixSum SpencerAttixSumOf(const Spectrum& spectrum, double cutoff,
                                  const tablegen::MaterialModel& material);

// The ratio medium/detector and the track ends' share of the medium's sum.
StoppingPowerRatio SpencerAttixRatio(const Spectrum& spectrum, double cutoff,
                                     const tablegen::MaterialModel& medium,
                                     const tablegen::MaterialModel& detector);

}  // namespace dosimetry
