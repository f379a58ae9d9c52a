#pragma once

#include <QString>

#include "data/vocabulary.h"

// Whether writing a file would write over a table: every writer of the programs (the export
// dialogs, the chart pictures, vestrel-cli -o) asks before it writes, so that no CSV file or
// picture ever replaces a table, through a link or otherwise.

struct TableTarget {
  enum class Kind {
    None,           // the path may be written
    TableFile,      // its name, or the name of the file its links lead to, is a table file's
    InTableFolder,  // the file its links lead to lies inside a table folder in use
  };
  Kind kind = Kind::None;
  TableFolder folder = TableFolder::Stp;  // whose extension (TableFile) or folder (InTableFolder)
  QString resolved;                       // the file the path leads to, links followed (absolute)
  QString tableFolder;  // InTableFolder: the table folder it lies in (absolute, links followed)
};

// What writing at `path` would replace, `path` absolute or named from the working directory:
// symbolic links are followed to their end, also a link to nothing (which the writing would
// create) and a chain of links; the folders on the way are resolved too. A name with a table
// file's extension (.stp, .stc, .rst, .rsc in any case), given or reached, is a TableFile; a file
// inside one of the four table folders of `dataFolder` is InTableFolder.
TableTarget TableTargetOf(const QString& path, const QString& dataFolder);
