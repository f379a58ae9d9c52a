#include "tablegen/generate.h"

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "files/atomic_file.h"
#include "files/read_file.h"
#include "numbers/numbers.h"
#include "tablegen/writer.h"

namespace tablegen {
namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The path of a file of `folder` below the output folder: "STP/Lead.stp", or with another
// extension "RST/Lead.composition".
fs::path PathIn(TableFolder folder, const std::string& stem, std::string_view extension) {
  return fs::path(FolderName(folder)) / (stem + std::string(extension));
}

fs::path TablePath(TableFolder folder, const std::string& stem) {
  return PathIn(folder, stem, FileExtension(folder));
}

// `folder` when it is a folder, else the nearest folder above it.
fs::path NearestFolder(const fs::path& folder) {
  fs::path nearest = fs::absolute(folder).lexically_normal();
  if (!nearest.has_filename()) nearest = nearest.parent_path();  // "/a/b/": "/a/b"
  std::error_code error;
  while (!fs::is_directory(nearest, error) && nearest.has_relative_path()) {
    nearest = nearest.parent_path();
  }
  return nearest;
}

// A new, empty folder beside `target`, named after it.
fs::path MakeSiblingFolder(const fs::path& target, std::string_view purpose) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += purpose;
    name += '-';
    name += std::to_string(random() % 1000000);
    fs::path candidate = target.parent_path() / name;
    if (fs::create_directory(candidate)) return candidate;
  }
  throw fs::filesystem_error("cannot create a temporary folder beside", target,
                             std::make_error_code(std::errc::file_exists));
}

// One column of the tables as the files hold it: which rows of the grid, and what it is called.
struct WrittenColumn {
  const std::vector<double>* values;
  std::size_t first, last;  // grid indices written, both included
  const char* what;
  bool collision;  // a collision stopping power: the Bethe formula's own result
};

// More than rounding to seven significant digits moves a value, as a share of it (half a unit
// of the seventh digit is at most 5e-7 of the value): two values twice this share apart stay
// apart in a table file, and a value twice this share within a bound stays within it.
constexpr double kRoundingShare = 1e-6;

// True when the value lies within the bounds of a table's values with room for its rounding to
// seven digits, so that it need not be formatted and read back to be checked.
bool WellWithin(double value) {
  return value >= kSmallestTableValue * (1.0 + 2 * kRoundingShare) &&
         value <= kLargestTableValue * (1.0 - 2 * kRoundingShare);
}

// Refuses (std::domain_error) tables that a loader would refuse or that would give no ratio to
// air: every value written (read back as the file holds it) finite and from kSmallestTableValue
// to kLargestTableValue, the energies rising strictly, δ finite.
void CheckWrittenValues(const MaterialTables& t) {
  constexpr std::size_t kUnrestrictedLast = kUnrestrictedRows - 1;
  constexpr std::size_t kRestrictedLast = kFirstCsdaIndex + kRestrictedRows - 1;
  if (t.energy.size() <= kUnrestrictedLast) throw std::domain_error("the energy grid is too short");
  // In this order, so that the first value refused is the cause rather than a consequence: the
  // total, the range and the yield follow from the collision stopping power.
  const WrittenColumn columns[] = {
      {&t.energy, 0, kUnrestrictedLast, "energy", false},
      {&t.collision, 0, kUnrestrictedLast, "collision stopping power", true},
      {&t.restricted, kFirstCsdaIndex, kRestrictedLast, "restricted collision stopping power",
       true},
      {&t.radiative, 0, kUnrestrictedLast, "radiative stopping power", false},
      {&t.total, 0, kUnrestrictedLast, "total stopping power", false},
      {&t.csdaRange, kFirstCsdaIndex, kUnrestrictedLast, "csda range", false},
      {&t.radiationYield, kFirstCsdaIndex, kUnrestrictedLast, "radiation yield", false},
  };
  for (const WrittenColumn& column : columns) {
    for (std::size_t i = column.first; i <= column.last; ++i) {
      const double value = (*column.values)[i];
      if (WellWithin(value) || (std::isfinite(value) && AsTabulated(value) >= kSmallestTableValue &&
                                AsTabulated(value) <= kLargestTableValue)) {
        continue;
      }
      std::string message = std::string("the ") + column.what + " at " +
                            numbers::ShortestText(t.energy[i]) + " MeV would be " +
                            FormatNumber(value) + ", where a table holds finite values from " +
                            numbers::ShortestText(kSmallestTableValue) + " to " +
                            numbers::ShortestText(kLargestTableValue);
      if (column.collision && !(value > kLargestTableValue)) {
        message += "; the mean excitation energy (" + numbers::ShortestText(t.meanExcitationEv) +
                   " eV) is too large for the method at low energies";
      }
      throw std::domain_error(message);
    }
  }
  for (std::size_t i = 1; i <= kUnrestrictedLast; ++i) {
    if (!(t.energy[i] > t.energy[i - 1] * (1.0 + 2 * kRoundingShare)) &&
        !(AsTabulated(t.energy[i]) > AsTabulated(t.energy[i - 1]))) {
      throw std::domain_error("the energies " + FormatNumber(t.energy[i - 1]) + " and " +
                              FormatNumber(t.energy[i]) +
                              " MeV of the grid are the same in a table's seven digits");
    }
  }
  for (std::size_t i = 0; i <= kUnrestrictedLast; ++i) {
    if (!std::isfinite(t.densityEffect[i])) {
      throw std::domain_error("the density-effect correction at " +
                              numbers::ShortestText(t.energy[i]) + " MeV would be " +
                              FormatNumber(t.densityEffect[i]));
    }
  }
}

}  // namespace

