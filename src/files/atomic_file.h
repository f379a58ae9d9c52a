#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Writing files all or nothing, for every program of the project: the CSV files, the chart
// images, the generated tables and the custom materials of vestrel-cli. Plain C++; the Qt code
// calls it through files/atomic_file_qt.h.
//
// A file is written in full under a temporary name in the folder of its target, flushed to the
// device (fsync) and closed, and only then renamed over the target: a reader sees the old file
// or the whole new one, never a part of it, and an existing file is never emptied or cut.
// A replaced file keeps its owner and group where the system allows it (a program run by root
// that writes over another user's file leaves it that user's), and its permissions.
// After any failure the target is as it was and nothing new is left behind, no temporary file.
// A symbolic link is followed: the file it leads to is replaced and the link stays a link. A
// new file gets 0666 less the umask.
//
// Refused, each with a WriteError naming the file and the reason: a folder, a device, a FIFO or
// a socket where the file goes; an existing file that may not be written; and every failure of
// the system on the way, in the system's words ("No space left on device", "File too large"
// under a file-size limit, "File name too long", "Permission denied", ...).
namespace files {

// Symbolic links followed before a path counts as a loop, as the system counts them.
inline constexpr int kMaxLinks = 40;

// The step of the writing that failed.
enum class WriteStep {
  Check,    // the target cannot be replaced (a folder, a special file, not writable)
  Create,   // the temporary file (or a missing folder) could not be made
  Write,    // not all of the bytes reached the device
  Replace,  // the new file could not take the target's place
};

class WriteError : public std::runtime_error {
 public:
  WriteError(const std::filesystem::path& path, WriteStep step, const std::string& reason);

  // The file that could not be written, as it was given.
  const std::filesystem::path& path() const { return path_; }
  WriteStep step() const { return step_; }
  // The reason alone: the system's words for its error, or what is wrong with the target.
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  WriteStep step_;
  std::string reason_;
};

// Creates or replaces the file at `path` with `bytes`, as described above. The folder must
// exist. Throws WriteError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

struct FileContent {
  std::filesystem::path path;
  std::string_view bytes;
};

enum class MissingFolders {
  Refuse,  // a missing folder fails the writing
  Create,  // missing folders are created, and removed again after a failure
};

// Writes a set of files all or none: each file is first written in full beside its target;
// then the files of `removed` are taken away (the entries named, a link itself and not what it
// leads to; one that is not there is passed over) and the targets are replaced one after the
// other. When anything fails, the files already replaced or removed get their old contents
// back, new files and folders are removed and no temporary or backup file is left. Throws
// WriteError.
void WriteFilesAtomically(std::span<const FileContent> files,
                          MissingFolders missing = MissingFolders::Refuse,
                          std::span<const std::filesystem::path> removed = {});

// Files written afresh into a folder made for them alone (a staging folder that is moved into
// place as a whole afterwards): each is created (an existing file is refused), written and
// closed, without a sync of its own; SyncFileSystem then puts all of them on the device in one
// step. After a failure the files already written are removed. Throws WriteError.
void WriteFreshFiles(std::span<const FileContent> files);

// Flushes everything written to the file system that holds `path` to its device. Throws
// WriteError.
void SyncFileSystem(const std::filesystem::path& path);

// Flushes a folder's entries (names created, renamed or removed in it) to the device. Throws
// WriteError.
void SyncFolder(const std::filesystem::path& folder);

// An exclusive lock on a folder, held while the object lives: a second process (or a second
// lock in this one) that asks for it waits until the first lets it go. The lock goes with the
// process when it ends in any way, a crash included; nothing is left in the folder. Throws
// WriteError when the folder cannot be opened or locked.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Writes every byte to the open descriptor `fd`, whatever the number of calls it takes. Returns
// 0, or the system's error number (errno) of the write that failed.
int WriteAll(int fd, std::string_view bytes);

// For tests of the set writer: called with each target (links followed) just before its new
// file takes its place, so that a test can make that step fail. Empty: nothing is called.
void SetBeforePlacementHook(std::function<void(const std::filesystem::path& target)> hook);

// Done first at the start of each program that writes files: a write beyond the file-size
// limit (ulimit -f) then fails with "File too large" and is refused like any failed write,
// instead of SIGXFSZ ending the process with its windows and their state.
void IgnoreFileSizeSignal();

}  // namespace files
