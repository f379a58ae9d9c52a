#pragma once

#include <QStringList>

class QWidget;

// The start window's two working-window buttons. OpenForm7 first loads the air reference
// and returns false (with a warning, the restricted window not opened) when that fails.
void OpenForm1(QWidget* startWindow);
bool OpenForm7(QWidget* startWindow);

// A warning naming each of the folders that does not exist in the working directory.
void WarnAboutMissingFolders(QWidget* parent, const QStringList& folders);
