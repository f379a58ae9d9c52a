#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Helpers that make the file system refuse the program, for the fault tests.

// While it lives, the process's thread obeys file permission bits even when it runs as
// root: the capabilities that override them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) are
// taken out of the thread's effective set and put back at the end. Tests run as root in
// the containers, where chmod alone would stop nothing.
class PermissionsEnforced {
 public:
  PermissionsEnforced();
  ~PermissionsEnforced();
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

 private:
  bool dropped_ = false;
  unsigned saved_[2] = {0, 0};
};

// True when opening `path` for reading fails now; tests skip their permission rows when
// it does not (the capabilities could not be dropped).
bool CannotOpenForReading(const QString& path);
// True when a new file cannot be created in `folder` now.
bool CannotCreateIn(const QString& folder);

// Every entry below `folder` (hidden ones too), by its path relative to the folder: the bytes
// of a file, "<folder>" for a folder, "<link> TARGET" for a symbolic link, "<other>" for the
// rest. Two equal maps mean nothing was added, removed or changed.
QMap<QString, QByteArray> FolderContents(const QString& folder);

// While it lives, no regular file may grow beyond `bytes` (RLIMIT_FSIZE): a device that
// fills up during a write, for the code under test. The signal SIGXFSZ is left as it is:
// the program under test must deal with it itself.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long savedCurrent_ = 0, savedMax_ = 0;
};
