/*
 * Computes the numbers behind the Compare window from the material models: it reads the user's
 * cut-off, range and readout energy, places the curve energies, samples the models and forms
 * ratios. It also writes the titles, readout texts and CSV file. A missing value is a NaN
 * throughout; `Ratio` carries it on, and the text and CSV formatting print it as "no data". Ratios
 * are always taken between mass values (`OwnValues`). `CurveSamples` keeps each model's samples
 * while the range and cut-off stay the same, and `ComputeCurves` uses and then trims that cache.
 */
#include "compare/curves.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "data/printable.h"
#include "dosimetry/spencer_attix.h"
#include "equal_interval/equal_interval.h"
#include "numbers/numbers_qt.h"
#include "tablegen/tables.h"

namespace {

// The mark for "no value here": a quiet NaN, which every comparison treats as false.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// The masks of the CSV file: the seven significant digits the values carry.
constexpr std::string_view kCsvValueMask = "0.000000E+00";
// Six decimals for ratios in the CSV.
constexpr std::string_view kCsvRatioMask = "0.000000";
// The mask of a ratio in the readout, as the restricted window shows the ratio to air.
constexpr std::string_view kRatioMask = "0.0000";
const QString kNoData = QStringLiteral("no data");
// Names the computed energy limits in the messages of both energy readers.
QString ComputedEnergiesMessage() {
  return QStringLiteral("The energies run from %1 MeV to %2 MeV, where values are computed.")
      .arg(PlainDecimal(kLowestComputedEnergy), PlainDecimal(kHighestComputedEnergy));
}

// x taken to the digits of the mask: the number the mask's text reads back as.
double Rounded(double x, std::string_view mask) {
  // Starts at x, so a text that does not read back returns x unchanged. For example, 1.23456789
  // with mask "0.000000E+00" becomes 1.234568.
  double value = x;
  numbers::ReadNumber(numbers::FormatMask(x, mask), &value);
  return value;
}

// A value the window may show: finite, and more than 0 but for δ, which is 0 below its
// threshold in an insulator.
bool Usable(double value, Quantity quantity) {
  // A NaN or infinity is never usable. Negative values are never usable, and 0 is usable only for
  // δ.
  return std::isfinite(value) &&
         (value > 0.0 || (quantity == Quantity::DensityEffect && value == 0.0));
}

double Ratio(double value, double reference) {
  // Gives NaN when either value is not finite or the reference is not above 0. For example, 2 over
  // 4 gives 0.5, and 2 over 0 gives NaN.
  return std::isfinite(value) && std::isfinite(reference) && reference > 0.0 ? value / reference
                                                                             : kNoValue;
}

// The settings of the values a ratio is formed from: mass units.
CompareSettings OwnValues(const CompareSettings& settings) {
  // Under a reference, the units are forced to mass; without one, the settings pass through
  // unchanged.
  CompareSettings own = settings;
  if (own.ratio()) own.units = Units::Mass;
  return own;
}

QString CsvNumber(double value, std::string_view mask) {
  // A missing value (NaN) is written as "no data" instead of a number.
  return std::isnan(value) ? kNoData : FormatMask(value, mask);
}

}  // namespace

bool ReadCutoffText(const QString& text, double* cutoffKeV, QString* problem) {
  // The `isfinite` test rejects text that gives no finite number. The lower limit is included, and
  // there is no upper limit here.
  const double value = LeadingNumber(text);
  if (!(std::isfinite(value) && value >= kLowestCutoffKeV)) {
    *problem = QStringLiteral(
                   "The cut-off \"%1\" is not a number of keV from %2 keV up. The "
                   "restricted formula assumes a cut-off far above the binding "
                   "energies of the atomic electrons, which fails below %2 keV.")
                   .arg(Printable(text.trimmed()), ShortestText(kLowestCutoffKeV));
    return false;
  }
  *cutoffKeV = value;
  return true;
}

bool ReadEnergyRange(const QString& fromText, const QString& toText, double* from, double* to,
                     QString* problem) {
  // Both ends are rounded to the CSV's seven significant digits before they are checked. The
  // stored range therefore equals what the CSV prints, and two ends that round to the same number
  // are refused.
  const double lower = Rounded(LeadingNumber(fromText), kCsvValueMask);
  const double upper = Rounded(LeadingNumber(toText), kCsvValueMask);
  if (!InComputedRange(lower) || !InComputedRange(upper)) {
    *problem = ComputedEnergiesMessage();
    return false;
  }
  // Written as `!(lower < upper)` so that equal ends, and any NaN, fail.
  if (!(lower < upper)) {
    *problem = QStringLiteral(
                   "The energy \"from\" (%1 MeV) must lie below the energy \"to\" "
                   "(%2 MeV).")
                   .arg(PlainDecimal(lower), PlainDecimal(upper));
    return false;
  }
  *from = lower;
  *to = upper;
  return true;
}

