#pragma once

class QWidget;

// Layout positions are in twips; the windows are laid out at 15 twips per pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// Places a control at left, top, width, height given in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
// Gives a window a fixed client area given in twips.
void SetClientTwips(QWidget* window, int width, int height);
