/*
 * Turns a material and its computed tables into the exact bytes of each file the program reads:
 * the unrestricted table, the restricted element and compound tables, the composition file and the
 * density-effect file, plus the table file's name stem. Lines are built in one growing string
 * through Line, which ends each with CR LF; the density-effect file alone ends its lines with LF.
 * Table numbers all go through FormatNumber, and AsTabulated reads that text back so computed
 * values can match what a loader sees. FormatTable picks the layout from the table folder.
 */
#include "tablegen/writer.h"

#include <array>
#include <stdexcept>

#include "numbers/numbers.h"

namespace tablegen {
namespace {

// The CR LF ending of table and composition files; FormatDensityEffectFile writes "\n" itself
// instead.
constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kGap = "  ";
constexpr std::string_view kDryAirTitle = "AIR, DRY (NEAR SEA LEVEL)";

// These four helpers work on ASCII only: any other byte, including those of non-ASCII letters, is
// neither letter nor digit and keeps its case.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void Line(std::string& out, std::string_view text) {
  out += text;
  out += kEol;
}

// Appends the items separated by two blanks.
template <std::size_t N>
void Items(std::string& out, const std::array<double, N>& items) {
  // The gap goes before every item but the first, so three items give "a  b  c" with nothing after
  // the last; the caller adds the line end.
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += kGap;
    out += FormatNumber(items[i]);
  }
}

// Every written value is read as an unsigned decimal number by the loaders; δ of a rounding
// error's size below zero is written as 0.
double NonNegative(double value, const char* what) {
  // Only values from -1e-12 (exclusive) up to zero become 0, so -5e-13 gives 0.0 while -1e-12 or
  // -1e-9 throws; NaN fails both tests and throws as well.
  if (value >= 0.0) return value;
  if (value > -1e-12) return 0.0;
  throw std::logic_error(std::string("negative ") + what + " in a table");
}

}  // namespace

// The mask keeps one digit before the point and six after, seven significant digits in all, with
// its rounding left to numbers::FormatMask.
std::string FormatNumber(double value) { return numbers::FormatMask(value, "0.000000E+00"); }

// tabulated starts as value, and any text that does not read back cleanly returns the input
// unchanged rather than a partial result.
double AsTabulated(double value) {
  double tabulated = value;
  if (numbers::ReadNumber(FormatNumber(value), &tabulated) != numbers::ReadResult::Read) {
    return value;
  }
  return tabulated;
}

std::string FormatCompositionFile(const Material& material) {
  std::string out;
  Line(out, "# A custom material of Vestrel, written with its tables: the composition they were");
  Line(out, "# computed from. Lines: name NAME; density G_PER_CM3; mean-excitation EV (the mean");
  Line(out, "# excitation energy I); component Z MASS_FRACTION, one for each element.");
  Line(out, "name " + material.name);
  Line(out, "density " + numbers::ShortestText(material.density));
  Line(out, "mean-excitation " + numbers::ShortestText(material.meanExcitationEv));
  // Written only where given, so that the file of a material without them stays as it was.
  if (material.densityEffectDensity > 0.0) {
    Line(out, "density-effect-density " + numbers::ShortestText(material.densityEffectDensity));
  }
  // A negative count means "not given" and writes no line; zero free electrons is still written.
  if (material.conductionElectrons >= 0.0) {
    Line(out, "conduction-electrons " + numbers::ShortestText(material.conductionElectrons));
  }
  for (const Component& c : material.components) {
    Line(out, "component " + std::to_string(c.z) + " " + numbers::ShortestText(c.massFraction));
  }
  return out;
}

