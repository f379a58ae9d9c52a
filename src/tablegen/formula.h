// A compound typed as its chemical formula: element symbols with atom counts, groups in
// parentheses ("H2O", "C5H8O2", "CaCO3", "Ca5(PO4)3OH", "C1.5H3"), turned into the mass
// fractions of the method.
#pragma once

#include <string_view>
#include <vector>

#include "tablegen/input.h"

namespace tablegen {

// The symbol of element z (1 to 100), "" for any other z.
std::string_view ElementSymbol(int z);

// The components of a formula, one for each element, in the order of Z, with mass fractions
// n_j A_j / Σ n A from the atom counts n_j and the atomic weights A_j of `elements`. A count
// follows a symbol or a closing parenthesis and may be decimal; no count means 1. Refused with a
// MaterialError that names the position (from 1) in the formula: an unknown symbol or one that
// `elements` has no data for, an unbalanced parenthesis, a count of 0 or one that is no number,
// any other character, and an empty formula.
std::vector<Component> ParseFormula(std::string_view formula, const ElementData& elements);

}  // namespace tablegen
