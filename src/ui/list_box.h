#pragma once

#include <QListWidget>

// A list that always shows when it has the focus: its frame is then drawn in the highlight
// colour, as a text box's is, whether or not a row is current and also when it holds no rows.
class FramedList : public QListWidget {
  Q_OBJECT
 public:
  explicit FramedList(QWidget* parent = nullptr) : QListWidget(parent) {}

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A list box whose Click is a choice of the user or of the program: selecting a row (with
// the mouse, the keys or setCurrentRow) reports it, and so does a click on the row that is
// already selected. A mouse press reports its row after the list has selected it. Gaining
// the focus never selects a row by itself, and clearing the list reports nothing.
class ListBox : public FramedList {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr);

  // Selects the row from the program and reports it, also when it is the row already
  // selected, as a click on it would.
  void chooseRow(int row);

 signals:
  void rowChosen(int row);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // While true, row changes are not reported (re-reading, focus).
  bool quiet_ = false;

 private:
  int rowBeforePress_ = -1;
};
