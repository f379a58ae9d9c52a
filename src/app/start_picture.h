#pragma once

#include <QImage>

// The start window's background: 1128 x 636 pixels, drawn by the program itself (a field of
// stopping-power curves on a dark blue ground).
QImage StartPicture();
