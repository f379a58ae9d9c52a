/*
 * Turns a command's raw argument list into an Arguments value and reads the shared options from
 * it. ParseArguments runs first; NumberOption, FormatOf, UnitsOf and FamilyOf then only look up
 * what it stored. Every problem is thrown as a UsageError carrying the calling command's help
 * text, so all commands report wrong usage the same way.
 */
#include "cli/options.h"

#include "materials/material_files.h"
#include "numbers/numbers_qt.h"

Arguments ParseArguments(const QStringList& args, const QStringList& valueOptions,
                         const QStringList& flagOptions, const char* help) {
  Arguments parsed;
  for (qsizetype i = 0; i < args.size(); ++i) {
    QString arg = args[i];
    // "--help" and "-h" are accepted anywhere in the list and never take a value.
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      parsed.help = true;
      continue;
    }
    // Only arguments starting with "--", plus the short "-o", count as options. A single-dash word
    // such as "-5" stays positional.
    const bool option = arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-o");
    if (!option) {
      parsed.positional << arg;
      continue;
    }
    QString value;
    bool inlineValue = false;
    const qsizetype equals = arg.indexOf(QLatin1Char('='));
    // The split is at the first '=': "--format=csv" gives name "--format" and value "csv", and
    // "--x=a=b" gives value "a=b". An empty text after '=' still counts as a given value.
    if (equals > 0) {
      value = arg.mid(equals + 1);
      arg = arg.left(equals);
      inlineValue = true;
    }
    // A flag written with '=' is not taken as a flag, so "--replace=yes" falls through to the
    // value-option check and is unknown unless it is also listed there.
    if (flagOptions.contains(arg) && !inlineValue) {
      if (parsed.flags.contains(arg))
        throw UsageError{arg + QStringLiteral(" is given twice"), help};
      parsed.flags << arg;
      continue;
    }
    if (!valueOptions.contains(arg)) {
      // The message quotes the argument as typed, including any "=value" part.
      throw UsageError{QStringLiteral("unknown option \"%1\"").arg(Printable(args[i])), help};
    }
    if (!inlineValue) {
      // The next argument is taken as the value even when it starts with "--", so "--format
      // --help" sets the format to "--help".
      if (i + 1 >= args.size()) throw UsageError{arg + QStringLiteral(" needs a value"), help};
      value = args[++i];
    }
    if (parsed.values.contains(arg))
      throw UsageError{arg + QStringLiteral(" is given twice"), help};
    parsed.values.insert(arg, value);
  }
  return parsed;
}

double NumberOption(const Arguments& args, const QString& name, const char* help) {
  // A missing option reads as empty text here. Blanks around the text are trimmed before the
  // number is read.
  const QString text = args.values.value(name).trimmed();
  double value = 0.0;
  if (ReadNumber(text, &value) != numbers::ReadResult::Read) {
    throw UsageError{QStringLiteral("%1 \"%2\" is not a number").arg(name, Printable(text)), help};
  }
  return value;
}

OutputFormat FormatOf(const Arguments& args, const char* help) {
  OutputFormat format = OutputFormat::Text;
  const QString given = args.values.value(QStringLiteral("--format"));
  // Only a --format that was given is checked; when it is absent the result stays Text. Matching
  // is exact, so "CSV" is refused.
  if (args.values.contains(QStringLiteral("--format")) && !ReadOutputFormat(given, &format)) {
    throw UsageError{
        QStringLiteral("--format \"%1\" is not one of text, csv and json").arg(Printable(given)),
        help};
  }
  return format;
}

Units UnitsOf(const Arguments& args, const char* help) {
  // "mass" is the default when --units is absent. The comparison is case-sensitive, so "Mass" is
  // refused.
  const QString given = args.values.value(QStringLiteral("--units"), QStringLiteral("mass"));
  if (given == QLatin1String("mass")) return Units::Mass;
  if (given == QLatin1String("linear")) return Units::Linear;
  throw UsageError{
      QStringLiteral("--units \"%1\" is not one of mass and linear").arg(Printable(given)), help};
}

TableFamily FamilyOf(const Arguments& args) {
  return args.has(QStringLiteral("--restricted")) ? TableFamily::Restricted
                                                  : TableFamily::Unrestricted;
}
