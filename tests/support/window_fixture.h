#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/form6.h"
#include "app/windows_setup.h"
#include "data/table_set.h"
#include "support/fixtures.h"
#include "ui/controls.h"
#include "ui/file_list_box.h"
#include "ui/messages.h"
#include "ui/registry.h"

// The window of the registry as a T; nullptr when it does not exist (its opening was
// refused, say, for a broken air reference) or is another window. A test checks the result
// with ASSERT_NE before it uses it, so that a missing window fails the test with a message.
template <typename T>
T* ExistingAs(WindowId id) {
  return qobject_cast<T*>(ExistingWindow(id));
}

// Base of the window tests: a table folder with the standard fixture set as working
// directory, every window registered, message boxes captured instead of shown, and the end
// of the program recorded instead of quitting.
class WindowTest : public ::testing::Test {
 protected:
  struct Message {
    MessageKind kind;
    QString text;
  };

  void SetUp() override {
    dir.writeStandardSet();
    RegisterAllWindows(dir.path());
    SetMessageSink([this](MessageKind kind, const QString& text) {
      messages.push_back({kind, text});
    });
    SetEndProgramHandler([this] { programEnded = true; });
    startWindow = qobject_cast<Form6*>(Window(WindowId::Form6));
    ASSERT_NE(startWindow, nullptr) << "the start window was not made";
    startWindow->show();  // as at program start
  }

  void TearDown() override {
    UnloadAllWindows();
    QApplication::processEvents();
    SetMessageSink({});
    SetEndProgramHandler({});
  }

  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  static void ClickFile(FileListBox* list, const QString& name) {
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
  }

  static void ClickRow(QListWidget* list, int index) {
    QListWidgetItem* item = list->item(index);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  static void TypeAndEnter(TextBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }

  // The failure message for a window that is missing, with the last message box's text.
  std::string notOpened(const char* window) const {
    std::string text = std::string("the ") + window + " window is not open";
    if (!messages.empty()) text += "; last message: " + lastMessage().toStdString();
    return text;
  }

  TableSetGuard tableSet_;
  TableDir dir;
  Form6* startWindow = nullptr;  // checked by SetUp
  std::vector<Message> messages;
  bool programEnded = false;
};
