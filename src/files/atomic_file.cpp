#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <system_error>
#include <vector>

namespace files {
namespace {

namespace fs = std::filesystem;

// Attempts at a name that nothing has, for temporary and backup files.
constexpr int kMaxNameAttempts = 100;

const char kSpecialFileReason[] = "it names a device or another special file, not a file.";

[[noreturn]] void Fail(const fs::path& path, WriteStep step, int error) {
  throw WriteError(path, step, std::generic_category().message(error));
}

// The file a path leads to: symbolic links followed to their end. A link to nothing leads to
// the file it names, which the writing then creates.
fs::path FinalTarget(const fs::path& path) {
  fs::path current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) Fail(path, WriteStep::Check, error.value());
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  Fail(path, WriteStep::Check, ELOOP);
}

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Why a path is too long: its last name beyond what the folder's file system takes, or the
// path as a whole.
std::string TooLongReason(const fs::path& file) {
  const std::size_t nameBytes = file.filename().native().size();
  const long nameMax = ::pathconf(FolderOf(file).c_str(), _PC_NAME_MAX);
  if (nameMax > 0 && nameBytes > static_cast<std::size_t>(nameMax)) {
    return std::generic_category().message(ENAMETOOLONG) + ": the name has " +
           std::to_string(nameBytes) + " bytes, the file system takes at most " +
           std::to_string(nameMax);
  }
  return std::generic_category().message(ENAMETOOLONG);
}

// What the writing replaces.
struct Target {
  fs::path file;        // the final target, links followed
  bool exists = false;  // a file is there now
  mode_t mode = 0;      // its permissions
  uid_t owner = 0;      // its owner and group
  gid_t group = 0;
};

Target Examine(const fs::path& path) {
  Target target{FinalTarget(path)};
  struct stat status {};
  if (::stat(target.file.c_str(), &status) != 0) {
    if (errno == ENOENT) return target;  // a new file (or a missing folder, found at creating)
    if (errno == ENAMETOOLONG) throw WriteError(path, WriteStep::Check, TooLongReason(target.file));
    Fail(path, WriteStep::Check, errno);
  }
  if (S_ISDIR(status.st_mode)) Fail(path, WriteStep::Check, EISDIR);
  // Renaming over a device, a FIFO or a socket would replace the special file itself.
  if (!S_ISREG(status.st_mode)) throw WriteError(path, WriteStep::Check, kSpecialFileReason);
  if (::access(target.file.c_str(), W_OK) != 0) Fail(path, WriteStep::Check, errno);
  target.exists = true;
  target.mode = status.st_mode & 07777;
  target.owner = status.st_uid;
  target.group = status.st_gid;
  return target;
}

struct stat FileStatus(int fd) {
  struct stat status {};
  ::fstat(fd, &status);
  return status;
}

// A name in `folder`: `prefix` and six random digits. The caller makes sure nothing has it.
fs::path RandomName(const fs::path& folder, const char* prefix, std::mt19937& random) {
  return folder / (prefix + std::to_string(random() % 1000000));
}

// The bytes in a new file beside the target, on the device and closed: its path. `path` is the
// file as given, for messages. Nothing is left after a failure.
fs::path WriteTemporary(const fs::path& path, const Target& target, std::string_view bytes,
                        std::mt19937& random) {
  // Until it holds the target's permissions, the new file is the owner's alone.
  const mode_t mode = target.exists ? 0600 : 0666;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    fs::path temporary = RandomName(FolderOf(target.file), ".vestrel-", random);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) Fail(path, WriteStep::Create, errno);
    WriteStep step = WriteStep::Create;
    int error = 0;
    // The old file's owner and group where the system allows them (a user may not give a file
    // away: then it stays the writer's), before its permissions, which a change of owner may
    // clear in part.
    if (target.exists) {
      const struct stat mine = FileStatus(fd);
      if ((mine.st_uid != target.owner || mine.st_gid != target.group) &&
          ::fchown(fd, target.owner, target.group) != 0) {
        (void)::fchown(fd, static_cast<uid_t>(-1), target.group);  // at least the group
      }
      if (::fchmod(fd, target.mode) != 0) error = errno;
    }
    if (error == 0) {
      step = WriteStep::Write;
      error = WriteAll(fd, bytes);
    }
    // A file system that cannot sync says so with EINVAL; any other failure may have lost data.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
    if (error != 0) {
      ::unlink(temporary.c_str());
      Fail(path, step, error);
    }
    return temporary;
  }
  Fail(path, WriteStep::Create, EEXIST);
}

// Creates the missing folders above `file`, outermost first, and adds them to `created`.
void CreateFolders(const fs::path& file, std::vector<fs::path>* created) {
  std::vector<fs::path> missing;
  for (fs::path folder = file.parent_path(); !folder.empty() && folder != folder.parent_path();
       folder = folder.parent_path()) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) break;
    missing.push_back(folder);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) != 0) Fail(file, WriteStep::Create, errno);
    created->push_back(*it);
  }
}

// One file of a set on its way into place, or on its way out.
struct Placement {
  fs::path given;           // as the caller named it
  fs::path target;          // links followed (for a removal: the entry named)
  fs::path temporary;       // the new file until it is placed; empty for a removal
  fs::path backup;          // the old file while later files may still fail
  bool movedAside = false;  // the backup is the old file moved away, not a second link to it
  bool placed = false;      // the new file is in place, or the old one is gone
  bool removal() const { return temporary.empty(); }
};

