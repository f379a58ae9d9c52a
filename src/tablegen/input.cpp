/*
 * Reads the generator's plain-text input files into element data, material records and materials
 * to tabulate, and stops at the first problem by throwing an InputError that names the file and,
 * where one applies, the line. Each reader builds a LineSource, which reads the whole file at
 * once, drops blank and '#' lines, and splits the rest into words; the reader then takes lines in
 * order with Next and checks each one. ReadInputFolder reads the element files first, because the
 * grid size sets how many radiative values each element has and the finished ElementData checks
 * every material component. ReadMaterialBlock serves both composition files and key-data files,
 * and Block selects how a block ends.
 */
#include "tablegen/input.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

#include "files/read_file.h"
#include "numbers/numbers.h"

namespace tablegen {
namespace {

std::string Describe(const std::filesystem::path& file, int line, const std::string& problem) {
  std::string text = file.string();
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += problem;
  return text;
}

// A data line: its number in the file and its blank-separated words.
struct Line {
  // Counts every physical line, skipped comment and blank lines included, so messages point at the
  // real line of the file.
  int number = 0;
  std::string text;
  // Views into this Line's own text; copying a Line leaves the copy's words pointing into the
  // original's string.
  std::vector<std::string_view> words;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The whole of an input file, which must be a plain file of at most kMaxInputFileBytes: a
// device, a FIFO or a folder is refused at once instead of being read without end.
std::string ReadPlainFile(const std::filesystem::path& file) {
  try {
    return files::ReadPlainFile(
        file, kMaxInputFileBytes,
        "is too large for an input file (more than " +
            std::to_string(kMaxInputFileBytes / (std::uintmax_t{1024} * 1024)) + " MiB)");
  } catch (const files::ReadError& e) {
    throw InputError(file, 0, e.reason());
  }
}

// The file's lines without '#' comments and blank lines.
class LineSource {
 public:
  // All reading and splitting happens here, so an unreadable file throws before any reader looks
  // at a line.
  explicit LineSource(std::filesystem::path file) : file_(std::move(file)) {
    const std::string all = ReadPlainFile(file_);
    int number = 0;
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      // A last line without '\n' is still taken; a final '\n' adds no empty line, because start
      // then equals the size and the loop ends.
      if (end == std::string::npos) end = all.size();
      ++number;
      Line line;
      line.number = number;
      line.text = all.substr(start, end - start);
      // Drops the '\r' of a CRLF ending so it never reaches the last word.
      if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
      start = end + 1;
      std::size_t first = 0;
      while (first < line.text.size() && IsBlank(line.text[first])) ++first;
      // Only a '#' that is the first non-blank character starts a comment; "1.0 # x" gives the
      // three words "1.0", "#" and "x".
      if (first == line.text.size() || line.text[first] == '#') continue;
      lines_.push_back(std::move(line));
    }
    // Growing lines_ relocates each Line, and a short string's characters move with it, so views
    // taken before the loop ends could dangle.
    for (Line& line : lines_) {  // split after the move so the views stay valid
      std::string_view rest(line.text);
      while (true) {
        std::size_t b = 0;
        while (b < rest.size() && IsBlank(rest[b])) ++b;
        rest.remove_prefix(b);
        if (rest.empty()) break;
        std::size_t e = 0;
        while (e < rest.size() && !IsBlank(rest[e])) ++e;
        line.words.push_back(rest.substr(0, e));
        rest.remove_prefix(e);
      }
    }
  }

