/*
 * Printable copies a name character by character, escaping backslashes and control characters so
 * that only printable text remains; CsvField builds on it and adds CSV quoting.
 */
#include "data/printable.h"

QString Printable(const QString& name) {
  QString printed;
  printed.reserve(name.size());
  for (const QChar c : name) {
    if (c == QLatin1Char('\\')) {
      printed += QLatin1String("\\\\");
    } else if (c == QLatin1Char('\n')) {
      printed += QLatin1String("\\n");
    } else if (c == QLatin1Char('\t')) {
      printed += QLatin1String("\\t");
    } else if (c == QLatin1Char('\r')) {
      printed += QLatin1String("\\r");
    } else if (c.category() == QChar::Other_Control) {
      // Two lowercase hex digits, high nibble first: U+001B gives \x1b.
      static const char kHex[] = "0123456789abcdef";
      const char16_t code = c.unicode();  // every control character is below 0x100
      printed += QLatin1String("\\x");
      printed += QLatin1Char(kHex[(code >> 4) & 0xF]);
      printed += QLatin1Char(kHex[code & 0xF]);
    } else {
      printed += c;
    }
  }
  return printed;
}

QString CsvField(const QString& text) {
  QString field = Printable(text);
  // A newline needs no quoting here, since Printable has already escaped it.
  if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))) {
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    field = QLatin1Char('"') + field + QLatin1Char('"');
  }
  return field;
}
