// The leading-number rule on arbitrary text, against a regular expression written from the
// rule: blanks (blank, tab, U+00A0, U+3000) removed, the longest leading [sign] digits
// [. digits] [E|D [sign] digits], 0 when there is none, never a NaN.

#include <cstdint>
#include <regex>
#include <string>

#include "fuzz/fuzz_support.h"
#include "numbers/numbers_qt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const double value = LeadingNumber(text);
  FUZZ_CHECK(!std::isnan(value));

  // The regular expression's matcher recurses per character: keep it to short texts.
  if (text.size() > 300) return 0;
  std::string plain;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t' || u == 0x00A0 || u == 0x3000) continue;
    plain += u < 128 ? static_cast<char>(u) : '?';
  }
  static const std::regex number("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?");
  std::smatch match;
  double expected = 0.0;
  if (std::regex_search(plain, match, number)) {
    std::string digits = match.str(0);
    for (char& c : digits) {
      if (c == 'd' || c == 'D') c = 'E';
    }
    expected = std::strtod(digits.c_str(), nullptr);
  }
  FUZZ_CHECK(std::memcmp(&value, &expected, sizeof value) == 0 || value == expected);
  return 0;
}