std::string FormatDensityEffectFile(const Material& material, const MaterialTables& tables) {
  // The name goes out as given, with no case change, and lines end in LF here.
  std::string out = material.name + "\n";
  out += std::to_string(tables.energy.size()) + " " +
         numbers::ShortestText(material.meanExcitationEv) + " " +
         numbers::ShortestText(material.density) + " " +
         std::to_string(material.components.size()) + "\n";
  for (std::size_t k = 0; k < material.components.size(); ++k) {
    if (k > 0) out += ' ';
    out += std::to_string(material.components[k].z);
    out += ' ';
    out += numbers::ShortestText(material.components[k].massFraction);
  }
  out += "\n";
  // Each pair adds one blank when it starts a line and two otherwise; a line ends after every
  // fourth pair or after the last one. With 113 energies this gives 28 full lines and a last line
  // holding a single pair. densityEffect must have at least as many entries as energy.
  constexpr std::size_t kPairsPerLine = 4;
  for (std::size_t i = 0; i < tables.energy.size(); ++i) {
    out += i % kPairsPerLine == 0 ? " " : "  ";
    out += numbers::FormatMask(tables.energy[i], "0.00E+00") + "," +
           numbers::FormatMask(tables.densityEffect[i], "0.000E+00");
    if (i % kPairsPerLine == kPairsPerLine - 1 || i + 1 == tables.energy.size()) out += "\n";
  }
  return out;
}

std::string TitleName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Upper(c);
  return out;
}

// Starting from the upper-case title name, so "Water, Liquid" becomes "WATER; LIQUID".
std::string TrailerName(std::string_view name) {
  std::string out = TitleName(name);
  for (char& c : out) {
    if (c == ',') c = ';';
  }
  return out;
}

