/*
 * Tests the table generator's command line in process through tablegen::RunCommandLine, which
 * takes the argument list and two streams and returns the exit status, and once as a separate
 * executable through the shell. Each CommandLine test gets a temporary root with an input folder
 * filled by WriteSmallInput and an output path "tables" that does not exist yet; Generate runs a
 * full generation from one to the other. The tests check the exit status (0 done, 1 refused input,
 * 2 usage), the message text, the files left in the output, and that no entry whose name starts
 * with ".tables" remains in the root.
 */
#include "tablegen/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tablegen/tablegen_fixtures.h"

namespace fs = std::filesystem;
using namespace tablegen_test;

namespace {

// The exit status and everything the tool wrote to its output and error streams.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// String streams capture the output, so nothing reaches the test process's own standard output or
// error.
ToolRun RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = tablegen::RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(input());
    WriteSmallInput(input());
  }
  fs::path input() const { return root.path() / "input"; }
  // Not made by SetUp, so a refused run can be checked to have created no output folder.
  fs::path output() const { return root.path() / "tables"; }
  ToolRun Generate() {
    return RunTool({"--input", input().string(), "--output", output().string()});
  }
  // Nothing but the input folder (and what the test put there) is left in the root.
  void ExpectNoLeftovers() { EXPECT_EQ(CountEntriesStartingWith(root.path(), ".tables"), 0); }
  TempFolder root;
};

}  // namespace

// The small input holds the elements Hydrogen and Oxygen, written to STP and RST, and the
// compounds Air and Water, Liquid, written to STC and RSC.
TEST_F(CommandLine, WritesEveryMaterialInItsFamilies) {
  const ToolRun run = Generate();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "2 elements and 2 compounds")) << run.out;
  EXPECT_EQ(FileNames(output()), (std::vector<std::string>{"RSC", "RST", "STC", "STP"}));
  EXPECT_EQ(FileNames(output() / "STP"), (std::vector<std::string>{"Hydrogen.stp", "Oxygen.stp"}));
  EXPECT_EQ(FileNames(output() / "RST"), (std::vector<std::string>{"Hydrogen.rst", "Oxygen.rst"}));
  EXPECT_EQ(FileNames(output() / "STC"),
            (std::vector<std::string>{"Air.stc", "Water, Liquid.stc"}));
  EXPECT_EQ(FileNames(output() / "RSC"),
            (std::vector<std::string>{"Air.rsc", "Water, Liquid.rsc"}));
  ExpectNoLeftovers();
}

TEST_F(CommandLine, RegeneratingReplacesTheFamiliesAndKeepsCustomMaterials) {
  fs::create_directories(output() / "STP");
  fs::create_directories(output() / "RSC");
  fs::create_directories(output() / "STC");
  // Custom materials: an element whose table alone is left, and a compound with its composition.
  WriteBytes(output() / "STP" / "Stale.STP", "old");
  WriteBytes(output() / "STC" / "My Gel.stc", "gel unrestricted");
  WriteBytes(output() / "RSC" / "My Gel.rsc", "gel restricted");
  WriteBytes(output() / "RSC" / "My Gel.composition", "gel composition");
  WriteBytes(output() / "STP" / "notes.txt", "not a table");
  WriteBytes(output() / "README", "kept");
  // Contents read before the runs so the custom files can be compared byte for byte after two
  // regenerations.
  const auto before = [&] {
    std::vector<std::string> contents;
    for (const char* file :
         {"STP/Stale.STP", "STC/My Gel.stc", "RSC/My Gel.rsc", "RSC/My Gel.composition"}) {
      contents.push_back(ReadBytes(output() / file));
    }
    return contents;
  }();
  const ToolRun run = Generate();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "; kept 4 files of 2 custom materials\n")) << run.out;
  EXPECT_EQ(FileNames(output() / "STP"),
            (std::vector<std::string>{"Hydrogen.stp", "Oxygen.stp", "Stale.STP"}));
  EXPECT_EQ(FileNames(output() / "RSC"),
            (std::vector<std::string>{"Air.rsc", "My Gel.composition", "My Gel.rsc",
                                      "Water, Liquid.rsc"}));
  EXPECT_EQ(ReadBytes(output() / "README"), "kept");
  // Air.rsc from the first regeneration is compared with the second to show the output does not
  // change between runs.
  const std::string first = ReadBytes(output() / "RSC" / "Air.rsc");
  const ToolRun again = Generate();
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadBytes(output() / "RSC" / "Air.rsc"), first);  // same bytes every time
  // k walks `before` in the same order the list was read.
  std::size_t k = 0;
  for (const char* file :
       {"STP/Stale.STP", "STC/My Gel.stc", "RSC/My Gel.rsc", "RSC/My Gel.composition"}) {
    EXPECT_EQ(ReadBytes(output() / file), before[k++]) << file;
  }
  ExpectNoLeftovers();
}

