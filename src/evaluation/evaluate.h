#pragma once

#include <QString>

#include "data/columns.h"

// Result of evaluating the unrestricted table at a typed energy.
struct UnrestrictedEvaluation {
  bool inRange = false;  // false: "This energy is out of range."
  double E = 0.0;        // MeV
  int row = 0;           // upper bracketing row i
  double collision = 0.0, radiative = 0.0, total = 0.0;
  // Both bracketing rows (i - 1 >= kFirstCsdaRow) carry a csda range and a radiation yield.
  bool hasRangeAndYield = false;
  double csdaRange = 0.0, radiationYield = 0.0;
};

// Result of evaluating the restricted table at a typed energy.
struct RestrictedEvaluation {
  bool inRange = false;
  double E = 0.0;
  int row = 0;
  double collision = 0.0;   // S(E)
  double restricted = 0.0;  // L(E)
  bool hasRatio = false;    // compounds only
  double ratio = 0.0;       // R(E)
};

inline const QString kOutOfRangeMessage = QStringLiteral("This energy is out of range.");

// Evaluates rows 1 to 97 of the unrestricted columns at the energy read from `text` by the
// leading-number rule. Accepted: 0.001 <= E <= 1000 MeV.
UnrestrictedEvaluation EvaluateUnrestricted(const UnrestrictedColumns& table, const QString& text);
// The same on the columns of TableSet.
UnrestrictedEvaluation EvaluateUnrestricted(const QString& text);

// Evaluates rows 1 to 81 of the restricted columns; the ratio to air only for a compound.
// Accepted: 0.01 <= E <= 1000 MeV.
RestrictedEvaluation EvaluateRestricted(const RestrictedColumns& table, const QString& text);
// The same on the columns of TableSet; the ratio only when compoundSelected is 1.
RestrictedEvaluation EvaluateRestricted(const QString& text);

// The kinetic energy (MeV) whose csda range is `range` (g/cm2): the log-log interpolation of
// the csda column that EvaluateUnrestricted uses, inverted, over the rows that carry a range
// (17 to 97), so that the energy evaluated gives `range` back. False when `range` lies outside
// the ranges of those rows (or is not a number).
bool EnergyOfCsdaRange(const UnrestrictedColumns& table, double range, double* energy);

// The text of a row of the unrestricted window's list: " " + BoxText(energy) and then
// "  " + BoxText(x) for the collision, radiative and total stopping power.
QString UnrestrictedRowText(double energy, double collision, double radiative, double total);

// The text of a row of the restricted window's list: the energy through " 0.000E+00", the
// two collision stopping powers through "   0.000E+00".
QString RestrictedRowText(double energy, double collision, double restricted);
