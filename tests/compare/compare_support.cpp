/*
 * Builds what the Compare tests check against: one catalogue of the committed tables and the
 * generator's input, a helper that makes a named material ready or fails the test, and the CSV
 * text computed apart from the window's own writer. ExpectedCsv walks CurveEnergies, leaves out
 * the reference's column, and writes either each value divided by the reference's or the value
 * converted to the settings' units.
 */
#include "compare/compare_support.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "materials/units.h"
#include "numbers/numbers.h"
#include "tablegen/writer.h"

MaterialCatalogue& Catalogue() {
  // A function-local static is built on the first call, then shared by every later call in the
  // test process.
  static MaterialCatalogue catalogue(kTables, tablegen::ReadInputFolder(kInput.toStdString()));
  return catalogue;
}

ComparedMaterial Prepared(const QString& name) {
  MaterialFile file;
  ComparedMaterial material;
  QString problem;
  // prepare runs only once find has succeeded; on either failure the test is marked failed but
  // goes on, and a default-built ComparedMaterial comes back.
  if (!Catalogue().find(name, &file, &problem) || !Catalogue().prepare(file, &material, &problem)) {
    ADD_FAILURE() << name.toStdString() << ": " << problem.toStdString();
  }
  return material;
}

namespace {

// The value of the quantity at E, mass units, as the tables would hold it; NaN for none.
double Tabulated(const ComparedMaterial& material, const CompareSettings& settings, double e) {
  const bool rangeOrYield =
      settings.quantity == Quantity::CsdaRange || settings.quantity == Quantity::RadiationYield;
  // Below 0.01 MeV the range and the yield have no value, as in the tables; the other quantities
  // go on down.
  if (rangeOrYield && e < 0.01) return NAN;
  return tablegen::AsTabulated(
      ValueOf(material.model->At(e, settings.cutoffKeV / 1000.0), settings.quantity));
}

QString Field(double value, bool ratio) {
  // A missing value reads "no data" whether or not it is a ratio.
  if (std::isnan(value)) return QStringLiteral("no data");
  return QString::fromStdString(ratio ? numbers::FormatMask(value, "0.000000")
                                      : tablegen::FormatNumber(value));
}

}  // namespace

QByteArray ExpectedCsv(const std::vector<ComparedMaterial>& materials,
                       const CompareSettings& settings) {
  QStringList lines;
  QStringList heading{QStringLiteral("Energy (MeV)")};
  // The reference's name serves only the heading's title; with no reference it stays empty.
  const QString reference = settings.reference
                                ? materials[static_cast<std::size_t>(*settings.reference)].name()
                                : QString();
  for (std::size_t i = 0; i < materials.size(); ++i) {
    // An empty optional never equals an index, so with no reference every material gets a column.
    if (settings.reference == static_cast<int>(i)) continue;
    QString field =
        materials[i].name() + QStringLiteral(": ") + ValueAxisTitle(settings, reference);
    // A field holding a comma is quoted, so "Water, Liquid: ..." stays one field.
    if (field.contains(QLatin1Char(','))) field = QLatin1Char('"') + field + QLatin1Char('"');
    heading << field;
  }
  lines << heading.join(QLatin1Char(','));
  for (const double e : CurveEnergies(settings.from, settings.to)) {
    QStringList row{QString::fromStdString(tablegen::FormatNumber(e))};
    for (std::size_t i = 0; i < materials.size(); ++i) {
      if (settings.reference == static_cast<int>(i)) continue;
      double value = Tabulated(materials[i], settings, e);
      if (settings.reference) {
        // A ratio divides the two tabulated values and takes no units; a reference with no value
        // turns the ratio into NaN.
        value /= Tabulated(materials[static_cast<std::size_t>(*settings.reference)], settings, e);
      } else {
        value = InUnits(value, settings.quantity, settings.units,
                        materials[i].model->material().density);
      }
      row << Field(value, settings.ratio());
    }
    lines << row.join(QLatin1Char(','));
  }
  // Every line ends in CRLF, the last included.
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
