#pragma once

#include <QWidget>

#include "charts/chart_surface.h"

// The frames of the four charts: decade grid, frame box and axis labels. Each chart's
// steps are offered separately so that the curve drawings can put their curves between
// them; the steps draw with the pen width the caller has set.

// ---- The unrestricted window: stopping powers (upper) and csda range (lower) ----
// Grid of six decades on both axes, shared by both charts.
void DrawUnrestrictedGrid(ChartSurface& chart);
// The white box (0, 0) to (13.8, 13.8), shared by both charts.
void DrawUnrestrictedBox(ChartSurface& chart);
// Energy and stopping-power powers of ten and the axis titles of the upper chart.
void DrawStoppingPowerLabels(ChartSurface& chart);
// The csda-range powers of ten and axis title of the lower chart (no energy labels).
void DrawCsdaRangeLabels(ChartSurface& chart);

// ---- The restricted window: stopping powers (upper) and ratio to air (lower) ----
void DrawRestrictedGrid(ChartSurface& chart);
void DrawRestrictedBox(ChartSurface& chart);
void DrawRestrictedLabels(ChartSurface& chart);
void DrawRatioGrid(ChartSurface& chart);
// "1.2", "1.0", "0.8" in the chart's current (design) font size.
void DrawRatioLabels(ChartSurface& chart);
void DrawRatioBox(ChartSurface& chart);

// A power of ten: the base "10" in line at the current size, the exponent at 8 points
// with a line end, then the font size becomes sizeAfter.
void DrawPowerOfTen(ChartSurface& chart, float x, float y, const QString& exponent,
                    double sizeAfter = 16.0);

// The empty frames of both charts of the unrestricted window; hides all marker lines of
// both charts.
void DrawUnrestrictedFrames(ChartSurface& picture1, ChartSurface& picture2);
// The empty frame of the restricted upper chart; clears the lower chart, shows picture3
// (the symbol legend) and hides picture4 (the ratio-axis title); hides all marker lines.
void DrawRestrictedFrames(ChartSurface& picture1, ChartSurface& picture2, QWidget& picture3,
                          QWidget& picture4);