  // next_ counts the data lines already taken with Next.
  bool AtEnd() const { return next_ >= lines_.size(); }
  // The next data line, not taken; only when !AtEnd().
  const Line& Peek() const { return lines_[next_]; }
  // The next data line; `what` says what was expected when the file has ended.
  const Line& Next(const std::string& what) {
    if (AtEnd()) throw InputError(file_, 0, "the file ends where " + what + " was expected");
    return lines_[next_++];
  }
  // Always throws, so callers may use a parsed value right after a check without an else branch.
  [[noreturn]] void Fail(const Line& line, const std::string& problem) const {
    throw InputError(file_, line.number, problem);
  }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
};

double ParseDouble(const LineSource& src, const Line& line, std::string_view word,
                   const std::string& what) {
  double value = 0.0;
  // Any result other than ReadResult::Read counts as not a number.
  if (numbers::ReadNumber(word, &value) != numbers::ReadResult::Read) {
    src.Fail(line, what + " is not a number: " + Quote(word));
  }
  return value;
}

double ParsePositive(const LineSource& src, const Line& line, std::string_view word,
                     const std::string& what) {
  const double value = ParseDouble(src, line, word, what);
  // Written as !(value > 0.0) so that a NaN, for which every comparison is false, is refused as
  // well.
  if (!(value > 0.0)) src.Fail(line, what + " must be greater than 0, got " + Quote(word));
  // A subnormal value has lost digits, and the tables computed from it would be refused.
  if (!std::isnormal(value)) src.Fail(line, what + " is too small to compute with: " + Quote(word));
  return value;
}

int ParseInt(const LineSource& src, const Line& line, std::string_view word,
             const std::string& what) {
  int value = 0;
  if (!numbers::ReadWholeNumber(word, &value)) {
    src.Fail(line, what + " is not a whole number: " + Quote(word));
  }
  return value;
}

void ExpectWords(const LineSource& src, const Line& line, std::size_t count,
                 const std::string& layout) {
  // The count must match exactly: "0.001 MeV" on a grid line has 2 items and is refused.
  if (line.words.size() != count) {
    src.Fail(line, "expected " + layout + " (" + std::to_string(count) + " items), found " +
                       std::to_string(line.words.size()) + " items: " + Quote(line.text));
  }
}

// Element number: 1 to kMaxZ.
constexpr int kMaxZ = 120;

// The range 1 to kMaxZ lets callers index the kMaxZ + 1 sized per-Z vectors with z directly.
int ParseZ(const LineSource& src, const Line& line, std::string_view word) {
  const int z = ParseInt(src, line, word, "the atomic number Z");
  if (z < 1 || z > kMaxZ) {
    src.Fail(line, "the atomic number Z must be between 1 and " + std::to_string(kMaxZ) + ", got " +
                       Quote(word));
  }
  return z;
}

// The tolerance is relative to b, the wanted value: for 1000 MeV any energy within 1e-6 MeV of it
// passes.
bool NearlyEqual(double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); }

// One component "Z mass-fraction" of a material, from two words of `line`: a Z that `elements`
// knows and that `earlier` does not hold yet, and a mass fraction greater than 0. `of` names the
// material in messages.
Component ParseComponent(const LineSource& src, const Line& line, std::string_view zWord,
                         std::string_view fractionWord, const ElementData& elements,
                         const std::vector<Component>& earlier, const std::string& of) {
  Component c;
  // Checks run in order: Z range, element known, Z not already in this material, then the
  // fraction.
  c.z = ParseZ(src, line, zWord);
  const std::string why = elements.WhyUnknown(c.z);
  if (!why.empty()) src.Fail(line, why);
  for (const Component& other : earlier) {
    // `of` is appended as given, " of material 3" for materials.txt and "" for composition and
    // key-data files.
    if (other.z == c.z) src.Fail(line, "Z=" + std::to_string(c.z) + " appears twice" + of);
  }
  c.massFraction = ParsePositive(src, line, fractionWord, "the mass fraction");
  return c;
}

// The mass fractions of a material must sum to 1 within 1e-3.
void CheckFractionSum(const LineSource& src, const Line& line,
                      const std::vector<Component>& components, const std::string& of) {
  double sum = 0.0;
  for (const Component& c : components) sum += c.massFraction;
  // Fractions are only checked, never rescaled: 0.5 + 0.4995 = 0.9995 passes, while 0.5 + 0.498 =
  // 0.998 is refused.
  if (std::abs(sum - 1.0) > 1e-3) {
    src.Fail(line,
             "the mass fractions" + of + " sum to " + numbers::PlainDecimal(sum, 10) + ", not 1");
  }
}

}  // namespace

// The base class is built before the members, so Describe still sees `file` before it is moved
// into file_.
InputError::InputError(std::filesystem::path file, int line, const std::string& problem)
    : std::runtime_error(Describe(file, line, problem)), file_(std::move(file)), line_(line) {}

bool ElementData::Knows(int z) const { return WhyUnknown(z).empty(); }

