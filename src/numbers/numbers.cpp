#include "numbers/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace numbers {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponentMark(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

std::size_t DigitsFrom(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at;
}

// Whether a number that std::from_chars found out of range is too large (and not too
// small): the power of ten of its first significant digit plus its exponent is positive.
// `number` has no sign.
bool BeyondTheLargest(std::string_view number) {
  std::size_t at = 0;
  long long leading = 0;  // power of ten of the first nonzero digit
  bool found = false;
  const std::size_t integerDigits = DigitsFrom(number, 0);
  for (; at < integerDigits; ++at) {
    if (number[at] != '0') {
      leading = static_cast<long long>(integerDigits - at) - 1;
      found = true;
      break;
    }
  }
  at = integerDigits;
  if (at < number.size() && number[at] == '.') {
    const std::size_t fractionDigits = DigitsFrom(number, at + 1);
    for (std::size_t k = 0; !found && k < fractionDigits; ++k) {
      if (number[at + 1 + k] != '0') {
        leading = -static_cast<long long>(k) - 1;
        found = true;
      }
    }
    at += 1 + fractionDigits;
  }
  long long exponent = 0;
  if (at < number.size() && IsExponentMark(number[at])) {
    ++at;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    for (; at < number.size() && IsDigit(number[at]); ++at) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[at] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return leading + exponent > 0;
}

// Significant decimal digits of a number and the power of ten of the first of them.
struct Digits {
  std::string digits;
  int power = 0;
};

// A finite magnitude greater than 0 to 15 significant digits, correctly rounded.
Digits FifteenDigits(double magnitude) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
  // d.ddddddddddddddE[+-]dd
  Digits d;
  d.digits.assign(1, buffer[0]);
  d.digits.append(buffer + 2, 14);
  const char* exponent = buffer + 17;  // the sign after 'e'
  const bool negative = *exponent == '-';
  int power = 0;
  for (const char* p = exponent + 1; p < result.ptr; ++p) power = power * 10 + (*p - '0');
  d.power = negative ? -power : power;
  return d;
}

// Adds one to the decimal digit string; a carry out of the first digit puts a "1" in front.
void Increment(std::string& digits) {
  for (std::size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return;
    }
    digits[k] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The 15 digits rounded half away from zero to the first `keep` of them (keep <= 15).
void RoundTo(std::string& digits, std::size_t keep) {
  const bool up = keep < digits.size() && digits[keep] >= '5';
  digits.resize(keep);
  if (up) Increment(digits);
}

// The display rounding: the magnitude taken to 15 significant digits, then rounded half away
// from zero to `keep` digits (1 to 15). A carry past the first digit gives "1" followed by
// zeros, one power higher.
Digits SignificantDigits(double magnitude, int keep) {
  Digits d = FifteenDigits(magnitude);
  RoundTo(d.digits, static_cast<std::size_t>(keep));
  if (d.digits.size() > static_cast<std::size_t>(keep)) {  // 9.99.. became 10.0..
    d.digits.pop_back();
    ++d.power;
  }
  return d;
}

void AppendWhole(std::string& out, int value, int minimumDigits) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const auto length = static_cast<int>(result.ptr - buffer);
  out.append(static_cast<std::size_t>(std::max(0, minimumDigits - length)), '0');
  out.append(buffer, result.ptr);
}

struct Mask {
  std::size_t leadingBlanks = 0;
  int decimals = 0;
  bool scientific = false;
  int exponentDigits = 0;
};

Mask ParseMask(std::string_view mask) {
  Mask m;
  while (m.leadingBlanks < mask.size() && mask[m.leadingBlanks] == ' ') ++m.leadingBlanks;
  const std::size_t point = mask.find('.');
  if (point != std::string_view::npos) {
    while (point + 1 + m.decimals < mask.size() && mask[point + 1 + m.decimals] == '0') {
      ++m.decimals;
    }
  }
  const std::size_t exponent = mask.find('E');
  m.scientific = exponent != std::string_view::npos;
  if (m.scientific) {
    for (std::size_t k = exponent + 1; k < mask.size(); ++k) m.exponentDigits += mask[k] == '0';
  }
  return m;
}

// The magnitude rounded to `decimals` decimals by the display rounding, times 10^decimals, as
// a string of digits: the digits of a fixed mask.
std::string ScaledFixedDigits(double magnitude, int decimals) {
  if (magnitude == 0.0) return "0";
  Digits d = FifteenDigits(magnitude);
  // Significant digits from the first one down to the last decimal of the mask.
  const int keep = d.power + 1 + decimals;
  if (keep < 0) return "0";
  if (keep == 0) return d.digits[0] >= '5' ? "1" : "0";
  if (keep <= 15) {
    RoundTo(d.digits, static_cast<std::size_t>(keep));
  } else {
    d.digits.append(static_cast<std::size_t>(keep - 15), '0');
  }
  return d.digits;
}

std::string NotFinite(double x, bool upperCase) {
  if (std::isnan(x)) return upperCase ? "NAN" : "nan";
  const char* infinity = upperCase ? "INF" : "inf";
  return x < 0 ? std::string("-") + infinity : std::string(infinity);
}

