/*
 * Parses a text spectrum line by line into rising energies with their fluences. At the first
 * problem it throws SpectrumError with the file, the line number and the reason. Fields splits
 * each line and ReadNumber reads both values; the checks run in a fixed order so that each kind of
 * problem gets its own message. ReadSpectrumFile reads the bytes and hands them to ParseSpectrum,
 * and FluenceAt interpolates linearly in a parsed spectrum.
 */
#include "dosimetry/spectrum.h"

#include <algorithm>
#include <cmath>

#include "files/read_file.h"
#include "numbers/numbers.h"

namespace dosimetry {
namespace {

// CR counts as a blank, so lines ending in CR LF split cleanly on LF alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The fields of a line: separated by blanks, or by one comma with blanks around it. An empty
// field (two commas, a comma at either end) is kept as an empty field, so that it is refused.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < line.size() && IsBlank(line[at])) ++at;
  };
  skipBlanks();
  // Example: "1,,2" gives three fields, "1", "" and "2"; "1," gives "1" and "".
  while (at < line.size()) {
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != ',') ++at;
    fields.push_back(line.substr(start, at - start));
    skipBlanks();
    if (at < line.size() && line[at] == ',') {
      ++at;
      skipBlanks();
      if (at == line.size()) fields.emplace_back();  // a comma with nothing after it
    }
  }
  return fields;
}

}  // namespace

namespace {

// "file:line: reason", or "file: reason" for the file as a whole.
std::string Located(const std::string& file, int line, const std::string& reason) {
  std::string text = file;
  // A line of 0 or less leaves the location out, as used for the checks on the file as a whole.
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += reason;
  return text;
}

}  // namespace

SpectrumError::SpectrumError(std::string file, int line, const std::string& reason)
    : std::runtime_error(Located(file, line, reason)),
      file_(std::move(file)),
      line_(line),
      reason_(reason) {}

Spectrum ParseSpectrum(std::string_view text, const std::string& file) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Spectrum spectrum;
  bool headingSeen = false;
  int number = 0;
  while (!text.empty()) {
    // number counts every line, blank and comment ones too, so errors give the line's place in the
    // file. A final LF adds no empty line.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == '#') continue;
    // The line holds a non-blank byte, so Fields returns at least one field and fields[0] exists.
    const std::vector<std::string_view> fields = Fields(line);
    double energy = 0.0;
    double fluence = 0.0;
    const numbers::ReadResult energyRead = numbers::ReadNumber(fields[0], &energy);
    // The heading: a line before the first point that does not begin with a number.
    if (energyRead == numbers::ReadResult::NotANumber && spectrum.energy.empty() && !headingSeen) {
      headingSeen = true;
      continue;
    }
    const numbers::ReadResult fluenceRead = fields.size() == 2
                                                ? numbers::ReadNumber(fields[1], &fluence)
                                                : numbers::ReadResult::NotANumber;
    // Too-large numbers are reported before the shape check so that the message names the number.
    // With one field, the fluence slot is empty and its result is NotANumber.
    for (const auto& [read, field] : {std::pair{energyRead, fields[0]},
                                      std::pair{fluenceRead, fields.size() > 1 ? fields[1] : ""}}) {
      if (read == numbers::ReadResult::TooLarge) {
        throw SpectrumError(file, number, "the number " + Quoted(field) + " is too large");
      }
    }
    if (fields.size() != 2 || energyRead != numbers::ReadResult::Read ||
        fluenceRead != numbers::ReadResult::Read) {
      while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
      throw SpectrumError(file, number,
                          "expected an energy (MeV) and a fluence, separated by a comma, blanks "
                          "or a tab; found " +
                              Quoted(line.substr(first)));
    }
    if (!std::isfinite(energy) || !(energy > 0.0)) {
      throw SpectrumError(file, number,
                          "the energy must be greater than 0 MeV, found " + Quoted(fields[0]));
    }
    if (!std::isfinite(fluence) || !(fluence >= 0.0)) {
      throw SpectrumError(file, number,
                          "the fluence must be 0 or more, found " + Quoted(fields[1]));
    }
    // Equal energies are refused too. The message gives the earlier point's line from
    // spectrum.line.
    if (!spectrum.energy.empty() && !(energy > spectrum.energy.back())) {
      throw SpectrumError(file, number,
                          "the energies must rise from line to line: " + Quoted(fields[0]) +
                              " MeV does not lie above " +
                              numbers::ShortestText(spectrum.energy.back()) + " MeV (line " +
                              std::to_string(spectrum.line.back()) + ")");
    }
    spectrum.energy.push_back(energy);
    spectrum.fluence.push_back(fluence);
    spectrum.line.push_back(number);
  }
  if (spectrum.energy.size() < 2) {
    throw SpectrumError(file, 0,
                        "a spectrum needs at least two points, this one has " +
                            std::to_string(spectrum.energy.size()));
  }
  if (std::all_of(spectrum.fluence.begin(), spectrum.fluence.end(),
                  [](double f) { return f == 0.0; })) {
    throw SpectrumError(file, 0, "every fluence is 0");
  }
  return spectrum;
}

Spectrum ReadSpectrumFile(const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = files::ReadPlainFile(file, kMaxSpectrumFileBytes,
                                 "is too large for a spectrum file (more than 16 MiB)");
  } catch (const files::ReadError& e) {
    // Read failures become a SpectrumError for the file as a whole, so callers catch one type.
    throw SpectrumError(file.string(), 0, e.reason());
  }
  return ParseSpectrum(bytes, file.string());
}

double FluenceAt(const Spectrum& spectrum, double energy) {
  const std::vector<double>& e = spectrum.energy;
  // lower_bound gives the first energy not below E. An exact hit returns its fluence unchanged; k
  // of 0, or past the end, means E lies outside.
  const auto above = std::lower_bound(e.begin(), e.end(), energy);
  const auto k = static_cast<std::size_t>(above - e.begin());
  if (k < e.size() && e[k] == energy) return spectrum.fluence[k];
  if (k == 0 || k == e.size()) throw std::out_of_range("the energy lies outside the spectrum");
  // Example: energies 1 and 2 MeV with fluences 10 and 20 give t = 0.5 and a fluence of 15 at 1.5
  // MeV.
  const double t = (energy - e[k - 1]) / (e[k] - e[k - 1]);
  return spectrum.fluence[k - 1] + t * (spectrum.fluence[k] - spectrum.fluence[k - 1]);
}

}  // namespace dosimetry
