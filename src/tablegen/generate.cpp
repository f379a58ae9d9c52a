#include "tablegen/generate.h"

#include <cmath>
#include <map>
#include <random>

#include "files/atomic_file.h"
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
  if (!(material.density > 0.0) || !std::isfinite(material.density)) {
    throw MaterialError("the density must be greater than 0 g/cm3");
  }
  if (!(material.meanExcitationEv > 0.0) || !std::isfinite(material.meanExcitationEv)) {
    throw MaterialError("the mean excitation energy I must be greater than 0 eV");
  }
  if (!(material.densityEffectDensity >= 0.0) || !std::isfinite(material.densityEffectDensity)) {
    throw MaterialError("the density of the density effect must be greater than 0 g/cm3");
  }
  if (material.components.empty()) throw MaterialError("the composition is empty");
  double sum = 0.0;
  for (const Component& c : material.components) {
    if (!elements.Knows(c.z)) throw MaterialError("unknown element: " + elements.WhyUnknown(c.z));
    if (!(c.massFraction > 0.0)) throw MaterialError("every mass fraction must be greater than 0");
    sum += c.massFraction;
  }
  if (std::abs(sum - 1.0) > 1e-3) {
    throw MaterialError("the mass fractions must sum to 1 within 1e-3");
  }
}

std::vector<TableFile> RenderTableFiles(const MaterialTables& tables, MaterialKind kind) {
  const std::string stem = TableFileStem(tables.name);
  std::vector<TableFile> files;
  for (const TableFamily family : {TableFamily::Unrestricted, TableFamily::Restricted}) {
    const TableFolder folder = FolderOf(family, kind);
    files.push_back({TablePath(folder, stem), FormatTable(tables, folder)});
  }
  return files;
}

void WriteTableFiles(const fs::path& root, std::span<const TableFile> files) {
  std::vector<files::FileContent> contents;
  contents.reserve(files.size());
  for (const TableFile& file : files) contents.push_back({root / file.relativePath, file.bytes});
  files::WriteFilesAtomically(contents, files::MissingFolders::Create);
}

TableFile CompositionFile(const Material& material) {
  return {PathIn(FolderOf(TableFamily::Restricted, KindOf(material)), TableFileStem(material.name),
                 kCompositionExtension),
          FormatCompositionFile(material)};
}

std::vector<fs::path> GenerateMaterial(const Material& material, const ElementData& elements,
                                       const fs::path& root) {
  CheckMaterial(material, elements);
  MaterialTables tables;
  try {
    tables = ComputeTables(material, elements);
  } catch (const std::domain_error& e) {
    throw MaterialError(std::string("cannot tabulate ") + Quote(material.name) + ": " + e.what());
  }
  std::vector<TableFile> files = RenderTableFiles(tables, KindOf(material));
  files.push_back(CompositionFile(material));
  WriteTableFiles(root, files);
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
    MaterialTables tables;
    try {
      tables = ComputeTables(entry.material, input.elements);
    } catch (const std::domain_error& e) {
      throw InputError(entry.file, 0, label + ": " + e.what());
    }
    for (TableFile& file : RenderTableFiles(tables, entry.kind)) {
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

  const fs::path staging = MakeSiblingFolder(target, "tablegen");
  // Renames done so far while swapping the table folders, undone if a later one fails.
  std::vector<std::pair<fs::path, fs::path>> renamed;
  try {
    for (const TableFolder folder : kTableFolders) {
      fs::create_directories(staging / FolderName(folder));
    }
    WriteTableFiles(staging, files);
    if (!fs::exists(target)) {
      fs::rename(staging, target);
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
  return summary;
}

}  // namespace tablegen
