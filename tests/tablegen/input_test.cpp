/*
 * Tests the reader of the input folder and of custom composition files. The small fixture input
 * must parse into known sizes and values. Each parameterised case writes a fresh copy of that
 * input, replaces one line and expects an InputError that carries the file, the line and a message
 * prefixed "file:line: ". Separate tests cover a missing file, a file that ends too early, and a
 * composition file that must read back bit for bit or be refused with its problem.
 */
#include "tablegen/input.h"

#include <gtest/gtest.h>

#include <string>

#include "tablegen/tablegen_fixtures.h"
#include "tablegen/writer.h"

using namespace tablegen;
using tablegen_test::ReplaceLine;
using tablegen_test::TempFolder;
using tablegen_test::WriteBytes;
using tablegen_test::WriteSmallInput;

TEST(InputReader, ReadsTheSmallInput) {
  TempFolder folder;
  WriteSmallInput(folder.path());
  const InputData data = ReadInputFolder(folder.path());
  ASSERT_EQ(data.elements.energyGrid.size(), 97u);
  // Grid index 16 is row 17, the first energy of the restricted tables.
  EXPECT_EQ(data.elements.energyGrid[16], 0.01);
  EXPECT_TRUE(data.elements.Knows(8));
  // The small input has atomic weights for oxygen but none for carbon; that missing weight is why
  // replacing a material line with Z = 6 is refused below.
  EXPECT_FALSE(data.elements.Knows(6));
  ASSERT_EQ(data.materials.size(), 4u);
  EXPECT_EQ(data.materials[2].name, "AIR, DRY (NEAR SEA LEVEL)");
  EXPECT_EQ(data.materials[2].components.size(), 2u);
  EXPECT_EQ(data.materials[3].components[1].z, 8);
  // The exact value from materials.txt must survive parsing unchanged.
  EXPECT_DOUBLE_EQ(data.materials[3].components[1].massFraction, 0.888106);
}

struct BrokenInput {
  const char* file;
  // The line number counts from 1, as ReplaceLine and the message use it.
  int line;  // the line that gets replaced, and that the message must name
  const char* text;
  const char* problem;   // part of the expected message
  // Left at 0, the replaced line is the expected one.
  int reportedLine = 0;  // when the message names another line than the replaced one
};

class InputReaderErrors : public ::testing::TestWithParam<BrokenInput> {};

