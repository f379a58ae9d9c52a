// The Compare window's numbers without the window: the curves' energies, each material's value
// against the committed tables, the units, the ratios, the Spencer–Attix ratios, the boxes'
// reading and the CSV file.
#include "compare/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "compare/compare_support.h"
#include "data/material.h"
#include "dosimetry/spencer_attix.h"
#include "numbers/numbers.h"
#include "tablegen/writer.h"

namespace {

// Default settings with only the quantity and the energy range chosen; the cut-off stays at its
// default of 10 keV, the units stay mass and there is no reference.
CompareSettings Settings(Quantity quantity, double from = kDefaultFromEnergy,
                         double to = kDefaultToEnergy) {
  CompareSettings settings;
  settings.quantity = quantity;
  settings.from = from;
  settings.to = to;
  return settings;
}

// Reads the committed table of the material's kind in the given family; on failure the test fails
// and an empty table comes back.
MaterialTable TableOf(const ComparedMaterial& material, TableFamily family) {
  const TableFolder folder = FolderOf(family, material.file.kind());
  MaterialTable table;
  LoadError error;
  EXPECT_TRUE(
      ReadMaterialTable(kTables, folder, material.name() + ExtensionText(folder), &table, &error))
      << error.message().toStdString();
  return table;
}

}  // namespace

TEST(CompareCurves, EnergiesRunFromEndToEndAtSixtyADecade) {
  struct Case {
    double from, to;
    std::size_t count;
  };
  // 0.01 to 100 MeV spans four decades, 4 × 60 steps plus one gives 241. 0.001 to 10000 gives 7 ×
  // 60 + 1 = 421. For 0.5 to 0.6 the log × 60 runs from about -18.06 to -13.31, so five whole
  // steps lie between the ends, seven in all. 0.0123 to 0.0125 holds no whole step, only the two
  // ends.
  for (const Case c : {Case{0.01, 100, 241}, Case{0.001, 10000, 421}, Case{0.0123, 0.0125, 2},
                       Case{0.5, 0.6, 7}}) {
    SCOPED_TRACE(c.from);
    const std::vector<double> energies = CurveEnergies(c.from, c.to);
    ASSERT_EQ(energies.size(), c.count);
    EXPECT_EQ(energies.front(), c.from);
    EXPECT_EQ(energies.back(), c.to);
    for (std::size_t i = 1; i < energies.size(); ++i) {
      EXPECT_LT(energies[i - 1], energies[i]);
      // The last energy is the typed end, not a grid point; the first is checked as c.from above.
      if (i + 1 == energies.size()) continue;
      // Each inner energy is 10^(k/60) to the readout's four digits, so printed exactly.
      const double k = std::log10(energies[i]) * kPointsPerDecade;
      // The 0.02 allows for each inner energy being rounded to four digits.
      EXPECT_NEAR(k, std::round(k), 0.02) << energies[i];
      // Rounding for the readout leaves an inner energy unchanged, so the readout and the curve
      // name the same energy.
      EXPECT_EQ(ShownEnergy(energies[i]), energies[i]);
    }
  }
  const std::vector<double> energies = CurveEnergies(0.01, 100);
  // The decades themselves (k = -60, 0, 60) lie on the grid exactly.
  for (const double decade : {0.1, 1.0, 10.0}) {
    EXPECT_NE(std::find(energies.begin(), energies.end(), decade), energies.end()) << decade;
  }
}