// A custom material with the name of a material the generator makes would be replaced by it:
// the regeneration is refused, naming its file, and the output stays as it was.
TEST_F(CommandLine, RegeneratingRefusesACustomMaterialWithAListedName) {
  ASSERT_EQ(Generate().status, 0);
  // The two names expected to clash are a composition file named like a generated compound, and a
  // compound file whose name matches the element Oxygen only when case is ignored.
  for (const char* custom : {"RSC/Water, Liquid.composition", "STC/oxygen.STC"}) {
    SCOPED_TRACE(custom);
    WriteBytes(output() / custom, "custom");
    const std::string air = ReadBytes(output() / "RSC" / "Air.rsc");
    // A marker in Air.rsc shows whether a refused run wrote anything before refusing.
    WriteBytes(output() / "RSC" / "Air.rsc", "old air");
    const ToolRun run = Generate();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, std::string(custom) + ", a custom material with the name"))
        << run.err;
    EXPECT_EQ(ReadBytes(output() / "RSC" / "Air.rsc"), "old air");
    EXPECT_EQ(ReadBytes(output() / custom), "custom");
    // The custom file goes and Air.rsc is restored so the next case starts from plain generated
    // output.
    fs::remove(output() / custom);
    WriteBytes(output() / "RSC" / "Air.rsc", air);
    ExpectNoLeftovers();
  }
}

// A value the loaders would refuse (here the negative collision stopping powers of a mean
// excitation energy far too large for the method) refuses the whole generation.
TEST_F(CommandLine, TablesWithValuesNoTableHoldsAreRefused) {
  ReplaceLine(input() / "materials.txt", 14, "2 0.555087 1e6 1.0");
  const ToolRun run = Generate();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err,
                       "materials.txt: material 100 'WATER, LIQUID': the collision stopping "
                       "power at 0.001 MeV would be -"))
      << run.err;
  EXPECT_TRUE(Contains(run.err,
                       "the mean excitation energy (1e+06 eV) is too large for the "
                       "method at low energies"))
      << run.err;
  // The refusal comes before any output folder is made.
  EXPECT_FALSE(fs::exists(output()));
  ExpectNoLeftovers();
}

TEST_F(CommandLine, MissingInputFileFailsWithoutOutput) {
  fs::remove(input() / "radiative.txt");
  const ToolRun run = Generate();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "radiative.txt: cannot open")) << run.err;
  EXPECT_FALSE(fs::exists(output()));
  ExpectNoLeftovers();
}

TEST_F(CommandLine, MalformedLineNamesFileAndLineAndLeavesOldOutputAlone) {
  fs::create_directories(output() / "STP");
  WriteBytes(output() / "STP" / "Old.stp", "old");
  ReplaceLine(input() / "materials.txt", 7, "1 0.500019 95.0 1.3e-3x");
  const ToolRun run = Generate();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "materials.txt:7: the density is not a number: '1.3e-3x'"))
      << run.err;
  EXPECT_EQ(FileNames(output()), std::vector<std::string>{"STP"});
  EXPECT_EQ(FileNames(output() / "STP"), std::vector<std::string>{"Old.stp"});
  ExpectNoLeftovers();
}

TEST_F(CommandLine, InputWithoutDryAirIsRefused) {
  ReplaceLine(input() / "materials.txt", 9, "99 AIR, HUMID");
  const ToolRun run = Generate();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "RSC/Air.rsc")) << run.err;
  EXPECT_FALSE(fs::exists(output()));
}

TEST_F(CommandLine, UsageErrorsExitWithTwo) {
  // In order: no arguments, no --output, --output without a value, an unknown option, --density
  // without --material, and --input given twice.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--input", "x"},
                                             {"--input", "x", "--output"},
                                             {"--bogus", "1"},
                                             {"--input", "x", "--output", "y", "--density", "1"},
                                             {"--input", "x", "--input", "x", "--output", "y"}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_TRUE(Contains(run.err, "usage:")) << run.err;
  }
}