MaterialKind KindOf(const MaterialRecord& record) {
  return record.components.size() == 1 && record.components[0].z == record.id
             ? MaterialKind::Element
             : MaterialKind::Compound;
}

MaterialKind KindOf(const Material& material) {
  return material.components.size() == 1 ? MaterialKind::Element : MaterialKind::Compound;
}

std::vector<Component> ParseComposition(std::string_view text, const ElementData& elements) {
  std::vector<Component> components;
  double sum = 0.0;
  int position = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    ++position;
    const std::string where = "composition item " + std::to_string(position) + " " + Quote(item);
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      throw MaterialError(where + ": expected Z:mass-fraction, as in 1:0.111894,8:0.888106");
    }
    const std::string_view zText = Trim(item.substr(0, colon));
    const std::string_view wText = Trim(item.substr(colon + 1));
    Component c;
    if (!numbers::ReadWholeNumber(zText, &c.z)) {
      throw MaterialError(where + ": the atomic number " + Quote(zText) + " is not a whole number");
    }
    if (numbers::ReadNumber(wText, &c.massFraction) != numbers::ReadResult::Read) {
      throw MaterialError(where + ": the mass fraction " + Quote(wText) + " is not a number");
    }
    if (!elements.Knows(c.z)) {
      throw MaterialError(where + ": unknown element, " + elements.WhyUnknown(c.z));
    }
    if (!(c.massFraction > 0.0 && c.massFraction <= 1.0)) {
      throw MaterialError(where + ": the mass fraction must be greater than 0 and at most 1");
    }
    // A subnormal fraction has lost digits; the composition file would not read back.
    if (!std::isnormal(c.massFraction)) {
      throw MaterialError(where + ": the mass fraction is too small to compute with");
    }
    for (const Component& other : components) {
      if (other.z == c.z)
        throw MaterialError(where + ": Z=" + std::to_string(c.z) + " is given twice");
    }
    sum += c.massFraction;
    components.push_back(c);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (std::abs(sum - 1.0) > 1e-3) {
    throw MaterialError("the mass fractions sum to " + numbers::PlainDecimal(sum, 10) +
                        "; they must sum to 1 within 1e-3");
  }
  return components;
}

void CheckMaterialName(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      throw MaterialError("the material name must not contain control characters or line ends");
    }
  }
  if (Trim(name).empty()) throw MaterialError("the material name is empty");
  if (TableFileStem(name).empty()) {
    throw MaterialError("the material name " + Quote(name) + " gives no usable file name");
  }
}

