#pragma once

#include <QWidget>
#include <functional>

// One window object per window: created on first use (its Load runs in its constructor),
// kept until it is unloaded, then created afresh at the next use.
enum class WindowId { Form1, Form3, Form4, Form5, Form6, Form7, Form11, Compare };

using WindowFactory = std::function<QWidget*()>;

void RegisterWindow(WindowId id, WindowFactory factory);
// The window, created now if it does not exist.
QWidget* Window(WindowId id);
// The window if it exists, else nullptr.
QWidget* ExistingWindow(WindowId id);
// Destroys the window (its close box); the next Window() creates it afresh.
void UnloadWindow(WindowId id);
// Destroys every window (end of the program and of each test).
void UnloadAllWindows();

template <typename T>
T* WindowAs(WindowId id) {
  return static_cast<T*>(Window(id));
}

// Hides the window if it exists; a window that does not exist is not created.
void HideIfExists(WindowId id);

// Shows the window, also when it is already shown: restored if it was minimised, raised
// above the other windows and made the active one.
void ShowInFront(QWidget* window);

// Ends the program at once with all its windows. Tests may replace what it does.
void EndProgram();
void SetEndProgramHandler(std::function<void()> handler);