TEST_F(CommandLine, OneMaterialWritesTheTwoFilesOfItsFamilyAndItsComposition) {
  const ToolRun run =
      RunTool({"--input", input().string(), "--output", output().string(), "--material",
               "Heavy water, cold", "--density", "1.1", "--mean-excitation", "75", "--composition",
               "1:0.111894, 8:0.888106"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FileNames(output()), (std::vector<std::string>{"RSC", "STC"}));
  EXPECT_EQ(FileNames(output() / "STC"), std::vector<std::string>{"Heavy Water, Cold.stc"});
  EXPECT_EQ(FileNames(output() / "RSC"),
            (std::vector<std::string>{"Heavy Water, Cold.composition", "Heavy Water, Cold.rsc"}));
  const std::string unrestricted = ReadBytes(output() / "STC" / "Heavy Water, Cold.stc");
  EXPECT_TRUE(unrestricted.starts_with(
      "Stopping powers, CSDA ranges and radiation yields of Electrons in  HEAVY WATER, COLD\r\n"));
  EXPECT_TRUE(Contains(unrestricted, "1.100000E+00  7.500000E+01\r\n"));

  // A material of one element is an element.
  const ToolRun element = RunTool({"--input", input().string(), "--output", output().string(),
                                   "--material", "Hydrogen, cold", "--density", "0.07",
                                   "--mean-excitation", "21.8", "--composition", "1:1"});
  // The comma of the name appears as a semicolon in the .rst name line, and the compound files of
  // the earlier run stay in STC.
  ASSERT_EQ(element.status, 0) << element.err;
  EXPECT_EQ(FileNames(output() / "STP"), std::vector<std::string>{"Hydrogen, Cold.stp"});
  EXPECT_EQ(FileNames(output() / "RST"),
            (std::vector<std::string>{"Hydrogen, Cold.composition", "Hydrogen, Cold.rst"}));
  EXPECT_TRUE(
      Contains(ReadBytes(output() / "RST" / "Hydrogen, Cold.rst"), "\r\nHYDROGEN; COLD\r\n"));
  EXPECT_EQ(FileNames(output() / "STC"), std::vector<std::string>{"Heavy Water, Cold.stc"});
}

// Arguments appended after --input and --output, and a part of the error message expected.
struct Refusal {
  std::vector<std::string> args;  // after --input/--output
  const char* message;
};

class OneMaterialRefusals : public CommandLine, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OneMaterialRefusals, ClearMessageAndNothingWritten) {
  std::vector<std::string> args{"--input", input().string(), "--output", output().string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ToolRun run = RunTool(args);
  // Any non-zero status passes, and no output folder may be made.
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Contains(run.err, GetParam().message)) << run.err;
  EXPECT_FALSE(fs::exists(output()));
}

namespace {

// The four options of one material, in the order the tool is given them.
std::vector<std::string> Material(std::string name, std::string density, std::string i,
                                  std::string composition) {
  return {"--material",        std::move(name), "--density",     std::move(density),
          "--mean-excitation", std::move(i),    "--composition", std::move(composition)};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, OneMaterialRefusals,
    ::testing::Values(
        Refusal{Material("W", "1", "75", "1:0.1,8:0.8"), "sum to 0.9; they must sum to 1"},
        Refusal{Material("W", "1", "75", "1:0.1119,8:0.8891,7:0.0015"), "sum to 1.0025"},
        Refusal{Material("W", "1", "75", "1:0.5,6:0.5"), "unknown element, element Z=6 has no"},
        Refusal{Material("W", "1", "75", "1:0.5,200:0.5"), "unknown element"},
        Refusal{Material("W", "1", "75", "1:0.5,1:0.5"), "Z=1 is given twice"},
        Refusal{Material("W", "1", "75", "1-0.5,8:0.5"), "expected Z:mass-fraction"},
        Refusal{Material("W", "1", "75", "1:half,8:0.5"), "'half' is not a number"},
        Refusal{Material("W", "1", "0", "1:0.11,8:0.89"), "I must be greater than 0"},
        Refusal{Material("W", "1", "-75", "1:0.11,8:0.89"), "I must be greater than 0"},
        Refusal{Material("W", "0", "75", "1:0.11,8:0.89"), "density must be greater than 0"},
        Refusal{Material("W", "-1", "75", "1:0.11,8:0.89"), "density must be greater than 0"},
        Refusal{Material("W", "dense", "75", "1:0.11,8:0.89"), "'dense' is not a number"},
        Refusal{Material("  ", "1", "75", "1:0.11,8:0.89"), "name is empty"},
        Refusal{Material("A\nB", "1", "75", "1:0.11,8:0.89"), "control characters"},
        Refusal{Material("W", "1", "0.5", "1:0.11,8:0.89"), "cannot tabulate 'W'"},
        Refusal{Material("W", "1", "1e6", "1:0.11,8:0.89"),
                "cannot tabulate 'W': the collision stopping power at 0.001 MeV would be -"},
        Refusal{Material("W", "1", "75", "8:1,1:1e-310"),
                "the mass fraction is too small to compute with"},
        Refusal{Material("air", "1", "75", "1:0.11,8:0.89"), "would replace Air.rsc"},
        Refusal{{"--material", "W", "--density", "1", "--composition", "1:1"},
                "--mean-excitation is missing"}));

// The input folder does not exist, so the first input expected, energy-grid.txt, cannot be opened;
// stderr goes to a file through the shell.
TEST(Executable, ReportsOnStderrAndExitsNonZero) {
  TempFolder root;
  const fs::path err = root.path() / "stderr.txt";
  const std::string command = std::string("\"") + VESTREL_TABLEGEN_EXE + "\" --input \"" +
                              (root.path() / "nothing").string() + "\" --output \"" +
                              (root.path() / "out").string() + "\" 2> \"" + err.string() + "\"";
  const int status = std::system(command.c_str());
  // std::system returns -1 when no shell could be run; otherwise the value is a wait status
  // decoded with WIFEXITED and WEXITSTATUS.
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(Contains(ReadBytes(err), "energy-grid.txt: cannot open")) << ReadBytes(err);
  EXPECT_FALSE(fs::exists(root.path() / "out"));
}
