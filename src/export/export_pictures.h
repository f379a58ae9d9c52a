#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the export dialogs, drawn by code.

// The picture of the "Calculation" button: a grey arrow pointing right.
QPixmap CalculationArrowPicture();

// The 32 x 32 window icon of the export dialogs (and of the restricted window): a grey
// vertical axis beside a green triangle pointing right.
QPixmap ExportIconPicture();
QIcon ExportDialogIcon();
