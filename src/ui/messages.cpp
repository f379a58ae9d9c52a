#include "ui/messages.h"

#include <QMessageBox>

namespace {
MessageSink& sink() {
  static MessageSink s;
  return s;
}

void show(QWidget* parent, MessageKind kind, const QString& text) {
  if (sink()) {
    sink()(kind, text);
    return;
  }
  QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  kAppTitle, text, QMessageBox::Ok, parent);
  box.exec();
}
}  // namespace

void ShowWarning(QWidget* parent, const QString& text) { show(parent, MessageKind::Warning, text); }

void ShowConfirmation(QWidget* parent, const QString& text) {
  show(parent, MessageKind::Confirmation, text);
}

void SetMessageSink(MessageSink s) { sink() = std::move(s); }