// At the tables' energies and 10 keV every value is the committed table's, to the last digit:
// the database's materials, an element, the ICRU 90 key data's and the air of the ratios.
TEST(CompareCurves, AtTheTablesEnergiesEveryValueIsTheTables) {
  for (const QString& name : {QStringLiteral("Water, Liquid"), QStringLiteral("Lead"),
                              QStringLiteral("Graphite (ICRU 90)"), QStringLiteral("Air")}) {
    SCOPED_TRACE(name.toStdString());
    const ComparedMaterial material = Prepared(name);
    ASSERT_TRUE(material.model);
    const MaterialTable unrestricted = TableOf(material, TableFamily::Unrestricted);
    const UnrestrictedTable& u = unrestricted.unrestricted;
    // The tables' rows start at 1.
    for (int row = 1; row <= kUnrestrictedRows; ++row) {
      const double e = u.energy[row];
      // The range and the yield are tabulated only from kFirstCsdaRow on.
      const bool ranged = row >= kFirstCsdaRow;
      const auto value = [&](Quantity q) { return MaterialValue(*material.model, Settings(q), e); };
      ASSERT_EQ(value(Quantity::Collision), u.collision[row]) << e;
      ASSERT_EQ(value(Quantity::Radiative), u.radiative[row]) << e;
      ASSERT_EQ(value(Quantity::Total), u.total[row]) << e;
      if (ranged) {
        ASSERT_EQ(value(Quantity::CsdaRange), u.csdaRange[row]) << e;
        ASSERT_EQ(value(Quantity::RadiationYield), u.radiationYield[row]) << e;
      } else {
        // The tables carry none below 0.01 MeV, and neither does the window.
        ASSERT_TRUE(std::isnan(value(Quantity::CsdaRange))) << e;
        ASSERT_TRUE(std::isnan(value(Quantity::RadiationYield))) << e;
      }
    }
    // The restricted table is at the default 10 keV cut-off, the same cut-off Settings leaves.
    const RestrictedTable& r = TableOf(material, TableFamily::Restricted).restricted;
    for (int row = 1; row <= kRestrictedRows; ++row) {
      ASSERT_EQ(MaterialValue(*material.model, Settings(Quantity::Restricted), r.energy[row]),
                r.restricted[row])
          << r.energy[row];
    }
  }
}

TEST(CompareCurves, LinearUnitsTakeEachMaterialsDensityRatiosDoNot) {
  const std::vector<ComparedMaterial> materials{Prepared("Lead"), Prepared("Water, Liquid")};
  const double lead = materials[0].model->material().density;
  ASSERT_EQ(lead, 11.35);
  for (const Quantity q :
       {Quantity::Collision, Quantity::Radiative, Quantity::Total, Quantity::Restricted,
        Quantity::CsdaRange, Quantity::RadiationYield, Quantity::DensityEffect}) {
    SCOPED_TRACE(static_cast<int>(q));
    CompareSettings settings = Settings(q);
    const std::vector<double> mass = ValuesAt(materials, settings, 2.0);
    settings.units = Units::Linear;
    const std::vector<double> linear = ValuesAt(materials, settings, 2.0);
    // Linear units multiply a stopping power by the density (lead: S × 11.35 in MeV/cm), divide a
    // range in g/cm2 by it to give cm, and leave the dimensionless yield and delta as they are.
    const double factor = q == Quantity::CsdaRange                                        ? 1 / lead
                          : q == Quantity::RadiationYield || q == Quantity::DensityEffect ? 1
                                                                                          : lead;
    EXPECT_DOUBLE_EQ(linear[0], mass[0] * factor);
    // The reference (water) is set while the units are still linear.
    settings.reference = 1;
    const std::vector<double> ratio = ValuesAt(materials, settings, 2.0);
    settings.units = Units::Mass;
    // A ratio is taken from mass values in either unit setting; with linear values the two
    // densities (lead 11.35, water) would not cancel.
    EXPECT_EQ(ValuesAt(materials, settings, 2.0)[0], ratio[0]) << "a ratio is one of mass values";
    EXPECT_DOUBLE_EQ(ratio[0], mass[0] / mass[1]);
    // The reference's own entry is NaN, not 1.
    EXPECT_TRUE(std::isnan(ratio[1])) << "the reference has no curve of its own";
  }
}

