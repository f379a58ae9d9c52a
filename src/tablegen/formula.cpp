/*
 * Turns a chemical formula into one component per element with its mass fraction. FormulaReader
 * makes a single left-to-right pass over the text with one shared cursor, at_. Group collects
 * symbols and parenthesised groups, Element matches each symbol, and Count reads the multiplier
 * that follows. A nested group is read by a recursive call, and its atoms are multiplied by the
 * count after its ')'. ParseFormula then weighs each element's atoms by its atomic weight and
 * divides by the total mass.
 */
#include "tablegen/formula.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "numbers/numbers.h"
#include "tablegen/generate.h"

namespace tablegen {
namespace {

// The symbols of the elements 1 to 100, index Z - 1.
constexpr std::array<std::string_view, 100> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm"};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a formula left to right; atoms[z] counts the atoms of element z.
class FormulaReader {
 public:
  FormulaReader(std::string_view formula, const ElementData& elements)
      : text_(formula), elements_(elements) {}

  std::map<int, double> Atoms() {
    if (text_.empty()) throw MaterialError("the formula is empty");
    // npos marks the top level, so a ')' there is refused and the end of the text ends the
    // formula.
    return Group(std::string_view::npos);
  }

 private:
  [[noreturn]] void Fail(std::size_t at, const std::string& what) const {
    throw MaterialError("the formula " + Quote(text_) + " at position " + std::to_string(at + 1) +
                        ": " + what);
  }

  // Symbols and groups up to the end, or up to the parenthesis that closes the one at `opened`
  // (npos: the whole formula).
  std::map<int, double> Group(std::size_t opened) {
    const bool nested = opened != std::string_view::npos;
    std::map<int, double> atoms;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ')') {
        if (!nested) Fail(at_, "')' closes no parenthesis");
        // The position reported is that of the '(' and not of the ')'.
        if (atoms.empty()) Fail(opened, "the parentheses hold nothing");
        ++at_;
        return atoms;
      }
      std::map<int, double> part;
      if (c == '(') {
        ++at_;
        // The '(' sits at at_ - 1; the recursive call consumes everything up to and including its
        // ')'.
        part = Group(at_ - 1);
      } else if (IsUpper(c)) {
        part[Element()] = 1.0;
      } else {
        Fail(at_, "expected an element symbol or '(', found " + Quote(text_.substr(at_, 1)));
      }
      const double count = Count();
      // For "Ca5(PO4)3OH" the group gives P 1 and O 4, and the count 3 makes these P 3 and O 12.
      // The later "OH" adds O 1, giving O 13, because the map sums repeated elements.
      for (const auto& [z, n] : part) atoms[z] += n * count;
    }
    if (nested) Fail(opened, "'(' is never closed");
    return atoms;
  }

  int Element() {
    const std::size_t start = at_;
    ++at_;
    // A symbol is one capital letter with at most one lowercase letter, so "CO" reads as C then O,
    // while "Co" is cobalt.
    if (at_ < text_.size() && IsLower(text_[at_])) ++at_;
    const std::string_view symbol = text_.substr(start, at_ - start);
    for (int z = 1; z <= static_cast<int>(kSymbols.size()); ++z) {
      if (kSymbols[static_cast<std::size_t>(z - 1)] != symbol) continue;
      if (!elements_.Knows(z))
        Fail(start, "no data for " + Quote(symbol) + ": " + elements_.WhyUnknown(z));
      return z;
    }
    // Fail never returns, so no return is needed after the loop.
    Fail(start, "unknown element symbol " + Quote(symbol));
  }

  // The count after a symbol or group: 1 when none is written.
  double Count() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (IsDigit(text_[at_]) || text_[at_] == '.')) ++at_;
    if (at_ == start) return 1.0;
    const std::string_view written = text_.substr(start, at_ - start);
    double count = 0.0;
    // A count must start with a digit, so ".5" is refused even if ReadNumber would take it.
    if (!IsDigit(written.front()) ||
        numbers::ReadNumber(written, &count) != numbers::ReadResult::Read) {
      Fail(start, "the count " + Quote(written) + " is not a number");
    }
    // The negated test also catches NaN as well as 0.
    if (!(count > 0.0) || !std::isfinite(count)) {
      Fail(start, "the count " + Quote(written) + " must be greater than 0");
    }
    return count;
  }

  std::string_view text_;
  const ElementData& elements_;
  std::size_t at_ = 0;
};

}  // namespace

std::string_view ElementSymbol(int z) {
  return z >= 1 && z <= static_cast<int>(kSymbols.size())
             ? kSymbols[static_cast<std::size_t>(z - 1)]
             : std::string_view();
}

std::vector<Component> ParseFormula(std::string_view formula, const ElementData& elements) {
  const std::map<int, double> atoms = FormulaReader(formula, elements).Atoms();
  double mass = 0.0;
  // For H2O the mass is 2·1.008 + 15.999 = 18.015, so H gets 2.016 / 18.015 ≈ 0.1119. The map's
  // order makes the components come out by ascending Z.
  for (const auto& [z, n] : atoms) mass += n * elements.atomicWeightOfZ[z];
  std::vector<Component> components;
  components.reserve(atoms.size());
  for (const auto& [z, n] : atoms) {
    components.push_back({z, n * elements.atomicWeightOfZ[z] / mass});
  }
  return components;
}

}  // namespace tablegen
