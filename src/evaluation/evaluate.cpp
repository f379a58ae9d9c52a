#include "evaluation/evaluate.h"

#include "data/table_set.h"
#include "evaluation/interpolation.h"
#include "evaluation/numbers_qt.h"

UnrestrictedEvaluation EvaluateUnrestricted(const QString& text) {
  UnrestrictedEvaluation r;
  r.E = LeadingNumber(text);
  if (!(r.E >= 0.001 && r.E <= 1000.0)) return r;
  const double* e = TableSet.energy.data();
  r.row = BracketingRow(e, kUnrestrictedRows, r.E);
  if (r.row == 0) return r;  // the table does not reach E
  r.inRange = true;
  r.collision = LogLogInterpolate(e, TableSet.collision.data(), r.row, r.E);
  r.radiative = LogLogInterpolate(e, TableSet.radiative.data(), r.row, r.E);
  r.total = LogLogInterpolate(e, TableSet.total.data(), r.row, r.E);
  r.hasRangeAndYield = r.row >= 18;
  if (r.hasRangeAndYield) {
    r.csdaRange = LogLogInterpolate(e, TableSet.csdaRange.data(), r.row, r.E);
    r.radiationYield = LogLogInterpolate(e, TableSet.radiationYield.data(), r.row, r.E);
  }
  return r;
}

RestrictedEvaluation EvaluateRestricted(const QString& text) {
  RestrictedEvaluation r;
  r.E = LeadingNumber(text);
  if (!(r.E >= 0.01 && r.E <= 1000.0)) return r;
  const double* e = TableSet.energy.data();
  r.row = BracketingRow(e, kRestrictedRows, r.E);
  if (r.row == 0) return r;
  r.inRange = true;
  r.collision = LogLogInterpolate(e, TableSet.collision.data(), r.row, r.E);
  r.restricted = LogLogInterpolate(e, TableSet.restricted.data(), r.row, r.E);
  r.hasRatio = TableSet.compoundSelected == 1;
  if (r.hasRatio) r.ratio = LinearInLogEnergy(e, TableSet.ratioToAir.data(), r.row, r.E);
  return r;
}

QString UnrestrictedRowText(double energy, double collision, double radiative, double total) {
  return QLatin1Char(' ') + F(energy) + QLatin1String("  ") + F(collision) + QLatin1String("  ") +
         F(radiative) + QLatin1String("  ") + F(total);
}

QString RestrictedRowText(double energy, double collision, double restricted) {
  return FormatMask(energy, " 0.000E+00") + FormatMask(collision, "   0.000E+00") +
         FormatMask(restricted, "   0.000E+00");
}
