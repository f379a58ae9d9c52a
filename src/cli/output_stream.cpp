#include "cli/output_stream.h"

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
#include "files/atomic_file_qt.h"
#include "materials/material_files.h"
#include "numbers/numbers_qt.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

Output OutputOf(const Arguments& args, const QString& workingDir) {
  Output output;
  if (!args.values.contains(QStringLiteral("-o"))) return output;
  output.given = args.values.value(QStringLiteral("-o"));
  output.stream = OpenStreamOf(workingDir, output.given);
  if (output.stream < 0) output.path = QDir(workingDir).absoluteFilePath(output.given);
  return output;
}

int OpenStreamOf(const QString& workingDir, const QString& given) {
  if (given == QLatin1String("-")) return 1;
  static const QRegularExpression numbered(
      QStringLiteral("^(?:/dev/fd|/proc/(?:self|thread-self|%1)/fd)/([0-9]{1,9})$")
          .arg(QCoreApplication::applicationPid()));
  QString path = QDir(workingDir).absoluteFilePath(given);
  for (int link = 0; link < 40; ++link) {
    if (path == QLatin1String("/dev/stdin")) return 0;
    if (path == QLatin1String("/dev/stdout")) return 1;
    if (path == QLatin1String("/dev/stderr")) return 2;
    const QRegularExpressionMatch match = numbered.match(path);
    if (match.hasMatch()) return static_cast<int>(LeadingNumber(match.captured(1)));
    const QFileInfo info(path);
    if (!info.isSymLink()) return -1;
    path = info.symLinkTarget();
  }
  return -1;
}

bool WriteToStream(int fd, const QByteArray& bytes, std::ostream& out, std::ostream& err,
                   QString* reason) {
  if (fd == 1 || fd == 2) {
    std::ostream& stream = fd == 1 ? out : err;
    stream.write(bytes.constData(), bytes.size());
    stream.flush();
    if (!stream) *reason = QStringLiteral("not all of the data could be written to the stream.");
    return static_cast<bool>(stream);
  }
#if defined(Q_OS_UNIX)
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      *reason = QString::fromStdString(std::generic_category().message(errno)) + QLatin1Char('.');
      return false;
    }
    done += written;
  }
  return true;
#else
  *reason = QStringLiteral("this system cannot write to an open descriptor.");
  return false;
#endif
}

void RefuseTableOutput(const Output& output, const QString& dataFolder) {
  if (output.stream >= 0) return;
  const TableTarget target = TableTargetOf(output.path, dataFolder);
  const QString shown = Printable(QDir::toNativeSeparators(output.path));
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
  QString reason;
  if (output.stream >= 0) {
    if (!WriteToStream(output.stream, bytes, out, err, &reason)) {
      const QString name =
          output.given.isEmpty() ? QStringLiteral("standard output") : Printable(output.given);
      throw Failure{NotSavedMessage(name, reason).trimmed()};
    }
    // On standard output the bytes stand alone, as without -o.
    return output.stream == 1 ? QString() : Printable(output.given);
  }
  if (!WriteFileAtomically(output.path, bytes, &reason)) {
    throw Failure{NotSavedMessage(Printable(output.path), reason).trimmed()};
  }
  return Printable(QDir::toNativeSeparators(output.path));
}
