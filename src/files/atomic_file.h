#pragma once

#include <filesystem>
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
// After any failure the target is as it was and nothing new is left behind, no temporary file.
// A symbolic link is followed: the file it leads to is replaced and the link stays a link. A
// replaced file keeps its permissions; a new one gets 0666 less the umask.
//
// Refused, each with a WriteError naming the file and the reason: a folder, a device, a FIFO or
// a socket where the file goes; an existing file that may not be written; and every failure of
// the system on the way, in the system's words ("No space left on device", "File too large"
// under a file-size limit, "File name too long", "Permission denied", ...).
namespace files {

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
// then the targets are replaced one after the other. When anything fails, the files already
// replaced get their old contents back, new files and folders are removed and no temporary or
// backup file is left. Throws WriteError.
void WriteFilesAtomically(std::span<const FileContent> files,
                          MissingFolders missing = MissingFolders::Refuse);

// Done first at the start of each program that writes files: a write beyond the file-size
// limit (ulimit -f) then fails with "File too large" and is refused like any failed write,
// instead of SIGXFSZ ending the process with its windows and their state.
void IgnoreFileSizeSignal();

}  // namespace files
