#include "tablegen/generate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <random>

#include "evaluation/numbers.h"
#include "tablegen/writer.h"

namespace tablegen {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFamilyFolders[] = {"STP", "STC", "RST", "RSC"};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool Has(Families set, Families member) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(member)) != 0;
}

// The reason of the last failed system call, for a message that names `path`.
[[noreturn]] void ThrowSystemError(const char* what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// A name in `folder` that nothing has: `prefix` and six random digits.
fs::path UnusedName(const fs::path& folder, std::string_view prefix, std::mt19937& random) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = folder / (std::string(prefix) + std::to_string(random() % 1000000));
    std::error_code error;
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
  }
  throw fs::filesystem_error("cannot find an unused name in", folder,
                             std::make_error_code(std::errc::file_exists));
}

// Writes the bytes into a new file of a fresh name in the folder of `target` and returns its
// path. Failures name `target` and say why (a full device, a file-size limit, ...); nothing
// is left behind then.
fs::path WriteTemporaryFile(const fs::path& target, const std::string& bytes,
                            std::mt19937& random) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temporary = target.parent_path() / (".tablegen-" + std::to_string(random() % 1000000));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) ThrowSystemError("cannot write the file", target, errno);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
      const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written > 0) {
        done += static_cast<std::size_t>(written);
      } else if (written < 0 && errno != EINTR) {
        error = errno;
      }
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
      ::unlink(temporary.c_str());
      ThrowSystemError("cannot write the file", target, error);
    }
    return temporary;
  }
  throw fs::filesystem_error("cannot find an unused name beside", target,
                             std::make_error_code(std::errc::file_exists));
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

Families FamilyOf(const MaterialRecord& record) {
  return record.components.size() == 1 && record.components[0].z == record.id ? Families::kElement
                                                                              : Families::kCompound;
}

Families FamilyOf(const Material& material) {
  return material.components.size() == 1 ? Families::kElement : Families::kCompound;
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
  if (TableFileStem(name) == "Air") {
    throw MaterialError("the name " + Quote(name) +
                        " would replace Air.rsc, the air reference of the restricted tables; "
                        "choose another name");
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

std::vector<TableFile> RenderTableFiles(const MaterialTables& tables, Families families) {
  const std::string stem = TableFileStem(tables.name);
  std::vector<TableFile> files;
  if (Has(families, Families::kElement)) {
    files.push_back({fs::path("STP") / (stem + ".stp"), FormatUnrestrictedTable(tables)});
  }
  if (Has(families, Families::kCompound)) {
    files.push_back({fs::path("STC") / (stem + ".stc"), FormatUnrestrictedTable(tables)});
  }
  if (Has(families, Families::kElement)) {
    files.push_back({fs::path("RST") / (stem + ".rst"), FormatRestrictedElementTable(tables)});
  }
  if (Has(families, Families::kCompound)) {
    files.push_back({fs::path("RSC") / (stem + ".rsc"), FormatRestrictedCompoundTable(tables)});
  }
  return files;
}

void WriteTableFiles(const fs::path& root, std::span<const TableFile> files) {
  struct Step {
    fs::path target, temporary, backup;
    bool placed = false;
  };
  std::vector<Step> steps;
  std::vector<fs::path> createdFolders;  // deepest last
  std::random_device seed;
  std::mt19937 random(seed());
  try {
    // Every file is written in full beside its target before any target changes.
    for (const TableFile& file : files) {
      Step step;
      step.target = root / file.relativePath;
      std::vector<fs::path> missing;
      for (fs::path folder = step.target.parent_path();
           !folder.empty() && !fs::exists(folder) && folder != folder.parent_path();
           folder = folder.parent_path()) {
        missing.push_back(folder);
      }
      fs::create_directories(step.target.parent_path());
      createdFolders.insert(createdFolders.end(), missing.rbegin(), missing.rend());
      if (fs::is_directory(fs::symlink_status(step.target))) {
        throw fs::filesystem_error("a folder stands where the file goes", step.target,
                                   std::make_error_code(std::errc::is_a_directory));
      }
      step.temporary = WriteTemporaryFile(step.target, file.bytes, random);
      steps.push_back(std::move(step));
    }
    // Then each target is moved aside and the new file renamed into its place.
    for (Step& step : steps) {
      if (fs::exists(fs::symlink_status(step.target))) {
        step.backup = UnusedName(step.target.parent_path(), ".tablegen-old-", random);
        fs::rename(step.target, step.backup);
      }
      fs::rename(step.temporary, step.target);
      step.placed = true;
    }
  } catch (...) {
    // Back to what was there: the old files in their places, nothing new left.
    std::error_code ignored;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if (!it->backup.empty()) {
        fs::rename(it->backup, it->target, ignored);
      } else if (it->placed) {
        fs::remove(it->target, ignored);
      }
      if (!it->placed) fs::remove(it->temporary, ignored);
    }
    for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
      fs::remove(*it, ignored);  // only when empty
    }
    throw;
  }
  std::error_code ignored;
  for (const Step& step : steps) {
    if (!step.backup.empty()) fs::remove(step.backup, ignored);
  }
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
  const std::vector<TableFile> files = RenderTableFiles(tables, FamilyOf(material));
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
  for (const MaterialRecord& record : input.materials) {
    const std::string label = "material " + std::to_string(record.id) + " " + Quote(record.name);
    try {
      CheckMaterialName(record.name);
    } catch (const MaterialError& e) {
      throw InputError(materialsFile, 0, label + ": " + e.what());
    }
    MaterialTables tables;
    try {
      tables = ComputeTables(MaterialOf(record), input.elements);
    } catch (const std::domain_error& e) {
      throw InputError(materialsFile, 0, label + ": " + e.what());
    }
    for (TableFile& file : RenderTableFiles(tables, FamilyOf(record))) {
      const auto [it, added] = owners.emplace(file.relativePath, label);
      if (!added) {
        throw InputError(materialsFile, 0,
                         label + " and " + it->second + " both give the file " +
                             file.relativePath.generic_string());
      }
      hasAir = hasAir || file.relativePath == fs::path("RSC") / "Air.rsc";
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
  // Renames done so far while swapping the family folders, undone if a later one fails.
  std::vector<std::pair<fs::path, fs::path>> renamed;
  try {
    for (const char* folder : kFamilyFolders) fs::create_directories(staging / folder);
    WriteTableFiles(staging, files);
    if (!fs::exists(target)) {
      fs::rename(staging, target);
    } else {
      // Swap the four family folders; the old ones go into the staging folder and leave
      // with it. Anything else in the output folder stays.
      for (const char* folder : kFamilyFolders) {
        const fs::path current = target / folder;
        const fs::path old = staging / (std::string("old-") + folder);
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
    (FamilyOf(record) == Families::kElement ? summary.elements : summary.compounds) += 1;
  }
  summary.files = files.size();
  return summary;
}

}  // namespace tablegen
