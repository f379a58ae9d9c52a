#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

// For tests that drive a menu or a modal dialog, which runs its own event loop: runs `act` on
// the widget `find` gives once there is one (polled every 10 ms). After 5 s without one the
// test fails, and the popup or modal window open then is closed, so that the test ends instead
// of waiting for ever.
void WhenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& act);

// The modal window in front, as a T; nullptr when there is none or it is another window.
template <typename T>
QWidget* ModalAs() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}
