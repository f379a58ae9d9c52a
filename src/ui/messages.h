#pragma once

#include <QString>
#include <functional>

class QFontMetrics;
class QWidget;

// Message boxes of the application: caption "Vestrel". A word wider than half the screen (a
// long file name) is given places to wrap, so that the box stays on the screen and shows it
// whole, with the reason on its own line below it.
inline const QString kAppTitle = QStringLiteral("Vestrel");

enum class MessageKind { Warning, Confirmation, Question };

// A warning: exclamation icon, one OK button. Blocks until OK.
void ShowWarning(QWidget* parent, const QString& text);
// A confirmation: no icon, one OK button. Blocks until OK.
void ShowConfirmation(QWidget* parent, const QString& text);
// A question: question-mark icon, Yes and No buttons, No the default (Enter and Escape answer
// No). Blocks until answered; true for Yes.
bool AskQuestion(QWidget* parent, const QString& text);

// Where messages go instead of a box (tests). An empty function restores the boxes. While a
// sink is set, a question goes to it too (MessageKind::Question) and is answered by the
// answer source, No when none is set.
using MessageSink = std::function<void(MessageKind, const QString&)>;
void SetMessageSink(MessageSink sink);
using AnswerSource = std::function<bool(const QString&)>;
void SetAnswerSource(AnswerSource answer);

// `text` with a zero-width space after each "/" and "\" of a word wider than `width` pixels
// in `metrics`, and within the parts still too wide, wherever a part reaches the width: a
// label that wraps its words can then break every line within the width. Words that fit are
// left as they are.
QString WithBreaksInLongWords(const QString& text, const QFontMetrics& metrics, int width);
