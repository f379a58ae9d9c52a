#pragma once

#include <span>

// The table row whose energy lies nearest to X on a chart's logarithmic energy axis, with c
// the window's energy offset (6.909 unrestricted, 4.606 restricted), among rows 1 to last of
// the energy column (rows 0 to last, last at least 1). Halfway between two rows the upper
// row is chosen.
int NearestRow(std::span<const double> energy, float X, double c);
// The same on TableSet.energy, with last the window's last row (97 or 81); returns a row
// from 1 to last.
int NearestRow(float X, double c, int last);
