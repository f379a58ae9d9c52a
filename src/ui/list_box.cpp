#include "ui/list_box.h"

#include <QMouseEvent>
#include <QPainter>

bool FramedList::event(QEvent* event) {
  const bool handled = QListWidget::event(event);
  // The list's own paint event paints its frame; the rows lie inside it, on the viewport.
  if (event->type() == QEvent::Paint && hasFocus()) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  return handled;
}

void FramedList::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  update();
}

void FramedList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  update();
}

ListBox::ListBox(QWidget* parent) : FramedList(parent) {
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
  FramedList::focusInEvent(event);
  if (before < 0 && currentRow() >= 0) setCurrentRow(-1);
  quiet_ = false;
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  rowBeforePress_ = currentRow();
  // A row chosen with the mouse is reported once the list has taken the press (its current
  // row and its selection), so that a selection the handler makes stays.
  const bool wasQuiet = quiet_;
  quiet_ = true;
  FramedList::mousePressEvent(event);
  quiet_ = wasQuiet;
  const int row = currentRow();
  if (!quiet_ && row >= 0 && row != rowBeforePress_) emit rowChosen(row);
}
