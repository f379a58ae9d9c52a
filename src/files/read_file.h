#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

// Reading a whole file of bounded size, for every reader of the project's input: table files,
// the generator's input data, composition, key-data and spectrum files. Plain C++.
namespace files {

class ReadError : public std::runtime_error {
 public:
  ReadError(const std::filesystem::path& path, const std::string& reason);

  const std::filesystem::path& path() const { return path_; }
  // The reason alone: the system's words for its error, or what is wrong with the file.
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string reason_;
};

// The bytes of a plain file (links followed) of at most `maxBytes`. The file is opened without
// waiting (a FIFO would wait for a writer) and examined before it is read: a folder, a device,
// a FIFO or a socket is refused at once. Reading stops as soon as more than `maxBytes` came,
// whatever size the file system reports (a file of /proc reports 0 and may never end), and the
// file is then refused as too large. Throws ReadError; `tooLarge` is the reason given then.
std::string ReadPlainFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                          const std::string& tooLarge);

}  // namespace files
