#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "charts/chart_surface.h"
#include "compare/curves.h"

// The Compare window's chart: the curves of up to eight materials on a light chart that takes
// whatever room the window gives it. Energy on a logarithmic axis; the values on a logarithmic
// axis, or a linear one for ratios and δ; a decade grid, both axes labelled with quantity and
// unit, a legend of the materials in their colours; a marker line at one energy.
//
// Its chart units are the axes' own: x = log10 of the energy in MeV, y = log10 of the value on
// a logarithmic value axis, the value itself on a linear one. The margins for labels, titles
// and legend keep their size in pixels, so that the whole drawing is made again when the chart
// is resized.

// What the chart shows.
struct ChartContent {
  double from = kDefaultFromEnergy;  // MeV: the energy axis
  double to = kDefaultToEnergy;
  Curves curves;                 // one curve for each material (NaN where it has no value)
  std::vector<QString> names;    // the legend, one for each material
  std::vector<QColor> colours;   // the curves' colours, one for each material
  std::optional<int> reference;  // this material only in the legend, as the reference
  bool linearValues = false;     // a linear value axis (ratios, δ), else logarithmic
  QString valueTitle;            // the value axis's title with its unit
  QString spectrumName;          // a spectrum named in the legend; "" for none
};

// The plot area's extent in chart units.
struct ChartAxes {
  double xMin = 0.0, xMax = 1.0;
  double yMin = 0.0, yMax = 1.0;
  bool logValues = true;
  // The value axis's labelled values, in chart units.
  std::vector<double> yTicks;
  double yStep = 1.0;  // between them on a linear axis
};

// The axes for the content: the energies from..to; on a logarithmic value axis whole decades
// around every value (at least one), on a linear one steps of 1, 2 or 5 times a power of ten
// around them (0 to 1 when there are no values).
ChartAxes AxesFor(const ChartContent& content);

class CompareChart : public ChartSurface {
  Q_OBJECT
 public:
  explicit CompareChart(QWidget* parent = nullptr);

  // Draws the content.
  void setContent(ChartContent content);
  const ChartContent& content() const { return content_; }
  const ChartAxes& axes() const { return axes_; }

  // The chart units of an energy (MeV) and of a value on the value axis.
  static double XOf(double energy);
  double YOf(double value) const;

  // Puts the marker line at the energy (MeV); hides it with nullopt or an energy off the axis.
  void setMarker(std::optional<double> energy);
  MarkerLine* marker() const { return marker_; }

 signals:
  // The energy under the pointer (MeV, as the pointer gives it) while it lies over the plot.
  void pointerEnergy(double energy);
  // A left click on the chart.
  void pressed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void redraw();
  void placeMarker();

  ChartContent content_;
  ChartAxes axes_;
  MarkerLine* marker_;
  std::optional<double> markerEnergy_;
};
