// Reader for the generator's four input files (energy-grid.txt, atomic-weights.txt,
// shells.txt, radiative.txt) and the material list materials.txt. Every problem is reported
// as an InputError that names the file, the line and what was wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/vocabulary.h"
#include "tablegen/physics.h"

namespace tablegen {

class InputError : public std::runtime_error {
 public:
  // line 0 means the file as a whole (it cannot be opened, or it ends too early).
  InputError(std::filesystem::path file, int line, const std::string& problem);

  const std::filesystem::path& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::filesystem::path file_;
  int line_;
};

// One material of materials.txt, as listed.
struct MaterialRecord {
  int id = 0;
  std::string name;  // as the data source prints it
  double listedZOverA = 0.0;
  double meanExcitationEv = 0.0;
  double density = 0.0;  // g/cm3
  std::vector<Component> components;
};

// A material to tabulate.
struct Material {
  std::string name;               // as printed in the title lines; upper-cased when written
  double density = 0.0;           // g/cm3
  double meanExcitationEv = 0.0;  // I, eV
  std::vector<Component> components;
};

// Element data indexed by Z; an index without data holds 0 / an empty vector.
struct ElementData {
  std::vector<double> energyGrid;                 // MeV, strictly rising
  std::vector<double> atomicWeightOfZ;            // g/mol
  std::vector<ShellData> shellsOfZ;               // subshells
  std::vector<std::vector<double>> radiativeOfZ;  // on energyGrid, MeV cm2/g

  // True when atomic weight, subshells and radiative stopping powers are all known for z.
  bool Knows(int z) const;
  // Why z cannot be used, naming the file that lacks it; "" when Knows(z).
  std::string WhyUnknown(int z) const;
};

struct InputData {
  ElementData elements;
  std::vector<MaterialRecord> materials;
};

inline constexpr const char* kEnergyGridFile = "energy-grid.txt";
inline constexpr const char* kAtomicWeightsFile = "atomic-weights.txt";
inline constexpr const char* kShellsFile = "shells.txt";
inline constexpr const char* kRadiativeFile = "radiative.txt";
inline constexpr const char* kMaterialsFile = "materials.txt";

// Smallest grid the table layouts accept: the first kUnrestrictedRows (97) energies must run
// from 0.001 MeV to 1000 MeV with 0.01 MeV at kFirstCsdaRow (the 17th), where the restricted
// tables begin (data/vocabulary.h).
inline constexpr std::size_t kMinimumGridSize = kUnrestrictedRows;

// Largest input file read: the real ones are a few hundred kilobytes. Every input file must
// be a plain file (links to one are followed); anything else is refused unread.
inline constexpr std::uintmax_t kMaxInputFileBytes = std::uintmax_t{16} * 1024 * 1024;

// The text in single quotes, for messages.
std::string Quote(std::string_view text);

std::vector<double> ReadEnergyGrid(const std::filesystem::path& file);
std::vector<double> ReadAtomicWeights(const std::filesystem::path& file);
std::vector<ShellData> ReadShells(const std::filesystem::path& file);
std::vector<std::vector<double>> ReadRadiative(const std::filesystem::path& file,
                                               std::size_t gridSize);
// Checks every component against `elements` (known Z, fractions summing to 1 within 1e-3).
std::vector<MaterialRecord> ReadMaterials(const std::filesystem::path& file,
                                          const ElementData& elements);

// The composition file of a custom material (tablegen/writer.h, FormatCompositionFile): its
// name, density, mean excitation energy and components, each given once (a component once for
// each element), every element known to `elements`, mass fractions summing to 1 within 1e-3.
// A plain file of at most kMaxInputFileBytes, like every input file.
Material ReadCompositionFile(const std::filesystem::path& file, const ElementData& elements);

// The element data of a folder (grid, atomic weights, shells, radiative), without materials.
ElementData ReadElementData(const std::filesystem::path& folder);
// Everything in the folder.
InputData ReadInputFolder(const std::filesystem::path& folder);

}  // namespace tablegen
