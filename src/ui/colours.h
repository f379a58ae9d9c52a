#pragma once

#include <QColor>
#include <array>

// Every colour of the windows, the charts and their pictures, each defined once.

// The 16-colour palette. Chart drawing and marker lines take their colours from it by name;
// the numbers are the palette indices.
enum class Palette {
  Black = 0,
  Navy = 1,
  Green = 2,
  Teal = 3,
  Maroon = 4,
  Purple = 5,
  Olive = 6,
  LightGrey = 7,
  DarkGrey = 8,
  Blue = 9,
  Lime = 10,
  Cyan = 11,
  Red = 12,
  Magenta = 13,
  Yellow = 14,
  White = 15,
};

// The palette's colours, in the order of its indices.
inline constexpr std::array<QColor, 16> kPaletteColours = {
    QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
    QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};

// The colour of a palette index; only its low four bits count, so indices outside 0..15 wrap
// around.
constexpr QColor PaletteColour(int index) {
  return kPaletteColours[static_cast<unsigned>(index) & 0xFu];
}

constexpr QColor PaletteColour(Palette colour) { return PaletteColour(static_cast<int>(colour)); }

// Colours of the windows' layout: palette colours, and the tints the palette lacks.
inline constexpr QColor kBlack = PaletteColour(Palette::Black);
inline constexpr QColor kBlue = PaletteColour(Palette::Blue);
inline constexpr QColor kRed = PaletteColour(Palette::Red);
inline constexpr QColor kYellow = PaletteColour(Palette::Yellow);
inline constexpr QColor kWhite = PaletteColour(Palette::White);
inline constexpr QColor kHeadingBlue(0, 0, 192);
inline constexpr QColor kLightYellow(255, 255, 192);
inline constexpr QColor kLightCyan(192, 255, 255);

// The shades of a sunken border and of the small pictures drawn in grey: shadow, dark
// shadow, light and highlight.
inline constexpr QColor kShadow = PaletteColour(Palette::DarkGrey);
inline constexpr QColor kDarkShadow(64, 64, 64);
inline constexpr QColor kLight(212, 208, 200);
inline constexpr QColor kHighlight = kWhite;
// The grey of a disabled caption.
inline constexpr QColor kGrayText = PaletteColour(Palette::DarkGrey);

// The Compare window's chart: a light chart whose curves take the eight colours of Okabe and
// Ito, which readers with any of the common colour-vision deficiencies tell apart (black first,
// the pale yellow last), with a grid in two greys.
inline constexpr std::array<QColor, 8> kCurveColours = {
    QColor(0, 0, 0),     QColor(230, 159, 0), QColor(86, 180, 233),  QColor(0, 158, 115),
    QColor(0, 114, 178), QColor(213, 94, 0),  QColor(204, 121, 167), QColor(240, 228, 66)};
inline constexpr QColor kChartPaper = kWhite;
inline constexpr QColor kDecadeGrid(170, 170, 170);
inline constexpr QColor kFineGrid(225, 225, 225);