// The decimal number at the start of a text: its length (0 when none starts there) and the
// position of its exponent mark, if it has one.
struct Shape {
  std::size_t length = 0;
  std::size_t exponentMark = std::string_view::npos;
};

Shape ScanNumber(std::string_view text) {
  Shape shape;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t integerDigits = DigitsFrom(text, at);
  at += integerDigits;
  std::size_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    fractionDigits = DigitsFrom(text, at + 1);
    at += 1 + fractionDigits;
  }
  if (integerDigits + fractionDigits == 0) return shape;
  if (at < text.size() && IsExponentMark(text[at])) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentDigits = DigitsFrom(text, exponent);
    if (exponentDigits > 0) {
      shape.exponentMark = at;
      at = exponent + exponentDigits;
    }
  }
  shape.length = at;
  return shape;
}

// The value of the number of that shape that is all of `number`; an infinity of its sign
// when it is too large for a double, 0 of its sign when it is too small.
double ValueOf(std::string_view number, const Shape& shape) {
  // std::from_chars takes no plus sign and only E as the exponent mark.
  std::string copy;
  if (shape.exponentMark != std::string_view::npos &&
      (number[shape.exponentMark] == 'd' || number[shape.exponentMark] == 'D')) {
    copy.assign(number);
    copy[shape.exponentMark] = 'E';
    number = copy;
  }
  const bool negative = number.front() == '-';
  if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
  double magnitude = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    magnitude = BeyondTheLargest(number) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  // The characters that can make up a number, blanks left out; reading stops at any other.
  std::string compact;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == ' ' || c == '\t') {
      ++at;
    } else if (text.substr(at, 2) == "\xC2\xA0") {  // U+00A0
      at += 2;
    } else if (text.substr(at, 3) == "\xE3\x80\x80") {  // U+3000
      at += 3;
    } else if (IsDigit(c) || c == '+' || c == '-' || c == '.' || IsExponentMark(c)) {
      compact += c;
      ++at;
    } else {
      break;
    }
  }
  const Shape shape = ScanNumber(compact);
  if (shape.length == 0) return 0.0;
  return ValueOf(std::string_view(compact).substr(0, shape.length), shape);
}

ReadResult ReadNumber(std::string_view text, double* value) {
  const Shape shape = ScanNumber(text);
  if (shape.length == 0 || shape.length != text.size()) return ReadResult::NotANumber;
  const double read = ValueOf(text, shape);
  if (!std::isfinite(read)) return ReadResult::TooLarge;
  *value = read;
  return ReadResult::Read;
}

bool ReadWholeNumber(std::string_view text, int* value) {
  const std::size_t sign = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
  if (text.size() == sign || DigitsFrom(text, sign) != text.size() - sign) return false;
  if (text.front() == '+') text.remove_prefix(1);  // std::from_chars takes no plus sign
  int read = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  *value = read;
  return true;
}

std::string FormatMask(double x, std::string_view mask) {
  const Mask m = ParseMask(mask);
  std::string out(m.leadingBlanks, ' ');
  if (!std::isfinite(x)) return out + NotFinite(x, m.scientific);
  if (x < 0) out += '-';
  const double magnitude = std::fabs(x);
  if (m.scientific) {
    const std::size_t digits = static_cast<std::size_t>(m.decimals) + 1;
    Digits d = magnitude == 0.0 ? Digits{std::string(digits, '0'), 0}
                                : SignificantDigits(magnitude, std::min(m.decimals + 1, 15));
    d.digits.resize(digits, '0');
    out += d.digits[0];
    out += '.';
    out.append(d.digits, 1);
    out += 'E';
    out += d.power < 0 ? '-' : '+';
    AppendWhole(out, std::abs(d.power), m.exponentDigits);
    return out;
  }
  std::string scaled = ScaledFixedDigits(magnitude, m.decimals);
  const auto decimals = static_cast<std::size_t>(m.decimals);
  if (scaled.size() < decimals + 1) scaled.insert(0, decimals + 1 - scaled.size(), '0');
  out.append(scaled, 0, scaled.size() - decimals);
  if (decimals > 0) {
    out += '.';
    out.append(scaled, scaled.size() - decimals);
  }
  return out;
}

std::string PlainDecimal(double x, int significantDigits) {
  if (!std::isfinite(x)) return NotFinite(x, false);
  if (x == 0.0) return "0";
  Digits d = SignificantDigits(std::fabs(x), std::clamp(significantDigits, 1, 15));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string out = x < 0 ? "-" : "";
  if (d.power >= 0) {
    const auto integerDigits = static_cast<std::size_t>(d.power) + 1;
    if (d.digits.size() <= integerDigits) {
      out += d.digits;
      out.append(integerDigits - d.digits.size(), '0');
    } else {
      out.append(d.digits, 0, integerDigits);
      out += '.';
      out.append(d.digits, integerDigits);
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.power - 1), '0');
    out += d.digits;
  }
  return out;
}

std::string ShortestText(double x) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

}  // namespace numbers
