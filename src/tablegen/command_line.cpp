/*
 * Parses the arguments of vestrel-tablegen and runs one of its two modes: all tables from an input
 * folder, or the two tables of one material named by --material. RunCommandLine answers help,
 * ParseOptions turns the arguments into an option-to-value map, and numbers are read with
 * numbers::ReadNumber. Usage mistakes are thrown as UsageError and reported with the usage text
 * and status 2; any other std::exception gives status 1.
 */
#include "tablegen/command_line.h"

#include <filesystem>
#include <map>
#include <optional>

#include "numbers/numbers.h"
#include "tablegen/generate.h"

namespace tablegen {
namespace {

constexpr const char* kProgram = "vestrel-tablegen";

struct UsageError {
  std::string message;
};

// Accepts only text that is wholly one decimal number; a value too large for a double also gives
// nullopt, since ReadNumber then answers TooLarge.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0.0;
  if (numbers::ReadNumber(text, &value) != numbers::ReadResult::Read) return std::nullopt;
  return value;
}

// Options that take a value; every option must be given at most once.
std::map<std::string, std::string> ParseOptions(std::span<const std::string> args) {
  // Any other argument, including a stray value out of its pair, is an unknown argument.
  static const char* const kKnown[] = {"--input",   "--output",          "--material",
                                       "--density", "--mean-excitation", "--composition"};
  std::map<std::string, std::string> options;
  // Each option and its value: two arguments at a time.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& arg = args[i];
    bool known = false;
    for (const char* name : kKnown) known = known || arg == name;
    if (!known) throw UsageError{"unknown argument '" + arg + "'"};
    // An option as the last argument has no value: "--input" alone gives "--input needs a value".
    if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
    // emplace keeps the first value and returns false for a repeated name, so a repeat is an error
    // and no later value overrides an earlier one.
    if (!options.emplace(arg, args[i + 1]).second) throw UsageError{arg + " is given twice"};
  }
  return options;
}

double NumberOption(const std::map<std::string, std::string>& options, const std::string& name,
                    const char* what) {
  const auto it = options.find(name);
  if (it == options.end()) throw UsageError{name + " is missing (" + what + ")"};
  const std::optional<double> value = ParseNumber(it->second);
  if (!value) throw UsageError{name + " '" + it->second + "' is not a number"};
  return *value;
}

int GenerateOne(const std::map<std::string, std::string>& options, std::ostream& out) {
  // Checked together before any parsing, so a missing option is reported ahead of a malformed one.
  static const char* const kNeeded[] = {"--density", "--mean-excitation", "--composition"};
  for (const char* name : kNeeded) {
    if (!options.contains(name)) throw UsageError{std::string(name) + " is missing"};
  }
  Material material;
  // RunCommandLine calls this only when --material, --input and --output are all in the map, so
  // these at() calls do not throw.
  material.name = options.at("--material");
  CheckNotAirReference(material.name);
  material.density = NumberOption(options, "--density", "g/cm3");
  material.meanExcitationEv = NumberOption(options, "--mean-excitation", "eV");
  const ElementData elements = ReadElementData(options.at("--input"));
  material.components = ParseComposition(options.at("--composition"), elements);
  for (const std::filesystem::path& path :
       GenerateMaterial(material, elements, options.at("--output"), ExistingMaterial::Replace)) {
    out << "wrote " << path.string() << "\n";
  }
  return 0;
}

}  // namespace

std::string UsageText() {
  return std::string("usage:\n  ") + kProgram +
         " --input DIR --output DIR\n"
         "      writes STP, STC, RST and RSC for every material of DIR/materials.txt and of\n"
         "      the key data beside DIR (" +
         std::string(kKeyDataFile) +
         ", when it is there); the custom materials of the\n"
         "      output folders (table files it does not make, and their compositions) are\n"
         "      kept, and one with the name of a material it makes is refused\n  " +
         kProgram +
         " --input DIR --output DIR --material NAME --density G_PER_CM3\n"
         "      --mean-excitation EV --composition Z:FRACTION[,Z:FRACTION...]\n"
         "      writes the two tables of one material into the output folders: STP and RST\n"
         "      for one element, STC and RSC for a compound or mixture; and beside the\n"
         "      restricted one NAME.composition, what it was computed from; all or none.\n"
         "      A material of the same name, of either kind, is replaced as a whole.\n"
         "      E.g. --composition 1:0.111894,8:0.888106\n";
}

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Help counts only as the sole argument; with other arguments "--help" is an unknown argument.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << UsageText();
    return 0;
  }
  try {
    const std::map<std::string, std::string> options = ParseOptions(args);
    if (!options.contains("--input")) throw UsageError{"--input DIR is missing"};
    if (!options.contains("--output")) throw UsageError{"--output DIR is missing"};
    if (options.contains("--material")) return GenerateOne(options, out);
    // Without --material only --input and --output may appear; "--input a --output b --density 1"
    // has three entries and is refused.
    if (options.size() != 2) {
      throw UsageError{"--density, --mean-excitation and --composition go with --material"};
    }
    const GenerationSummary summary =
        GenerateAllTables(options.at("--input"), options.at("--output"));
    out << "wrote " << summary.elements << " elements and " << summary.compounds
        << " compounds and mixtures";
    if (summary.keyData > 0) out << " and " << summary.keyData << " materials of the key data";
    out << " (" << summary.files << " files) to " << options.at("--output");
    // E.g. keptFiles 1 and keptMaterials 2 append "; kept 1 file of 2 custom materials".
    if (summary.keptFiles > 0) {
      out << "; kept " << summary.keptFiles << (summary.keptFiles == 1 ? " file" : " files")
          << " of " << summary.keptMaterials
          << (summary.keptMaterials == 1 ? " custom material" : " custom materials");
    }
    out << "\n";
    return 0;
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.message << "\n" << UsageText();
    return 2;
  } catch (const std::exception& e) {
    err << kProgram << ": error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace tablegen
