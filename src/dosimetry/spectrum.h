// An electron fluence spectrum, as Monte Carlo codes give it, read from a plain text file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dosimetry {

// A spectrum file that cannot be used: the file, the line (0 for the file as a whole) and why.
class SpectrumError : public std::runtime_error {
 public:
  SpectrumError(std::string file, int line, const std::string& reason);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// The fluence Φ(E) at rising energies, linear between them (electrons per MeV in any unit: the
// ratios taken from it do not depend on the unit).
struct Spectrum {
  std::vector<double> energy;   // MeV, strictly rising, more than 0
  std::vector<double> fluence;  // 0 or more, not all 0
  std::vector<int> line;        // the line of the file each point stands on
};

// Largest spectrum file read; real ones hold some thousand points.
inline constexpr std::uintmax_t kMaxSpectrumFileBytes = std::uintmax_t{16} * 1024 * 1024;

// The spectrum of a text: one point a line, the energy in MeV and the fluence separated by a
// comma, blanks or a tab (or a comma between blanks). Lines that begin with '#' and blank
// lines are skipped, and so is one heading line before the first point (a line whose two
// fields are not numbers). At least two points; energies finite, more than 0 and strictly
// rising; fluences finite and 0 or more, not all 0. Anything else is refused with the line
// and the reason; `file` names the text in the error. A UTF-8 byte-order mark is passed over.
Spectrum ParseSpectrum(std::string_view text, const std::string& file);

// The spectrum of a plain file of at most kMaxSpectrumFileBytes (files/read_file.h).
Spectrum ReadSpectrumFile(const std::filesystem::path& file);

// Φ at E, linear between the two points around it; E must lie within the spectrum.
double FluenceAt(const Spectrum& spectrum, double energy);

}  // namespace dosimetry
