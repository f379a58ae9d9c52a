/*
 * Reads a whole plain file into a string without letting it grow past a bound. The file is opened
 * without blocking, and fstat checks its kind and reported size. It is then read in 64 KiB pieces
 * until end of file, and refused as soon as more than the bound has come in. Each failure is
 * thrown as a ReadError carrying the system's message or the caller's `tooLarge` text.
 */
#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace files {
namespace {

std::string ReasonOf(int error) { return std::generic_category().message(error); }

}  // namespace

ReadError::ReadError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error("cannot read " + path.string() + ": " + reason),
      path_(path),
      reason_(reason) {}

std::string ReadPlainFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                          const std::string& tooLarge) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ReadError(file, "cannot open the file: " + ReasonOf(errno));
  // Closes the descriptor on every way out of the function, the throws included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0)
    throw ReadError(file, "cannot examine the file: " + ReasonOf(errno));
  if (S_ISDIR(status.st_mode)) throw ReadError(file, "is a folder, not a file");
  if (!S_ISREG(status.st_mode)) {
    throw ReadError(file, "is not a plain file (a device, a FIFO or a socket)");
  }
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) throw ReadError(file, tooLarge);
  std::string all;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A read broken off by a signal has lost nothing and is simply retried.
      if (errno == EINTR) continue;
      throw ReadError(file, "cannot read the file: " + ReasonOf(errno));
    }
    all.append(buffer, static_cast<std::size_t>(got));
    if (all.size() > maxBytes) throw ReadError(file, tooLarge);  // more than it said, or endless
  }
  return all;
}

}  // namespace files
