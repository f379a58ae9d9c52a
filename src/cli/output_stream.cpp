/*
 * Resolves what -o names into an Output and writes a command's bytes there. OutputOf calls
 * OpenStreamOf to tell a name for a descriptor already open (found through symbolic links) from a
 * plain file. RefuseTableOutput then checks either kind against the table folders. WriteOutput
 * sends the bytes through `out`, through `err`, straight to the descriptor, or into the file,
 * replaced atomically. DescriptorOutput is the streambuf behind standard output, and StreamFailure
 * turns the error number it keeps into the reason reported.
 */
#include "cli/output_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <system_error>

#include "data/data_folder.h"
#include "data/table_target.h"
#include "data/vocabulary_qt.h"
#include "equal_interval/equal_interval.h"
#include "files/atomic_file.h"
#include "files/atomic_file_qt.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"

namespace {

// The system's words for an error number, as a sentence.
QString SystemReason(int error) {
  return QString::fromStdString(std::generic_category().message(error)) + QLatin1Char('.');
}

}  // namespace

Output OutputOf(const Arguments& args, const QString& workingDir) {
  Output output;
  // Without -o the default Output stands: `given` is empty and stream is 1, which
  // RefuseTableOutput and WriteOutput read as plain standard output.
  if (!args.values.contains(QStringLiteral("-o"))) return output;
  output.given = args.values.value(QStringLiteral("-o"));
  output.stream = OpenStreamOf(workingDir, output.given);
  // The path is filled only for a file; an open descriptor keeps an empty path and is named by
  // `given` in messages.
  if (output.stream < 0) output.path = QDir(workingDir).absoluteFilePath(output.given);
  return output;
}

int OpenStreamOf(const QString& workingDir, const QString& given) {
  if (given == QLatin1String("-")) return 1;
  // Built once, at the first call, with this process's id, so /proc/<own pid>/fd/N counts as well
  // as /proc/self/fd/N; at most nine digits keep N within an int.
  static const QRegularExpression numbered(
      QStringLiteral("^(?:/dev/fd|/proc/(?:self|thread-self|%1)/fd)/([0-9]{1,9})$")
          .arg(QCoreApplication::applicationPid()));
  // A relative name is made absolute from workingDir, not from the process's own working
  // directory.
  QString path = QDir(workingDir).absoluteFilePath(given);
  // Each turn compares the path with the standard names, then follows one symbolic link; a chain
  // longer than files::kMaxLinks, or a loop, ends as -1, a file. For example, a link out.txt ->
  // /dev/stderr gives 2 on the second turn.
  for (int link = 0; link < files::kMaxLinks; ++link) {
    if (path == QLatin1String("/dev/stdin")) return 0;
    if (path == QLatin1String("/dev/stdout")) return 1;
    if (path == QLatin1String("/dev/stderr")) return 2;
    const QRegularExpressionMatch match = numbered.match(path);
    if (match.hasMatch()) return static_cast<int>(LeadingNumber(match.captured(1)));
    const QFileInfo info(path);
    // A path that is neither a link nor a descriptor name is an ordinary file, to be replaced.
    if (!info.isSymLink()) return -1;
    path = info.symLinkTarget();
  }
  return -1;
}

// Output gathers in a 64 KiB buffer handed to the streambuf as its put area; nothing reaches the
// descriptor until the buffer fills, sync is called or the object is destroyed.
DescriptorOutput::DescriptorOutput(int fd) : fd_(fd), buffer_(std::size_t{64} * 1024) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Writes whatever is still buffered; a failure here cannot be reported and only stays in error_.
DescriptorOutput::~DescriptorOutput() { writeBuffered(); }

