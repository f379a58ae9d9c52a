// The committed tables/ folder is generator output: regenerating it from the project's input
// data (data/estar-input and the key data beside it) must give the same files, byte for byte.
#include <gtest/gtest.h>

#include "tablegen/generate.h"
#include "tablegen/tablegen_fixtures.h"

namespace fs = std::filesystem;
using namespace tablegen_test;

TEST(CommittedTables, RegenerateByteForByte) {
  TempFolder root;
  const fs::path output = root.path() / "tables";
  const tablegen::GenerationSummary summary = tablegen::GenerateAllTables(EstarInput(), output);
  EXPECT_EQ(summary.elements, 98);
  EXPECT_EQ(summary.compounds, 181);
  EXPECT_EQ(summary.keyData, 3);
  EXPECT_EQ(summary.files, 564u);

  const fs::path committed = VESTREL_TABLES_DIR;
  for (const char* family : {"STP", "STC", "RST", "RSC"}) {
    SCOPED_TRACE(family);
    const std::vector<std::string> names = FileNames(output / family);
    EXPECT_EQ(names.size(), family[2] == 'P' || family[2] == 'T' ? 98u : 181u + 3u);
    ASSERT_EQ(FileNames(committed / family), names)
        << "the committed folder holds other files than the generator writes";
    for (const std::string& name : names) {
      // EXPECT_TRUE with a short message instead of EXPECT_EQ: the files are long.
      EXPECT_TRUE(ReadBytes(output / family / name) == ReadBytes(committed / family / name))
          << family << "/" << name << " differs from the generator's output; regenerate with "
          << "vestrel-tablegen --input data/estar-input --output tables";
    }
  }
}