void CheckNotAirReference(std::string_view name) {
  const std::string stem = TableFileStem(name);
  if (stem == kAirStem || stem == kIcru90AirName) {
    throw MaterialError("the name " + Quote(name) + " would replace " + stem +
                        ".rsc, an air reference of the restricted tables; choose another name");
  }
}

void CheckMaterial(const Material& material, const ElementData& elements) {
  CheckMaterialName(material.name);
  // Every number must be one that its composition file reads back (a normal number > 0).
  if (!(material.density > 0.0) || !std::isnormal(material.density)) {
    throw MaterialError("the density must be greater than 0 g/cm3");
  }
  if (!(material.meanExcitationEv > 0.0) || !std::isnormal(material.meanExcitationEv)) {
    throw MaterialError("the mean excitation energy I must be greater than 0 eV");
  }
  if (!(material.densityEffectDensity >= 0.0) || !std::isfinite(material.densityEffectDensity) ||
      (material.densityEffectDensity > 0.0 && !std::isnormal(material.densityEffectDensity))) {
    throw MaterialError("the density of the density effect must be greater than 0 g/cm3");
  }
  if (material.components.empty()) throw MaterialError("the composition is empty");
  double sum = 0.0;
  for (const Component& c : material.components) {
    if (!elements.Knows(c.z)) throw MaterialError("unknown element: " + elements.WhyUnknown(c.z));
    if (!(c.massFraction > 0.0)) throw MaterialError("every mass fraction must be greater than 0");
    if (!std::isnormal(c.massFraction)) {
      throw MaterialError("a mass fraction is too small to compute with");
    }
    sum += c.massFraction;
  }
  if (std::abs(sum - 1.0) > 1e-3) {
    throw MaterialError("the mass fractions must sum to 1 within 1e-3");
  }
}

std::vector<TableFile> RenderTableFiles(const MaterialTables& tables, MaterialKind kind) {
  CheckWrittenValues(tables);
  const std::string stem = TableFileStem(tables.name);
  std::vector<TableFile> files;
  for (const TableFamily family : {TableFamily::Unrestricted, TableFamily::Restricted}) {
    const TableFolder folder = FolderOf(family, kind);
    files.push_back({TablePath(folder, stem), FormatTable(tables, folder)});
  }
  return files;
}

void WriteTableFiles(const fs::path& root, std::span<const TableFile> files,
                     std::span<const fs::path> removed) {
  std::vector<files::FileContent> contents;
  contents.reserve(files.size());
  for (const TableFile& file : files) contents.push_back({root / file.relativePath, file.bytes});
  std::vector<fs::path> removedPaths;
  removedPaths.reserve(removed.size());
  for (const fs::path& path : removed) removedPaths.push_back(root / path);
  files::WriteFilesAtomically(contents, files::MissingFolders::Create, removedPaths);
}

TableFile CompositionFile(const Material& material) {
  return {PathIn(FolderOf(TableFamily::Restricted, KindOf(material)), TableFileStem(material.name),
                 kCompositionExtension),
          FormatCompositionFile(material)};
}

MaterialExists::MaterialExists(fs::path file)
    : MaterialError(file.generic_string() + " already exists"), file_(std::move(file)) {}

std::vector<fs::path> GenerateMaterial(const Material& material, const ElementData& elements,
                                       const fs::path& root, ExistingMaterial existing) {
  CheckMaterial(material, elements);
  std::vector<TableFile> files;
  try {
    files = RenderTableFiles(ComputeTables(material, elements), KindOf(material));
  } catch (const std::domain_error& e) {
    throw MaterialError(std::string("cannot tabulate ") + Quote(material.name) + ": " + e.what());
  }
  files.push_back(CompositionFile(material));
  // The files of the same stem that a material of the other kind has.
  const std::string stem = TableFileStem(material.name);
  const MaterialKind otherKind =
      KindOf(material) == MaterialKind::Element ? MaterialKind::Compound : MaterialKind::Element;
  const TableFolder otherRestricted = FolderOf(TableFamily::Restricted, otherKind);
  const fs::path removed[] = {TablePath(FolderOf(TableFamily::Unrestricted, otherKind), stem),
                              TablePath(otherRestricted, stem),
                              PathIn(otherRestricted, stem, kCompositionExtension)};

  const files::FolderLock lock(NearestFolder(root));
  if (existing == ExistingMaterial::Refuse) {
    for (const TableFolder folder : kTableFolders) {
      std::error_code error;
      const fs::path file = TablePath(folder, stem);
      if (fs::exists(fs::symlink_status(root / file, error))) throw MaterialExists(file);
    }
  }
  WriteTableFiles(root, files, removed);
  std::vector<fs::path> written;
  written.reserve(files.size());
  for (const TableFile& file : files) written.push_back(root / file.relativePath);
  return written;
}