// Where a value or the reference's is missing or 0, a ratio is missing, not infinite.
TEST(CompareCurves, RatiosWithoutAReferenceValueAreMissing) {
  const std::vector<ComparedMaterial> materials{Prepared("Water, Liquid"), Prepared("Air")};
  // The range runs up to 10000 MeV so that the last energy lies where air does have a density
  // effect.
  CompareSettings settings = Settings(Quantity::DensityEffect, 0.01, 10000);
  settings.reference = 1;
  const Curves curves = ComputeCurves(materials, settings);
  const Curves own = ComputeCurves(materials, Settings(Quantity::DensityEffect));
  const std::vector<double>& air = own.values[1];
  // Computed without a reference, so this is air's own value at 0.01 MeV.
  ASSERT_EQ(air.front(), 0.0) << "a gas has no density effect at 10 keV";
  // Water over air's 0 at 0.01 MeV gives NaN, not infinity.
  EXPECT_TRUE(std::isnan(curves.values[0].front()));
  EXPECT_GT(curves.values[0].back(), 0.0);
  // Every energy of the reference's own column is NaN.
  for (const double v : curves.values[1]) EXPECT_TRUE(std::isnan(v));
  // The csda range starts at 0.01 MeV.
  settings = Settings(Quantity::CsdaRange, 0.001, 0.1);
  settings.reference = 1;
  // 0.00999 lies just under that start, 0.01 on it.
  const std::vector<double> below = ValuesAt(materials, settings, 0.00999);
  const std::vector<double> at = ValuesAt(materials, settings, 0.01);
  EXPECT_TRUE(std::isnan(below[0]));
  EXPECT_GT(at[0], 0.0);
}

TEST(CompareCurves, SpencerAttixRatiosAreTheDosimetryFunctions) {
  const std::vector<ComparedMaterial> materials{Prepared("Water, Liquid"), Prepared("Air"),
                                                Prepared("Graphite (ICRU 90)")};
  // The spectrum is parsed from text; the path given alongside only supplies the name, which is
  // the path's file name.
  LoadedSpectrum spectrum{dosimetry::ParseSpectrum("0.005 1\n0.02 3\n0.1 2\n1 1\n6 0.5\n", "beam"),
                          QStringLiteral("/somewhere/beam.txt")};
  EXPECT_EQ(spectrum.name(), QStringLiteral("beam.txt"));
  CompareSettings settings = Settings(Quantity::Collision);
  settings.cutoffKeV = 12.5;
  // With no reference there is nothing to divide by, and the vector is empty.
  EXPECT_TRUE(SpencerAttixRatios(materials, settings, spectrum).empty()) << "no reference";
  settings.reference = 1;
  const std::vector<double> ratios = SpencerAttixRatios(materials, settings, spectrum);
  ASSERT_EQ(ratios.size(), 3u);
  // The 12.5 keV cut-off reaches the dosimetry function in MeV, as 0.0125.
  for (const std::size_t i : {0u, 2u}) {
    EXPECT_EQ(ratios[i], dosimetry::SpencerAttixRatio(spectrum.spectrum, 0.0125,
                                                      *materials[i].model, *materials[1].model)
                             .ratio);
  }
  // The reference's own entry is NaN.
  EXPECT_TRUE(std::isnan(ratios[1]));
  settings.cutoffKeV = 7000;  // beyond the spectrum's last energy
  // 7 MeV lies above the spectrum's last energy of 6 MeV, so SpectrumError is thrown rather than
  // an empty result.
  EXPECT_THROW(SpencerAttixRatios(materials, settings, spectrum), dosimetry::SpectrumError);
}

