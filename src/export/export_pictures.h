#pragma once

#include <QIcon>

#include "ui/drawn_picture.h"

// The pictures of the export dialogs, drawn by code for the screen's device pixel ratio
// (ui/drawn_picture.h).

// The 40 x 24 picture of the "Calculation" button: a grey arrow pointing right.
DrawnPicture CalculationArrowPicture();

// The 32 x 32 window icon of the export dialogs (and of the restricted window): a grey
// vertical axis beside a green triangle pointing right.
DrawnPicture ExportIconPicture();
QIcon ExportDialogIcon();
