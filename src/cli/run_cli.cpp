/*
 * Dispatches the vestrel-cli command line. RunCommand answers the main help, or it looks up the
 * command named first in kCommands and runs it with the remaining arguments. RunCli turns a thrown
 * UsageError or Failure into a message on err and an exit status. After any command, RunCli
 * flushes `out` and counts an incomplete write as a failure.
 */
#include "cli/run_cli.h"

#include <QCoreApplication>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/output_stream.h"
#include "data/data_folder.h"
#include "materials/material_files.h"

// The dispatcher of vestrel-cli: the main help, the command named first, and the exit status
// of a usage error or a failure.

namespace {

const char kMainHelp[] =
    "usage: vestrel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Stopping powers of electrons from the tables of Vestrel, for scripts.\n"
    "\n"
    "commands:\n"
    "  list       the materials of both table families\n"
    "  eval       values of one material at given energies\n"
    "  table      an equal-interval table as CSV\n"
    "  material   compute the tables of a custom material\n"
    "  range      the energy whose csda range is given\n"
    "  density-effect  the density-effect correction of a material, as Monte Carlo codes read it\n"
    "  spr        Spencer-Attix stopping-power ratio of a spectrum or an electron beam\n"
    "\n"
    "\"vestrel-cli COMMAND --help\" describes a command. list, eval and table print text, CSV\n"
    "or JSON (--format text|csv|json).\n"
    "\n"
    "The table folders STP, STC, RST and RSC are looked for in the working directory, then in\n"
    "the data folder installed with the program (../share/vestrel/tables beside its bin folder).\n"
    "Exit status: 0 done, 1 failed (the reason is on stderr), 2 wrong usage.\n";

// Pairs a command's name on the command line with the function that runs it.
struct Command {
  const char* name;
  CommandFunction run;
};

// The commands, in the order of the main help.
constexpr Command kCommands[] = {{"list", RunList},   {"eval", RunEval},
                                 {"table", RunTable}, {"material", RunMaterial},
                                 {"range", RunRange}, {"density-effect", RunDensityEffect},
                                 {"spr", RunSpr}};

// The command named first, with the rest of the arguments; throws UsageError or Failure.
int RunCommand(const QStringList& args, const QString& workingDir, std::ostream& out,
               std::ostream& err) {
  if (args.isEmpty()) throw UsageError{QStringLiteral("a command is missing"), kMainHelp};
  const QString& command = args.first();
  // Three spellings of help are accepted, and the help is printed before the data folder is looked
  // up.
  if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
      command == QLatin1String("help")) {
    out << kMainHelp;
    return 0;
  }
  const QString applicationDir = QCoreApplication::applicationDirPath();
  // The context is built once, from the working directory and the program's own folder, and it is
  // passed to whichever command runs.
  const CliContext context{workingDir, FindDataFolder(workingDir, applicationDir),
                           InstalledEstarInputFolder(applicationDir)};
  for (const Command& c : kCommands) {
    // Names are compared exactly, and the command receives the arguments after its name.
    if (command == QLatin1String(c.name)) return c.run(args.mid(1), context, out, err);
  }
  throw UsageError{QStringLiteral("unknown command \"%1\"").arg(Printable(command)), kMainHelp};
}

}  // namespace

int RunCli(const QStringList& args, const QString& workingDir, std::ostream& out,
           std::ostream& err) {
  int status = 0;
  try {
    status = RunCommand(args, workingDir, out, err);
  } catch (const UsageError& e) {
    err << kProgram << ": " << Utf8(e.message) << "\n\n" << e.help;
    // A usage error prints the help after the message and gives status kUsage.
    status = kUsage;
  } catch (const Failure& e) {
    err << kProgram << ": " << Utf8(e.message) << '\n';
    status = kFailed;
  }
  // What a command printed counts only when all of it was written.
  out.flush();
  // A failed flush, or an earlier failed write, leaves the stream bad.
  if (!out) {
    err << kProgram << ": the output could not be written in full to standard output: "
        << Utf8(StreamFailure(out)) << '\n';
    // A status that is already nonzero is kept: a usage error stays kUsage, while a command that
    // succeeded but whose output was cut short becomes kFailed.
    return status == 0 ? kFailed : status;
  }
  return status;
}
