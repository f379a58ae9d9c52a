/*
 * Checks the text the writer produces: file-name stems, the title and trailer forms of material
 * names, seven-digit number formatting, the line structure of the three table layouts, and the
 * density-effect file. Sample builds tables on a 113-energy grid from simple formulas, so every
 * row is predictable. Lines splits on CRLF and marks a final piece that has no line end, so
 * line-ending faults show up in the line counts. The density-effect test uses the real water
 * tables and reads every pair back through numbers::ReadNumber.
 */
#include "tablegen/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/numbers.h"
#include "tablegen/tablegen_fixtures.h"
#include "tablegen/tables.h"

using namespace tablegen;

TEST(TableFileStem, ReadableCaseAndSafeCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"ALUMINUM", "Aluminum"},
      {"WATER, LIQUID", "Water, Liquid"},
      {"AIR, DRY (NEAR SEA LEVEL)", "Air"},
      {"Air, dry (near sea level)", "Air"},
      {"ADIPOSE TISSUE (ICRP)", "Adipose Tissue (ICRP)"},
      {"FREON-13I1", "Freon-13I1"},
      {"MS20 TISSUE SUBSTITUTE", "MS20 Tissue Substitute"},
      {"N,N-DIMETHYL FORMAMIDE", "N,N-Dimethyl Formamide"},
      {"GEL IN PHOTOGRAPHIC EMULSION", "Gel in Photographic Emulsion"},
      {"NYLON, TYPE 6/10", "Nylon, Type 6-10"},
      {"A\\B:C*D?E\"F<G>H|I", "A-B-C-D-E-F-G-H-I"},
      {" IN THE END. ", "In The End"},
      {"Pyrex Glass", "Pyrex Glass"},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(TableFileStem(name), stem) << name;
}

TEST(TableNames, TitleIsUpperCaseAndTrailerHasNoComma) {
  EXPECT_EQ(TitleName("Water, liquid"), "WATER, LIQUID");
  // In the trailer, commas become semicolons.
  EXPECT_EQ(TrailerName("Water, liquid, heavy"), "WATER; LIQUID; HEAVY");
}

TEST(FormatNumber, SevenSignificantDigitsUpperCaseExponent) {
  // The seventh significant digit is rounded: 1.8491126 becomes 1.849113.
  EXPECT_EQ(FormatNumber(1.8491126), "1.849113E+00");
  EXPECT_EQ(FormatNumber(0.001), "1.000000E-03");
  EXPECT_EQ(FormatNumber(1000), "1.000000E+03");
  EXPECT_EQ(FormatNumber(0.0), "0.000000E+00");
}

namespace {

MaterialTables Sample(std::string name) {
  MaterialTables t;
  t.name = std::move(name);
  t.density = 1.0;
  t.meanExcitationEv = 75.0;
  // There are 16 energies per decade from 1e-3, so row 112 is 1e4 MeV; δ is zero in the first 40
  // rows.
  for (int i = 0; i < 113; ++i) {
    const double e = 1e-3 * std::pow(10.0, i / 16.0);
    t.energy.push_back(e);
    t.collision.push_back(2.0 / e);
    t.restricted.push_back(1.5 / e);
    t.radiative.push_back(0.01 * e);
    t.total.push_back(2.0 / e + 0.01 * e);
    t.csdaRange.push_back(e);
    t.radiationYield.push_back(0.001 * e);
    t.densityEffect.push_back(i < 40 ? 0.0 : 0.1 * i);
  }
  return t;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      // The marker makes a missing final CRLF visible in the comparisons and the counts.
      lines.push_back(bytes.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

TEST(Layouts, LineCountsTitlesAndCrLf) {
  const MaterialTables t = Sample("Water, liquid");
  struct Case {
    std::string bytes;
    std::size_t lines;
    std::string firstRow;  // the line after the header
  };
  const Case cases[] = {
      {FormatUnrestrictedTable(t), 10 + 97, "1.000000E-03"},
      {FormatRestrictedElementTable(t), 9 + 81 + 3, "1.000000E-02"},
      {FormatRestrictedCompoundTable(t), 4 + 81 + 1, "1.000000E-02"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.bytes);
    ASSERT_EQ(lines.size(), c.lines);
    // Combined with the CRLF split and the check below that no line holds a CR, the count of LF
    // characters shows that every line ends in CRLF.
    EXPECT_EQ(std::count(c.bytes.begin(), c.bytes.end(), '\n'), static_cast<long>(c.lines));
    EXPECT_TRUE(lines[0].ends_with("Electrons in  WATER, LIQUID")) << lines[0];
    // The index of the first data row is chosen by the line count: 4 for the 86-line compound
    // file, 9 for the 93-line element file, 10 otherwise.
    EXPECT_EQ(lines[c.lines == 86 ? 4 : c.lines == 93 ? 9 : 10].substr(0, 12), c.firstRow);
    for (const std::string& line : lines) EXPECT_EQ(line.find('\r'), std::string::npos);
  }
  const std::vector<std::string> element = Lines(FormatRestrictedElementTable(t));
  // Index 91 is the second of the element file's three trailing lines, after 9 header lines and 81
  // rows.
  EXPECT_EQ(element[91], "WATER; LIQUID");
}

TEST(Layouts, RowsBelowTheRangeRowsHaveFiveItems) {
  const std::vector<std::string> lines = Lines(FormatUnrestrictedTable(Sample("X")));
  // An item is a run of non-blank characters.
  const auto items = [](const std::string& line) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) ++count;
    }
    return count;
  };
  EXPECT_EQ(items(lines[3]), 2u);  // density and I
  for (int row = 1; row <= 97; ++row) EXPECT_EQ(items(lines[9 + row]), row <= 16 ? 5u : 7u) << row;
}

