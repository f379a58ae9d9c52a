#pragma once

// The conversions of numbers.h on QString, for the windows, dialogs and the command line.
// Each one only passes the text through: the numbers module does the conversion.

#include <QString>
#include <string_view>

#include "numbers/numbers.h"

// The number a text box holds, by the leading-number rule (numbers::LeadingNumber).
inline double LeadingNumber(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return numbers::LeadingNumber(std::string_view(utf8.constData(), utf8.size()));
}

// All of `text` one decimal number, as numbers::ReadNumber reads it (a value given on the
// command line).
inline numbers::ReadResult ReadNumber(const QString& text, double* value) {
  const QByteArray utf8 = text.toUtf8();
  return numbers::ReadNumber(std::string_view(utf8.constData(), utf8.size()), value);
}

// x through a display mask (numbers::FormatMask), e.g. FormatMask(x, "  0.0000E+00").
inline QString FormatMask(double x, std::string_view mask) {
  return QString::fromStdString(numbers::FormatMask(x, mask));
}

// x as every value box shows it, through numbers::kBoxMask ("0.000E+00").
inline QString BoxText(double x) { return FormatMask(x, numbers::kBoxMask); }

// Plain decimal text, up to 15 significant digits, no trailing zeros (numbers::PlainDecimal).
inline QString PlainDecimal(double x) { return QString::fromStdString(numbers::PlainDecimal(x)); }

// The shortest text that reads back as x, for messages (numbers::ShortestText).
inline QString ShortestText(double x) { return QString::fromStdString(numbers::ShortestText(x)); }