std::function<void(const fs::path&)>& BeforePlacementHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

// Keeps the old file under a backup name while it stays in place (a second link), so that
// the rename that follows replaces it at once; where the file system has no such links, it
// moves the old file aside.
void KeepBackup(Placement& p, std::mt19937& random) {
  struct stat status {};
  if (::lstat(p.target.c_str(), &status) != 0) return;  // nothing there to keep
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const fs::path backup = RandomName(FolderOf(p.target), ".vestrel-old-", random);
    if (::link(p.target.c_str(), backup.c_str()) == 0) {
      p.backup = backup;
      return;
    }
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
      Fail(p.given, WriteStep::Replace, errno);
    }
    if (::lstat(backup.c_str(), &status) == 0) continue;
    if (::rename(p.target.c_str(), backup.c_str()) != 0) Fail(p.given, WriteStep::Replace, errno);
    p.backup = backup;
    p.movedAside = true;
    return;
  }
  Fail(p.given, WriteStep::Replace, EEXIST);
}

// Back to what was there: the old files in their places, nothing new left.
void Undo(std::vector<Placement>& placements, const std::vector<fs::path>& createdFolders) {
  for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
    if (it->backup.empty()) {
      if (it->placed) ::unlink(it->target.c_str());  // a new file
    } else if (it->placed || it->movedAside) {
      ::rename(it->backup.c_str(), it->target.c_str());
    } else {
      ::unlink(it->backup.c_str());  // the old file never left its place
    }
    if (!it->placed && !it->removal()) ::unlink(it->temporary.c_str());
  }
  for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
    ::rmdir(it->c_str());  // only when empty
  }
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

WriteError::WriteError(const std::filesystem::path& path, WriteStep step, const std::string& reason)
    : std::runtime_error("cannot write " + path.string() + ": " + reason),
      path_(path),
      step_(step),
      reason_(reason) {}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const FileContent file{path, bytes};
  WriteFilesAtomically(std::span(&file, 1));
}

void WriteFilesAtomically(std::span<const FileContent> files, MissingFolders missing,
                          std::span<const std::filesystem::path> removed) {
  std::random_device seed;
  std::mt19937 random(seed());
  std::vector<Placement> placements;
  placements.reserve(removed.size() + files.size());
  std::vector<fs::path> createdFolders;
  try {
    // The files to take away come first; each stays under a backup name until the set is whole.
    for (const fs::path& path : removed) {
      struct stat status {};
      if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) continue;
        Fail(path, WriteStep::Check, errno);
      }
      if (S_ISDIR(status.st_mode)) Fail(path, WriteStep::Check, EISDIR);
      Placement& p = placements.emplace_back();
      p.given = path;
      p.target = path;
    }
    // Every file is written in full beside its target before any target changes.
    for (const FileContent& file : files) {
      if (missing == MissingFolders::Create) CreateFolders(file.path, &createdFolders);
      const Target target = Examine(file.path);
      const fs::path temporary = WriteTemporary(file.path, target, file.bytes, random);
      Placement& p = placements.emplace_back();
      p.given = file.path;
      p.target = target.file;
      p.temporary = temporary;
    }
    // Then the old files go and each new file takes its target's place. After the last one
    // nothing can fail, so only the earlier ones keep a backup of the old file.
    for (std::size_t i = 0; i < placements.size(); ++i) {
      Placement& p = placements[i];
      if (p.removal()) {
        KeepBackup(p, random);
        if (!p.movedAside && ::unlink(p.target.c_str()) != 0) {
          Fail(p.given, WriteStep::Replace, errno);
        }
        p.placed = true;
        continue;
      }
      if (i + 1 < placements.size()) KeepBackup(p, random);
      if (BeforePlacementHook()) BeforePlacementHook()(p.target);
      if (::rename(p.temporary.c_str(), p.target.c_str()) != 0) {
        Fail(p.given, WriteStep::Replace, errno);
      }
      p.placed = true;
    }
  } catch (...) {
    Undo(placements, createdFolders);
    throw;
  }
  for (const Placement& p : placements) {
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
  }
}

void WriteFreshFiles(std::span<const FileContent> files) {
  std::vector<fs::path> written;
  try {
    for (const FileContent& file : files) {
      const int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) Fail(file.path, WriteStep::Create, errno);
      written.push_back(file.path);
      int error = WriteAll(fd, file.bytes);
      if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
      if (error != 0) Fail(file.path, WriteStep::Write, error);
    }
  } catch (...) {
    for (const fs::path& path : written) ::unlink(path.c_str());
    throw;
  }
}

void SyncFileSystem(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, WriteStep::Write, errno);
  const int error = ::syncfs(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (error != 0) Fail(path, WriteStep::Write, error);
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(folder, WriteStep::Replace, errno);
  // A file system that cannot sync a folder says so with EINVAL.
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  if (error != 0) Fail(folder, WriteStep::Replace, error);
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) Fail(folder, WriteStep::Check, errno);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    Fail(folder, WriteStep::Check, error);
  }
}

FolderLock::~FolderLock() { ::close(fd_); }  // closing lets the lock go

void SetBeforePlacementHook(std::function<void(const std::filesystem::path& target)> hook) {
  BeforePlacementHook() = std::move(hook);
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace files
