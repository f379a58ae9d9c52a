#pragma once

#include <QStringList>
#include <ostream>

// The command line vestrel-cli, callable in-process. `args` are the arguments after the
// program name. Results go to `out`, messages to `err`. Returns 0 on success, 1 when the
// command could not be done (unknown material, energy out of range, refused table, missing
// data folder or input data, failed write) and 2 for a usage error.
//
// The table folders are looked up like the program does (the working directory, else the
// installed data folder beside the executable); while a command runs the working directory
// is that folder, and it is restored afterwards.
int RunCli(const QStringList& args, std::ostream& out, std::ostream& err);

// The input data of the table generator installed beside a program in `applicationDir`:
// <bindir>/../share/vestrel/estar-input.
QString InstalledEstarInputFolder(const QString& applicationDir);
