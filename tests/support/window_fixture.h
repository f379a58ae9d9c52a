#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "controls.h"
#include "file_list_box.h"
#include "fixtures.h"
#include "messages.h"
#include "registry.h"
#include "table_set.h"
#include "windows_setup.h"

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
    TableSet = TableSetRecord{};
    dir.writeStandardSet();
    RegisterAllWindows();
    SetMessageSink([this](MessageKind kind, const QString& text) {
      messages.push_back({kind, text});
    });
    SetEndProgramHandler([this] { programEnded = true; });
    Window(WindowId::Form6)->show();  // as at program start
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

  TableDir dir;
  std::vector<Message> messages;
  bool programEnded = false;
};