bool ReadReadoutEnergy(const QString& text, double* energy, QString* problem) {
  // Unlike the range, the readout energy is not rounded.
  const double value = LeadingNumber(text);
  if (!InComputedRange(value)) {
    *problem = QStringLiteral("This energy is out of range. ") + ComputedEnergiesMessage();
    return false;
  }
  *energy = value;
  return true;
}

// The cut-off in MeV, the unit the models take.
double CompareSettings::cutoff() const { return cutoffKeV / kKeVPerMeV; }

// The energy as the energy box would show it, after formatting with its mask and reading back.
double ShownEnergy(double energy) { return Rounded(energy, numbers::kBoxMask); }

// The first and last energies are exactly `from` and `to`. Between them lie the rounded grid
// points 10^(k / kPointsPerDecade) that fall strictly inside. Starting one step below `from`'s
// grid point and ending one step above `to`'s covers both ends. For `from` = 0.01, the grid point
// equal to 0.01 is not above `energies.back()`, so it is skipped. The list is strictly increasing
// and has no duplicates.
std::vector<double> CurveEnergies(double from, double to) {
  std::vector<double> energies{from};
  const int first = static_cast<int>(std::floor(std::log10(from) * kPointsPerDecade)) - 1;
  const int last = static_cast<int>(std::ceil(std::log10(to) * kPointsPerDecade)) + 1;
  for (int k = first; k <= last; ++k) {
    const double energy = ShownEnergy(std::pow(10.0, static_cast<double>(k) / kPointsPerDecade));
    if (energy > energies.back() && energy < to) energies.push_back(energy);
  }
  energies.push_back(to);
  return energies;
}

bool HasValueAt(const tablegen::MaterialModel& model, Quantity quantity, double energy) {
  // Written as a negated range test, so a NaN energy has no value.
  if (!(energy >= model.lowestEnergy() && energy <= model.highestEnergy())) return false;
  // Only the CSDA range and the radiation yield need more than the model's energy limits.
  if (quantity != Quantity::CsdaRange && quantity != Quantity::RadiationYield) return true;
  // These two quantities start at the table energy at `kFirstCsdaIndex`.
  return energy >= model.tables().energy[tablegen::kFirstCsdaIndex];
}

namespace {

// The value `q` gives as the window shows it (MaterialValue).
double Shown(const tablegen::MaterialModel& model, const tablegen::QuantitiesAt& q,
             const CompareSettings& settings, double energy) {
  // Checked again here because the samples from `CurveSamples::of` are filled only within the
  // model's limits, without the CSDA start. Other entries are left default-constructed.
  if (!HasValueAt(model, settings.quantity, energy)) return kNoValue;
  const double value = ShownValue(q, settings.quantity, settings.units, model.material().density);
  return Usable(value, settings.quantity) ? value : kNoValue;
}

// Each material's values divided by the reference's at the same index; the reference's own
// values missing.
void DivideByReference(std::vector<std::vector<double>>& values, std::optional<int> reference) {
  // Without a reference, the values stay as they are.
  if (!reference) return;
  const auto r = static_cast<std::size_t>(*reference);
  // The reference's row is taken out first, so the loop divides every other material by it.
  // Afterwards, that row is set to NaN, so the reference has no curve and no value of its own. For
  // example, a reference of {2, 4} turns {1, 2} into {0.5, 0.5}.
  const std::vector<double> of = std::move(values[r]);
  for (std::vector<double>& material : values) {
    for (std::size_t i = 0; i < material.size(); ++i) material[i] = Ratio(material[i], of[i]);
  }
  values[r].assign(of.size(), kNoValue);
}

}  // namespace

double MaterialValue(const tablegen::MaterialModel& model, const CompareSettings& settings,
                     double energy) {
  // Computes one value at the given energy directly, without the sample cache.
  if (!HasValueAt(model, settings.quantity, energy)) return kNoValue;
  return Shown(model, model.At(energy, settings.cutoff()), settings, energy);
}

