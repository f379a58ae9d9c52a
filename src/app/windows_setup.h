#pragma once

#include <QString>

// Registers the factories of every window of the program with the window registry. The
// windows list and read the table folders of `dataFolder`.
void RegisterAllWindows(const QString& dataFolder);

// The folder whose table folders the windows show: the working directory when it holds any of
// STP, STC, RST, RSC, else the installed data folder when that one does, else the working
// directory (whose missing folders the windows then name in a warning).
QString ChooseDataFolder();
