/*
 * Builds the synthetic table files the tests load. FixtureEnergies gives the shared energy grid,
 * the Fixture* functions give each column's value at an energy and a scale, and
 * UnrestrictedFixture and RestrictedFixture format rows of those values with CR LF line ends.
 * TableDir owns a temporary folder holding the four table subfolders; write and remove take paths
 * relative to it, and writeStandardSet fills it with seven files whose materials differ by scale.
 */
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <stdexcept>

std::vector<double> FixtureEnergies() {
  static const double kSteps[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 7, 8, 9};
  // Index 0 holds 0.0 only so that row i of a table is e[i].
  std::vector<double> e{0.0};
  double decade = 0.001;
  // Six decades of 16 steps fill indices 1 to 96 (0.001 up to 9 × 100 = 900 MeV); the 1000 pushed
  // after the loop is index 97.
  for (int d = 0; d < 6; ++d, decade *= 10) {
    // decade is multiplied by 10 each pass, which need not be exact in binary, so each product is
    // rounded to 9 decimals to land on the intended decimal value.
    for (double s : kSteps) e.push_back(std::round(s * decade * 1e9) / 1e9);
  }
  e.push_back(1000.0);
  return e;
}

double FixtureCollision(double E, double scale) { return scale * (1.5 + 0.2 / std::pow(E, 0.6)); }
double FixtureRadiative(double E, double scale) { return scale * 0.01 * (E + 0.4); }
double FixtureTotal(double E, double scale) {
  return FixtureCollision(E, scale) + FixtureRadiative(E, scale);
}
// Unlike the other columns, the range divides by the scale, so a larger scale gives a shorter
// range.
double FixtureCsdaRange(double E, double scale) { return 0.4 * std::pow(E, 1.6) / scale; }
double FixtureYield(double E, double scale) { return scale * 0.004 * E / (1.0 + 0.05 * E); }
// At or below 0.02 MeV the restricted value equals the collision value; above it the factor falls
// toward 0.8, e.g. at E = 0.02·e (about 0.0544 MeV) ln gives 1 and the factor is 0.8 + 0.2/2 =
// 0.9.
double FixtureRestricted(double E, double scale) {
  return FixtureCollision(E, scale) * (E <= 0.02 ? 1.0 : 0.8 + 0.2 / (1.0 + std::log(E / 0.02)));
}

namespace {
// Six digits in E notation, e.g. 2.699 becomes "2.699000E+00".
QByteArray number(double v) { return QByteArray::number(v, 'E', 6); }
}  // namespace

QByteArray UnrestrictedFixture(const QString& title, double density, double meanExcitation,
                               double scale) {
  QByteArray out;
  out += title.toUtf8() + "\r\n";
  out += "free line 2\r\nfree line 3\r\n";
  // Density is in E notation but the mean excitation uses QByteArray's default format, so 166.0 is
  // written as "166".
  out += number(density) + "  " + QByteArray::number(meanExcitation) + "\r\n";
  for (int k = 5; k <= 10; ++k) out += "heading line " + QByteArray::number(k) + "\r\n";
  const auto e = FixtureEnergies();
  // Rows 1 to 16 (below 0.01 MeV) have five items; from row 17 (e[17] = 0.01) the CSDA range and
  // yield are added, giving seven, each row ending in a zero item.
  for (int i = 1; i <= 97; ++i) {
    const double E = e[i];
    out += number(E) + " " + number(FixtureCollision(E, scale)) + " " +
           number(FixtureRadiative(E, scale)) + " " + number(FixtureTotal(E, scale));
    if (i >= 17)
      out += " " + number(FixtureCsdaRange(E, scale)) + " " + number(FixtureYield(E, scale));
    out += " 0.000000E+00\r\n";
  }
  return out;
}

QByteArray RestrictedFixture(bool elementLayout, double scale, const QString& name) {
  QByteArray out;
  // The element layout has 9 header lines, the compound layout 4.
  const int header = elementLayout ? 9 : 4;
  for (int k = 1; k <= header; ++k) out += "header line " + QByteArray::number(k) + "\r\n";
  const auto e = FixtureEnergies();
  // 81 rows, 0.01 to 1000 MeV, each energy, collision and restricted value.
  for (int i = 17; i <= 97; ++i) {
    out += number(e[i]) + " " + number(FixtureCollision(e[i], scale)) + " " +
           number(FixtureRestricted(e[i], scale)) + "\r\n";
  }
  if (elementLayout) {
    out += "10, " + name.toUtf8() + ", 0\r\n";
  } else {
    out += "0\r\n";
  }
  return out;
}

TableDir::TableDir() {
  // A folder that could not be made throws at once, so every later path is inside a real folder;
  // the mkdir results are not checked.
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  QDir d(dir_.path());
  for (const char* f : {"STP", "STC", "RST", "RSC"}) d.mkdir(QLatin1String(f));
}

void TableDir::write(const QString& relativePath, const QByteArray& bytes) {
  QFile f(dir_.path() + QLatin1Char('/') + relativePath);
  // Existing files are truncated; a short write throws rather than leaving a partial fixture.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write fixture");
  }
}

void TableDir::remove(const QString& relativePath) {
  // The result is ignored, so removing a file that is not there is no error.
  QFile::remove(dir_.path() + QLatin1Char('/') + relativePath);
}

// Each material's unrestricted and restricted files share one scale (aluminium 1.0, water 1.2, air
// 1.1), so the two families of a material agree; lead at 0.7 has only an unrestricted file.
void TableDir::writeStandardSet() {
  write(QStringLiteral("STP/Aluminum.stp"),
        UnrestrictedFixture(
            QStringLiteral("ESTAR: Stopping Power and Range Tables for Electrons in  ALUMINUM"),
            2.699, 166.0, 1.0));
  write(QStringLiteral("STP/Lead.stp"),
        UnrestrictedFixture(QStringLiteral("Electrons in  LEAD"), 11.35, 823.0, 0.7));
  write(QStringLiteral("STC/Water, Liquid.stc"),
        UnrestrictedFixture(QStringLiteral("Electrons in  WATER, LIQUID"), 1.0, 75.0, 1.2));
  write(QStringLiteral("STC/Air.stc"),
        UnrestrictedFixture(QStringLiteral("Electrons in  AIR, DRY (NEAR SEA LEVEL)"), 0.001205,
                            85.7, 1.1));
  write(QStringLiteral("RST/Aluminum.rst"),
        RestrictedFixture(true, 1.0, QStringLiteral("ALUMINUM")));
  write(QStringLiteral("RSC/Air.rsc"), RestrictedFixture(false, 1.1));
  write(QStringLiteral("RSC/Water, Liquid.rsc"), RestrictedFixture(false, 1.2));
}