// Reports only the first gap, in the order weight, subshells, radiative.
std::string ElementData::WhyUnknown(int z) const {
  const std::string name = "element Z=" + std::to_string(z);
  const auto index = static_cast<std::size_t>(z);
  // index is used only after this return, so a negative z never indexes; a z past a vector's end
  // is caught by the size checks.
  if (z < 1) return name + " does not exist";
  if (index >= atomicWeightOfZ.size() || atomicWeightOfZ[index] <= 0.0) {
    return name + " has no atomic weight in " + kAtomicWeightsFile;
  }
  if (index >= shellsOfZ.size() || shellsOfZ[index].occupations.empty()) {
    return name + " has no subshells in " + kShellsFile;
  }
  if (index >= radiativeOfZ.size() || radiativeOfZ[index].empty()) {
    return name + " has no radiative stopping powers in " + kRadiativeFile;
  }
  return "";
}

std::vector<double> ReadEnergyGrid(const std::filesystem::path& file) {
  LineSource src(file);
  std::vector<double> grid;
  // Points into src's lines, which live as long as src; used only to quote the earlier energy in
  // messages.
  const Line* previous = nullptr;
  while (!src.AtEnd()) {
    const Line& line = src.Next("an energy");
    ExpectWords(src, line, 1, "one kinetic energy in MeV");
    const double energy = ParsePositive(src, line, line.words[0], "the energy");
    if (!grid.empty() && !(energy > grid.back())) {
      src.Fail(line, "the energies must rise strictly, but " + Quote(line.words[0]) + " follows " +
                         Quote(previous->words[0]));
    }
    grid.push_back(energy);
    previous = &line;
    // 1-based position of this energy, counted after the push.
    const std::size_t row = grid.size();
    const auto expect = [&](double wanted, const char* label) {
      if (!NearlyEqual(energy, wanted)) {
        src.Fail(line, std::string("energy number ") + std::to_string(row) + " must be " + label +
                           " MeV for the table layouts, got " + Quote(line.words[0]));
      }
    };
    // Fixed anchors: row 1 is 0.001 MeV, row kFirstCsdaRow 0.01 MeV and row kUnrestrictedRows 1000
    // MeV; rows after that are free as long as they rise.
    if (row == 1) expect(0.001, "0.001");
    if (row == std::size_t{kFirstCsdaRow}) expect(0.01, "0.01");
    if (row == std::size_t{kUnrestrictedRows}) expect(1000.0, "1000");
  }
  // A grid shorter than kMinimumGridSize never reached the 1000 MeV check above, so it is refused
  // here as a whole.
  if (grid.size() < kMinimumGridSize) {
    throw InputError(file, 0,
                     "holds " + std::to_string(grid.size()) +
                         " energies; the tables need at least " + std::to_string(kMinimumGridSize));
  }
  return grid;
}

std::vector<double> ReadAtomicWeights(const std::filesystem::path& file) {
  LineSource src(file);
  // Indexed by Z, slot 0 unused; 0.0 means not listed, and since ParsePositive refuses 0, a weight
  // above 0 marks a Z already read.
  std::vector<double> weights(kMaxZ + 1, 0.0);
  while (!src.AtEnd()) {
    const Line& line = src.Next("an atomic weight");
    ExpectWords(src, line, 2, "'Z atomic-weight'");
    const int z = ParseZ(src, line, line.words[0]);
    if (weights[z] > 0.0) src.Fail(line, "Z=" + std::to_string(z) + " is listed twice");
    weights[z] = ParsePositive(src, line, line.words[1], "the atomic weight");
  }
  return weights;
}