// The density-effect file of liquid water: its three heading lines, then δ on the 113 grid
// energies, four pairs to a line; read back, every pair is the tables' δ through its mask
// (0.2428 at 1 MeV).
TEST(DensityEffectFile, HasTheLayoutOfTheMonteCarloCodesAndReadsBack) {
  const tablegen::InputData input = tablegen::ReadInputFolder(tablegen_test::EstarInput());
  tablegen::Material water;
  for (const tablegen::MaterialRecord& r : input.materials) {
    if (r.name == "WATER, LIQUID") water = tablegen::MaterialOf(r);
  }
  const tablegen::MaterialTables tables = tablegen::ComputeTables(water, input.elements);
  const std::string file = tablegen::FormatDensityEffectFile(water, tables);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < file.size();) {
    const std::size_t end = file.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "every line ends in LF";
    lines.push_back(file.substr(start, end - start));
    start = end + 1;
  }
  // 113 pairs make 28 lines of four (112) plus one line with the last pair.
  ASSERT_EQ(lines.size(), 3u + 29u);  // 113 pairs: 28 lines of four and one of one
  EXPECT_EQ(lines[0], "WATER, LIQUID");
  EXPECT_EQ(lines[1], "113 75 1 2");
  EXPECT_EQ(lines[2], "1 0.111894 8 0.888106");
  EXPECT_EQ(lines[3],
            " 1.00E-03,0.000E+00  1.25E-03,0.000E+00  1.50E-03,0.000E+00  1.75E-03,0.000E+00");
  // The last line holds only the pair at 1e4 MeV.
  EXPECT_EQ(lines.back().size(), std::string(" 1.00E+04,1.626E+01").size());
  std::size_t pair = 0;
  for (std::size_t l = 3; l < lines.size(); ++l) {
    ASSERT_EQ(lines[l].front(), ' ');
    std::string_view rest(lines[l]);
    while (!rest.empty()) {
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      const std::size_t comma = rest.find(',');
      // The pair ends at the next blank or at the end of the line.
      const std::size_t end = std::min(rest.find(' '), rest.size());
      double energy = 0.0;
      double delta = 0.0;
      ASSERT_EQ(numbers::ReadNumber(rest.substr(0, comma), &energy), numbers::ReadResult::Read);
      ASSERT_EQ(numbers::ReadNumber(rest.substr(comma + 1, end - comma - 1), &delta),
                numbers::ReadResult::Read);
      // Both sides go through the same mask, so the read-back must match the tables to the printed
      // digits.
      EXPECT_EQ(numbers::FormatMask(energy, "0.00E+00"),
                numbers::FormatMask(tables.energy[pair], "0.00E+00"));
      EXPECT_EQ(numbers::FormatMask(delta, "0.000E+00"),
                numbers::FormatMask(tables.densityEffect[pair], "0.000E+00"));
      // The exact comparison with 1.0 relies on the grid holding 1 MeV exactly.
      if (tables.energy[pair] == 1.0) {
        EXPECT_EQ(numbers::FormatMask(delta, "0.000E+00"), "2.428E-01");
      }
      ++pair;
      rest.remove_prefix(end);
    }
  }
  EXPECT_EQ(pair, 113u);
}
