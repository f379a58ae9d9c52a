/*
 * Implements the list command: it parses the options, walks the unrestricted family and then the
 * restricted one, and builds one record per material file holding its family, its path and its
 * shown name. It then prints the records in the chosen format. Table files whose names are not
 * valid UTF-8 are gathered per family and reported afterwards on the error stream, so standard
 * output holds only the listing and the exit status stays 0.
 */
#include <QStringList>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "data/vocabulary_qt.h"
#include "materials/material_files.h"

// vestrel-cli list: the materials of both table families.

namespace {

// Help text printed for --help and attached to every UsageError this command throws.
const char kListHelp[] =
    "usage: vestrel-cli list [--format text|csv|json]\n"
    "\n"
    "Lists the materials of both table families, one line each, tab-separated:\n"
    "  FAMILY  FILE  NAME\n"
    "FAMILY is \"unrestricted\" (folders STP: elements, STC: compounds and mixtures) or\n"
    "\"restricted\" (RST, RSC); FILE is the path in the data folder (\"STC/Water, Liquid.stc\");\n"
    "NAME is the name the window shows. A backslash and control characters in FILE and NAME\n"
    "(and in every name the commands print) are written as escapes: \\\\, \\n, \\t, \\r, \\xNN.\n"
    "\n"
    "--format csv writes a heading line \"family,file,name\" and the same fields separated by\n"
    "commas, lines ending in CR LF, a field with a comma or a quote in quotes (a quote doubled);\n"
    "--format json an array of objects {\"family\", \"file\", \"name\"}, the names as JSON\n"
    "strings (quotes, backslashes and control characters escaped). text is the form above.\n"
    "\n"
    "A table file whose name is not valid UTF-8 cannot be named in a command; such files are\n"
    "left out of the list and named on stderr, their bytes beyond ASCII escaped (\\xNN).\n";

}  // namespace

int RunList(const QStringList& rawArgs, const CliContext& context, std::ostream& out,
            std::ostream& err) {
  // Options.
  const Arguments args = ParseArguments(rawArgs, {QStringLiteral("--format")}, {}, kListHelp);
  // Help is checked before the positional arguments, so "--help" given with stray words still
  // prints the help and succeeds.
  if (args.help) {
    out << kListHelp;
    return 0;
  }
  if (!args.positional.isEmpty()) {
    throw UsageError{QStringLiteral("list takes no arguments"), kListHelp};
  }
  const OutputFormat format = FormatOf(args, kListHelp);

  // Work.
  const QString& dataFolder = context.tableFolder();
  QStringList notUtf8;
  // The field headings and the JSON names are the same three words. Rows start empty and are
  // appended in family order, unrestricted first.
  Records records{{{QStringLiteral("family"), QStringLiteral("family")},
                   {QStringLiteral("file"), QStringLiteral("file")},
                   {QStringLiteral("name"), QStringLiteral("name")}},
                  {}};
  for (const TableFamily family : {TableFamily::Unrestricted, TableFamily::Restricted}) {
    for (const MaterialFile& file : ListMaterialFiles(dataFolder, family)) {
      records.rows.append(
          {TextCell(FamilyText(family)), TextCell(file.path()), TextCell(file.name)});
    }
    // Files left out are appended family by family, so the stderr message names unrestricted ones
    // before restricted ones.
    notUtf8 << TableFilesNotUtf8(dataFolder, family);
  }

  // Output.
  out << RecordsText(format, records, /*textHeading=*/false);
  // The note goes to err after the listing and leaves the exit status at 0. The wording follows
  // the count: 1 gives "table file was … rename it:", while 3 give "table files were … rename
  // them:".
  if (!notUtf8.isEmpty()) {
    err << kProgram << ": " << notUtf8.size()
        << (notUtf8.size() == 1 ? " table file was" : " table files were")
        << " left out: a name that is not valid UTF-8 cannot be given to the commands; rename "
        << (notUtf8.size() == 1 ? "it: " : "them: ") << Utf8(notUtf8.join(QStringLiteral(", ")))
        << '\n';
  }
  return 0;
}
