// The Spencer–Attix ratio of a 1000-point spectrum (liquid water against dry air at 10 keV),
// against a baseline that sums the same trapezoids over stopping powers computed beforehand,
// and the parts: one material's sum, reading the spectrum from text. Target: the ratio below
// 20 ms. Run: dosimetry_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "dosimetry/spencer_attix.h"
#include "numbers/numbers.h"
#include "tablegen/input.h"

namespace {

const tablegen::InputData& Input() {
  static const tablegen::InputData input = tablegen::ReadInputFolder(VESTREL_ESTAR_INPUT_DIR);
  return input;
}

const tablegen::MaterialModel& Listed(const std::string& name) {
  static std::map<std::string, tablegen::MaterialModel> models;
  const auto found = models.find(name);
  if (found != models.end()) return found->second;
  for (const tablegen::MaterialRecord& r : Input().materials) {
    if (r.name == name) {
      return models
          .emplace(name, tablegen::MaterialModel(tablegen::MaterialOf(r), Input().elements))
          .first->second;
    }
  }
  throw std::runtime_error("not listed: " + name);
}

// 1000 points from 5 keV to 20 MeV, evenly spaced in ln E, with a falling fluence.
std::string SpectrumText() {
  std::string text = "E (MeV),fluence\n";
  for (int k = 0; k < 1000; ++k) {
    const double e = 0.005 * std::pow(20.0 / 0.005, k / 999.0);
    text += numbers::ShortestText(e) + "," + numbers::ShortestText(1.0 / (1.0 + e)) + "\n";
  }
  return text;
}

const dosimetry::Spectrum& Spectrum() {
  static const dosimetry::Spectrum spectrum = dosimetry::ParseSpectrum(SpectrumText(), "bench");
  return spectrum;
}

constexpr double kCutoff = 0.010;

void BM_RatioOf1000Points(benchmark::State& state) {
  const auto& water = Listed("WATER, LIQUID");
  const auto& air = Listed("AIR, DRY (NEAR SEA LEVEL)");
  for (auto _ : state) {
    benchmark::DoNotOptimize(dosimetry::SpencerAttixRatio(Spectrum(), kCutoff, water, air));
  }
}
BENCHMARK(BM_RatioOf1000Points)->Unit(benchmark::kMillisecond);

void BM_OneMaterialsSum(benchmark::State& state) {
  const auto& water = Listed("WATER, LIQUID");
  for (auto _ : state) {
    benchmark::DoNotOptimize(dosimetry::SpencerAttixSumOf(Spectrum(), kCutoff, water));
  }
}
BENCHMARK(BM_OneMaterialsSum)->Unit(benchmark::kMillisecond);

// Baseline: the same trapezoids over values computed beforehand (no stopping power computed).
void BM_BaselineTrapezoidsOfReadyValues(benchmark::State& state) {
  const dosimetry::Spectrum& s = Spectrum();
  std::vector<double> values(s.energy.size());
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = s.fluence[k] * (2.0 - 0.1 * k / 1000);
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t k = 1; k < values.size(); ++k) {
      sum += 0.5 * (values[k - 1] + values[k]) * (s.energy[k] - s.energy[k - 1]);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BaselineTrapezoidsOfReadyValues)->Unit(benchmark::kMicrosecond);

void BM_ParseSpectrumOf1000Points(benchmark::State& state) {
  const std::string text = SpectrumText();
  for (auto _ : state) benchmark::DoNotOptimize(dosimetry::ParseSpectrum(text, "bench"));
}
BENCHMARK(BM_ParseSpectrumOf1000Points)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
