// Helpers of the table generator's tests: temporary folders, a small synthetic input set,
// and access to the project's real input (data/estar-input).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tablegen_test {

// A fresh empty folder under the system's temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Replaces line `lineNumber` (1-based) of a text file.
void ReplaceLine(const std::filesystem::path& file, int lineNumber, const std::string& text);

// A complete small input set in `folder`: a 97-energy grid (0.001 to 1000 MeV), elements H,
// N and O, and four materials: HYDROGEN (1), OXYGEN (8), AIR, DRY (NEAR SEA LEVEL) (99) and
// WATER, LIQUID (100). Line 6 of materials.txt is "8 OXYGEN".
void WriteSmallInput(const std::filesystem::path& folder);

// The project's copy of the real input data (data/estar-input).
std::filesystem::path EstarInput();

// Names of the files directly below `folder`, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// Entries of `folder` whose name starts with `prefix` (left-over temporary folders).
int CountEntriesStartingWith(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace tablegen_test
