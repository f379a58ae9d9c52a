#pragma once

#include "ui/drawn_picture.h"

// The two pictures that share the restricted ratio chart's area, drawn in white text on
// navy for the screen's device pixel ratio (ui/drawn_picture.h): the symbol legend
// (470 x 191 px, shown while no ratio chart is drawn) and the ratio-axis title (52 x 76 px,
// shown with the ratio chart).
DrawnPicture SymbolLegendPicture();
DrawnPicture RatioAxisTitlePicture();
