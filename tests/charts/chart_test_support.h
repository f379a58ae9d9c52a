#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <initializer_list>
#include <memory>

#include "charts/chart_surface.h"
#include "ui/drawn_picture.h"

// The four charts laid out as the two windows have them (outer twips / 15 = pixels), with
// their coordinate systems, design font sizes and marker lines.
struct UnrestrictedCharts {
  UnrestrictedCharts();
  std::unique_ptr<QWidget> window;
  ChartSurface* picture1;
  ChartSurface* picture2;
};

struct RestrictedCharts {
  RestrictedCharts();
  std::unique_ptr<QWidget> window;
  ChartSurface* picture1;
  ChartSurface* picture2;
  PictureBox* picture3;
  PictureBox* picture4;
};

// The image pixel that the chart point (x, y) lands on.
QColor ColourAt(const ChartSurface& chart, double x, double y);
QColor ColourAt(const QImage& image, const ChartSurface& chart, double x, double y);
// Pixel rectangle spanned by two chart points (inclusive, clipped to the image).
QRect PixelRect(const ChartSurface& chart, double x1, double y1, double x2, double y2);
// How many pixels of the colour lie in the rectangle.
int CountColour(const QImage& image, const QRect& rect, QColor colour);
// How many clearly light pixels (antialiased text) lie in the rectangle.
int CountLight(const QImage& image, const QRect& rect);
// Lowest row holding a white pixel inside the rectangle, -1 if none.
int LowestWhiteRow(const QImage& image, const QRect& rect);

// Every marker line of the charts is hidden (one failure per visible line).
void ExpectMarkerLinesHidden(std::initializer_list<const ChartSurface*> charts);

// Loads a synthetic unrestricted table (values times scale) into TableSet as OK does.
void LoadUnrestrictedFixture(double scale);
// Loads the air reference and a synthetic restricted table (an element's or a compound's)
// into TableSet as OK does.
void LoadRestrictedFixture(bool compound, double scale);

inline const QColor kNavyRgb(0, 0, 128);
inline const QColor kGreyRgb(128, 128, 128);
inline const QColor kWhiteRgb(255, 255, 255);
inline const QColor kYellowRgb(255, 255, 0);
inline const QColor kRedRgb(255, 0, 0);
