/*
 * Builds the windows' controls at twips positions and gives them the program's look. MakeLabel,
 * MakeButton and MakeTextBox create each widget with font, palette colours and tool tip, then
 * place it. CaptionButton paints its own raised or sunken frame, centred icon and wrapped caption,
 * and focus dots, and lets Enter press it. TextBox adds a clicked signal, and PressOnEscape
 * installs a filter that clicks a chosen button on plain Escape.
 */
#include "ui/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/fonts.h"
#include "ui/geometry.h"

void TextBox::setBackground(const QColor& colour) {
  // Only the Base role changes, the area behind the text, so text and selection colours stay as
  // the palette had them.
  QPalette p = palette();
  p.setColor(QPalette::Base, colour);
  setPalette(p);
}

void TextBox::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first so the cursor and focus move as usual; clicked is then emitted
  // only for the left button.
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  const LabelStyle& style) {
  auto* label = new QLabel(text, parent);
  // An empty face in the style falls back to kTimes.
  label->setFont(
      MakeFont(style.face.isEmpty() ? kTimes : style.face, style.points, style.bold, style.italic));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, style.colour);
  if (style.boxed) {
    p.setColor(QPalette::Window, style.background);
    // Auto-fill is needed for the Window colour to be painted; unboxed labels stay transparent
    // over their parent.
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
  }
  label->setPalette(p);
  label->setAlignment(style.alignment);
  // A zero or negative width or height sizes the label to its text and only moves it to the given
  // position.
  if (width > 0 && height > 0) {
    PlaceTwips(label, left, top, width, height);
    // A transparent label whose text runs a little wider in the substitute face is widened
    // rather than cut off (about its centre when centred); boxed labels keep their box.
    const int needed = label->sizeHint().width();
    if (!style.boxed && needed > label->width()) {
      // For example, a centred label placed 100 px wide whose text needs 120 gets extra 20 and
      // shift 10, so it moves 10 px left and grows to 120, keeping its centre. Any other alignment
      // grows it to the right only.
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

namespace {

// Raised: white on the top and left, dark grey outside and grey inside on the bottom and
// right. Sunken (pressed): a dark grey outline and a grey inner line on the top and left.
void DrawButtonFrame(QPainter& painter, const QRect& r, bool sunken) {
  // QRect's right() and bottom() are the last pixels inside the rectangle, so the lines below fall
  // on its outermost pixels.
  const int left = r.left();
  const int top = r.top();
  const int right = r.right();
  const int bottom = r.bottom();
  if (sunken) {
    painter.setPen(kDarkShadow);
    // A one-pixel pen strokes a QRect one pixel wider and taller than its size, so it is shrunk by
    // one to keep the outline inside r.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(kShadow);
    painter.drawLine(left + 1, top + 1, right - 1, top + 1);
    painter.drawLine(left + 1, top + 1, left + 1, bottom - 1);
    return;
  }
  painter.setPen(kWhite);
  // The white lines stop one pixel short, so the dark bottom and right lines own the corners they
  // share.
  painter.drawLine(left, top, right - 1, top);
  painter.drawLine(left, top, left, bottom - 1);
  painter.setPen(kDarkShadow);
  painter.drawLine(left, bottom, right, bottom);
  painter.drawLine(right, top, right, bottom);
  painter.setPen(kShadow);
  painter.drawLine(left + 1, bottom - 1, right - 1, bottom - 1);
  painter.drawLine(right - 1, top + 1, right - 1, bottom - 1);
}

// Clicks the button when Escape reaches the window it watches.
class EscapeFilter : public QObject {
 public:
  // Parented to the window, so the filter is destroyed with it.
  EscapeFilter(QWidget* window, QAbstractButton* button) : QObject(window), button_(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only Escape without modifiers is taken and consumed; any other key or combination goes on
      // to the window as usual.
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        button_->click();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractButton* button_;
};

// Every second pixel of the rectangle's outline, in black.
void DrawFocusDots(QPainter& painter, const QRect& r) {
  painter.setPen(kBlack);
  // Corner pixels lie on both loops' paths and may be drawn twice; that changes nothing.
  for (int x = r.left(); x <= r.right(); x += 2) {
    painter.drawPoint(x, r.top());
    painter.drawPoint(x, r.bottom());
  }
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    painter.drawPoint(r.left(), y);
    painter.drawPoint(r.right(), y);
  }
}

}  // namespace

void CaptionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A checked button is drawn sunken too, as a pressed one is.
  const bool sunken = isDown() || isChecked();
  painter.fillRect(rect(), palette().color(QPalette::Button));
  DrawButtonFrame(painter, rect(), sunken);

  // The caption is drawn centred and wrapped at blanks when it is wider than the button;
  // an icon stands centred above it.
  const int margin = 3;
  const int shift = sunken ? 1 : 0;
  // The content area keeps a 3-pixel margin inside the frame and moves down and right by one pixel
  // while sunken.
  QRect area = rect().adjusted(margin, margin, -margin, -margin).translated(shift, shift);
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
  // Measured with the same wrap flags and width used for drawing, so the height counts every
  // wrapped line.
  const QRect textSize = fontMetrics().boundingRect(area, flags, text());
  const int iconHeight = icon().isNull() ? 0 : iconSize().height();
  // Centres the icon and the text as one block. For example, an area 20 high with no icon and text
  // 14 high starts the text 3 pixels below the area's top. A block taller than the area starts
  // above it.
  const int top = area.top() + (area.height() - iconHeight - textSize.height()) / 2;
  if (iconHeight > 0) {
    const QRect iconArea(area.left() + (area.width() - iconSize().width()) / 2, top,
                         iconSize().width(), iconHeight);
    icon().paint(&painter, iconArea, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
  }
  area.setTop(top + iconHeight);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, flags, text());

  // The dots sit 4 pixels inside the button and move with the content when it is sunken.
  if (hasFocus()) DrawFocusDots(painter, rect().adjusted(4, 4, -4, -4).translated(shift, shift));
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad modifier is masked out because keypad Enter carries it; Enter with Shift, Ctrl or
  // Alt goes to QPushButton.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Auto-repeats are accepted but do not click again, so holding Enter presses once.
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void PressOnEscape(QWidget* window, QAbstractButton* button) {
  // The window becomes the filter's parent and so owns it.
  window->installEventFilter(new EscapeFilter(window, button));
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height, double points, const QColor& face, const QString& toolTip,
                        const QString& fontFace) {
  auto* button = new CaptionButton(caption, parent);
  button->setFont(MakeFont(fontFace.isEmpty() ? kTimes : fontFace, points));
  QPalette p = button->palette();
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::ButtonText, kBlack);
  // paintEvent draws the caption in the Disabled group's colour while the button is disabled,
  // which is set here to kGrayText.
  p.setColor(QPalette::Disabled, QPalette::ButtonText, kGrayText);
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
