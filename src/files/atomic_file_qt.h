#pragma once

// The atomic file writer of files/atomic_file.h for the Qt code: paths and bytes as Qt holds
// them, and the reason of a failure as a text for a message box.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string_view>

#include "files/atomic_file.h"

// Creates or replaces the file at `path` with `bytes`, all or nothing (files::
// WriteFileAtomically). On failure returns false with the reason in *reason.
inline bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
  try {
    files::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                               std::string_view(bytes.constData(), bytes.size()));
    return true;
  } catch (const files::WriteError& e) {
    if (reason) {
      *reason = QString::fromStdString(e.reason());
      if (e.step() == files::WriteStep::Write) {
        *reason = QStringLiteral("not all of the data could be written; the device may be full. ") +
                  *reason;
      }
    }
    return false;
  }
}
