// The readers of text a user gives the command line and the Compare window, on arbitrary
// bytes: a spectrum file (FUZZ_PARSER=1) and a chemical formula (FUZZ_PARSER=2). Each either
// refuses the text with its own error or gives a result that keeps every promise of its reader.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "dosimetry/spectrum.h"
#include "fuzz/fuzz_support.h"
#include "tablegen/formula.h"
#include "tablegen/generate.h"

namespace {

#if FUZZ_PARSER == 1
void Spectrum(std::string_view text) {
  dosimetry::Spectrum s;
  try {
    s = dosimetry::ParseSpectrum(text, "fuzz");
  } catch (const dosimetry::SpectrumError& e) {
    FUZZ_CHECK(e.line() >= 0);
    return;
  }
  FUZZ_CHECK(s.energy.size() >= 2);
  FUZZ_CHECK(s.fluence.size() == s.energy.size() && s.line.size() == s.energy.size());
  bool someFluence = false;
  for (std::size_t k = 0; k < s.energy.size(); ++k) {
    FUZZ_CHECK(std::isfinite(s.energy[k]) && s.energy[k] > 0.0);
    FUZZ_CHECK(std::isfinite(s.fluence[k]) && s.fluence[k] >= 0.0);
    if (k > 0) FUZZ_CHECK(s.energy[k] > s.energy[k - 1] && s.line[k] > s.line[k - 1]);
    someFluence = someFluence || s.fluence[k] > 0.0;
  }
  FUZZ_CHECK(someFluence);
}
#else
void Formula(std::string_view text) {
  static const tablegen::ElementData elements = tablegen::ReadElementData(VESTREL_ESTAR_INPUT_DIR);
  std::vector<tablegen::Component> components;
  try {
    components = tablegen::ParseFormula(text, elements);
  } catch (const tablegen::MaterialError&) {
    return;
  }
  FUZZ_CHECK(!components.empty());
  double sum = 0.0;
  for (std::size_t k = 0; k < components.size(); ++k) {
    FUZZ_CHECK(elements.Knows(components[k].z));
    if (k > 0) FUZZ_CHECK(components[k].z > components[k - 1].z);
    FUZZ_CHECK(std::isfinite(components[k].massFraction) && components[k].massFraction > 0.0);
    sum += components[k].massFraction;
  }
  FUZZ_CHECK(std::abs(sum - 1.0) < 1e-9);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
#if FUZZ_PARSER == 1
  Spectrum(text);
#else
  if (size > 200) return 0;  // formulas are short; the counts multiply
  Formula(text);
#endif
  return 0;
}
