#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "ui/colours.h"

// A text box that also reports a mouse click (Click event); Enter is reported by
// QLineEdit::returnPressed without any beep.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  void setBackground(const QColor& colour);
  // Sets the text only when it differs, so that showing the same value again (the mouse
  // moving within one row of a chart) does not repaint the box.
  void showText(const QString& text) {
    if (QLineEdit::text() != text) setText(text);
  }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// A button as the layout's desktop draws it: a flat face in the palette's Button colour in a
// plain raised frame (sunken while pressed, the content one pixel lower and to the right),
// a dotted rectangle inside the caption area while it has the focus, and a caption (below
// the icon, if there is one) that wraps onto more lines when it is wider than the button,
// grey while the button is disabled. Enter and keypad Enter press it when it has the
// focus, as Space does.
class CaptionButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

struct LabelStyle {
  QString face;
  double points = 14.25;
  QColor colour = kHeadingBlue;
  bool boxed = false;                // single border, opaque background
  QColor background = kLightYellow;  // used when boxed
  bool bold = false;
  bool italic = false;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

// A label at a twips position (width and height 0: sized to its text).
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  const LabelStyle& style);

// A button at a twips position with a face colour, caption font and tool tip.
QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height, double points, const QColor& face = kLightYellow,
                        const QString& toolTip = QString(), const QString& fontFace = QString());

// Escape pressed in `window` (and left alone by the control that has the focus) presses
// `button` as a click does: the window's Close or Cancel.
void PressOnEscape(QWidget* window, QAbstractButton* button);

// A text box at a twips position.
TextBox* MakeTextBox(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                     const QColor& background = kWhite, const QString& toolTip = QString());