std::vector<ShellData> ReadShells(const std::filesystem::path& file) {
  LineSource src(file);
  // Each element is a head line 'Z count', then one line of count occupations and one line of
  // count binding energies.
  std::vector<ShellData> shells(kMaxZ + 1);
  while (!src.AtEnd()) {
    const Line& head = src.Next("'Z shells'");
    ExpectWords(src, head, 2, "'Z number-of-subshells'");
    const int z = ParseZ(src, head, head.words[0]);
    const int count = ParseInt(src, head, head.words[1], "the number of subshells");
    if (count < 1 || count > 100) src.Fail(head, "the number of subshells must be 1 to 100");
    // A stored entry holds at least one occupation because count is at least 1, so a non-empty
    // entry means Z was read before.
    if (!shells[z].occupations.empty())
      src.Fail(head, "Z=" + std::to_string(z) + " is listed twice");
    const std::string zText = " of Z=" + std::to_string(z);
    ShellData data;
    const Line& occupations = src.Next("the occupation numbers" + zText);
    ExpectWords(src, occupations, static_cast<std::size_t>(count),
                "the occupation numbers" + zText);
    for (int k = 0; k < count; ++k) {
      const double n = ParseDouble(src, occupations, occupations.words[k], "an occupation number");
      // A negative last occupation marks the conduction level; ReadMaterialBlock takes its
      // absolute value as the electrons per atom that can be split off.
      if (n == 0.0 || (n < 0.0 && k + 1 < count)) {
        src.Fail(occupations, "occupation number " + Quote(occupations.words[k]) +
                                  ": must be non-zero, and only the last may be negative");
      }
      data.occupations.push_back(n);
    }
    const Line& binding = src.Next("the binding energies" + zText);
    ExpectWords(src, binding, static_cast<std::size_t>(count), "the binding energies" + zText);
    for (int k = 0; k < count; ++k) {
      data.bindingEv.push_back(ParsePositive(src, binding, binding.words[k], "a binding energy"));
    }
    shells[z] = std::move(data);
  }
  return shells;
}

std::vector<std::vector<double>> ReadRadiative(const std::filesystem::path& file,
                                               std::size_t gridSize) {
  LineSource src(file);
  std::vector<std::vector<double>> radiative(kMaxZ + 1);
  while (!src.AtEnd()) {
    const Line& head = src.Next("'Z'");
    ExpectWords(src, head, 1, "a line 'Z' that starts an element");
    const int z = ParseZ(src, head, head.words[0]);
    if (!radiative[z].empty()) src.Fail(head, "Z=" + std::to_string(z) + " is listed twice");
    std::vector<double> values;
    values.reserve(gridSize);
    // An element's values may span any number of lines until gridSize are gathered.
    while (values.size() < gridSize) {
      const Line& line = src.Next(std::to_string(gridSize) +
                                  " radiative stopping powers of Z=" + std::to_string(z));
      // A line that would overshoot is refused whole: with gridSize 97 and 95 values gathered, a
      // line of 3 values fails.
      if (values.size() + line.words.size() > gridSize) {
        src.Fail(line, "Z=" + std::to_string(z) + " has more than the " + std::to_string(gridSize) +
                           " values of the energy grid (or a 'Z' line "
                           "is missing values before it)");
      }
      for (std::string_view word : line.words) {
        values.push_back(ParsePositive(src, line, word, "the radiative stopping power"));
      }
    }
    radiative[z] = std::move(values);
  }
  return radiative;
}

std::vector<MaterialRecord> ReadMaterials(const std::filesystem::path& file,
                                          const ElementData& elements) {
  LineSource src(file);
  std::vector<MaterialRecord> materials;
  while (!src.AtEnd()) {
    const Line& head = src.Next("'id name'");
    // At least two words, the id and the start of the name; the name may contain blanks.
    if (head.words.size() < 2) src.Fail(head, "expected 'id name', found " + Quote(head.text));
    MaterialRecord m;
    m.id = ParseInt(src, head, head.words[0], "the material id");
    if (m.id < 1) src.Fail(head, "the material id must be 1 or more");
    for (const MaterialRecord& other : materials) {
      if (other.id == m.id)
        src.Fail(head, "material id " + std::to_string(m.id) + " is listed twice");
    }
    std::string_view name(head.text);
    // Both views point into head.text, so the difference is the offset of the second word; the
    // name runs from there to the line's end without trailing blanks: "3  WATER, LIQUID " gives
    // "WATER, LIQUID".
    name.remove_prefix(head.words[1].data() - head.text.data());
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    m.name = std::string(name);

    const std::string of = " of material " + std::to_string(m.id);
    const Line& props = src.Next("'components Z/A I density'" + of);
    ExpectWords(src, props, 4, "'components Z/A I(eV) density(g/cm3)'" + of);
    const int count = ParseInt(src, props, props.words[0], "the number of components");
    if (count < 1) src.Fail(props, "the number of components must be 1 or more");
    // Z/A is stored as listed; nothing here compares it with the components.
    m.listedZOverA = ParsePositive(src, props, props.words[1], "Z/A");
    m.meanExcitationEv = ParsePositive(src, props, props.words[2], "the mean excitation energy");
    m.density = ParsePositive(src, props, props.words[3], "the density");

    // Exactly `count` component lines must follow; a short file fails in Next naming the missing
    // component.
    for (int k = 0; k < count; ++k) {
      const Line& line = src.Next("component " + std::to_string(k + 1) + of);
      ExpectWords(src, line, 2, "'Z mass-fraction'" + of);
      m.components.push_back(
          ParseComponent(src, line, line.words[0], line.words[1], elements, m.components, of));
    }
    // A bad sum is reported at the properties line, which gave the component count.
    CheckFractionSum(src, props, m.components, of);
    materials.push_back(std::move(m));
  }
  if (materials.empty()) throw InputError(file, 0, "lists no material");
  return materials;
}

