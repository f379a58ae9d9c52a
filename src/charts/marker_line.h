#pragma once

#include <QColor>
#include <QRect>
#include <memory>
#include <vector>

#include "ui/colours.h"

class ChartMapping;
class ChartSurface;
class MarkerLine;
class QPainter;

using MarkerLines = std::vector<std::unique_ptr<MarkerLine>>;

// A line control lying on a chart: two end points in the chart's units, one pixel wide,
// solid, in a palette colour. It is painted above the chart's drawing; moving, showing or
// hiding it repaints the pixels of the surface it covered and covers, and never touches the
// chart's drawing.
class MarkerLine {
 public:
  MarkerLine(const MarkerLine&) = delete;
  MarkerLine& operator=(const MarkerLine&) = delete;

  float x1() const { return x1_; }
  float y1() const { return y1_; }
  float x2() const { return x2_; }
  float y2() const { return y2_; }
  // Both x ends (a vertical line) or both y ends (a horizontal line) to one value.
  void setX(float x);
  void setY(float y);
  // Both ends anew (a line whose chart's units changed).
  void setEnds(float x1, float y1, float x2, float y2);

  void show();
  void hide();
  bool isVisible() const { return visible_; }

  QColor colour() const;

  // The client pixels the line covers when it is visible, square caps included; empty when
  // it is hidden or lies off the chart.
  QRect coveredPixels(const ChartMapping& mapping) const;

 private:
  friend class ChartSurface;
  MarkerLine(ChartSurface* owner, Palette colour, float x1, float y1, float x2, float y2);
  // Schedules a repaint of the surface's pixels the line covers now.
  void repaintCovered();

  ChartSurface* owner_;
  Palette colour_;
  float x1_, y1_, x2_, y2_;
  bool visible_ = true;
};

// The visible marker lines onto `painter` in client pixels, within the client area: stroked
// one pixel wide on any device.
void PaintMarkerLines(QPainter& painter, const MarkerLines& lines, const ChartMapping& mapping);
