#pragma once

#include <QString>
#include <functional>

class QWidget;

// Message boxes of the application: caption "Vestrel", one OK button.
inline const QString kAppTitle = QStringLiteral("Vestrel");

enum class MessageKind { Warning, Confirmation };

// A warning: exclamation icon, one OK button. Blocks until OK.
void ShowWarning(QWidget* parent, const QString& text);
// A confirmation: no icon, one OK button. Blocks until OK.
void ShowConfirmation(QWidget* parent, const QString& text);

// Where messages go instead of a box (tests). An empty function restores the boxes.
using MessageSink = std::function<void(MessageKind, const QString&)>;
void SetMessageSink(MessageSink sink);