std::vector<double> ValuesAt(std::span<const ComparedMaterial> materials,
                             const CompareSettings& settings, double energy) {
  const CompareSettings own = OwnValues(settings);
  std::vector<std::vector<double>> values;
  values.reserve(materials.size());
  for (const ComparedMaterial& material : materials) {
    // Each value is wrapped in a one-element row so that `DivideByReference` can be used. Result i
    // belongs to `materials[i]`.
    values.push_back({MaterialValue(*material.model, own, energy)});
  }
  DivideByReference(values, settings.reference);
  std::vector<double> at;
  at.reserve(values.size());
  for (const std::vector<double>& material : values) at.push_back(material.front());
  return at;
}

const std::vector<double>& CurveSamples::energies(const CompareSettings& settings) {
  // The cut-off is part of the key, because the kept samples were taken at it. Any change of range
  // or cut-off clears all kept samples.
  if (settings.from != from_ || settings.to != to_ || settings.cutoffKeV != cutoffKeV_) {
    from_ = settings.from;
    to_ = settings.to;
    cutoffKeV_ = settings.cutoffKeV;
    energy_ = CurveEnergies(from_, to_);
    kept_.clear();
  }
  return energy_;
}

const std::vector<tablegen::QuantitiesAt>& CurveSamples::of(const ComparedMaterial& material,
                                                            const CompareSettings& settings) {
  const std::vector<double>& energy = energies(settings);
  // The cache is keyed by the model pointer. The samples hold every quantity at each energy, so
  // changing the quantity or units reuses them.
  auto kept = kept_.find(material.model);
  if (kept == kept_.end()) {
    const tablegen::MaterialModel& model = *material.model;
    std::vector<tablegen::QuantitiesAt> samples(energy.size());
    for (std::size_t i = 0; i < energy.size(); ++i) {
      // The collision test only checks the model's energy limits. Energies outside those limits
      // keep a default entry, which `Shown` never reads.
      if (HasValueAt(model, Quantity::Collision, energy[i])) {
        samples[i] = model.At(energy[i], settings.cutoff());
      }
    }
    kept = kept_.emplace(material.model, std::move(samples)).first;
  }
  return kept->second;
}

void CurveSamples::keepOnly(std::span<const ComparedMaterial> materials) {
  // Drops the samples of models no longer shown, so the cache holds only materials on the chart.
  std::erase_if(kept_, [&](const auto& entry) {
    return std::none_of(materials.begin(), materials.end(),
                        [&](const ComparedMaterial& m) { return m.model == entry.first; });
  });
}

Curves ComputeCurves(std::span<const ComparedMaterial> materials, const CompareSettings& settings,
                     CurveSamples& samples) {
  Curves curves;
  curves.energy = samples.energies(settings);
  const CompareSettings own = OwnValues(settings);
  for (const ComparedMaterial& material : materials) {
    // Samples are taken with the settings as given, and values are read with `own`, which is in
    // mass units when ratios are shown.
    const std::vector<tablegen::QuantitiesAt>& at = samples.of(material, settings);
    std::vector<double>& values = curves.values.emplace_back(curves.energy.size());
    for (std::size_t i = 0; i < curves.energy.size(); ++i) {
      values[i] = Shown(*material.model, at[i], own, curves.energy[i]);
    }
  }
  DivideByReference(curves.values, settings.reference);
  // Trimmed after the curves are built, so each shown model's samples stay cached for the next
  // call.
  samples.keepOnly(materials);
  return curves;
}

Curves ComputeCurves(std::span<const ComparedMaterial> materials, const CompareSettings& settings) {
  // A fresh cache for one call, for callers that keep none.
  CurveSamples samples;
  return ComputeCurves(materials, settings, samples);
}

QString LoadedSpectrum::name() const { return QFileInfo(path).fileName(); }

std::vector<double> SpencerAttixRatios(std::span<const ComparedMaterial> materials,
                                       const CompareSettings& settings,
                                       const LoadedSpectrum& spectrum) {
  // Without a reference there are no ratios, and the result is empty.
  if (!settings.reference) return {};
  const auto r = static_cast<std::size_t>(*settings.reference);
  const tablegen::MaterialModel& reference = *materials[r].model;
  // Throws `SpectrumError` when the spectrum does not suit the cut-off or reaches past the
  // reference model's highest energy; the window catches it.
  dosimetry::CheckSpectrumForCutoff(spectrum.spectrum, spectrum.path.toStdString(),
                                    settings.cutoff(), reference.highestEnergy());
  std::vector<double> ratios;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    // Entry i belongs to `materials[i]`, and the reference's own entry is NaN.
    ratios.push_back(i == r ? kNoValue
                            : dosimetry::SpencerAttixRatio(spectrum.spectrum, settings.cutoff(),
                                                           *materials[i].model, reference)
                                  .ratio);
  }
  return ratios;
}