std::string TableFileStem(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  // Compared after upper-casing, so any spelling of the dry-air name in any case gives "Air".
  if (TitleName(name) == kDryAirTitle) return "Air";
  std::string out;
  std::size_t i = 0;
  while (i < name.size()) {
    if (!IsLetter(name[i]) && !IsDigit(name[i])) {
      // Non-word characters are copied one by one; refused ones become '-', and bytes above 0x7f
      // pass unchanged.
      const char c = name[i++];
      const bool refused = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                           c == '<' || c == '>' || c == '|' ||
                           static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
      out += refused ? '-' : c;
      continue;
    }
    std::size_t end = i;
    bool hasDigit = false;
    while (end < name.size() && (IsLetter(name[end]) || IsDigit(name[end]))) {
      hasDigit = hasDigit || IsDigit(name[end]);
      ++end;
    }
    const std::string word = TitleName(name.substr(i, end - i));
    // The out.empty() test keeps a small word at the very start capitalised: "OF ..." at the start
    // gives "Of", but in the middle it gives "of".
    const bool smallWord = !out.empty() && (word == "AND" || word == "IN" || word == "OF" ||
                                            word == "WITH" || word == "WITHOUT");
    // A word holding a digit keeps its upper case: "FREON-12B2" gives "Freon" (capitalised), '-'
    // copied, then "12B2" as it stands.
    if (hasDigit || word == "ICRP" || word == "ICRU") {
      out += word;  // codes and acronyms stay as they are: FREON-12B2, MS20, (ICRP)
    } else if (smallWord) {
      for (char c : word) out += Lower(c);
    } else {
      out += word[0];
      for (std::size_t k = 1; k < word.size(); ++k) out += Lower(word[k]);
    }
    i = end;
  }
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string FormatUnrestrictedTable(const MaterialTables& t) {
  std::string out;
  // Only a capacity hint; the string still grows if the table is longer.
  out.reserve(12000);
  Line(out,
       "Stopping powers, CSDA ranges and radiation yields of Electrons in  " + TitleName(t.name));
  Line(out,
       "Computed by vestrel-tablegen from the ESTAR input data (collision: Bethe with the "
       "density effect; radiative: tabulated)");
  Line(out, "Density (g/cm3) and mean excitation energy (eV):");
  Line(out, FormatNumber(t.density) + std::string(kGap) + FormatNumber(t.meanExcitationEv));
  Line(out,
       "Kinetic       Collision     Radiative     Total         CSDA          Radiation     "
       "Density");
  Line(out,
       "energy        stp. pow.     stp. pow.     stp. pow.     range         yield         "
       "effect");
  Line(out,
       "MeV           MeV cm2/g     MeV cm2/g     MeV cm2/g     g/cm2                       "
       "delta");
  Line(out,
       "Rows below 0.01 MeV have no CSDA range and no radiation yield: their five numbers are");
  Line(out, "energy, collision, radiative, total and delta.");
  Line(out,
       "---------------------------------------------------------------------------------"
       "-------");
  // Twice one 12-character number plus its two-blank gap, 28 blanks: the width of the gap, range,
  // gap and yield of a full row. With the following kGap, δ starts in the same column as in the
  // seven-item rows.
  const std::string noRangeGap(2 * (12 + kGap.size()), ' ');
  for (std::size_t i = 0; i < std::size_t{kUnrestrictedRows}; ++i) {
    // δ is the only column checked here; a clearly negative δ throws and no table text is
    // returned.
    const double delta = NonNegative(t.densityEffect[i], "density effect");
    if (i < kFirstCsdaIndex) {
      // Blanks where the range and the yield stand in later rows keep δ in its column.
      Items(out, std::array{t.energy[i], t.collision[i], t.radiative[i], t.total[i]});
      out += noRangeGap;
      out += kGap;
      out += FormatNumber(delta);
    } else {
      Items(out, std::array{t.energy[i], t.collision[i], t.radiative[i], t.total[i], t.csdaRange[i],
                            t.radiationYield[i], delta});
    }
    out += kEol;
  }
  return out;
}

namespace {

void RestrictedRows(std::string& out, const MaterialTables& t) {
  // Restricted rows start at the first CSDA row, so the arrays must hold at least kFirstCsdaIndex
  // + kRestrictedRows entries.
  for (std::size_t i = kFirstCsdaIndex; i < kFirstCsdaIndex + kRestrictedRows; ++i) {
    Items(out, std::array{t.energy[i], t.collision[i], t.restricted[i]});
    out += kEol;
  }
}

}  // namespace

std::string FormatRestrictedElementTable(const MaterialTables& t) {
  std::string out;
  out.reserve(4000);
  // The 9 header lines come before the rows, and the three-line trailer after them.
  Line(out, "Restricted collision stopping power of Electrons in  " + TitleName(t.name));
  Line(out, "Cut-off energy 10 keV; computed by vestrel-tablegen from the ESTAR input data");
  Line(out, "Density (g/cm3): " + FormatNumber(t.density));
  Line(out, "Mean excitation energy (eV): " + FormatNumber(t.meanExcitationEv));
  Line(out, "Trailer: cut-off energy (MeV), material, mean excitation energy (eV)");
  Line(out, "Kinetic       Collision     Restricted");
  Line(out, "energy        stp. pow.     collision");
  Line(out, "MeV           MeV cm2/g     MeV cm2/g");
  Line(out, "------------------------------------------");
  RestrictedRows(out, t);
  Line(out, FormatNumber(kRestrictedCutoffMeV));
  Line(out, TrailerName(t.name));
  Line(out, FormatNumber(t.meanExcitationEv));
  return out;
}

std::string FormatRestrictedCompoundTable(const MaterialTables& t) {
  std::string out;
  out.reserve(4000);
  // The compound layout has four header lines and a trailer of only the cut-off.
  Line(out, "Restricted collision stopping power (cut-off 10 keV) of Electrons in  " +
                TitleName(t.name));
  Line(out, "Density " + FormatNumber(t.density) + " g/cm3, mean excitation energy " +
                FormatNumber(t.meanExcitationEv) + " eV; trailer: cut-off energy (MeV)");
  Line(out, "Kinetic energy (MeV), collision and restricted collision (MeV cm2/g)");
  Line(out, "------------------------------------------");
  RestrictedRows(out, t);
  Line(out, FormatNumber(kRestrictedCutoffMeV));
  return out;
}

std::string FormatTable(const MaterialTables& t, TableFolder folder) {
  // Unrestricted folders share one layout; among the rest, element folders get the element layout
  // and every other kind gets the compound layout.
  if (FamilyOf(folder) == TableFamily::Unrestricted) return FormatUnrestrictedTable(t);
  return KindOf(folder) == MaterialKind::Element ? FormatRestrictedElementTable(t)
                                                 : FormatRestrictedCompoundTable(t);
}

}  // namespace tablegen
