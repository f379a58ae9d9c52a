#pragma once

#include <QString>
#include <initializer_list>

class QWidget;
class FileListBox;

// The start window's two working-window buttons. OpenForm7 first loads the air reference of
// `dataFolder` and returns false (with a warning, the restricted window not opened) when that
// fails.
void OpenForm1(QWidget* startWindow);
bool OpenForm7(QWidget* startWindow, const QString& dataFolder);

// A warning naming each folder of these lists that does not exist, and the folder it was
// looked for in; nothing when all exist.
void WarnAboutMissingFolders(QWidget* parent, std::initializer_list<const FileListBox*> lists);
