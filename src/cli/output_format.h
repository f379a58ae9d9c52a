#pragma once

#include <QList>
#include <QString>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "equal_interval/equal_interval.h"
#include "materials/units.h"

// The forms in which vestrel-cli prints what list, eval and table give: the text of the
// program's own (tab-separated lines, or for table the export dialogs' CSV), CSV, and JSON (an
// array of objects with named fields, units in the names), so that scripts in any language
// can take the numbers without parsing columns.

enum class OutputFormat { Text, Csv, Json };

// A text as the commands print it: UTF-8.
std::string Utf8(const QString& text);

// "text", "csv" or "json"; false for anything else.
bool ReadOutputFormat(const QString& text, OutputFormat* format);

// One value of a record.
struct Cell {
  enum class Kind {
    Number,  // a number through a display mask: text holds its digits
    Text,    // a name or a path
    None,    // a quantity without a value here ("---", "no data"): text holds what text shows
  };
  Kind kind = Kind::None;
  QString text;
};

// x through the mask (numbers module); a value that is not finite is a None cell showing what
// the mask writes for it, so that a JSON number is always a number.
Cell NumberCell(double x, std::string_view mask);
Cell TextCell(const QString& text);
Cell NoneCell(const QString& shown);
// x with every digit it has: the shortest text that reads back as x (a result given at full
// precision, e.g. in JSON); a value that is not finite is a None cell.
Cell ExactNumberCell(double x);

// One field of the records: the heading of the text and CSV forms, the name of the JSON form.
struct Field {
  QString heading;
  QString name;
};

struct Records {
  QList<Field> fields;
  QList<QList<Cell>> rows;  // each as many cells as there are fields
};

// The records in `format`:
// - Text: a line of headings (when `textHeading`), then one line a record, fields separated by
//   a tab, names and texts with a backslash and control characters escaped (Printable);
// - Csv: a line of headings, then one line a record, fields separated by "," and lines ended
//   by CR LF; texts escaped as in Text, and a field holding "," or '"' put in quotes, a quote
//   doubled;
// - Json: an array with one object a record, "name": value in the order of the fields: numbers
//   as the masks write them, texts as JSON strings (quote, backslash and control characters
//   escaped), null for a None cell. UTF-8, one record a line.
std::string RecordsText(OutputFormat format, const Records& records, bool textHeading);

// One result as named fields, in `format`:
// - Text: one line a field, its heading, a tab and its value (texts escaped as Printable does);
// - Csv: a line of headings and a line of values, as RecordsText gives one record;
// - Json: one object, "name": value in the order of the fields, on one line.
std::string ResultText(OutputFormat format, const QList<Field>& fields, const QList<Cell>& cells);

// An equal-interval table in `format`, in mass units: Text and Csv give the export dialogs' CSV
// file byte for byte (CsvHeader, CsvLine, CR LF); Json the same rows through the same masks,
// without the blank before each number. In linear units `values` are per length (MeV/cm): the
// header names the unit of the two stopping powers ("MeV, Collision (MeV/cm), Radiate
// (MeV/cm)") and the JSON fields carry it (collision_MeV_per_cm).
QByteArray EqualIntervalText(OutputFormat format, TableFamily family, Units units,
                             std::span<const double> energies,
                             std::span<const std::array<double, 2>> values);
