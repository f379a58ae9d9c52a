/*
 * Provides the tests' file helpers: a uniquely named temporary folder that is deleted with its
 * contents on destruction, whole-file binary read and write, single-line replacement, a synthetic
 * input set, and folder listings. WriteSmallInput writes its five input files through WriteBytes.
 * ReplaceLine rereads a file through ReadBytes and writes it back, so a test can alter one line of
 * those inputs. The real input folder and the committed tables come from paths fixed at build
 * time.
 */
#include "tablegen/tablegen_fixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace tablegen_test {

TempFolder::TempFolder() {
  std::random_device seed;
  // There are up to 100 random names. create_directory returns false when the name already exists,
  // which leads to another try; after 100 misses the constructor throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        fs::temp_directory_path() / ("vestrel-tablegen-test-" + std::to_string(seed()));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // istreambuf_iterator copies every byte unchanged, including CR characters.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The stream is checked after writing, so a failure to open and a failure to write both throw.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ReplaceLine(const fs::path& file, int lineNumber, const std::string& text) {
  std::istringstream in(ReadBytes(file));
  std::string result;
  std::string line;
  // getline drops each '\n' and every line is written back with one, so the result always ends in
  // a newline. A CR stays part of its line, and a line number past the end changes nothing.
  for (int number = 1; std::getline(in, line); ++number) {
    result += (number == lineNumber ? text : line) + "\n";
  }
  WriteBytes(file, result);
}

void WriteSmallInput(const fs::path& folder) {
  std::vector<double> grid;
  // This gives 97 energies, 16 per decade, from 1e-3 to 1e3 MeV.
  for (int i = 0; i <= 96; ++i) grid.push_back(1e-3 * std::pow(10.0, i / 16.0));
  // Each decade point is overwritten with an exact power of ten (grid[16] = 0.01, grid[48] = 1),
  // so energies such as 1 MeV can be matched exactly.
  for (int decade = 0; decade <= 6; ++decade)
    grid[std::size_t{16} * decade] = 1e-3 * std::pow(10, decade);
  std::ostringstream energies;
  // 17 significant digits are enough for every double to read back as the same value.
  energies.precision(17);
  energies << "# 97 kinetic energies, MeV\n";
  for (double e : grid) energies << e << "\n";
  WriteBytes(folder / "energy-grid.txt", energies.str());

  WriteBytes(folder / "atomic-weights.txt",
             "# Z  atomic weight\n1 1.00794\n7 14.00674\n8 15.9994\n");
  WriteBytes(folder / "shells.txt",
             "# Z shells / occupations / binding energies (eV)\n"
             "1 1\n1\n13.6\n"
             "7 3\n2 2 3\n403 20.33 14.53\n"
             "8 3\n2 2 4\n538 28.48 13.62\n");

  std::ostringstream radiative;
  radiative.precision(6);
  radiative << std::scientific << "# Z, then one radiative stopping power per energy\n";
  for (int z : {1, 7, 8}) {
    radiative << z << "\n";
    for (std::size_t i = 0; i < grid.size(); ++i) {
      // The radiative stopping power is 1e-4 · Z · (1 + T), for example 1.6e-3 for Z = 8 at 1 MeV.
      // Eight values go on a line, and the last value is followed by a newline.
      radiative << 1e-4 * z * (1.0 + grid[i])
                << ((i % 8 == 7 || i + 1 == grid.size()) ? "\n" : " ");
    }
  }
  WriteBytes(folder / "radiative.txt", radiative.str());

  WriteBytes(folder / "materials.txt",
             "# id name / components Z/A I density / Z mass-fraction\n"  // line 1
             "1 HYDROGEN\n"                                              // line 2
             "1 0.992122 19.2 8.3748e-05\n"                              // line 3
             "1 1.0\n"                                                   // line 4
             "\n"                                                        // line 5
             "8 OXYGEN\n"                                                // line 6
             "1 0.500019 95.0 0.00133151\n"                              // line 7
             "8 1.0\n"                                                   // line 8
             "99 AIR, DRY (NEAR SEA LEVEL)\n"                            // line 9
             "2 0.4992 85.7 0.00120479\n"                                // line 10
             "7 0.76\n"                                                  // line 11
             "8 0.24\n"                                                  // line 12
             "100 WATER, LIQUID\n"                                       // line 13
             "2 0.555087 75.0 1.0\n"                                     // line 14
             "1 0.111894\n"                                              // line 15
             "8 0.888106\n");                                            // line 16
}

fs::path EstarInput() { return VESTREL_ESTAR_INPUT_DIR; }

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  // directory_iterator throws if the folder is missing. Its order is unspecified, hence the sort.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int CountEntriesStartingWith(const fs::path& folder, const std::string& prefix) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // rfind from position 0 matches only at the start, which makes this a prefix test.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

}  // namespace tablegen_test
