#pragma once

// The words for the tables of the program, its command line and the table generator: which
// family a table belongs to, which kind of material it describes, the folder it lies in, and
// how many rows it has. Plain C++ without Qt, so that the table generator uses the same words;
// data/vocabulary_qt.h gives the names as QString.

#include <array>
#include <cstdint>
#include <string_view>

// Which stopping powers a table holds: the unrestricted family (collision, radiative and total
// stopping power, csda range and radiation yield; the unrestricted window) or the restricted
// family (collision and restricted collision stopping power at a cut-off of 10 keV, ratio to
// air; the restricted window).
enum class TableFamily { Unrestricted, Restricted };

// Which kind of material a table describes: one element, or a compound or mixture.
enum class MaterialKind { Element, Compound };

// The four table folders, one for each family and kind: STP (unrestricted, elements), STC
// (unrestricted, compounds and mixtures), RST (restricted, elements) and RSC (restricted,
// compounds and mixtures). A table file's extension is its folder's name in lower case.
enum class TableFolder { Stp, Stc, Rst, Rsc };

// The folders in the order the program lists them.
inline constexpr std::array<TableFolder, 4> kTableFolders = {TableFolder::Stp, TableFolder::Stc,
                                                             TableFolder::Rst, TableFolder::Rsc};

constexpr TableFolder FolderOf(TableFamily family, MaterialKind kind) {
  if (family == TableFamily::Unrestricted) {
    return kind == MaterialKind::Element ? TableFolder::Stp : TableFolder::Stc;
  }
  return kind == MaterialKind::Element ? TableFolder::Rst : TableFolder::Rsc;
}

constexpr TableFamily FamilyOf(TableFolder folder) {
  return folder == TableFolder::Stp || folder == TableFolder::Stc ? TableFamily::Unrestricted
                                                                  : TableFamily::Restricted;
}

constexpr MaterialKind KindOf(TableFolder folder) {
  return folder == TableFolder::Stp || folder == TableFolder::Rst ? MaterialKind::Element
                                                                  : MaterialKind::Compound;
}

// The two folders of a family: the elements' first, then the compounds' and mixtures'.
constexpr std::array<TableFolder, 2> FoldersOf(TableFamily family) {
  return {FolderOf(family, MaterialKind::Element), FolderOf(family, MaterialKind::Compound)};
}

namespace vocabulary_detail {

struct FolderWords {
  std::string_view name, extension;
};
// In the order of TableFolder.
inline constexpr FolderWords kFolderWords[] = {
    {"STP", ".stp"}, {"STC", ".stc"}, {"RST", ".rst"}, {"RSC", ".rsc"}};

}  // namespace vocabulary_detail

// "STP", "STC", "RST" or "RSC".
constexpr std::string_view FolderName(TableFolder folder) {
  return vocabulary_detail::kFolderWords[static_cast<int>(folder)].name;
}

// The extension of the folder's table files: ".stp", ".stc", ".rst" or ".rsc".
constexpr std::string_view FileExtension(TableFolder folder) {
  return vocabulary_detail::kFolderWords[static_cast<int>(folder)].extension;
}

// "unrestricted" or "restricted", as the command line names the families.
constexpr std::string_view FamilyName(TableFamily family) {
  return family == TableFamily::Unrestricted ? "unrestricted" : "restricted";
}

// ---- The air references ----
// The ratio to air of the restricted tables is taken against dry air, RSC/Air.rsc; for the
// materials of the ICRU Report 90 key data (whose names end in kIcru90Suffix) against the dry
// air of those key data, whose file name is kIcru90AirName.
inline constexpr std::string_view kAirStem = "Air";
inline constexpr std::string_view kIcru90Suffix = "(ICRU 90)";
inline constexpr std::string_view kIcru90AirName = "Air, Dry (ICRU 90)";

// ---- Rows ----
// Rows are numbered from 1 as the windows list them.

// An unrestricted table has rows 1 to 97, from 0.001 MeV to 1000 MeV.
inline constexpr int kUnrestrictedRows = 97;
// Its rows below 0.01 MeV, 1 to 16, carry no csda range and no radiation yield; the first row
// that does is row 17.
inline constexpr int kFirstCsdaRow = 17;
// A restricted table has the energies of the unrestricted rows that carry a csda range, from
// 0.01 MeV to 1000 MeV: rows 1 to 81.
inline constexpr int kRestrictedRows = kUnrestrictedRows - kFirstCsdaRow + 1;

// ---- Values ----

// The smallest value a table may hold in its stopping power, csda range and radiation yield
// columns (and its energies): the loaders refuse a smaller one. No real table comes anywhere near
// it (the smallest value in the tables is about 2e-6); a smaller value is a broken file, and
// dividing by it or showing its reciprocal would give infinities or hundreds of digits.
inline constexpr double kSmallestTableValue = 1e-30;
// The largest value the generator writes into a table: no real table comes anywhere near it
// either (the largest value in the tables is about 1e3). With both bounds the ratio of any two
// values of generated tables, a ratio to air among them, lies between 1e-60 and 1e60.
inline constexpr double kLargestTableValue = 1e30;

// The most bytes a table file is read with: a real table has about 10 KB. A larger file, or one
// that never ends (a link to a file of /proc), is refused as not being a table.
inline constexpr std::uintmax_t kMaxTableFileBytes = std::uintmax_t{16} * 1024 * 1024;
