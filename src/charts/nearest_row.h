#pragma once

// The table row whose energy lies nearest to X on a chart's logarithmic energy axis, with c
// the window's energy offset (6.909 unrestricted, 4.606 restricted) and last its last row
// (97 or 81). Reads TableSet.energy; returns a row from 1 to last. Halfway between two rows
// the upper row is chosen.
int NearestRow(float X, double c, int last);
