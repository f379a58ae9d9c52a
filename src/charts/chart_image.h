#pragma once

#include <QImage>
#include <QString>

class ChartSurface;

// Charts to image files, at their current look: the drawing, the visible marker lines and
// the pictures lying on the chart (legend and axis-title images).

// The chart as a picture of its client area, pixel for pixel as the window shows it.
QImage ChartPicture(const ChartSurface& surface);

// Saves the chart to `path`: SVG (real lines and text) when the name ends in ".svg", PNG
// otherwise, without regard to case, all or nothing (files/atomic_file.h). On failure returns
// false with the reason in *reason.
bool SaveChartImage(const ChartSurface& surface, const QString& path, QString* reason);

// Right-clicking the chart offers "Save chart as PNG..." and "Save chart as SVG...": a file
// dialog asks for the name, and a failure is shown as a warning. A name that would write over
// a table or into a table folder of the data folder `dataFolder` is refused with a warning
// (ui/table_refusal.h).
void EnableChartImageMenu(ChartSurface* surface, const QString& dataFolder);
