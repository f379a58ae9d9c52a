#pragma once

#include <QString>

// The number a text box holds: the longest leading decimal number of its text, blanks
// anywhere ignored. An optional sign, digits, "." and an optional exponent introduced by E
// or D (either case) are read; reading stops at the first character that cannot continue
// the number. A text without a leading number gives 0. A number too large for a double
// gives an infinity of its sign, which every caller treats as out of range.
double LeadingNumber(const QString& text);
