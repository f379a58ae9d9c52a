#pragma once

// The bracketing row of an energy E in a strictly rising energy column (rows 1..last): the
// first row from row 1 upwards whose energy is not below E, raised to 2 if it is row 1.
// Returns 0 when no row up to `last` reaches E (E above the table).
int BracketingRow(const double* energy, int last, double E);

// Log-log interpolation of column v at E between rows i - 1 and i, anchored at row i:
// exp(ln v(i) - (ln v(i) - ln v(i-1)) * (ln e(i) - ln E) / (ln e(i) - ln e(i-1))).
// An E equal to the energy of row i or i - 1 gives exactly that row's value.
double LogLogInterpolate(const double* energy, const double* v, int i, double E);

// The inverse of LogLogInterpolate between rows i - 1 and i: the energy at which the log-log
// line of column v takes `value` (v rising or falling, value between v(i - 1) and v(i)). A value
// equal to v(i) or v(i - 1) gives exactly that row's energy.
double InverseLogLogInterpolate(const double* energy, const double* v, int i, double value);

// Linear interpolation of v against ln E between rows i - 1 and i, from the lower row. An E
// equal to the energy of row i or i - 1 gives exactly that row's value.
double LinearInLogEnergy(const double* energy, const double* v, int i, double E);
