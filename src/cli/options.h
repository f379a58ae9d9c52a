#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "cli/output_format.h"
#include "data/vocabulary.h"
#include "materials/units.h"

// The options of a vestrel-cli command and how a command gives up.

// Exit statuses besides 0: a command that could not be done, and wrong usage.
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Wrong usage: the message, then the help text of the command (exit status 2).
struct UsageError {
  QString message;
  const char* help;
};

// A command that could not be done: the reason (exit status 1).
struct Failure {
  QString message;
};

// The arguments of one command: positional ones, options with a value ("--name VALUE" or
// "--name=VALUE") and flags.
struct Arguments {
  QStringList positional;
  QMap<QString, QString> values;
  QStringList flags;
  bool help = false;

  bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// Splits `args` into positional arguments, the options of `valueOptions` with their values and
// the flags of `flagOptions`; "--help" and "-h" set `help`. An option not in either list, an
// option given twice or a value option without its value is a UsageError with `help`.
Arguments ParseArguments(const QStringList& args, const QStringList& valueOptions,
                         const QStringList& flagOptions, const char* help);

// The number the value option `name` gives: all of its text one number (blanks around it
// allowed); a UsageError with `help` when it is not.
double NumberOption(const Arguments& args, const QString& name, const char* help);

// The --format of list, eval and table: text unless given; a UsageError with `help` for a
// format that is not text, csv or json.
OutputFormat FormatOf(const Arguments& args, const char* help);

// The family of --restricted: restricted when it is given, else unrestricted.
TableFamily FamilyOf(const Arguments& args);

// The --units of eval, table and range: mass unless given; a UsageError with `help` for units
// that are not mass or linear.
Units UnitsOf(const Arguments& args, const char* help);
