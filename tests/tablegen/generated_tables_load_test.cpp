// Every generated file read back with the program's own loaders.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <map>

#include "data/loaders.h"
#include "tablegen/generate.h"
#include "tablegen/tablegen_fixtures.h"
#include "tablegen/writer.h"

namespace fs = std::filesystem;
using namespace tablegen;
using namespace tablegen_test;

namespace {

// Copies the fixture's bytes into a QByteArray for the Qt-based loaders; the explicit length keeps
// any zero bytes inside the file.
QByteArray Bytes(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Builds the logical name "FAMILY/filename" that the loaders receive, for example "RSC/Air.rsc";
// RestrictedLayoutOf reads the layout from this name, so the family folder must come first.
QString Logical(const char* family, const fs::path& file) {
  return QString::fromLatin1(family) + "/" + QString::fromStdString(file.filename().string());
}

// A written value agrees with the computed one to the 7 significant digits written.
::testing::AssertionResult SameToSevenDigits(double loaded, double computed) {
  // Seven significant digits are off by at most half a unit in the seventh digit, which is at most
  // 5e-7 of the value; the extra 1e-11 keeps that bound from failing through binary rounding.
  // Example: computed 1.2345674 and written 1.234567 differ by 4e-7, about 3.2e-7 relative, so
  // they pass. A computed 0 needs an exact match.
  if (std::abs(loaded - computed) <= 5.0001e-7 * std::abs(computed)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "loaded " << loaded << ", computed " << computed;
}

// Every map is keyed by file stem, so one material's unrestricted and restricted files meet under
// the same key; headers, unrestricted and families come from STP/STC, while restricted and layouts
// come from RST/RSC.
struct Loaded {
  std::map<std::string, UnrestrictedHeader> headers;  // by file stem
  std::map<std::string, UnrestrictedTable> unrestricted;
  std::map<std::string, RestrictedTable> restricted;
  std::map<std::string, MaterialKind> layouts;
  std::map<std::string, std::string> families;  // "STP" or "STC"
};

// Loads every committed file; fails the test for a file that does not load.
Loaded LoadCommitted() {
  // Checks use EXPECT so that every file is tried; a file that fails to parse still goes into the
  // maps with default tables, and the later checks on it fail as well.
  Loaded loaded;
  const fs::path tables = VESTREL_TABLES_DIR;
  // STP and STC hold the unrestricted tables; the header and the table are parsed separately from
  // the same bytes.
  for (const char* family : {"STP", "STC"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(tables / family)) {
      const std::string stem = entry.path().stem().string();
      const QString path = Logical(family, entry.path());
      LoadError error;
      UnrestrictedHeader header;
      UnrestrictedTable table;
      EXPECT_TRUE(ParseUnrestrictedHeader(Bytes(entry.path()), path, &header, &error))
          << error.message().toStdString();
      EXPECT_TRUE(ParseUnrestrictedTable(Bytes(entry.path()), path, &table, &error))
          << error.message().toStdString();
      loaded.headers[stem] = header;
      loaded.unrestricted[stem] = table;
      loaded.families[stem] = family;
    }
  }
  // RST and RSC hold the restricted tables; each one's layout is taken from its logical path and
  // not from its contents.
  for (const char* family : {"RST", "RSC"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(tables / family)) {
      const std::string stem = entry.path().stem().string();
      const QString path = Logical(family, entry.path());
      LoadError error;
      RestrictedTable table;
      EXPECT_TRUE(ParseRestrictedTable(Bytes(entry.path()), path, &table, &error))
          << error.message().toStdString();
      loaded.restricted[stem] = table;
      loaded.layouts[stem] = RestrictedLayoutOf(path);
    }
  }
  return loaded;
}

}  // namespace

// Rows are numbered from 1: unrestricted rows 1 to 97 span 0.001 to 1000 MeV, and restricted rows
// 1 to 81 span 0.01 to 1000 MeV.
TEST(GeneratedTablesLoad, EveryCommittedFileLoadsOnTheProgramsGrid) {
  const Loaded loaded = LoadCommitted();
  EXPECT_EQ(loaded.unrestricted.size(), 279u + 3u);  // and the three of the key data
  EXPECT_EQ(loaded.restricted.size(), 279u + 3u);
  for (const auto& [stem, table] : loaded.unrestricted) {
    SCOPED_TRACE(stem);
    EXPECT_EQ(table.energy[1], 0.001);
    EXPECT_EQ(table.energy[97], 1000.0);
    for (int i = 1; i <= 97; ++i) {
      if (i > 1) {
        ASSERT_GT(table.energy[i], table.energy[i - 1]);
      }
      ASSERT_GT(table.collision[i], 0.0);
      ASSERT_GT(table.radiative[i], 0.0);
      ASSERT_GT(table.total[i], 0.0);
      // Comparing booleans checks both directions: the csda range, and on the next line the
      // radiation yield, is zero before row 17 and positive from row 17 on, which is the
      // restricted tables' first energy, 0.01 MeV.
      ASSERT_EQ(table.csdaRange[i] > 0.0, i >= 17);
      ASSERT_EQ(table.radiationYield[i] > 0.0, i >= 17);
    }
  }
  for (const auto& [stem, table] : loaded.restricted) {
    SCOPED_TRACE(stem);
    EXPECT_EQ(table.energy[1], 0.01);
    EXPECT_EQ(table.energy[81], 1000.0);
    // At the restricted tables' lowest energy the restricted stopping power equals the collision
    // one exactly; at 1000 MeV it must be smaller.
    EXPECT_EQ(table.restricted[1], table.collision[1]);
    EXPECT_LT(table.restricted[81], table.collision[81]);
  }
  // The air reference is where the restricted window looks for it.
  std::array<double, kRestrictedRows + 1> air{};
  LoadError error;
  // Parsed under kAirReferencePath, the name the restricted window uses; its values must equal the
  // Air file's restricted column row for row, with no tolerance.
  ASSERT_TRUE(ParseAirReference(Bytes(fs::path(VESTREL_TABLES_DIR) / "RSC" / "Air.rsc"),
                                kAirReferencePath, &air, &error))
      << error.message().toStdString();
  for (int i = 1; i <= 81; ++i) EXPECT_EQ(air[i], loaded.restricted.at("Air").restricted[i]);
}

TEST(GeneratedTablesLoad, LoadedValuesAreTheComputedOnes) {
  const Loaded loaded = LoadCommitted();
  const InputData input = ReadInputFolder(EstarInput());
  // Each listed material and each key-data material must have exactly one unrestricted file, so a
  // stray or missing file fails here.
  ASSERT_EQ(input.materials.size() + input.keyData.size(), loaded.unrestricted.size());
  for (const MaterialRecord& record : input.materials) {
    const std::string stem = TableFileStem(record.name);
    SCOPED_TRACE(stem);
    const bool element = KindOf(record) == MaterialKind::Element;
    ASSERT_EQ(loaded.families.at(stem), element ? "STP" : "STC");
    ASSERT_EQ(loaded.layouts.at(stem), element ? MaterialKind::Element : MaterialKind::Compound);
    const MaterialTables t = ComputeTables(MaterialOf(record), input.elements);

    const UnrestrictedHeader& header = loaded.headers.at(stem);
    // The stored name is TitleName's form of the record's name with one leading space in front.
    EXPECT_EQ(header.materialName.toStdString(), " " + TitleName(record.name));
    EXPECT_TRUE(SameToSevenDigits(header.density, record.density));
    EXPECT_TRUE(SameToSevenDigits(header.meanExcitationEnergy, record.meanExcitationEv));

    const UnrestrictedTable& u = loaded.unrestricted.at(stem);
    // Unrestricted row r holds computed index r-1; the csda range and radiation yield are compared
    // only from kFirstCsdaRow, because the rows before it hold zeros.
    for (int row = 1; row <= kUnrestrictedRows; ++row) {
      const auto i = static_cast<std::size_t>(row - 1);
      ASSERT_TRUE(SameToSevenDigits(u.energy[row], t.energy[i])) << row;
      ASSERT_TRUE(SameToSevenDigits(u.collision[row], t.collision[i])) << row;
      ASSERT_TRUE(SameToSevenDigits(u.radiative[row], t.radiative[i])) << row;
      ASSERT_TRUE(SameToSevenDigits(u.total[row], t.total[i])) << row;
      if (row >= kFirstCsdaRow) {
        ASSERT_TRUE(SameToSevenDigits(u.csdaRange[row], t.csdaRange[i])) << row;
        ASSERT_TRUE(SameToSevenDigits(u.radiationYield[row], t.radiationYield[i])) << row;
      }
    }
    const RestrictedTable& r = loaded.restricted.at(stem);
    for (int row = 1; row <= kRestrictedRows; ++row) {
      // Restricted row 1 is computed index kFirstCsdaIndex, so the restricted grid is the computed
      // grid from that index on.
      const std::size_t i = kFirstCsdaIndex + static_cast<std::size_t>(row - 1);
      ASSERT_TRUE(SameToSevenDigits(r.energy[row], t.energy[i])) << row;
      ASSERT_TRUE(SameToSevenDigits(r.collision[row], t.collision[i])) << row;
      ASSERT_TRUE(SameToSevenDigits(r.restricted[row], t.restricted[i])) << row;
    }
  }
}

// The name has commas in it so the loaders are checked against splitting it. The same name is
// generated twice, into separate folders: as a compound with two components and as an element with
// one.
TEST(GeneratedTablesLoad, OneMaterialWithACommaInItsNameLoadsInEveryLayout) {
  TempFolder root;
  WriteSmallInput(root.path());
  const ElementData elements = ReadElementData(root.path());
  // A compound goes to STC and RSC, an element to STP and RST; each keeps its composition.
  std::vector<fs::path> files =
      GenerateMaterial({"Water, heavy, 4 C", 1.1, 75.0, {{1, 0.111894}, {8, 0.888106}}}, elements,
                       root.path() / "out", ExistingMaterial::Refuse);
  // Each generation gives three files: two tables and a composition file.
  ASSERT_EQ(files.size(), 3u);
  for (const fs::path& file :
       GenerateMaterial({"Water, heavy, 4 C", 1.1, 75.0, {{1, 1.0}}}, elements,
                        root.path() / "element", ExistingMaterial::Refuse)) {
    files.push_back(file);
  }
  ASSERT_EQ(files.size(), 6u);
  for (const fs::path& file : files) {
    // Composition files are not tables, so the loop skips them.
    if (file.extension() == tablegen::kCompositionExtension) continue;
    const std::string family = file.parent_path().filename().string();
    const QString path = Logical(family.c_str(), file);
    LoadError error;
    // The unrestricted families STP and STC begin with 'S', and the restricted RST and RSC begin
    // with 'R'.
    if (family[0] == 'S') {
      UnrestrictedHeader header;
      UnrestrictedTable table;
      ASSERT_TRUE(ParseUnrestrictedHeader(Bytes(file), path, &header, &error));
      // The header stores the name in upper case with a leading space, commas kept.
      EXPECT_EQ(header.materialName, " WATER, HEAVY, 4 C");
      ASSERT_TRUE(ParseUnrestrictedTable(Bytes(file), path, &table, &error))
          << error.message().toStdString();
      EXPECT_EQ(table.density, 1.1);
    } else {
      RestrictedTable table;
      ASSERT_TRUE(ParseRestrictedTable(Bytes(file), path, &table, &error))
          << error.message().toStdString();
      EXPECT_EQ(table.energy[81], 1000.0);
    }
  }
}
