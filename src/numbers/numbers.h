#pragma once

// Every conversion between text and numbers in the program, its command line and the table
// generator. "." is always the decimal point and the results are the same in every locale:
// reading is built on std::from_chars and writing on std::to_chars, which ignore it. Plain
// C++ without Qt; numbers_qt.h gives the same functions on QString for the windows.

#include <cstddef>
#include <string>
#include <string_view>

namespace numbers {

// ---- Reading ----

// A decimal number is an optional sign, digits with an optional point and fraction (or a
// point and a fraction), then an optional exponent introduced by E or D (either case) with
// an optional sign and at least one digit. Its value is correctly rounded.

// The number a text box holds (UTF-8 text): the longest leading decimal number, blanks
// anywhere ignored (the blank, the tab, the no-break space U+00A0 and the ideographic space
// U+3000); reading stops at the first other character that cannot continue the number. A
// text without a leading number gives 0; a number too large for a double an infinity of its
// sign.
double LeadingNumber(std::string_view text);

enum class ReadResult { Read, NotANumber, TooLarge };

// All of `text` one decimal number (a table item, a number given on a command line): Read
// with the value in *value (0 or a subnormal number when it is too small for a double), or
// why not (*value then untouched).
ReadResult ReadNumber(std::string_view text, double* value);

// All of `text` a whole number (an optional sign and digits) within the range of int.
bool ReadWholeNumber(std::string_view text, int* value);

// ---- Writing ----

// The mask of every value shown in a value box of the windows and printed by vestrel-cli eval.
inline constexpr std::string_view kBoxMask = "0.000E+00";

// x through a display mask: scientific ("0.000E+00", "0.0000E+00", "0.000000E+00") or fixed
// ("#0.000", "##0.0", "0.0000"), with blanks before the first digit of the mask (" 0.000E+00",
// "  0.0000E+00") written as they stand and a minus sign after them. Rounding: x is first
// taken to 15 significant digits, which are then rounded half away from zero to the mask's
// decimals, so that a value whose 15-digit form ends in 5 there rounds up (1.0005 gives
// 1.001E+00 through "0.000E+00", although the double lies just below 1.0005). A scientific mask
// writes one digit, ".", its decimals, "E", the exponent's sign always and at least two exponent
// digits (1.000E-100); a fixed mask at least one integer digit (0.100).
std::string FormatMask(double x, std::string_view mask);

// x as plain decimal text without an exponent: up to `significantDigits` (1 to 15)
// significant digits, rounded, without trailing zeros: 5.1, 0.0000001, 123456789012346000.
std::string PlainDecimal(double x, int significantDigits = 15);

// The shortest text that reads back as x exactly (0.5, 1e-300, -1), for messages.
std::string ShortestText(double x);

}  // namespace numbers
