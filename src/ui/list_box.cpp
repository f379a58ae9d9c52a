#include "ui/list_box.h"

#include <QMouseEvent>

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!quiet_ && row >= 0) emit rowChosen(row);
  });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int clicked = row(item);
    if (clicked == rowBeforePress_) emit rowChosen(clicked);
  });
}

void ListBox::chooseRow(int row) {
  if (currentRow() == row) {
    emit rowChosen(row);
  } else {
    setCurrentRow(row);
  }
}

void ListBox::focusInEvent(QFocusEvent* event) {
  const int before = currentRow();
  quiet_ = true;
  QListWidget::focusInEvent(event);
  if (before < 0 && currentRow() >= 0) setCurrentRow(-1);
  quiet_ = false;
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  rowBeforePress_ = currentRow();
  // A row chosen with the mouse is reported once the list has taken the press (its current
  // row and its selection), so that a selection the handler makes stays.
  const bool wasQuiet = quiet_;
  quiet_ = true;
  QListWidget::mousePressEvent(event);
  quiet_ = wasQuiet;
  const int row = currentRow();
  if (!quiet_ && row >= 0 && row != rowBeforePress_) emit rowChosen(row);
}
