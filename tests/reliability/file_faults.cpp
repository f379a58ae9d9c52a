/*
 * Scoped helpers and probes for the fault tests. PermissionsEnforced removes the two
 * permission-override capabilities from the calling thread's effective set and puts back the saved
 * effective masks on destruction, but only when the drop succeeded. FileSizeLimit lowers the soft
 * RLIMIT_FSIZE and restores both saved limits on destruction. The probes report whether reading or
 * creating fails at this moment. FolderContents snapshots a tree so that a before and after map
 * can be compared.
 */
#include "reliability/file_faults.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Both capabilities are numbered below 32, so they live in the first capability word and only
// data[0] is ever masked.
constexpr unsigned kOverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool GetCaps(__user_cap_data_struct (&data)[2]) {
  // Version 3 exchanges two 32-bit words, hence the two-element array; pid 0 means the calling
  // thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}
}  // namespace

PermissionsEnforced::PermissionsEnforced() {
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  // With neither bit effective there is nothing to drop; dropped_ stays false, so the destructor
  // leaves the thread alone.
  if ((data[0].effective & kOverrideBits) == 0) return;
  // Only the effective set changes; the permitted set still holds the bits, which is what lets the
  // destructor raise them again.
  data[0].effective &= ~kOverrideBits;
  dropped_ = SetCaps(data);
}

PermissionsEnforced::~PermissionsEnforced() {
  if (!dropped_) return;
  __user_cap_data_struct data[2]{};
  // Reading first keeps the permitted and inheritable sets as they are now; only the effective
  // words are overwritten.
  if (!GetCaps(data)) return;
  data[0].effective = saved_[0];
  data[1].effective = saved_[1];
  SetCaps(data);
}

bool CannotOpenForReading(const QString& path) {
  QFile file(path);
  return !file.open(QIODevice::ReadOnly);
}

bool CannotCreateIn(const QString& folder) {
  QFile probe(QDir(folder).filePath(QStringLiteral(".probe-write")));
  // A failed open is the answer; on success the probe file is removed so the folder ends as it
  // began.
  if (!probe.open(QIODevice::WriteOnly)) return true;
  probe.close();
  probe.remove();
  return false;
}

QMap<QString, QByteArray> FolderContents(const QString& folder) {
  QMap<QString, QByteArray> contents;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  const QDir base(folder);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    // Keys are relative, e.g. "RSC/My Gel.rsc"; operator[] creates the entry that the branches
    // below fill.
    QByteArray& entry = contents[base.relativeFilePath(path)];
    // Tested before isDir and isFile, because those follow the link, so a link to a folder would
    // otherwise read as "<folder>".
    if (info.isSymLink()) {
      entry = "<link> " + info.symLinkTarget().toUtf8();
    } else if (info.isDir()) {
      entry = "<folder>";
    } else if (info.isFile()) {
      QFile file(path);
      entry = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    } else {
      entry = "<other>";
    }
  }
  return contents;
}

FileSizeLimit::FileSizeLimit(long long bytes) {
  rlimit current{};
  getrlimit(RLIMIT_FSIZE, &current);
  savedCurrent_ = current.rlim_cur;
  savedMax_ = current.rlim_max;
  // Only the soft limit drops to `bytes`; keeping the hard limit lets the destructor raise the
  // soft one back without privilege.
  rlimit limited{static_cast<rlim_t>(bytes), current.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit restored{static_cast<rlim_t>(savedCurrent_), static_cast<rlim_t>(savedMax_)};
  setrlimit(RLIMIT_FSIZE, &restored);
}
