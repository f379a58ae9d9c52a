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
  // The density of the density effect, g/cm3, where it differs from the bulk density (the
  // grain density of porous graphite or of a pressed powder); 0: the bulk density.
  double densityEffectDensity = 0.0;
  // A material of one element with conduction electrons: how many electrons per atom of the
  // conduction level are free (BuildOscillators); kAllConductionElectronsFree: all of them.
  double conductionElectrons = kAllConductionElectronsFree;

  // The density the plasma energy of the density effect is taken at, g/cm3.
  double PlasmaDensity() const {
    return densityEffectDensity > 0.0 ? densityEffectDensity : density;
  }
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
  // The materials of the key-data file beside the input folder; none when there is no such file.
  std::vector<Material> keyData;
};

inline constexpr const char* kEnergyGridFile = "energy-grid.txt";
inline constexpr const char* kAtomicWeightsFile = "atomic-weights.txt";
inline constexpr const char* kShellsFile = "shells.txt";
inline constexpr const char* kRadiativeFile = "radiative.txt";
inline constexpr const char* kMaterialsFile = "materials.txt";
// The key data of ICRU Report 90 for liquid water, dry air and graphite: a file beside the
// input folder (<input>/../icru90-key-data.txt), in the layout of ReadKeyData.
inline constexpr const char* kKeyDataFile = "icru90-key-data.txt";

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
// each element), every element known to `elements`, mass fractions summing to 1 within 1e-3;
// optionally the density of the density effect and, for a material of one element, its
// conduction electrons per atom. A plain file of at most kMaxInputFileBytes, like every input
// file.
Material ReadCompositionFile(const std::filesystem::path& file, const ElementData& elements);

// The materials of a key-data file (kKeyDataFile): one or more blocks in the layout of a
// composition file, each beginning with its "name" line; no name twice.
std::vector<Material> ReadKeyData(const std::filesystem::path& file, const ElementData& elements);

// The element data of a folder (grid, atomic weights, shells, radiative), without materials.
ElementData ReadElementData(const std::filesystem::path& folder);
// The key-data file that belongs to an input folder: kKeyDataFile in the folder that holds it.
std::filesystem::path KeyDataFileBeside(const std::filesystem::path& inputFolder);

// Everything in the folder, and the key data beside it when that file exists.
InputData ReadInputFolder(const std::filesystem::path& folder);

}  // namespace tablegen
