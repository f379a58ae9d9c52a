#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <streambuf>
#include <vector>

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

// The program's standard output as a stream: its bytes go to a descriptor, buffered, and the
// first write that fails (a full device, a file-size limit, a closed output) is kept with the
// system's reason; nothing more is written after it.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd);
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  ~DescriptorOutput() override;

  // The system's error number of the write that failed; 0 while none did.
  int failure() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool writeBuffered();
  int fd_;
  int error_ = 0;
  std::vector<char> buffer_;
};

// Makes sure that a standard descriptor (0, 1, 2) closed when the program starts stays taken:
// it is opened read-only on /dev/null, so that no file the program opens gets its number and a
// write to it fails ("Bad file descriptor") as a write to a closed one does. Done first at start.
void HoldClosedStandardDescriptors();

// Why `stream` failed, for a message: the system's reason when it writes through a
// DescriptorOutput that kept one, else a general one.
QString StreamFailure(const std::ostream& stream);

// Refuses (Failure) an output that would write over a table: a file with a table file's
// extension, or in a place inside one of the table folders of the data folder in use (links
// followed, data/table_target.h); an output already open that -o names (/dev/fd/N, ...) when
// its descriptor is open on such a file. Standard output without -o is never refused.
void RefuseTableOutput(const Output& output, const QString& dataFolder);

// Writes the bytes to the output: an open output as it stands (appending where it was opened
// for appending; standard output and standard error are the streams `out` and `err`), a file all
// or nothing (files/atomic_file.h). A Failure naming the output and the reason when it could not
// be written; standard output is checked when the command ends (run_cli.h). Returns the output's
// name as the command reports what it wrote there (escaped with Printable): "" for standard
// output, where the bytes stand alone.
QString WriteOutput(const Output& output, const QByteArray& bytes, std::ostream& out,
                    std::ostream& err);
