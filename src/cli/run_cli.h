#pragma once

#include <QStringList>
#include <ostream>

// The command line vestrel-cli, callable in-process. `args` are the arguments after the
// program name. Results go to `out`, messages to `err`. Returns 0 on success, 1 when the
// command could not be done (unknown material, energy out of range, refused table, missing
// data folder or input data, failed write) and 2 for a usage error. At the end `out` is
// flushed; when not all that was printed to it could be written, the reason goes to `err` and
// the status is 1 (cli/output_stream.h StreamFailure).
//
// The table folders are looked up once, like the program does (the working directory
// `workingDir`, else the installed data folder beside the executable), and the commands read
// and write there; relative paths on the command line (-o, --input) are named from
// `workingDir`. The process's working directory is never changed. The generator's input data are
// those of --input, else those installed beside the executable (data/data_folder.h).
int RunCli(const QStringList& args, const QString& workingDir, std::ostream& out,
           std::ostream& err);
