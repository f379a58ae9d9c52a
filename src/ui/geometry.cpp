/*
 * Converts twips through Px, which truncates: 22815 twips become 1521 pixels.
 */
#include "ui/geometry.h"

#include <QWidget>

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void SetClientTwips(QWidget* window, int width, int height) {
  window->setFixedSize(Px(width), Px(height));
}
