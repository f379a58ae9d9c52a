#include "ui/messages.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// No word of a box is wider than this share of the screen, nor wider than the most that a
// message box makes its text before it wraps it.
constexpr int kWordWidthDivisor = 2;
constexpr int kMostWordWidth = 500;

MessageSink& sink() {
  static MessageSink s;
  return s;
}

AnswerSource& answerSource() {
  static AnswerSource a;
  return a;
}

// The widest a word of a box may be on the screen of `parent` (the primary screen without one).
int WordWidthLimit(const QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const int available = screen ? screen->availableGeometry().width() : 2 * kMostWordWidth;
  return std::min(available / kWordWidthDivisor, kMostWordWidth);
}

// Runs the box on its text, plain and made to fit the screen; the button pressed.
QMessageBox::StandardButton Exec(QMessageBox& box, const QString& text) {
  box.setTextFormat(Qt::PlainText);
  box.setText(WithBreaksInLongWords(text, box.fontMetrics(), WordWidthLimit(box.parentWidget())));
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void show(QWidget* parent, MessageKind kind, const QString& text) {
  if (sink()) {
    sink()(kind, text);
    return;
  }
  QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  kAppTitle, QString(), QMessageBox::Ok, parent);
  Exec(box, text);
}

// A word wider than `width`, with its breaks.
QString BrokenWord(QStringView word, const QFontMetrics& metrics, int width) {
  QString out;
  qsizetype partStart = 0;  // in out
  for (qsizetype i = 0; i < word.size(); ++i) {
    const QChar c = word[i];
    // Never between the halves of a surrogate pair or before a combining mark.
    const bool joined = c.isLowSurrogate() || c.isMark();
    if (!joined && i > 0 && metrics.horizontalAdvance(out.mid(partStart) + c) > width) {
      out += kZeroWidthSpace;
      partStart = out.size();
    }
    out += c;
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
      out += kZeroWidthSpace;
      partStart = out.size();
    }
  }
  return out;
}

}  // namespace

QString WithBreaksInLongWords(const QString& text, const QFontMetrics& metrics, int width) {
  QString out;
  qsizetype wordStart = 0;
  auto flushWord = [&](qsizetype end) {
    const QStringView word = QStringView(text).mid(wordStart, end - wordStart);
    out += metrics.horizontalAdvance(word.toString()) > width ? BrokenWord(word, metrics, width)
                                                              : word.toString();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!text[i].isSpace()) continue;
    flushWord(i);
    out += text[i];
    wordStart = i + 1;
  }
  flushWord(text.size());
  return out;
}

void ShowWarning(QWidget* parent, const QString& text) { show(parent, MessageKind::Warning, text); }

void ShowConfirmation(QWidget* parent, const QString& text) {
  show(parent, MessageKind::Confirmation, text);
}

bool AskQuestion(QWidget* parent, const QString& text) {
  if (sink()) {
    sink()(MessageKind::Question, text);
    return answerSource() ? answerSource()(text) : false;
  }
  QMessageBox box(QMessageBox::Question, kAppTitle, QString(), QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return Exec(box, text) == QMessageBox::Yes;
}

void SetMessageSink(MessageSink s) { sink() = std::move(s); }

void SetAnswerSource(AnswerSource a) { answerSource() = std::move(a); }
