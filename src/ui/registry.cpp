/*
 * Keeps one lazily created window for each WindowId in a function-local map, next to the factory
 * registered for it. Window creates the window through that factory on first use. Because the
 * pointer is a QPointer, an entry goes null by itself when its window is deleted anywhere.
 * UnloadWindow defers the deletion, UnloadAllWindows deletes at once, and EndProgram either calls
 * a replacement handler or hides every window and quits.
 */
#include "ui/registry.h"

#include <QApplication>
#include <QPointer>
#include <map>

namespace {
struct Entry {
  WindowFactory factory;
  QPointer<QWidget> window;
};
std::map<WindowId, Entry>& entries() {
  static std::map<WindowId, Entry> e;
  return e;
}
std::function<void()>& endHandler() {
  static std::function<void()> h;
  return h;
}
}  // namespace

void RegisterWindow(WindowId id, WindowFactory factory) {
  entries()[id].factory = std::move(factory);
}

QWidget* Window(WindowId id) {
  // operator[] inserts an empty entry for an id that was never registered; the assert catches the
  // missing factory in debug builds.
  Entry& entry = entries()[id];
  if (!entry.window) {
    Q_ASSERT(entry.factory);
    entry.window = entry.factory();
  }
  return entry.window;
}

QWidget* ExistingWindow(WindowId id) {
  auto it = entries().find(id);
  return it == entries().end() ? nullptr : it->second.window.data();
}

void UnloadWindow(WindowId id) {
  auto it = entries().find(id);
  if (it == entries().end() || !it->second.window) return;
  QWidget* w = it->second.window;
  it->second.window = nullptr;
  w->hide();
  w->deleteLater();
}

void UnloadAllWindows() {
  for (auto& [id, entry] : entries()) {
    delete entry.window.data();
    entry.window = nullptr;
  }
}

void HideIfExists(WindowId id) {
  if (QWidget* w = ExistingWindow(id)) w->hide();
}

void ShowInFront(QWidget* window) {
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

void EndProgram() {
  if (endHandler()) {
    endHandler()();
    return;
  }
  for (auto& [id, entry] : entries()) {
    if (entry.window) entry.window->hide();
  }
  QApplication::quit();
}

void SetEndProgramHandler(std::function<void()> handler) { endHandler() = std::move(handler); }
