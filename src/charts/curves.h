#pragma once

#include <QWidget>

#include "charts/chart_surface.h"
#include "data/columns.h"

// Redraws both unrestricted charts from rows 1 to 97 of the table: the collision, radiative
// and total stopping powers with their legend on picture1, then (after hiding picture1's
// marker lines and letting pending non-input events run so that the first chart shows at
// once) the csda range from row 17 on picture2, whose marker lines are hidden at the end.
void DrawUnrestrictedCurves(const UnrestrictedColumns& table, ChartSurface& picture1,
                            ChartSurface& picture2);
// The same from the columns of TableSet.
void DrawUnrestrictedCurves(ChartSurface& picture1, ChartSurface& picture2);

// Redraws both restricted charts from rows 1 to 81 of the table: the unrestricted and
// restricted collision stopping powers with their legend on picture1; on picture2, for a
// compound, the ratio to air with picture4 (ratio-axis title) shown and picture3 (symbol
// legend) hidden, otherwise nothing with picture3 shown and picture4 hidden. All marker
// lines of both charts end hidden. The table list is not touched.
void DrawRestrictedCurves(const RestrictedColumns& table, ChartSurface& picture1,
                          ChartSurface& picture2, QWidget& picture3, QWidget& picture4);
// The same from the columns of TableSet; the ratio when compoundSelected is 1.
void DrawRestrictedCurves(ChartSurface& picture1, ChartSurface& picture2, QWidget& picture3,
                          QWidget& picture4);
