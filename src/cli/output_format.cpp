/*
 * Renders the commands' results as tab-separated text, CSV or JSON. Commands build Records, or one
 * field list with its Cells, through the *Cell helpers; RecordsText or ResultText then picks the
 * form. Text and CSV share SeparatedText with a different separator, line end and field escaper,
 * while JSON goes through JsonText, JsonValue and JsonString. EqualIntervalText hands
 * equal-interval tables to the CSV writer for text and CSV, and builds a JSON record set through
 * the same numeric mask otherwise.
 */
#include "cli/output_format.h"

#include <cmath>

#include "materials/material_files.h"
#include "numbers/numbers_qt.h"

namespace {

// A text as a JSON string, UTF-8: quote and backslash escaped, control characters (C0, DEL and
// C1), the two line separators JavaScript does not accept raw and a lone surrogate written as
// \uXXXX escapes (\n, \t, \r, \b, \f where JSON has them).
std::string JsonString(const QString& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const bool pairStart = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                           QChar::isLowSurrogate(text[i + 1].unicode());
    if (pairStart) {
      out += Utf8(text.mid(i, 2));
      ++i;
      continue;
    }
    switch (c) {
      case u'"':
        out += "\\\"";
        continue;
      case u'\\':
        out += "\\\\";
        continue;
      case u'\n':
        out += "\\n";
        continue;
      case u'\t':
        out += "\\t";
        continue;
      case u'\r':
        out += "\\r";
        continue;
      case u'\b':
        out += "\\b";
        continue;
      case u'\f':
        out += "\\f";
        continue;
      default:
        break;
    }
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
        QChar::isSurrogate(c)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    } else {
      // Every other code unit is a character of the basic plane and is encoded on its own.
      out += Utf8(QString(QChar(c)));
    }
  }
  out += '"';
  return out;
}

std::string JsonValue(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Number:
      // Number cells are written unquoted with the digits the mask produced. A None cell breaks
      // out to the shared return and becomes null.
      return Utf8(cell.text);
    case Cell::Kind::Text:
      return JsonString(cell.text);
    case Cell::Kind::None:
      break;
  }
  return "null";
}

std::string JsonText(const Records& records) {
  // An empty record list prints "[]" on one line rather than brackets on two lines.
  if (records.rows.isEmpty()) return "[]\n";
  std::string out = "[\n";
  for (qsizetype r = 0; r < records.rows.size(); ++r) {
    const QList<Cell>& row = records.rows[r];
    out += "  {";
    // The loop walks the fields, not the row, so row[f] relies on every row having a cell for each
    // field.
    for (qsizetype f = 0; f < records.fields.size(); ++f) {
      if (f > 0) out += ", ";
      out += JsonString(records.fields[f].name);
      out += ": ";
      out += JsonValue(row[f]);
    }
    // A comma follows every object except the last, which keeps the array valid JSON.
    out += r + 1 < records.rows.size() ? "},\n" : "}\n";
  }
  out += "]\n";
  return out;
}

// Lines of fields: the headings (when asked for), then the records.
std::string SeparatedText(const Records& records, bool heading, QChar separator,
                          const char* lineEnd, QString (*field)(const QString&)) {
  std::string out;
  // Fields are escaped before joining, so a separator inside a field is handled by the field
  // function. Printable writes a tab as the two characters \t; CsvField quotes a comma.
  const auto line = [&](const QStringList& fields) {
    out += Utf8(fields.join(separator));
    out += lineEnd;
  };
  if (heading) {
    QStringList headings;
    for (const Field& f : records.fields) headings << field(f.heading);
    line(headings);
  }
  for (const QList<Cell>& row : records.rows) {
    QStringList fields;
    // Every cell is written through its text whatever its kind, so a None cell shows its stored
    // text, such as "---", in the text and CSV forms.
    for (const Cell& cell : row) fields << field(cell.text);
    line(fields);
  }
  return out;
}

// The fields of an equal-interval table of the family: energy and the two stopping powers.
// In mass units the headings are the export dialogs' and the JSON names end in _MeV_cm2_per_g;
// per length the headings name the unit and the JSON names end in _MeV_per_cm.
QList<Field> EqualIntervalFields(TableFamily family, bool perLength) {
  // In linear units "Collision" becomes heading "Collision (MeV/cm)" and name
  // "collision_MeV_per_cm". In mass units the heading stays "Collision" and the name is
  // "collision_MeV_cm2_per_g". The energy field is the same either way.
  const QString unit = perLength ? QStringLiteral(" (MeV/cm)") : QString();
  const QString suffix =
      perLength ? QStringLiteral("_MeV_per_cm") : QStringLiteral("_MeV_cm2_per_g");
  const auto field = [&](const char* heading, const char* name) {
    return Field{QLatin1String(heading) + unit, QLatin1String(name) + suffix};
  };
  const Field energy{QStringLiteral("MeV"), QStringLiteral("energy_MeV")};
  if (family == TableFamily::Unrestricted) {
    return {energy, field("Collision", "collision"), field("Radiate", "radiative")};
  }
  return {energy, field("Unrestricted", "unrestricted"), field("Restricted", "restricted")};
}

