/*
 * Picks one quantity out of a tablegen::QuantitiesAt and converts it for display. ShownValue reads
 * the mass value, rounds it to the tables' digits, then converts it with the density; UnitName
 * gives the matching label.
 */
#include "materials/units.h"

#include "tablegen/writer.h"

double ValueOf(const tablegen::QuantitiesAt& q, Quantity quantity) {
  switch (quantity) {
    case Quantity::Collision:
      return q.collision;
    case Quantity::Radiative:
      return q.radiative;
    case Quantity::Total:
      return q.total;
    case Quantity::CsdaRange:
      return q.csdaRange;
    case Quantity::RadiationYield:
      return q.radiationYield;
    case Quantity::DensityEffect:
      return q.densityEffect;
    case Quantity::Restricted:
      return q.restricted;
  }
  // Reached only for a value outside the enumerators; falls back to the collision stopping power.
  return q.collision;
}

double InUnits(double massValue, Quantity quantity, Units units, double density) {
  if (units == Units::Mass) return massValue;
  switch (quantity) {
    case Quantity::Collision:
    case Quantity::Radiative:
    case Quantity::Total:
    case Quantity::Restricted:
      // E.g. 2.0 MeV cm2/g at 1.2 g/cm3 gives 2.4 MeV/cm.
      return massValue * density;
    case Quantity::CsdaRange:
      return massValue / density;
    case Quantity::RadiationYield:
    case Quantity::DensityEffect:
      return massValue;
  }
  return massValue;
}

double ShownValue(const tablegen::QuantitiesAt& q, Quantity quantity, Units units, double density) {
  // Rounding comes before the conversion, so a linear value is the tabulated mass value times the
  // density.
  return InUnits(tablegen::AsTabulated(ValueOf(q, quantity)), quantity, units, density);
}

std::string_view UnitName(Quantity quantity, Units units) {
  const bool mass = units == Units::Mass;
  switch (quantity) {
    case Quantity::Collision:
    case Quantity::Radiative:
    case Quantity::Total:
    case Quantity::Restricted:
      return mass ? "MeV cm2/g" : "MeV/cm";
    case Quantity::CsdaRange:
      return mass ? "g/cm2" : "cm";
    case Quantity::RadiationYield:
    case Quantity::DensityEffect:
      return "";
  }
  return "";
}
