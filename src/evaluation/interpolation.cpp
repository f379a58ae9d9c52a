#include "evaluation/interpolation.h"

#include <cmath>

int BracketingRow(const double* energy, int last, double E) {
  int i = 1;
  while (i <= last && energy[i] < E) ++i;
  if (i > last) return 0;
  return i == 1 ? 2 : i;
}

// At the energy of either row the formulas give that row's value, but exp(ln v) can come
// back a unit or two off in the last binary place: the row's value is returned as stored.
double LogLogInterpolate(const double* energy, const double* v, int i, double E) {
  if (E == energy[i]) return v[i];
  if (E == energy[i - 1]) return v[i - 1];
  const double lnUpper = std::log(v[i]);
  const double lnLower = std::log(v[i - 1]);
  const double lnE = std::log(energy[i]);
  return std::exp(lnUpper -
                  (lnUpper - lnLower) * (lnE - std::log(E)) / (lnE - std::log(energy[i - 1])));
}

double InverseLogLogInterpolate(const double* energy, const double* v, int i, double value) {
  if (value == v[i]) return energy[i];
  if (value == v[i - 1]) return energy[i - 1];
  const double lnUpper = std::log(energy[i]);
  const double lnV = std::log(v[i]);
  return std::exp(lnUpper - (lnV - std::log(value)) * (lnUpper - std::log(energy[i - 1])) /
                                (lnV - std::log(v[i - 1])));
}

double LinearInLogEnergy(const double* energy, const double* v, int i, double E) {
  if (E == energy[i]) return v[i];
  if (E == energy[i - 1]) return v[i - 1];
  const double lnLower = std::log(energy[i - 1]);
  return v[i - 1] + (v[i] - v[i - 1]) * (std::log(E) - lnLower) / (std::log(energy[i]) - lnLower);
}
