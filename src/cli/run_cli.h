#pragma once

#include <QStringList>
#include <ostream>

// The command line vestrel-cli, callable in-process. `args` are the arguments after the
// program name. Results go to `out`, messages to `err`. Returns 0 on success, 1 when the
// command could not be done (unknown material, energy out of range, refused table, missing
// data folder or input data, failed write) and 2 for a usage error.
//
// The table folders are looked up once, like the program does (the working directory, else
// the installed data folder beside the executable), and the commands read and write there;
// the working directory never changes. The generator's input data are those of --input, else
// those installed beside the executable (data/data_folder.h).
int RunCli(const QStringList& args, std::ostream& out, std::ostream& err);
