#pragma once

#include <QString>

// The writers of the desktop program (the export dialogs' Save, the charts' pictures) ask here
// before they write, as vestrel-cli -o does (data/table_target.h): no CSV file or picture ever
// replaces a table or lands in a table folder in use, through a link or otherwise.

// Why nothing may be written at `path` with the table folders of `dataFolder` in use, as the
// sentence of a warning that names the table file or the table folder; empty when it may.
QString TableWriteRefusal(const QString& path, const QString& dataFolder);
