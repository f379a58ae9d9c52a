#pragma once

#include <string_view>

#include "tablegen/material_model.h"

// The quantities computed at any energy (tablegen::QuantitiesAt) in mass or linear units, for
// the Compare window and the command line's --units, so that both show the same values.

// One quantity of tablegen::QuantitiesAt.
enum class Quantity {
  Collision,       // mass collision stopping power
  Radiative,       // mass radiative stopping power
  Total,           // mass total stopping power
  CsdaRange,       // csda range
  RadiationYield,  // radiation yield
  DensityEffect,   // density-effect parameter δ
  Restricted,      // mass restricted collision stopping power at a cut-off
};

// Mass units (MeV cm2/g, g/cm2), or linear units with the material's own density (MeV/cm, cm).
enum class Units { Mass, Linear };

// The quantity's value in `q`, in mass units.
double ValueOf(const tablegen::QuantitiesAt& q, Quantity quantity);

// A value in mass units of a material of density `density` (g/cm3) in `units`: in linear units
// a stopping power times the density (MeV cm2/g -> MeV/cm) and the csda range divided by it
// (g/cm2 -> cm); the radiation yield and δ have no unit and stay as they are, as does every
// ratio of two materials' values (a ratio to air or to any other material is one of mass values).
double InUnits(double massValue, Quantity quantity, Units units, double density);

// The value a window or a command shows: the quantity carried with the tables' seven significant
// digits (tablegen::AsTabulated), so that at a table's energy (and Δ = 10 keV) it is the table's
// value, then taken to `units` (InUnits).
double ShownValue(const tablegen::QuantitiesAt& q, Quantity quantity, Units units, double density);

// "MeV cm2/g", "MeV/cm", "g/cm2", "cm", or "" for the radiation yield and δ.
std::string_view UnitName(Quantity quantity, Units units);