TEST(CompareCurves, BoxesAreReadByTheLeadingNumberRule) {
  double keV = 0;
  QString problem;
  // Leading spaces and trailing unit text are accepted; only the leading number is read.
  EXPECT_TRUE(ReadCutoffText(QStringLiteral(" 5 keV"), &keV, &problem));
  EXPECT_EQ(keV, 5.0);
  EXPECT_TRUE(ReadCutoffText(QStringLiteral("1"), &keV, &problem));
  // Below 1 keV, no number, empty, negative and overflowing texts are all refused with the same
  // range message.
  for (const char* refused : {"0.99", "abc", "", "-3", "1e999"}) {
    EXPECT_FALSE(ReadCutoffText(QString::fromLatin1(refused), &keV, &problem)) << refused;
    EXPECT_TRUE(problem.contains(QStringLiteral("from 1 keV up"))) << problem.toStdString();
  }
  // Each refusal leaves keV at the last value accepted, 1.
  EXPECT_EQ(keV, 1.0);

  double from = 0, to = 0;
  // Exponent notation is read, and both ends of 0.001 to 10000 MeV are accepted.
  EXPECT_TRUE(
      ReadEnergyRange(QStringLiteral("0.001"), QStringLiteral("1e4"), &from, &to, &problem));
  EXPECT_EQ(from, 0.001);
  EXPECT_EQ(to, 10000.0);
  // Taken to the seven digits the CSV file prints energies with.
  EXPECT_TRUE(
      ReadEnergyRange(QStringLiteral("0.0123456789"), QStringLiteral("2"), &from, &to, &problem));
  // 0.0123456789 to seven significant digits is 0.01234568.
  EXPECT_EQ(from, 0.01234568);
  struct Refused {
    const char *from, *to, *says;
  };
  // The lower end must lie strictly below the upper, so equal ends are refused as well; ends
  // outside 0.001 to 10000 MeV get the range message.
  for (const Refused r :
       {Refused{"100", "10", "must lie below"}, Refused{"1", "1", "must lie below"},
        Refused{"0.0009", "1", "0.001 MeV to 10000 MeV"},
        Refused{"1", "20000", "0.001 MeV to 10000 MeV"}}) {
    EXPECT_FALSE(ReadEnergyRange(QString::fromLatin1(r.from), QString::fromLatin1(r.to), &from, &to,
                                 &problem))
        << r.from;
    EXPECT_TRUE(problem.contains(QString::fromLatin1(r.says))) << problem.toStdString();
  }
  double energy = 0;
  // A trailing unit is accepted here as in the cut-off box.
  EXPECT_TRUE(ReadReadoutEnergy(QStringLiteral("1.5 MeV"), &energy, &problem));
  EXPECT_EQ(energy, 1.5);
  // A refused energy gets a problem text that starts with the out-of-range sentence.
  EXPECT_FALSE(ReadReadoutEnergy(QStringLiteral("20000"), &energy, &problem));
  EXPECT_TRUE(problem.startsWith(QStringLiteral("This energy is out of range.")));
}

TEST(CompareCurves, TitlesNameQuantityCutoffAndUnit) {
  CompareSettings settings = Settings(Quantity::Restricted);
  settings.cutoffKeV = 2.5;
  EXPECT_EQ(ValueAxisTitle(settings, {}),
            QStringLiteral("Mass restricted collision stopping power at 2.5 keV (MeV cm2/g)"));
  settings.units = Units::Linear;
  EXPECT_EQ(ValueAxisTitle(settings, {}),
            QStringLiteral("Linear restricted collision stopping power at 2.5 keV (MeV/cm)"));
  // Only the name passed in is used; with a reference the title drops the unit and names it.
  settings.reference = 0;
  EXPECT_EQ(ValueAxisTitle(settings, QStringLiteral("Air")),
            QStringLiteral("Mass restricted collision stopping power at 2.5 keV, ratio to Air"));
  EXPECT_EQ(ValueAxisTitle(Settings(Quantity::CsdaRange), {}),
            QStringLiteral("CSDA range (g/cm2)"));
  EXPECT_EQ(ValueAxisTitle(Settings(Quantity::DensityEffect), {}),
            QStringLiteral("Density-effect parameter delta"));
  EXPECT_EQ(ValueText(NAN, false), QStringLiteral("no data"));
  // A ratio shows four decimals: 1.13354 becomes 1.1335.
  EXPECT_EQ(ValueText(1.13354, true), QStringLiteral("1.1335"));
  // A value shows four significant digits in exponent form: 1.849113 becomes 1.849E+00.
  EXPECT_EQ(ValueText(1.849113, false), QStringLiteral("1.849E+00"));
}

