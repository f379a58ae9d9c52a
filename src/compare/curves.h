#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "compare/catalogue.h"
#include "dosimetry/spectrum.h"
#include "materials/composition.h"
#include "materials/units.h"

// What the Compare window shows, as numbers, without any widget: the energies of its curves,
// each material's value at an energy as the readout and the chart show it (alone or as a ratio
// to a reference material), the Spencer–Attix ratios of a spectrum, and the CSV file of it all.

// Materials shown at once.
inline constexpr int kMostCompared = 8;
// Curve points per decade of energy: a curve of these stopping powers, smooth in log-log, looks
// smooth at any window size with them.
inline constexpr int kPointsPerDecade = 60;
// The cut-off the window starts with, keV: the tables'.
inline constexpr double kDefaultCutoffKeV = 10.0;
// The energies the window starts with, MeV.
inline constexpr double kDefaultFromEnergy = 0.01;
inline constexpr double kDefaultToEnergy = 100.0;

struct CompareSettings {
  Quantity quantity = Quantity::Collision;
  Units units = Units::Mass;
  double cutoffKeV = kDefaultCutoffKeV;  // Δ
  double from = kDefaultFromEnergy;      // MeV
  double to = kDefaultToEnergy;          // MeV
  // The material the others are divided by (an index into the materials shown), or none.
  std::optional<int> reference;

  double cutoff() const;  // Δ in MeV
  // True when the chart shows ratios to a reference.
  bool ratio() const { return reference.has_value(); }
};

// ---- The window's boxes, read by the leading-number rule ----

// Δ in keV: finite and at least kLowestCutoffKeV. On refusal returns false with the reason.
bool ReadCutoffText(const QString& text, double* cutoffKeV, QString* problem);
// The energy range, MeV: both ends InComputedRange, `from` below `to`, each taken to the seven
// significant digits the CSV file prints energies with. On refusal returns false with the
// reason.
bool ReadEnergyRange(const QString& fromText, const QString& toText, double* from, double* to,
                     QString* problem);
// An energy typed for the readout, MeV, InComputedRange. On refusal returns false with the
// reason.
bool ReadReadoutEnergy(const QString& text, double* energy, QString* problem);

// The curves' energies from `from` to `to` (MeV, from < to): both ends, and between them the
// energies 10^(k / kPointsPerDecade), each taken to the four significant digits the readout
// shows (so that every energy is printed exactly), rising.
std::vector<double> CurveEnergies(double from, double to);

// The energy a position on the chart stands for, taken to the four significant digits the
// readout shows: the energy at which the readout computes its values.
double ShownEnergy(double energy);

// True when the material has a value of the quantity at `energy`: every quantity at the
// model's energies, but the csda range and the radiation yield only from 0.01 MeV up, as the
// tables and the unrestricted window give them (below, their values rest on the starting
// estimate of the integration).
bool HasValueAt(const tablegen::MaterialModel& model, Quantity quantity, double energy);

// One material's value at `energy` (MeV, within the computed energies) as the window shows it:
// materials/units.h ShownValue in the settings' units at the settings' Δ. NaN where it has none
// (HasValueAt) and where the formula gives no finite value there, or a stopping power, range or
// yield of 0 or less (δ may be 0).
double MaterialValue(const tablegen::MaterialModel& model, const CompareSettings& settings,
                     double energy);

// The value of every material at `energy`, in the order given: MaterialValue, or with a
// reference each material's value in mass units divided by the reference's at the same energy
// (and Δ) — a ratio of mass values is the same in either units. NaN for the reference itself
// and wherever either value is missing or the reference's is 0.
std::vector<double> ValuesAt(std::span<const ComparedMaterial> materials,
                             const CompareSettings& settings, double energy);

struct Curves {
  std::vector<double> energy;               // CurveEnergies of the settings
  std::vector<std::vector<double>> values;  // per material: ValuesAt at each energy
};

// The quantities of the materials shown at the curves' energies, kept for the energies and Δ
// they were computed for: a change of the quantity, the units or the reference, or one more
// material, computes nothing again that is kept.
class CurveSamples {
 public:
  // CurveEnergies of the settings; a change of the energies or of Δ drops what is kept.
  const std::vector<double>& energies(const CompareSettings& settings);
  // The material's tablegen::MaterialModel::At at each of those energies and Δ, computed the
  // first time it is asked for.
  const std::vector<tablegen::QuantitiesAt>& of(const ComparedMaterial& material,
                                                const CompareSettings& settings);
  // Drops what is kept for any other material.
  void keepOnly(std::span<const ComparedMaterial> materials);

 private:
  double from_ = 0.0, to_ = 0.0, cutoffKeV_ = 0.0;
  std::vector<double> energy_;
  std::map<std::shared_ptr<const tablegen::MaterialModel>, std::vector<tablegen::QuantitiesAt>>
      kept_;
};

// The curves of the materials at the settings, from the samples kept (and kept for next time).
Curves ComputeCurves(std::span<const ComparedMaterial> materials, const CompareSettings& settings,
                     CurveSamples& samples);
// The same computed anew.
Curves ComputeCurves(std::span<const ComparedMaterial> materials, const CompareSettings& settings);

// A spectrum loaded into the window, and the file it came from.
struct LoadedSpectrum {
  dosimetry::Spectrum spectrum;
  QString path;
  QString name() const;  // the file name without its folder
};

// Each material's Spencer–Attix ratio to the reference at the settings' Δ
// (dosimetry::SpencerAttixRatio, the material as the medium and the reference as the detector);
// NaN for the reference itself. Empty without a reference. Throws dosimetry::SpectrumError when
// the spectrum does not suit the cut-off (dosimetry::CheckSpectrumForCutoff).
std::vector<double> SpencerAttixRatios(std::span<const ComparedMaterial> materials,
                                       const CompareSettings& settings,
                                       const LoadedSpectrum& spectrum);

// ---- Texts ----

// "Mass collision stopping power", "Linear restricted collision stopping power at 5 keV", "CSDA
// range", "Radiation yield", "Density-effect parameter delta": ASCII, as CSV headings are.
QString QuantityTitle(Quantity quantity, Units units, double cutoffKeV);
// The chart's value axis: the quantity with its unit ("Mass collision stopping power (MeV
// cm2/g)"), or with a reference the ratio ("Mass collision stopping power, ratio to Air").
QString ValueAxisTitle(const CompareSettings& settings, const QString& referenceName);
// A value as the readout and the CSV show it: a ratio through "0.0000", anything else through
// the value boxes' mask "0.000E+00"; "no data" for NaN.
QString ValueText(double value, bool ratio);
// An energy as the readout shows it (the value boxes' mask).
QString EnergyText(double energy);

// ---- The CSV file ----

// The curves as a CSV file: a heading line naming for each column the material, the quantity,
// Δ (for the restricted quantity) and the unit ("Energy (MeV)","Water, Liquid: Mass collision
// stopping power (MeV cm2/g)"; with a reference "...: Mass collision stopping power, ratio to
// Air");
// then one line for each energy: the energy and each material's value with the seven
// significant digits the values carry ("0.000000E+00"; a ratio "0.000000"), "no data" where
// there is none. With a reference the reference has no column. With Spencer–Attix ratios, after
// an empty line, one line that names them and gives each material's under its column. Lines end
// in CR LF, "." is the decimal point, fields holding "," or '"' are quoted.
QByteArray CurvesCsv(std::span<const ComparedMaterial> materials, const CompareSettings& settings,
                     const Curves& curves, const std::vector<double>& spencerAttix = {},
                     const QString& spectrumName = QString());