// The rows through the masks of the CSV file, as JSON.
QByteArray EqualIntervalJson(const QList<Field>& fields, std::span<const double> energies,
                             std::span<const std::array<double, 2>> values) {
  // One mask serves all three columns. values[i] is read for every energy index, so values must be
  // at least as long as energies.
  constexpr std::string_view mask = "0.0000E+00";
  Records records{fields, {}};
  records.rows.reserve(static_cast<qsizetype>(energies.size()));
  for (std::size_t i = 0; i < energies.size(); ++i) {
    records.rows.append({NumberCell(energies[i], mask), NumberCell(values[i][0], mask),
                         NumberCell(values[i][1], mask)});
  }
  return QByteArray::fromStdString(JsonText(records));
}

}  // namespace

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

bool ReadOutputFormat(const QString& text, OutputFormat* format) {
  if (text == QLatin1String("text")) {
    *format = OutputFormat::Text;
  } else if (text == QLatin1String("csv")) {
    *format = OutputFormat::Csv;
  } else if (text == QLatin1String("json")) {
    *format = OutputFormat::Json;
  } else {
    return false;
  }
  return true;
}

Cell NumberCell(double x, std::string_view mask) {
  // The cell keeps the mask's text even for a value that is not finite, so the text form shows
  // what the mask writes while JSON gets null.
  return {std::isfinite(x) ? Cell::Kind::Number : Cell::Kind::None, FormatMask(x, mask)};
}

Cell TextCell(const QString& text) { return {Cell::Kind::Text, text}; }

Cell ExactNumberCell(double x) {
  return {std::isfinite(x) ? Cell::Kind::Number : Cell::Kind::None, ShortestText(x)};
}

Cell NoneCell(const QString& shown) { return {Cell::Kind::None, shown}; }

// The text form escapes with Printable and prints headings only on request. CSV escapes with
// CsvField and always has a heading line. Json falls out of the switch to the shared return.
std::string RecordsText(OutputFormat format, const Records& records, bool textHeading) {
  switch (format) {
    case OutputFormat::Text:
      return SeparatedText(records, textHeading, QLatin1Char('\t'), "\n", Printable);
    case OutputFormat::Csv:
      return SeparatedText(records, true, QLatin1Char(','), "\r\n", CsvField);
    case OutputFormat::Json:
      break;
  }
  return JsonText(records);
}

std::string ResultText(OutputFormat format, const QList<Field>& fields, const QList<Cell>& cells) {
  switch (format) {
    case OutputFormat::Text: {
      std::string out;
      for (qsizetype f = 0; f < fields.size(); ++f) {
        // Heading and value are each escaped before the tab joins them, giving one line per field.
        out += Utf8(Printable(fields[f].heading) + QLatin1Char('\t') + Printable(cells[f].text));
        out += '\n';
      }
      return out;
    }
    case OutputFormat::Csv:
      // CSV wraps the single result as a one-row Records, so it gets a heading line and a value
      // line.
      return RecordsText(format, Records{fields, {cells}}, true);
    case OutputFormat::Json:
      break;
  }
  std::string out = "{";
  for (qsizetype f = 0; f < fields.size(); ++f) {
    if (f > 0) out += ", ";
    out += JsonString(fields[f].name) + ": " + JsonValue(cells[f]);
  }
  return out + "}\n";
}

QByteArray EqualIntervalText(OutputFormat format, TableFamily family, Units units,
                             std::span<const double> energies,
                             std::span<const std::array<double, 2>> values) {
  const bool perLength = units == Units::Linear;
  const QList<Field> fields = EqualIntervalFields(family, perLength);
  if (format == OutputFormat::Json) return EqualIntervalJson(fields, energies, values);
  // Mass units use the family's own CSV header. Linear units pass an explicit header built from
  // the unit-bearing headings joined by ", ".
  if (!perLength) return CsvBytes(family, energies, values);
  QStringList headings;
  for (const Field& f : fields) headings << f.heading;
  return CsvBytes(headings.join(QStringLiteral(", ")), energies, values);
}
