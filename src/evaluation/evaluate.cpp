#include "evaluation/evaluate.h"

#include "evaluation/interpolation.h"
#include "numbers/numbers_qt.h"

namespace {

constexpr double kHighestEnergy = 1000.0;  // MeV, both windows

// Reads E from the text by the leading-number rule and finds its bracketing row. True when
// lowest <= E <= 1000 MeV and the table reaches E; otherwise the row stays 0.
template <typename Evaluation>
bool Bracket(const QString& text, double lowest, const double* energy, int last, Evaluation* r) {
  r->E = LeadingNumber(text);
  if (!(r->E >= lowest && r->E <= kHighestEnergy)) return false;
  r->row = BracketingRow(energy, last, r->E);
  r->inRange = r->row != 0;
  return r->inRange;
}

}  // namespace

UnrestrictedEvaluation EvaluateUnrestricted(const UnrestrictedColumns& table, const QString& text) {
  UnrestrictedEvaluation r;
  const double* e = table.energy.data();
  if (!Bracket(text, 0.001, e, kUnrestrictedRows, &r)) return r;
  const auto at = [&r, e](UnrestrictedColumns::Column v) {
    return LogLogInterpolate(e, v.data(), r.row, r.E);
  };
  r.collision = at(table.collision);
  r.radiative = at(table.radiative);
  r.total = at(table.total);
  // Both bracketing rows, i - 1 and i, carry a csda range and a radiation yield.
  r.hasRangeAndYield = r.row - 1 >= kFirstCsdaRow;
  if (r.hasRangeAndYield) {
    r.csdaRange = at(table.csdaRange);
    r.radiationYield = at(table.radiationYield);
  }
  return r;
}

UnrestrictedEvaluation EvaluateUnrestricted(const QString& text) {
  return EvaluateUnrestricted(UnrestrictedColumnsOf(TableSet), text);
}

bool EnergyOfCsdaRange(const UnrestrictedColumns& table, double range, double* energy) {
  const double* r = table.csdaRange.data();
  if (!(range >= r[kFirstCsdaRow] && range <= r[kUnrestrictedRows])) return false;
  // The first row from the first one with a range whose range is not below `range`; its lower
  // neighbour must carry a range too.
  int i = kFirstCsdaRow;
  while (r[i] < range) ++i;
  if (i == kFirstCsdaRow) ++i;
  *energy = InverseLogLogInterpolate(table.energy.data(), r, i, range);
  return true;
}

RestrictedEvaluation EvaluateRestricted(const RestrictedColumns& table, const QString& text) {
  RestrictedEvaluation r;
  const double* e = table.energy.data();
  if (!Bracket(text, 0.01, e, kRestrictedRows, &r)) return r;
  r.collision = LogLogInterpolate(e, table.collision.data(), r.row, r.E);
  r.restricted = LogLogInterpolate(e, table.restricted.data(), r.row, r.E);
  r.hasRatio = table.compound;
  if (r.hasRatio) r.ratio = LinearInLogEnergy(e, table.ratioToAir.data(), r.row, r.E);
  return r;
}

RestrictedEvaluation EvaluateRestricted(const QString& text) {
  return EvaluateRestricted(RestrictedColumnsOf(TableSet), text);
}

QString UnrestrictedRowText(double energy, double collision, double radiative, double total) {
  return QLatin1Char(' ') + BoxText(energy) + QLatin1String("  ") + BoxText(collision) +
         QLatin1String("  ") + BoxText(radiative) + QLatin1String("  ") + BoxText(total);
}

QString RestrictedRowText(double energy, double collision, double restricted) {
  return FormatMask(energy, " 0.000E+00") + FormatMask(collision, "   0.000E+00") +
         FormatMask(restricted, "   0.000E+00");
}
