// The four table layouts read by the program's loaders, as byte strings. Lines end in CR LF,
// numbers are written in scientific notation with 7 significant digits ("1.849113E+00"), and
// the same tables always give the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "data/vocabulary.h"
#include "tablegen/tables.h"

namespace tablegen {

// Unrestricted layout (STP/*.stp and STC/*.stc): title line with "Electrons in  " and the
// name in upper case, two free lines, density and I on line 4, six free lines, rows 1 to 16
// (energy, collision, radiative, total, δ) and rows 17 to 97 (energy, collision, radiative,
// total, CSDA range, radiation yield, δ).
std::string FormatUnrestrictedTable(const MaterialTables& t);

// Restricted element layout (RST/*.rst): 9 header lines, 81 rows of energy, collision,
// restricted collision; then the trailer: the cut-off energy (MeV), the name as a text item
// (commas replaced, see TrailerName), the mean excitation energy (eV).
std::string FormatRestrictedElementTable(const MaterialTables& t);

// Restricted compound layout (RSC/*.rsc): 4 header lines, 81 rows as above, then one number:
// the cut-off energy (MeV).
std::string FormatRestrictedCompoundTable(const MaterialTables& t);

// The table file of `folder`: the unrestricted layout for STP and STC, the restricted element
// layout for RST and the restricted compound layout for RSC.
std::string FormatTable(const MaterialTables& t, TableFolder folder);

// The name as printed in title lines: upper case.
std::string TitleName(std::string_view name);

// The name as a text item of the element trailer: upper case, each comma (which would end the
// item) replaced by ';'.
std::string TrailerName(std::string_view name);

// File name without extension: the name in readable case ("Water, Liquid"), with characters
// that file systems refuse (/ \ : * ? " < > | and control characters) replaced by '-', and no
// trailing dots or blanks. Dry air is "Air": the restricted window needs RSC/Air.rsc.
std::string TableFileStem(std::string_view name);

// Scientific notation, 7 significant digits, upper-case exponent mark ("1.849113E+00"), rounded
// as the program's display masks round.
std::string FormatNumber(double value);

// The value a table file holds for `value`: FormatNumber's text read back. A value computed at
// a table's energy and cut-off and then taken through this is the value a loader reads from
// that table, so both show the same digits through every mask. Not finite: `value` itself.
double AsTabulated(double value);

// The composition file of a custom material (<stem>.composition beside its restricted table):
// what it was computed from, so that its stopping powers can be computed again at any energy
// and cut-off. Lines end in CR LF; "#" lines describe the layout; then
//   name NAME
//   density G_PER_CM3
//   mean-excitation EV
//   density-effect-density G_PER_CM3   (only where the material has one)
//   conduction-electrons PER_ATOM      (only where the material says how many are free)
//   component Z MASS_FRACTION      (one line for each element)
// with every number written so that it reads back as the same double.
std::string FormatCompositionFile(const Material& material);

// The density-effect correction δ of a material on every energy of its tables (the input grid,
// 113 energies from 0.001 to 10000 MeV), in the layout of the density-correction files that the
// material preparation of Monte Carlo codes of the EGS family reads. Lines end in LF:
//   line 1: the material's name
//   line 2: the number of energies, I (eV), the density (g/cm3), the number of elements
//   line 3: Z and mass fraction of each element
//   then "energy,δ" pairs (" 1.00E-03,0.000E+00"), four to a line, two blanks apart, each line
//   beginning with a blank.
std::string FormatDensityEffectFile(const Material& material, const MaterialTables& tables);

}  // namespace tablegen