// Every case gets its own TempFolder, so each starts from the complete small input with only its
// one line changed.
TEST_P(InputReaderErrors, NameFileLineAndProblem) {
  const BrokenInput& c = GetParam();
  TempFolder folder;
  WriteSmallInput(folder.path());
  ReplaceLine(folder.path() / c.file, c.line, c.text);
  try {
    ReadInputFolder(folder.path());
    FAIL() << "accepted a broken " << c.file;
  } catch (const InputError& e) {
    EXPECT_EQ(e.file().filename(), c.file);
    const int line = c.reportedLine != 0 ? c.reportedLine : c.line;
    EXPECT_EQ(e.line(), line);
    const std::string message = e.what();
    EXPECT_NE(message.find(std::string(c.file) + ":" + std::to_string(line) + ": "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputReaderErrors,
    ::testing::Values(
        BrokenInput{"atomic-weights.txt", 3, "7 fourteen", "atomic weight is not a number"},
        BrokenInput{"atomic-weights.txt", 4, "8 15.9994 extra", "found 3 items"},
        BrokenInput{"energy-grid.txt", 5, "0.0001", "must rise strictly"},
        BrokenInput{"energy-grid.txt", 18, "0.011", "must be 0.01 MeV"},
        BrokenInput{"shells.txt", 6, "2 2", "found 2 items"},
        BrokenInput{"shells.txt", 9, "2 -2 4", "only the last may be negative"},
        BrokenInput{"radiative.txt", 15, "1e-4 2e-4", "more than the 97 values"},
        BrokenInput{"radiative.txt", 4, "1e-4 2e-4 -3e-4 4e-4 5e-4 6e-4 7e-4 8e-4",
                    "must be greater than 0"},
        BrokenInput{"radiative.txt", 4, "1e-4 2e-4 1e-320 4e-4 5e-4 6e-4 7e-4 8e-4",
                    "too small to compute with: '1e-320'"},
        BrokenInput{"materials.txt", 7, "1 0.5 95.0", "found 3 items"},
        BrokenInput{"materials.txt", 7, "1 0.5 95.0 -1", "density must be greater than 0"},
        BrokenInput{"materials.txt", 8, "6 1.0", "Z=6 has no atomic weight"},
        BrokenInput{"materials.txt", 12, "7 0.24", "appears twice"},
        BrokenInput{"materials.txt", 10, "2 0.4992 85.7 0.00120479 x", "found 5 items"},
        BrokenInput{"materials.txt", 15, "1 0.2", "sum to 1.088106, not 1", 14}));

TEST(InputReader, MissingFileAndEarlyEndAreReported) {
  TempFolder folder;
  WriteSmallInput(folder.path());
  // A removed file must be reported as not openable, under its own name.
  std::filesystem::remove(folder.path() / "shells.txt");
  try {
    ReadInputFolder(folder.path());
    FAIL();
  } catch (const InputError& e) {
    EXPECT_EQ(e.file().filename(), "shells.txt");
    EXPECT_NE(std::string(e.what()).find("cannot open"), std::string::npos) << e.what();
  }

  // Writes the full input again, restoring shells.txt, so that only the shortened materials file
  // can fail.
  WriteSmallInput(folder.path());
  // A header line and the material's data line, but none of its component lines.
  WriteBytes(folder.path() / "materials.txt", "1 HYDROGEN\n1 0.99 19.2 8e-05\n");
  try {
    ReadInputFolder(folder.path());
    FAIL();
  } catch (const InputError& e) {
    EXPECT_EQ(e.file().filename(), "materials.txt");
    EXPECT_NE(std::string(e.what()).find("the file ends where component 1 of material 1"),
              std::string::npos)
        << e.what();
  }
}

// A custom material's composition file reads back as the material it was written from, to
// the last bit of every number; a broken one is refused with its file, line and fault.
TEST(CompositionFile, ReadsBackWhatWasWrittenAndRefusesBrokenFiles) {
  TempFolder folder;
  WriteSmallInput(folder.path());
  const ElementData elements = ReadInputFolder(folder.path()).elements;
  // The name's trailing space is removed on reading; 0.1 + 0.2 and 1 - 0.111894 are not short
  // decimals, so exact equality shows that every bit is written.
  const Material written{"Water, heavy #2 ", 0.1 + 0.2, 75.3, {{1, 0.111894}, {8, 1 - 0.111894}}};
  const std::filesystem::path file = folder.path() / "Water.composition";
  WriteBytes(file, FormatCompositionFile(written));
  const Material read = ReadCompositionFile(file, elements);
  EXPECT_EQ(read.name, "Water, heavy #2");
  EXPECT_EQ(read.density, written.density);
  EXPECT_EQ(read.meanExcitationEv, written.meanExcitationEv);
  ASSERT_EQ(read.components.size(), 2u);
  EXPECT_EQ(read.components[1].z, 8);
  EXPECT_EQ(read.components[1].massFraction, written.components[1].massFraction);

  // CRLF line endings must be accepted, since each broken case below is refused only for its own
  // fault.
  const std::string head = "name W\r\ndensity 1\r\nmean-excitation 75\r\n";
  const std::pair<std::string, const char*> broken[] = {
      {head, "has no line 'component'"},
      {"density 1\nmean-excitation 75\ncomponent 1 1\n", "has no line 'name'"},
      {head + "component 1 0.5\ncomponent 8 0.4\n", "sum to 0.9"},
      {head + "component 1 0.5\ncomponent 1 0.5\n", "appears twice"},
      {head + "component 6 1\n", "Z=6"},
      {head + "component 1\n", "'component Z MASS_FRACTION'"},
      {head + "density 2\ncomponent 1 1\n", "'density' is given twice"},
      {head + "colour blue\ncomponent 1 1\n", "expected a line 'name'"},
  };
  for (const auto& [text, problem] : broken) {
    WriteBytes(file, text);
    try {
      ReadCompositionFile(file, elements);
      ADD_FAILURE() << "accepted " << text;
    } catch (const InputError& e) {
      // The error carries the full path it was given, not just the file name.
      EXPECT_EQ(e.file(), file);
      EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
    }
  }
}