std::vector<TableFile> RenderAllTables(const InputData& input) {
  const fs::path materialsFile = kMaterialsFile;
  std::vector<TableFile> files;
  std::map<fs::path, std::string> owners;
  bool hasAir = false;
  // The materials of materials.txt, then those of the key data: compounds and mixtures all,
  // graphite too, as the database's own graphite.
  struct Entry {
    Material material;
    MaterialKind kind;
    fs::path file;      // where it is described
    std::string label;  // what it is called in messages
  };
  std::vector<Entry> entries;
  entries.reserve(input.materials.size() + input.keyData.size());
  for (const MaterialRecord& record : input.materials) {
    entries.push_back({MaterialOf(record), KindOf(record), materialsFile,
                       "material " + std::to_string(record.id) + " " + Quote(record.name)});
  }
  for (const Material& material : input.keyData) {
    entries.push_back({material, MaterialKind::Compound, kKeyDataFile,
                       "key-data material " + Quote(material.name)});
  }
  for (const Entry& entry : entries) {
    const std::string& label = entry.label;
    try {
      CheckMaterialName(entry.material.name);
    } catch (const MaterialError& e) {
      throw InputError(entry.file, 0, label + ": " + e.what());
    }
    std::vector<TableFile> rendered;
    try {
      rendered = RenderTableFiles(ComputeTables(entry.material, input.elements), entry.kind);
    } catch (const std::domain_error& e) {
      throw InputError(entry.file, 0, label + ": " + e.what());
    }
    for (TableFile& file : rendered) {
      const auto [it, added] = owners.emplace(file.relativePath, label);
      if (!added) {
        throw InputError(entry.file, 0,
                         label + " and " + it->second + " both give the file " +
                             file.relativePath.generic_string());
      }
      hasAir = hasAir || file.relativePath == TablePath(TableFolder::Rsc, "Air");
      files.push_back(std::move(file));
    }
  }
  if (!hasAir) {
    throw InputError(materialsFile, 0,
                     "lists no compound 'AIR, DRY (NEAR SEA LEVEL)'; the restricted tables need "
                     "it as RSC/Air.rsc");
  }
  return files;
}

namespace {

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The files of the custom materials in the table folders of `target`, read whole: every table
// file (its folder's extension, in any case) that is not among `generated`, and every
// composition file. Other entries are not kept. Throws std::runtime_error, naming the file, for
// a custom material with the name of a generated one (its stem, in any case: the command line
// finds materials by name without regard to case) and for a file that cannot be read.
std::vector<TableFile> CustomFiles(const fs::path& target, std::span<const TableFile> generated) {
  std::set<fs::path> generatedPaths;
  std::set<std::string> generatedStems;
  for (const TableFile& file : generated) {
    generatedPaths.insert(file.relativePath);
    generatedStems.insert(LowerCase(file.relativePath.stem().string()));
  }
  std::vector<TableFile> custom;
  for (const TableFolder folder : kTableFolders) {
    const fs::path dir = target / FolderName(folder);
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      const fs::path name = entry.path().filename();
      const std::string extension = LowerCase(name.extension().string());
      const bool table = extension == FileExtension(folder);
      const bool composition =
          FamilyOf(folder) == TableFamily::Restricted && extension == kCompositionExtension;
      const fs::path relative = fs::path(FolderName(folder)) / name;
      if ((!table && !composition) || !entry.is_regular_file() ||
          generatedPaths.contains(relative)) {
        continue;
      }
      if (generatedStems.contains(LowerCase(name.stem().string()))) {
        throw std::runtime_error(
            "the output folder holds " + relative.generic_string() +
            ", a custom material with the name of a material the generator makes; regenerating "
            "would replace it. Rename or move its files, then regenerate");
      }
      try {
        custom.push_back({relative, files::ReadPlainFile(entry.path(), kMaxTableFileBytes,
                                                         "is too large to be kept")});
      } catch (const files::ReadError& e) {
        throw std::runtime_error("the custom material file " + relative.generic_string() +
                                 " of the output folder cannot be kept: " + e.what());
      }
    }
  }
  return custom;
}

}  // namespace

