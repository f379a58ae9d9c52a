#include "ui/controls.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/fonts.h"
#include "ui/geometry.h"

void TextBox::setBackground(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::Base, colour);
  setPalette(p);
}

void TextBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  const LabelStyle& style) {
  auto* label = new QLabel(text, parent);
  label->setFont(
      MakeFont(style.face.isEmpty() ? kTimes : style.face, style.points, style.bold, style.italic));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, style.colour);
  if (style.boxed) {
    p.setColor(QPalette::Window, style.background);
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
  }
  label->setPalette(p);
  label->setAlignment(style.alignment);
  if (width > 0 && height > 0) {
    PlaceTwips(label, left, top, width, height);
    // A transparent label whose text runs a little wider in the substitute face is widened
    // rather than cut off (about its centre when centred); boxed labels keep their box.
    const int needed = label->sizeHint().width();
    if (!style.boxed && needed > label->width()) {
      const int extra = needed - label->width();
      const int shift = (style.alignment & Qt::AlignHCenter) ? extra / 2 : 0;
      label->setGeometry(label->x() - shift, label->y(), needed, label->height());
    }
  } else {
    label->adjustSize();
    label->move(Px(left), Px(top));
  }
  return label;
}

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  // The caption is drawn centred and wrapped at blanks when it is wider than the button.
  const int margin = 3;
  QRect area = rect().adjusted(margin, margin, -margin, -margin);
  if (!option.icon.isNull()) area.setTop(area.top() + option.iconSize.height());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height, double points, const QColor& face, const QString& toolTip,
                        const QString& fontFace) {
  auto* button = new CaptionButton(caption, parent);
  button->setFont(MakeFont(fontFace.isEmpty() ? kTimes : fontFace, points));
  QPalette p = button->palette();
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::ButtonText, kBlack);
  button->setPalette(p);
  button->setAutoFillBackground(true);
  if (!toolTip.isEmpty()) button->setToolTip(toolTip);
  PlaceTwips(button, left, top, width, height);
  return button;
}

TextBox* MakeTextBox(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                     const QColor& background, const QString& toolTip) {
  auto* box = new TextBox(parent);
  box->setFont(font);
  box->setBackground(background);
  if (!toolTip.isEmpty()) box->setToolTip(toolTip);
  PlaceTwips(box, left, top, width, height);
  return box;
}
