#pragma once

#include <QColor>

// The 16-colour palette that chart drawing and marker lines name by index:
// 0 black, 1 navy, 2 green, 3 teal, 4 maroon, 5 purple, 6 olive, 7 light grey, 8 dark grey,
// 9 blue, 10 lime, 11 light cyan, 12 red, 13 magenta, 14 yellow, 15 white.
// Indices outside 0..15 wrap around (only the low four bits count).
QColor PaletteColour(int index);

// The palette indices the charts use by name.
inline constexpr int kNavy = 1;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightCyan = 11;
inline constexpr int kRed = 12;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
