// Generating table files: one material into a set of table folders, or the whole set of
// materials.txt into a fresh output folder.
#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/vocabulary.h"
#include "tablegen/input.h"
#include "tablegen/tables.h"

namespace tablegen {

// A material description given by a user that cannot be tabulated: the message says why.
class MaterialError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One generated file: its path below the output folder ("STP/Lead.stp") and its bytes.
struct TableFile {
  std::filesystem::path relativePath;
  std::string bytes;
};

// A material's kind (data/vocabulary.h) decides its table folders: an element's tables go to
// STP and RST, a compound's or mixture's to STC and RSC.

// Elements of materials.txt are the entries of one component whose id is its Z (ids 1 to 98);
// every other entry, graphite included, is a compound or mixture.
MaterialKind KindOf(const MaterialRecord& record);
// A material given by a user is an element when it has one component, else a compound or
// mixture: its files go to STP and RST, or to STC and RSC, never to both.
MaterialKind KindOf(const Material& material);

// Parses a composition "Z:mass-fraction,..." (blanks allowed around the items). Refuses an
// item that is not "Z:fraction", a Z that `elements` does not know, a Z given twice, a fraction
// not in (0, 1] or too small to be a normal number (its composition file would not read back),
// and fractions that do not sum to 1 within 1e-3. Throws MaterialError.
std::vector<Component> ParseComposition(std::string_view text, const ElementData& elements);

// Checks a material given by a user: a usable name (see CheckMaterialName), density and I
// greater than 0, a composition as ParseComposition accepts. Throws MaterialError.
void CheckMaterial(const Material& material, const ElementData& elements);

// A name must hold a non-blank character, no control character (a line end would break the
// layouts) and give a non-empty file name. Throws MaterialError.
void CheckMaterialName(std::string_view name);

// Refuses a name whose files would replace Air.rsc, the air reference of the restricted tables,
// when one material is added to an existing set. Throws MaterialError.
void CheckNotAirReference(std::string_view name);

// The files of one material's tables: the unrestricted and the restricted table in the folders
// of its kind. Throws std::domain_error, naming the quantity, the energy and the value, when a
// value to be written is one the loaders would refuse or that would give no ratio to air: every
// value written must be finite and lie from kSmallestTableValue to kLargestTableValue
// (data/vocabulary.h) as the file holds it, the energies rising strictly; a collision stopping
// power below that says that the mean excitation energy is too large for the method.
std::vector<TableFile> RenderTableFiles(const MaterialTables& tables, MaterialKind kind);

// Writes the files below `root`, creating the table folders as needed, and removes the files
// `removed` (paths below `root`; one that is not there is passed over): all of it or none
// (files::WriteFilesAtomically). When anything fails (a full device, a file-size limit, a name
// too long, a folder where a file goes), the old files are as they were, nothing new is left
// (no temporary file, no new folder) and a files::WriteError names the file and the reason.
void WriteTableFiles(const std::filesystem::path& root, std::span<const TableFile> files,
                     std::span<const std::filesystem::path> removed = {});

// A custom material's composition file (FormatCompositionFile) lies beside its restricted
// table: RST/<stem>.composition for an element, RSC/<stem>.composition for a compound or mixture.
// The windows list only table files, so they never offer it.
inline constexpr const char* kCompositionExtension = ".composition";

// The composition file of a material given by a user, for KindOf(material).
TableFile CompositionFile(const Material& material);

// What GenerateMaterial does when the table folders already hold a material of the same file
// name (a table file of that stem in any of the four folders).
enum class ExistingMaterial {
  Refuse,   // refuses the material with MaterialExists and writes nothing
  Replace,  // the old material's files of either kind go, the new ones take their place
};

// The table folders already hold a material of the name, and ExistingMaterial::Refuse was given.
class MaterialExists : public MaterialError {
 public:
  explicit MaterialExists(std::filesystem::path file);
  // The first of its files found, below the folder that holds the table folders ("STC/X.stc").
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Computes one material and writes its files below `root` (the folder that holds or will hold
// STP, STC, RST and RSC), in the folders of KindOf(material): its two tables and its
// composition file, as one set (all or none). The files of the same stem in the folders of the
// other kind (tables and composition) are removed in the same step, so that afterwards the name
// gives the new material only. The set is written under a files::FolderLock on `root` (or, while
// `root` does not exist, on the nearest folder above it that does), taken before the check for
// an existing material: of two processes that write materials into the same folders, each sees
// the other's set whole or not at all. Returns the paths written. Throws MaterialError for a
// material that cannot be tabulated, MaterialExists (see ExistingMaterial), files::WriteError
// when writing fails (and then nothing was written or removed).
std::vector<std::filesystem::path> GenerateMaterial(const Material& material,
                                                    const ElementData& elements,
                                                    const std::filesystem::path& root,
                                                    ExistingMaterial existing);

// Every material of the input, rendered in memory: STP/RST for the elements, STC/RSC for the
// rest and for the materials of the key data. Refuses two materials with the same file name and
// an input without dry air.
std::vector<TableFile> RenderAllTables(const InputData& input);

struct GenerationSummary {
  int elements = 0;
  int compounds = 0;  // of materials.txt
  int keyData = 0;    // materials of the key data (compounds and mixtures too)
  std::size_t files = 0;
  std::size_t keptFiles = 0;      // files of custom materials carried over
  std::size_t keptMaterials = 0;  // their materials (file names without extension)
};

// Reads the input folder and writes every table below `output`. The files are written into a
// temporary folder beside `output` (files::WriteFreshFiles, then one files::SyncFileSystem) and
// its four table folders take the place of the old ones only when all of them are on the device;
// on failure `output` is left as it was (not created if it did not exist) and the temporary
// folder is removed. Folders other than STP, STC, RST and RSC inside `output` are kept, and so
// are the custom materials of the old table folders: every table file the generator does not
// make, and every composition file, is carried over into the new folders (read under a
// files::FolderLock on `output`, the lock of GenerateMaterial). A custom material with the name
// of a generated one (a file whose stem, in any case, is that of a generated file), or a custom
// file that cannot be read, refuses the regeneration with a std::runtime_error naming it.
GenerationSummary GenerateAllTables(const std::filesystem::path& input,
                                    const std::filesystem::path& output);

}  // namespace tablegen
