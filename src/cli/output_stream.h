#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

#include "cli/options.h"

// Where a command writes what -o names: an output the program already has open (standard
// output without -o), written as it stands, or a file, replaced all or nothing; never a table.

struct Output {
  QString given;   // FILE as given after -o; "" without -o
  int stream = 1;  // the descriptor of an output already open; -1 for a file
  QString path;    // the file's absolute path, named from the working directory (stream -1)
};

// Standard output without -o; with -o FILE, the open output FILE names (OpenStreamOf), else the
// file FILE named from `workingDir`.
Output OutputOf(const Arguments& args, const QString& workingDir);

// The descriptor of an output that the program already has open, when -o names one: "-",
// /dev/stdout, /dev/stderr, /dev/stdin, /dev/fd/N or /proc/self/fd/N (links are followed to
// such a name); -1 for any other path. Such an output is written as it is, not replaced.
int OpenStreamOf(const QString& workingDir, const QString& given);

// Writes the bytes to an open descriptor as it stands (appending where it was opened for
// appending); standard output and standard error are the streams `out` and `err`. On failure
// returns false with the reason in *reason.
bool WriteToStream(int fd, const QByteArray& bytes, std::ostream& out, std::ostream& err,
                   QString* reason);

// Refuses (Failure) an output file that would write over a table: a name with a table file's
// extension, or a place inside one of the table folders of the data folder in use (links
// followed). An output already open is never refused.
void RefuseTableOutput(const Output& output, const QString& dataFolder);

// Writes the bytes to the output: an open output with WriteToStream, a file all or nothing
// (files/atomic_file.h). A Failure naming the output and the reason when it could not be
// written. Returns the output's name as the command reports what it wrote there (escaped with
// Printable): "" for standard output, where the bytes stand alone.
QString WriteOutput(const Output& output, const QByteArray& bytes, std::ostream& out,
                    std::ostream& err);
