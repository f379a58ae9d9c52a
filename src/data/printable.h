#pragma once

#include <QString>

// A name or path as the programs print it in messages and listings: a backslash and every
// control character written as an escape (\\, \n, \t, \r, \xNN), so that no file name can
// start a line or a field of its own in what is printed.
QString Printable(const QString& name);

// A field of a CSV file: the text as Printable writes it, in quotes when it holds "," or '"'
// (each quote doubled).
QString CsvField(const QString& text);
