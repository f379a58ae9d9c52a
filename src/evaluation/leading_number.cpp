/*
 * Reads the number at the start of a text box's text: blanks are dropped, and each non-ASCII
 * character becomes a byte that no rule accepts, so reading stops there. The sign, digits, point
 * and exponent are gathered into a string for strtod.
 */
#include "leading_number.h"

#include <cctype>
#include <cstdlib>
#include <string>

double LeadingNumber(const QString& text) {
  std::string s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (c == QLatin1Char(' ')) continue;
    s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
  }
  std::size_t pos = 0;
  auto isDigit = [&](std::size_t at) {
    return at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]));
  };
  std::string number;
  // A sign is taken only as the very first character, so "--1" gives 0.
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) number.push_back(s[pos++]);
  bool digits = false;
  while (isDigit(pos)) {
    number.push_back(s[pos++]);
    digits = true;
  }
  if (pos < s.size() && s[pos] == '.') {
    number.push_back(s[pos++]);
    while (isDigit(pos)) {
      number.push_back(s[pos++]);
      digits = true;
    }
  }
  // At least one digit, before or after the point, is needed: "-" or "." alone gives 0.
  if (!digits) return 0.0;
  // The exponent is written as E because strtod takes no D. A marker with no digits after it is
  // left out, so "2.5e+" gives 2.5 and "1D3" gives 1000.
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E' || s[pos] == 'd' || s[pos] == 'D')) {
    std::size_t at = pos + 1;
    std::string exponent = "E";
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) exponent.push_back(s[at++]);
    if (isDigit(at)) {
      while (isDigit(at)) exponent.push_back(s[at++]);
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}