GenerationSummary GenerateAllTables(const fs::path& input, const fs::path& output) {
  const InputData data = ReadInputFolder(input);
  const std::vector<TableFile> files = RenderAllTables(data);

  fs::path target = fs::absolute(output).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  if (!fs::is_directory(target.parent_path())) {
    throw fs::filesystem_error("the folder that should hold the output does not exist",
                               target.parent_path(),
                               std::make_error_code(std::errc::no_such_file_or_directory));
  }
  if (fs::exists(target) && !fs::is_directory(target)) {
    throw fs::filesystem_error("the output exists and is not a folder", target,
                               std::make_error_code(std::errc::not_a_directory));
  }
  // The custom materials of the old folders go into the new ones; the lock keeps a material
  // written meanwhile (GenerateMaterial) from falling between the two.
  std::optional<files::FolderLock> lock;
  if (fs::exists(target)) lock.emplace(target);
  const std::vector<TableFile> kept = CustomFiles(target, files);

  const fs::path staging = MakeSiblingFolder(target, "tablegen");
  // Renames done so far while swapping the table folders, undone if a later one fails.
  std::vector<std::pair<fs::path, fs::path>> renamed;
  try {
    for (const TableFolder folder : kTableFolders) {
      fs::create_directories(staging / FolderName(folder));
    }
    // The staging folder is new and moved into place whole, so its files need no sync of their
    // own: one sync of the file system puts all of them on the device before the swap.
    std::vector<files::FileContent> contents;
    contents.reserve(files.size() + kept.size());
    for (const std::vector<TableFile>* set : {&files, &kept}) {
      for (const TableFile& file : *set) {
        contents.push_back({staging / file.relativePath, file.bytes});
      }
    }
    files::WriteFreshFiles(contents);
    files::SyncFileSystem(staging);
    if (!fs::exists(target)) {
      fs::rename(staging, target);
      files::SyncFolder(target.parent_path());
    } else {
      // Swap the four table folders; the old ones go into the staging folder and leave
      // with it. Anything else in the output folder stays.
      for (const TableFolder tableFolder : kTableFolders) {
        const std::string folder(FolderName(tableFolder));
        const fs::path current = target / folder;
        const fs::path old = staging / ("old-" + folder);
        if (fs::exists(current)) {
          fs::rename(current, old);
          renamed.emplace_back(current, old);
        }
        fs::rename(staging / folder, current);
        renamed.emplace_back(staging / folder, current);
      }
      files::SyncFolder(target);
      fs::remove_all(staging);
    }
  } catch (...) {
    std::error_code ignored;
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
      fs::rename(it->second, it->first, ignored);
    }
    fs::remove_all(staging, ignored);
    throw;
  }

  GenerationSummary summary;
  for (const MaterialRecord& record : data.materials) {
    (KindOf(record) == MaterialKind::Element ? summary.elements : summary.compounds) += 1;
  }
  summary.keyData = static_cast<int>(data.keyData.size());
  summary.files = files.size();
  std::set<std::string> keptStems;
  for (const TableFile& file : kept) keptStems.insert(file.relativePath.stem().string());
  summary.keptFiles = kept.size();
  summary.keptMaterials = keptStems.size();
  return summary;
}

}  // namespace tablegen