ElementData ReadElementData(const std::filesystem::path& folder) {
  ElementData data;
  // The grid must be read before radiative.txt, since its size is the number of values each
  // element must have.
  data.energyGrid = ReadEnergyGrid(folder / kEnergyGridFile);
  data.atomicWeightOfZ = ReadAtomicWeights(folder / kAtomicWeightsFile);
  data.shellsOfZ = ReadShells(folder / kShellsFile);
  data.radiativeOfZ = ReadRadiative(folder / kRadiativeFile, data.energyGrid.size());
  return data;
}

std::filesystem::path KeyDataFileBeside(const std::filesystem::path& inputFolder) {
  std::filesystem::path folder = std::filesystem::absolute(inputFolder).lexically_normal();
  // lexically_normal keeps a trailing separator, leaving an empty filename; stepping up once makes
  // "/data/input/" and "/data/input" both give "/data/icru90-key-data.txt".
  if (!folder.has_filename()) folder = folder.parent_path();  // "input/" names "input"
  return folder.parent_path() / kKeyDataFile;
}

InputData ReadInputFolder(const std::filesystem::path& folder) {
  InputData data;
  data.elements = ReadElementData(folder);
  data.materials = ReadMaterials(folder / kMaterialsFile, data.elements);
  const std::filesystem::path keyData = KeyDataFileBeside(folder);
  // Anything under that name is read (and refused with its reason when it is no key-data file).
  std::error_code error;
  // Only a definite not_found skips the file; any other result, a dangling link or a folder
  // included, is passed on to ReadKeyData, which refuses what it cannot read.
  if (std::filesystem::symlink_status(keyData, error).type() !=
      std::filesystem::file_type::not_found) {
    data.keyData = ReadKeyData(keyData, data.elements);
  }
  return data;
}