// The CSV file holds the values' seven digits: at a table's energy those of the table.
TEST(CompareCurves, CsvFileHoldsEveryCurve) {
  const std::vector<ComparedMaterial> materials{Prepared("Water, Liquid"), Prepared("Air")};
  CompareSettings settings = Settings(Quantity::Restricted, 1.0, 1.25);
  const Curves curves = ComputeCurves(materials, settings);
  const QByteArray csv = CurvesCsv(materials, settings, curves);
  EXPECT_EQ(csv, ExpectedCsv(materials, settings));
  const QList<QByteArray> lines = csv.split('\n');
  // log10(1.25) × 60 ≈ 5.81 leaves the five grid energies 1 to 5 between 1 and 1.25 MeV; with the
  // heading that makes eight CRLF-ended lines, and splitting on '\n' leaves an empty ninth after
  // the last.
  ASSERT_EQ(lines.size(), 9);  // heading, 1 MeV, five energies of the curves, 1.25 MeV, end
  EXPECT_EQ(lines[0],
            "Energy (MeV),\"Water, Liquid: Mass restricted collision stopping power at 10 keV "
            "(MeV cm2/g)\",Air: Mass restricted collision stopping power at 10 keV (MeV "
            "cm2/g)\r");
  const RestrictedTable water = TableOf(materials[0], TableFamily::Restricted).restricted;
  const RestrictedTable air = TableOf(materials[1], TableFamily::Restricted).restricted;
  // Row 33 of the restricted table is 1 MeV, which the next line checks.
  const int row = 33;  // 1 MeV
  ASSERT_EQ(water.energy[row], 1.0);
  EXPECT_EQ(lines[1], QByteArray::fromStdString(
                          "1.000000E+00," + tablegen::FormatNumber(water.restricted[row]) + "," +
                          tablegen::FormatNumber(air.restricted[row]) + "\r"));
  // The first inner energy is 10^(1/60) ≈ 1.0391, written at its four shown digits as
  // 1.039000E+00.
  EXPECT_EQ(lines[2].left(13), "1.039000E+00,");

  settings.reference = 1;
  EXPECT_EQ(CurvesCsv(materials, settings, ComputeCurves(materials, settings)),
            ExpectedCsv(materials, settings));
  // One Spencer–Attix ratio per material, NaN for the reference (air); the closing line lists only
  // the others, 1.1345674 written with six decimals as 1.134567, after a blank line.
  const QByteArray withSpectrum = CurvesCsv(materials, settings, ComputeCurves(materials, settings),
                                            {1.1345674, NAN}, QStringLiteral("beam.txt"));
  EXPECT_TRUE(withSpectrum.endsWith(
      "\r\n\r\n\"Spencer-Attix ratio to Air at 10 keV, spectrum beam.txt\",1.134567\r\n"))
      << withSpectrum.right(100).toStdString();

  // From 0.005 to 0.02 MeV the rows under 0.01 MeV have no range for either material, in linear
  // units too.
  settings = Settings(Quantity::CsdaRange, 0.005, 0.02);
  settings.units = Units::Linear;
  const QByteArray ranges = CurvesCsv(materials, settings, ComputeCurves(materials, settings));
  EXPECT_EQ(ranges, ExpectedCsv(materials, settings));
  EXPECT_TRUE(ranges.contains("\r\n5.000000E-03,no data,no data\r\n"));
}

// What is kept between changes gives the curves a computation anew gives, and is dropped when
// the energies or Δ change.
TEST(CompareCurves, KeptSamplesGiveTheCurvesComputedAnew) {
  // samples is kept between the calls below, as the window keeps it between changes.
  std::vector<ComparedMaterial> materials{Prepared("Water, Liquid"), Prepared("Lead")};
  CurveSamples samples;
  CompareSettings settings = Settings(Quantity::Restricted, 0.05, 20);
  // Each call checks the kept computation against a fresh one energy by energy, with NaN taken to
  // match NaN.
  const auto same = [&] {
    const Curves kept = ComputeCurves(materials, settings, samples);
    const Curves anew = ComputeCurves(materials, settings);
    EXPECT_EQ(kept.energy, anew.energy);
    for (std::size_t m = 0; m < materials.size(); ++m) {
      for (std::size_t i = 0; i < anew.energy.size(); ++i) {
        const double a = kept.values[m][i], b = anew.values[m][i];
        ASSERT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << m << " " << anew.energy[i];
      }
    }
  };
  same();
  // A new cut-off changes the restricted values, so the kept samples must not be reused.
  settings.cutoffKeV = 3;
  same();
  // The quantity and the units change together.
  settings.quantity = Quantity::CsdaRange;
  settings.units = Units::Linear;
  same();
  // A reference turns the values into ratios from the same mass values.
  settings.reference = 0;
  same();
  // A third material is added to the materials already kept.
  materials.push_back(Prepared("Air"));
  same();
  // A new lower end changes the energies, so the kept samples must be dropped.
  settings.from = 0.002;
  same();
}
