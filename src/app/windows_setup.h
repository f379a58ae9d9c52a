#pragma once

#include <QString>
#include <QStringList>

// Registers the factories of every window of the program with the window registry. The
// windows list and read the table folders of `dataFolder`; the Compare window reads the table
// generator's input data installed beside the program.
void RegisterAllWindows(const QString& dataFolder);

// Shows the program's first window for its command line (`arguments`, the program's name
// first): the start window, or with "--compare NAME..." the Compare window with those materials
// (OpenCompareWindow; the start window when it cannot open).
void ShowFirstWindow(const QStringList& arguments);

// The folder whose table folders the windows show: the working directory when it holds any of
// STP, STC, RST, RSC, else the installed data folder when that one does, else the working
// directory (whose missing folders the windows then name in a warning).
QString ChooseDataFolder();
