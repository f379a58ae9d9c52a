#pragma once

#include <QString>

#include "data/vocabulary.h"

// Where the programs find their data. The table folders (STP, STC, RST, RSC) are those of the
// working directory when it holds any of them, else those of the data folder installed beside
// the program (<bindir>/../share/vestrel/tables) when that one does; the input data of the
// table generator are installed in <bindir>/../share/vestrel/estar-input. A build folder has
// the same layout for the input data: its programs lie in bin/ and its
// share/vestrel/estar-input leads to the project's data/estar-input. The folder found is
// passed to whatever reads from it; nothing here or elsewhere changes the working directory.

// The table folder `folder` of the data folder `dataFolder`.
QString TableFolderPath(const QString& dataFolder, TableFolder folder);

// True when `folder` holds at least one of STP, STC, RST, RSC.
bool HoldsTableFolders(const QString& folder);

// The installed data folder of a program whose executable lies in `applicationDir`.
QString InstalledDataFolder(const QString& applicationDir);

// The installed input data of the table generator of a program whose executable lies in
// `applicationDir`.
QString InstalledEstarInputFolder(const QString& applicationDir);

struct DataFolderChoice {
  bool found = false;
  QString folder;     // absolute path of the folder used; "" when none was found
  QString working;    // absolute path of the working directory that was looked at
  QString installed;  // absolute path of the installed data folder that was looked at
  // When nothing was found: names both folders that were looked at (escaped, data/printable.h)
  // and what they lack.
  QString missingMessage() const;
};

// Looks in `workingDir`, then in the installed data folder of `applicationDir`.
DataFolderChoice FindDataFolder(const QString& workingDir, const QString& applicationDir);
