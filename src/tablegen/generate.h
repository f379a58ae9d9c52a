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
// not in (0, 1], and fractions that do not sum to 1 within 1e-3. Throws MaterialError.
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
// of its kind.
std::vector<TableFile> RenderTableFiles(const MaterialTables& tables, MaterialKind kind);

// Writes the files below `root`, creating the table folders as needed: all of them or none
// (files::WriteFilesAtomically). When anything fails (a full device, a file-size limit, a name
// too long, a folder where a file goes), the old files are as they were, nothing new is left
// (no temporary file, no new folder) and a files::WriteError names the file and the reason.
void WriteTableFiles(const std::filesystem::path& root, std::span<const TableFile> files);

// A custom material's composition file (FormatCompositionFile) lies beside its restricted
// table: RST/<stem>.composition for an element, RSC/<stem>.composition for a compound or mixture.
// The windows list only table files, so they never offer it.
inline constexpr const char* kCompositionExtension = ".composition";

// The composition file of a material given by a user, for KindOf(material).
TableFile CompositionFile(const Material& material);

// Computes one material and writes its files below `root` (the folder that holds or will hold
// STP, STC, RST and RSC), in the folders of KindOf(material): its two tables and its
// composition file, as one set (all or none). Returns the paths written. Throws MaterialError
// for a material that cannot be tabulated, files::WriteError when writing fails (and then
// nothing was written).
std::vector<std::filesystem::path> GenerateMaterial(const Material& material,
                                                    const ElementData& elements,
                                                    const std::filesystem::path& root);

// Every material of the input, rendered in memory: STP/RST for the elements, STC/RSC for the
// rest and for the materials of the key data. Refuses two materials with the same file name and
// an input without dry air.
std::vector<TableFile> RenderAllTables(const InputData& input);

struct GenerationSummary {
  int elements = 0;
  int compounds = 0;  // of materials.txt
  int keyData = 0;    // materials of the key data (compounds and mixtures too)
  std::size_t files = 0;
};

// Reads the input folder and writes every table below `output`. The files are written into a
// temporary folder beside `output` and moved into place only when all of them are written;
// on failure `output` is left as it was (not created if it did not exist) and the temporary
// folder is removed. Folders other than STP, STC, RST and RSC inside `output` are kept.
GenerationSummary GenerateAllTables(const std::filesystem::path& input,
                                    const std::filesystem::path& output);

}  // namespace tablegen