namespace {

// One material of a composition or key-data file. A composition file holds one material, its
// lines in any order; in a key-data file each material begins with its "name" line and ends
// before the next one.
enum class Block { WholeFile, FromNameLine };

Material ReadMaterialBlock(LineSource& src, const ElementData& elements, Block block) {
  Material material;
  bool hasName = false;
  bool hasDensity = false;
  bool hasMeanExcitation = false;
  bool hasDensityEffectDensity = false;
  bool hasConductionElectrons = false;
  // Each keyword may appear once per block; 'component' may repeat, and ParseComponent refuses a
  // repeated Z.
  const auto once = [&](const Line& line, bool* seen) {
    if (*seen) src.Fail(line, "'" + std::string(line.words[0]) + "' is given twice");
    *seen = true;
  };
  // Callers ensure src is not at its end here. In a key-data file the block must open with its
  // name line.
  if (block == Block::FromNameLine && src.Peek().words[0] != "name") {
    src.Fail(src.Peek(), "expected a line 'name NAME' first, found " + Quote(src.Peek().text));
  }
  // first is where a missing-line message points; it moves to the name line once that is seen.
  const Line* first = &src.Peek();
  const Line* last = first;
  const Line* conductionLine = nullptr;
  // A key-data block ends at the next "name" line after its own, leaving that line for the next
  // call; in a whole file a second "name" fails in once.
  while (!src.AtEnd() &&
         !(block == Block::FromNameLine && hasName && src.Peek().words[0] == "name")) {
    const Line& line = src.Next("a line");
    last = &line;
    const std::string_view key = line.words[0];
    if (key == "name") {
      once(line, &hasName);
      first = &line;
      std::string_view name(line.text);
      name.remove_prefix(key.data() + key.size() - line.text.data());
      while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
      while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
      if (name.empty()) src.Fail(line, "the name is empty");
      material.name = std::string(name);
    } else if (key == "density") {
      once(line, &hasDensity);
      ExpectWords(src, line, 2, "'density G_PER_CM3'");
      material.density = ParsePositive(src, line, line.words[1], "the density");
    } else if (key == "mean-excitation") {
      once(line, &hasMeanExcitation);
      ExpectWords(src, line, 2, "'mean-excitation EV'");
      material.meanExcitationEv =
          ParsePositive(src, line, line.words[1], "the mean excitation energy");
    } else if (key == "density-effect-density") {
      once(line, &hasDensityEffectDensity);
      ExpectWords(src, line, 2, "'density-effect-density G_PER_CM3'");
      material.densityEffectDensity =
          ParsePositive(src, line, line.words[1], "the density of the density effect");
    } else if (key == "conduction-electrons") {
      once(line, &hasConductionElectrons);
      ExpectWords(src, line, 2, "'conduction-electrons PER_ATOM'");
      material.conductionElectrons =
          ParseDouble(src, line, line.words[1], "the number of conduction electrons");
      if (!(material.conductionElectrons >= 0.0)) {
        src.Fail(line, "the number of conduction electrons must be 0 or more, got " +
                           Quote(line.words[1]));
      }
      conductionLine = &line;
    } else if (key == "component") {
      ExpectWords(src, line, 3, "'component Z MASS_FRACTION'");
      material.components.push_back(ParseComponent(src, line, line.words[1], line.words[2],
                                                   elements, material.components, ""));
    } else {
      src.Fail(line,
               "expected a line 'name', 'density', 'mean-excitation', 'density-effect-density', "
               "'conduction-electrons' or 'component', found " +
                   Quote(line.text));
    }
  }
  // Only the first missing line is reported, in this order.
  const char* missing = !hasName                      ? "name"
                        : !hasDensity                 ? "density"
                        : !hasMeanExcitation          ? "mean-excitation"
                        : material.components.empty() ? "component"
                                                      : nullptr;
  if (missing != nullptr && block == Block::WholeFile) {
    throw InputError(src.file(), 0, std::string("the file has no line '") + missing + "'");
  }
  // In a key-data block the name line exists, so the message points at it and quotes the name.
  if (missing != nullptr) src.Fail(*first, Quote(material.name) + " has no line '" + missing + "'");
  // A bad sum is reported at the block's last line.
  CheckFractionSum(src, *last, material.components, "");
  if (conductionLine != nullptr) {
    // Only the conduction level of a material of one element can be split.
    const std::vector<double>& occupations =
        elements.shellsOfZ[material.components[0].z].occupations;
    if (material.components.size() != 1 || occupations.empty() || occupations.back() >= 0.0) {
      src.Fail(*conductionLine,
               "conduction electrons are given only for a material of one element whose "
               "outermost level holds them");
    }
    // A last occupation of -2 allows 0 to 2 conduction electrons per atom; 2.5 is refused.
    if (material.conductionElectrons > -occupations.back()) {
      src.Fail(*conductionLine, "the conduction level holds only " +
                                    numbers::ShortestText(-occupations.back()) +
                                    " electrons per atom");
    }
  }
  return material;
}

}  // namespace

Material ReadCompositionFile(const std::filesystem::path& file, const ElementData& elements) {
  LineSource src(file);
  if (src.AtEnd()) throw InputError(file, 0, "the file has no line 'name'");
  return ReadMaterialBlock(src, elements, Block::WholeFile);
}

std::vector<Material> ReadKeyData(const std::filesystem::path& file, const ElementData& elements) {
  LineSource src(file);
  if (src.AtEnd()) throw InputError(file, 0, "the file describes no material");
  std::vector<Material> materials;
  // At least one block is read; each new name is compared with every earlier one and a repeat is
  // reported for the whole file.
  do {
    materials.push_back(ReadMaterialBlock(src, elements, Block::FromNameLine));
    for (std::size_t k = 0; k + 1 < materials.size(); ++k) {
      if (materials[k].name == materials.back().name) {
        throw InputError(file, 0, Quote(materials.back().name) + " is described twice");
      }
    }
  } while (!src.AtEnd());
  return materials;
}

// The text is wrapped in single quotes as it is, with no escaping of quotes inside it.
std::string Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace tablegen
