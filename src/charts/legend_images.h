#pragma once

#include <QImage>

// The two pictures that share the restricted ratio chart's area, drawn in white text on
// navy: the symbol legend (470 x 191 px, shown while no ratio chart is drawn) and the
// ratio-axis title (52 x 76 px, shown with the ratio chart).
QImage SymbolLegendImage();
QImage RatioAxisTitleImage();