QString QuantityTitle(Quantity quantity, Units units, double cutoffKeV) {
  // Only the stopping powers carry the mass or linear prefix. The range, the yield and δ have the
  // same title in either units.
  const QString kind = units == Units::Mass ? QStringLiteral("Mass") : QStringLiteral("Linear");
  switch (quantity) {
    case Quantity::Collision:
      return kind + QStringLiteral(" collision stopping power");
    case Quantity::Radiative:
      return kind + QStringLiteral(" radiative stopping power");
    case Quantity::Total:
      return kind + QStringLiteral(" total stopping power");
    case Quantity::Restricted:
      return kind + QStringLiteral(" restricted collision stopping power at %1 keV")
                        .arg(ShortestText(cutoffKeV));
    case Quantity::CsdaRange:
      return QStringLiteral("CSDA range");
    case Quantity::RadiationYield:
      return QStringLiteral("Radiation yield");
    case Quantity::DensityEffect:
      return QStringLiteral("Density-effect parameter delta");
  }
  // Reached only for a value outside the enumeration, which gets an empty title.
  return QString();
}

QString ValueAxisTitle(const CompareSettings& settings, const QString& referenceName) {
  if (settings.ratio()) {
    // A ratio has no unit. Its title names the mass quantity and the reference.
    return QuantityTitle(settings.quantity, Units::Mass, settings.cutoffKeV) +
           QStringLiteral(", ratio to ") + referenceName;
  }
  const QString title = QuantityTitle(settings.quantity, settings.units, settings.cutoffKeV);
  const std::string_view unit = UnitName(settings.quantity, settings.units);
  // A unit, when there is one, follows the title in parentheses.
  return unit.empty() ? title : title + QStringLiteral(" (%1)").arg(QLatin1String(unit));
}

QString ValueText(double value, bool ratio) {
  if (std::isnan(value)) return kNoData;
  // A NaN prints as "no data". A ratio gets four decimals, and any other value is shown as the
  // number boxes show it.
  return ratio ? FormatMask(value, kRatioMask) : BoxText(value);
}

QString EnergyText(double energy) { return BoxText(energy); }

QByteArray CurvesCsv(std::span<const ComparedMaterial> materials, const CompareSettings& settings,
                     const Curves& curves, const std::vector<double>& spencerAttix,
                     const QString& spectrumName) {
  // Energies always use the value mask; only the material columns switch to six decimals for
  // ratios.
  const std::string_view mask = settings.ratio() ? kCsvRatioMask : kCsvValueMask;
  std::vector<std::size_t> columns;  // the materials with a column
  QStringList heading{QStringLiteral("Energy (MeV)")};
  const QString referenceName =
      settings.reference ? materials[static_cast<std::size_t>(*settings.reference)].name()
                         : QString();
  const QString title = ValueAxisTitle(settings, referenceName);
  for (std::size_t i = 0; i < materials.size(); ++i) {
    // The reference gets no column, since its values are all NaN. With three materials and
    // reference 1, `columns` is {0, 2}.
    if (settings.reference && i == static_cast<std::size_t>(*settings.reference)) continue;
    columns.push_back(i);
    heading << CsvField(materials[i].name() + QStringLiteral(": ") + title);
  }
  QByteArray bytes;
  const auto line = [&](const QStringList& fields) {
    // Fields are joined by commas and encoded as UTF-8, with each line ended by CR LF.
    bytes += fields.join(QLatin1Char(',')).toUtf8();
    bytes += "\r\n";
  };
  line(heading);
  for (std::size_t e = 0; e < curves.energy.size(); ++e) {
    QStringList fields{FormatMask(curves.energy[e], kCsvValueMask)};
    for (const std::size_t i : columns) fields << CsvNumber(curves.values[i][e], mask);
    line(fields);
  }
  // The Spencer-Attix ratios follow after a blank line, as one labelled row in the same columns as
  // the curves.
  if (!spencerAttix.empty()) {
    bytes += "\r\n";
    QStringList fields{
        CsvField(QStringLiteral("Spencer-Attix ratio to %1 at %2 keV, spectrum %3")
                     .arg(referenceName, ShortestText(settings.cutoffKeV), spectrumName))};
    for (const std::size_t i : columns) fields << CsvNumber(spencerAttix[i], kCsvRatioMask);
    line(fields);
  }
  return bytes;
}
