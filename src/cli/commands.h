#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "cli/options.h"
#include "data/data_folder.h"

// The commands of vestrel-cli, one file each (list_command.cpp, eval_command.cpp, ...), each
// with its help text. A command reads its options, checks them, does its work and writes its
// output: results to `out`, messages to `err`. Wrong usage is thrown as a UsageError, a command
// that cannot be done as a Failure (cli/options.h); otherwise it returns its exit status. A new
// command gets its own file and its Run function here, and a line in the dispatcher
// (run_cli.cpp) and in the main help.

// The program's name at the start of its messages.
inline constexpr char kProgram[] = "vestrel-cli";

// Where the commands find their data, looked up once for the run.
struct CliContext {
  QString workingDir;  // relative paths given on the command line are named from here
  DataFolderChoice tables;
  QString installedEstarInput;  // the generator's input data installed beside the program

  // The data folder that holds the table folders; a Failure when there is none.
  const QString& tableFolder() const {
    if (!tables.found) throw Failure{tables.missingMessage()};
    return tables.folder;
  }
};

// The signature every command has.
using CommandFunction = int (*)(const QStringList& args, const CliContext& context,
                                std::ostream& out, std::ostream& err);

// list: the materials of both table families.
int RunList(const QStringList& args, const CliContext& context, std::ostream& out,
            std::ostream& err);
// eval: the values of one material at given energies.
int RunEval(const QStringList& args, const CliContext& context, std::ostream& out,
            std::ostream& err);
// table: an equal-interval table as CSV.
int RunTable(const QStringList& args, const CliContext& context, std::ostream& out,
             std::ostream& err);
// material: the tables of a custom material, computed and written.
int RunMaterial(const QStringList& args, const CliContext& context, std::ostream& out,
                std::ostream& err);
// range: the energy whose csda range is given.
int RunRange(const QStringList& args, const CliContext& context, std::ostream& out,
             std::ostream& err);
// density-effect: δ of a material on the input grid, as the Monte Carlo codes read it.
int RunDensityEffect(const QStringList& args, const CliContext& context, std::ostream& out,
                     std::ostream& err);
// spr: a Spencer–Attix stopping-power ratio of a spectrum, or of a clinical electron beam.
int RunSpr(const QStringList& args, const CliContext& context, std::ostream& out,
           std::ostream& err);
