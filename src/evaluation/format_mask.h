#pragma once

#include <QString>

// Formats x through one of the display masks: scientific ("0.000E+00", "0.0000E+00", with
// any blanks before the first digit written as they stand, e.g. " 0.000E+00") or fixed
// ("#0.000", "##0.0", "0.0000"). Decimals are rounded; the exponent has its sign and at
// least two digits.
QString FormatMask(double x, const QString& mask);

// The mask used for every stopping-power value shown in a box: "0.000E+00".
inline QString F(double x) { return FormatMask(x, QStringLiteral("0.000E+00")); }
