/*
 * Polls `find` every 10 ms from a heap timer until it returns a widget, then stops and deletes the
 * timer and runs `act` once; after 500 empty polls it records a failure and closes the active
 * popup and modal window.
 */
#include "support/when_shown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <memory>

void WhenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& act) {
  constexpr int kTries = 500;
  auto* timer = new QTimer;
  // Shared so every copy of the lambda counts the same polls.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, find, act] {
    QWidget* shown = find();
    if (shown == nullptr && ++*tries < kTries) return;
    timer->stop();
    timer->deleteLater();
    if (shown != nullptr) {
      act(shown);
      return;
    }
    ADD_FAILURE() << "the menu or dialog did not open";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  timer->start(10);
}
