// One loader per binary (FUZZ_LOADER names it): arbitrary bytes as its table file, read by
// the parser alone and by the operation on TableSet. A load either succeeds with finite,
// positive, strictly rising energies and finite values of at least 1e-30, or
// fails with an error and leaves TableSet byte for byte as it was.

#include <cstdint>

#include "fuzz/fuzz_support.h"

namespace {

using fuzz::AllNormalPositive;
using fuzz::RisingEnergies;
using fuzz::SameTableSet;

// Each binary is built with FUZZ_LOADER set to one of these codes. Only that loader's branch below
// is compiled, and any other value stops the build at the #error.
#define UNRESTRICTED_HEADER 1
#define UNRESTRICTED_TABLE 2
#define AIR_REFERENCE 3
#define RESTRICTED_ELEMENT 4
#define RESTRICTED_COMPOUND 5

// Every input starts from the same copy of the loaded TableSet, so nothing an earlier input did
// carries over. In each branch the parser alone and the loader working on TableSet must agree on
// whether the bytes are accepted.
void Run(const QByteArray& bytes) {
  const TableSetRecord& before = fuzz::LoadedTableSet();
  TableSet = before;
  LoadError error;
#if FUZZ_LOADER == UNRESTRICTED_HEADER
  const QString path = QStringLiteral("STP/Fuzz.stp");
  UnrestrictedHeader header;
  LoadError parseError;
  const bool parsed = ParseUnrestrictedHeader(bytes, path, &header, &parseError);
  if (parsed) {
    FUZZ_CHECK(std::isfinite(header.density) && std::isfinite(header.meanExcitationEnergy));
    FUZZ_CHECK(header.title.endsWith(header.materialName));
  }
  // The bytes go into the data folder under the path the loader reads, so the loader sees exactly
  // the input the parser saw.
  fuzz::WriteFile(path, bytes);
  const bool loaded = ReadUnrestrictedHeader(fuzz::DataFolder(), TableFolder::Stp,
                                             QStringLiteral("Fuzz.stp"), &error);
  FUZZ_CHECK(loaded == parsed);
  if (loaded) {
    // On success only the file name, material name, density and mean excitation energy may differ
    // from the starting copy. Any other change fails SameTableSet.
    TableSetRecord expected = before;
    expected.CurrentDataFile = path;
    expected.MaterialName = header.materialName;
    expected.density = header.density;
    expected.meanExcitationEnergy = header.meanExcitationEnergy;
    FUZZ_CHECK(SameTableSet(TableSet, expected));
    return;
  }
#elif FUZZ_LOADER == UNRESTRICTED_TABLE
  UnrestrictedTable parsedTable;
  LoadError parseError;
  // The loader reads the file named by the current TableSet's CurrentDataFile, so the parser is
  // given that path and the bytes are written there.
  const bool parsed =
      ParseUnrestrictedTable(bytes, before.CurrentDataFile, &parsedTable, &parseError);
  fuzz::WriteFile(before.CurrentDataFile, bytes);
  const bool loaded = LoadUnrestrictedTable(fuzz::DataFolder(), &error);
  FUZZ_CHECK(loaded == parsed);
  if (loaded) {
    const auto& t = TableSet;
    FUZZ_CHECK(std::isfinite(t.density) && std::isfinite(t.meanExcitationEnergy));
    FUZZ_CHECK(RisingEnergies(t.energy, kUnrestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.collision, 1, kUnrestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.radiative, 1, kUnrestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.total, 1, kUnrestrictedRows));
    // CSDA range and radiation yield must be positive only from row 17 on; rows 1 to 16 must hold
    // exactly 0.0.
    FUZZ_CHECK(AllNormalPositive(t.csdaRange, 17, kUnrestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.radiationYield, 17, kUnrestrictedRows));
    for (int i = 1; i <= 16; ++i) FUZZ_CHECK(t.csdaRange[i] == 0.0 && t.radiationYield[i] == 0.0);
    FUZZ_CHECK(t.columnsOwner == ColumnsOwner::Unrestricted);
    // The loaded energies must match, bit for bit, the ones the parser produced on its own.
    FUZZ_CHECK(fuzz::SameBytes(t.energy, parsedTable.energy));
    // Nothing but the unrestricted fields changed.
    TableSetRecord expected = before;
    expected.density = t.density;
    expected.meanExcitationEnergy = t.meanExcitationEnergy;
    expected.energy = t.energy;
    expected.collision = t.collision;
    expected.radiative = t.radiative;
    expected.total = t.total;
    expected.csdaRange = t.csdaRange;
    expected.radiationYield = t.radiationYield;
    FUZZ_CHECK(SameTableSet(TableSet, expected));
    return;
  }
#elif FUZZ_LOADER == AIR_REFERENCE
  std::array<double, kRestrictedRows + 1> air{};
  LoadError parseError;
  // The array is indexed from 0 to kRestrictedRows. The positivity check after a successful load
  // starts at row 1.
  const bool parsed = ParseAirReference(bytes, kAirReferencePath, &air, &parseError);
  fuzz::WriteFile(kAirReferencePath, bytes);
  const bool loaded = LoadAirReference(fuzz::DataFolder(), &error);
  FUZZ_CHECK(loaded == parsed);
  if (loaded) {
    // The 81 rows of three items and the trailer item after them were all there.
    FUZZ_CHECK(fuzz::HoldsItems(bytes, 4, 3 * kRestrictedRows + 1));
    FUZZ_CHECK(AllNormalPositive(TableSet.airRestricted, 1, kRestrictedRows));
    TableSetRecord expected = before;
    expected.airRestricted = air;
    expected.airLoaded = true;
    FUZZ_CHECK(SameTableSet(TableSet, expected));
    return;
  }
#elif FUZZ_LOADER == RESTRICTED_ELEMENT || FUZZ_LOADER == RESTRICTED_COMPOUND
  const bool element = FUZZ_LOADER == RESTRICTED_ELEMENT;
  const QString path = element ? QStringLiteral("RST/Fuzz.rst") : QStringLiteral("RSC/Fuzz.rsc");
  RestrictedTable parsedTable;
  LoadError parseError;
  const bool parsed = ParseRestrictedTable(bytes, path, &parsedTable, &parseError);
  fuzz::WriteFile(path, bytes);
  // The path is set before `start` is taken, so the baseline for both outcomes already holds the
  // file the loader reads.
  TableSet.CurrentDataFile = path;
  TableSetRecord start = TableSet;
  // The layout starts as the opposite kind. The check after a successful load therefore proves the
  // loader wrote the kind it found rather than leaving the value it was given.
  MaterialKind layout = element ? MaterialKind::Compound : MaterialKind::Element;
  const bool loaded = LoadRestrictedTable(fuzz::DataFolder(), &layout, &error);
  FUZZ_CHECK(loaded == parsed);
  if (loaded) {
    const auto& t = TableSet;
    FUZZ_CHECK(layout == (element ? MaterialKind::Element : MaterialKind::Compound));
    FUZZ_CHECK(RisingEnergies(t.energy, kRestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.collision, 1, kRestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.restricted, 1, kRestrictedRows));
    FUZZ_CHECK(AllNormalPositive(t.ratioToAir, 1, kRestrictedRows));
    FUZZ_CHECK(t.columnsOwner == ColumnsOwner::Restricted);
    // Rows 1 to 81 of the shared columns changed; rows 82 to 97 and all else did not.
    TableSetRecord expected = start;
    // Only rows 1 to kRestrictedRows of energy and collision come from the result. Any other row
    // that changed makes SameTableSet fail.
    for (int i = 1; i <= kRestrictedRows; ++i) {
      expected.energy[i] = t.energy[i];
      expected.collision[i] = t.collision[i];
    }
    expected.restricted = t.restricted;
    expected.ratioToAir = t.ratioToAir;
    expected.columnsOwner = ColumnsOwner::Restricted;
    FUZZ_CHECK(SameTableSet(TableSet, expected));
    return;
  }
  // This branch returns here, so a restricted failure is compared with `start`, not `before`. The
  // two differ only in CurrentDataFile.
  FUZZ_CHECK(SameTableSet(TableSet, start));
  fuzz::CheckError(error);
  return;
#else
#error "FUZZ_LOADER names no loader"
#endif
  // A failure in any of the other three loaders ends here. The error is handed to CheckError, and
  // TableSet must equal the untouched starting copy.
  fuzz::CheckError(error);
  FUZZ_CHECK(SameTableSet(TableSet, before));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Empty input is run too. It gives an empty byte array, which every loader must either accept or
  // refuse as described.
  Run(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
