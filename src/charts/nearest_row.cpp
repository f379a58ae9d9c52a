/*
 * Finds the table row nearest a chart position on the log-energy axis. It scans upward from row 1,
 * so row 0 is never returned, and then chooses between the row it found and the row below.
 */
#include "charts/nearest_row.h"

#include <algorithm>
#include <cmath>

#include "data/table_set.h"

int NearestRow(std::span<const double> energy, float X, double c) {
  const int last = static_cast<int>(energy.size()) - 1;
  auto position = [&energy, c](int row) { return std::log(energy[row]) + c; };
  int i = 1;
  // Stop at the first row whose position (in single precision) lies right of X.
  while (i < last && static_cast<float>(position(i)) <= X) ++i;
  if (i > 1) {
    const double a = position(i);
    const double b = position(i - 1);
    // The lower row is taken only when it is strictly nearer, so a tie keeps the upper row i.
    if (std::fabs(a - X) > std::fabs(b - X)) --i;
  }
  return i;
}

int NearestRow(float X, double c, int last) {
  last = std::clamp(last, 1, kUnrestrictedRows);
  return NearestRow(std::span<const double>(TableSet.energy).first(last + 1), X, c);
}