bool DescriptorOutput::writeBuffered() {
  const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // Once a write has failed, later calls skip writing, yet the put area is still reset below, so
  // the pending bytes are dropped and the buffer can take new ones.
  if (error_ == 0 && !pending.empty()) error_ = files::WriteAll(fd_, pending);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

// Called by the stream when the put area is full: the buffer is written first, then c goes into
// the now empty buffer. Returning eof after a failed write makes the ostream set badbit, which
// RunCli checks.
DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!writeBuffered()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorOutput::sync() { return writeBuffered() ? 0 : -1; }

void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Skips a descriptor that is open, and one for which fcntl fails for a reason other than
    // EBADF; only a closed one is filled.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY);  // the lowest free number: this one
    // Lower numbers were filled on earlier turns, so open normally returns fd itself; otherwise
    // the new descriptor is moved onto fd and the extra one is closed.
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

QString StreamFailure(const std::ostream& stream) {
  // Only a stream whose buffer is a DescriptorOutput has a system error number to give.
  const auto* descriptor = dynamic_cast<const DescriptorOutput*>(stream.rdbuf());
  if (descriptor != nullptr && descriptor->failure() != 0) {
    return SystemReason(descriptor->failure());
  }
  return QStringLiteral("not all of the data could be written to the stream.");
}

namespace {

// Writes the bytes to an open descriptor other than standard output as it stands (appending
// where it was opened for appending); standard error is the stream `err`. On failure returns
// false with the reason in *reason.
bool WriteToStream(int fd, const QByteArray& bytes, std::ostream& err, QString* reason) {
  // Standard error goes through `err` and is flushed at once, which keeps these bytes in order
  // with the messages already written to that stream.
  if (fd == 2) {
    err.write(bytes.constData(), bytes.size());
    err.flush();
    if (!err) *reason = StreamFailure(err);
    return static_cast<bool>(err);
  }
  // Any other descriptor is written directly, at its current position, with no buffering.
  const int error = files::WriteAll(
      fd, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (error != 0) {
    *reason = SystemReason(error);
    return false;
  }
  return true;
}

}  // namespace

void RefuseTableOutput(const Output& output, const QString& dataFolder) {
  // Without -o the output is standard output, which is not checked.
  if (output.stream >= 0 && output.given.isEmpty()) return;  // standard output, as it was given
  // An open output is the file its descriptor is open on: the system's link for it leads there.
  const bool open = output.stream >= 0;
  // For a descriptor, its /proc/self/fd/N link is handed over so that TableTargetOf resolves it to
  // the file actually open; for example, -o /dev/fd/3 is checked as /proc/self/fd/3.
  const TableTarget target = TableTargetOf(
      open ? QStringLiteral("/proc/self/fd/%1").arg(output.stream) : output.path, dataFolder);
  const QString shown =
      open ? QStringLiteral("%1 is open on %2: it")
                 .arg(Printable(output.given), Printable(QDir::toNativeSeparators(target.resolved)))
           : Printable(QDir::toNativeSeparators(output.path));
  switch (target.kind) {
    case TableTarget::Kind::None:
      return;
    case TableTarget::Kind::TableFile:
      throw Failure{QStringLiteral("%1 would be a table file (extension %2); the output needs "
                                   "another name.")
                        .arg(shown, ExtensionText(target.folder))};
    case TableTarget::Kind::InTableFolder:
      throw Failure{QStringLiteral("%1 lies in the table folder %2; the program does not write "
                                   "into its table folders. Give -o a path elsewhere.")
                        .arg(shown, Printable(QDir::toNativeSeparators(target.tableFolder)))};
  }
}

QString WriteOutput(const Output& output, const QByteArray& bytes, std::ostream& out,
                    std::ostream& err) {
  // Standard output is written through `out`, with no check here.
  if (output.stream == 1) {
    // The bytes stand alone, as without -o; whether all of them were written is checked with
    // all that the command prints, when it ends (RunCli).
    out.write(bytes.constData(), bytes.size());
    return QString();
  }
  QString reason;
  if (output.stream >= 0) {
    if (!WriteToStream(output.stream, bytes, err, &reason)) {
      throw Failure{NotSavedMessage(Printable(output.given), reason).trimmed()};
    }
    // An open descriptor is reported by the name given after -o, such as /dev/fd/3.
    return Printable(output.given);
  }
  // A file is replaced all or nothing; on failure the message names its absolute path.
  if (!WriteFileAtomically(output.path, bytes, &reason)) {
    throw Failure{NotSavedMessage(Printable(output.path), reason).trimmed()};
  }
  return Printable(QDir::toNativeSeparators(output.path));
}
