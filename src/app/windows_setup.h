#pragma once

#include <QString>

// Registers the factories of every window of the program with the window registry.
void RegisterAllWindows();

// Makes the table folders reachable from the working directory: when it holds none of
// STP, STC, RST, RSC and the installed data folder does, the working directory becomes that
// folder. Returns the folder that is used.
QString ChooseDataFolder();
