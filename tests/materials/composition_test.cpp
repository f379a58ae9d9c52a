// What the materials of the table folders are made of: the database's, the key data's and the
// custom ones, the air their ratio is taken against, and the check that a composition gives its
// table.
#include "materials/composition.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/fixtures.h"
#include "tablegen/writer.h"

namespace {

const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);

const tablegen::InputData& Input() {
  static const tablegen::InputData input = tablegen::ReadInputFolder(VESTREL_ESTAR_INPUT_DIR);
  return input;
}

MaterialFile File(TableFolder folder, const QString& fileName) { return {folder, fileName, {}}; }

}  // namespace

TEST(Composition, ComesFromTheDatabaseTheKeyDataOrTheKeptFile) {
  tablegen::Material material;
  QString problem;
  ASSERT_TRUE(CompositionOf(kTables, File(TableFolder::Stc, "Water, Liquid.stc"), Input(),
                            &material, &problem))
      << problem.toStdString();
  EXPECT_EQ(material.name, "WATER, LIQUID");
  EXPECT_EQ(material.meanExcitationEv, 75.0);
  ASSERT_TRUE(CompositionOf(kTables, File(TableFolder::Rsc, "Graphite (ICRU 90).rsc"), Input(),
                            &material, &problem));
  EXPECT_EQ(material.name, "Graphite (ICRU 90)");
  EXPECT_EQ(material.densityEffectDensity, 2.265);
  EXPECT_EQ(material.conductionElectrons, 1.0);

  // A custom material's kept composition lies beside its restricted table, also when the
  // material is named by its unrestricted table.
  TableDir dir;
  tablegen::Material gel;
  gel.name = "My Gel";
  gel.density = 1.05;
  gel.meanExcitationEv = 74;
  gel.components = {{1, 0.105}, {6, 0.1}, {7, 0.03}, {8, 0.765}};
  dir.write("RSC/My Gel.composition",
            QByteArray::fromStdString(tablegen::FormatCompositionFile(gel)));
  ASSERT_TRUE(
      CompositionOf(dir.path(), File(TableFolder::Stc, "My Gel.stc"), Input(), &material, &problem))
      << problem.toStdString();
  EXPECT_EQ(material.name, "My Gel");
  EXPECT_FALSE(CompositionOf(dir.path(), File(TableFolder::Stc, "Unknown.stc"), Input(), &material,
                             &problem));
  EXPECT_TRUE(problem.contains("The composition of \"STC/Unknown.stc\" is not known"))
      << problem.toStdString();
}

// The ratio to air of a key-data material is taken against the key data's air, of any other
// compound against the database's dry air.
TEST(Composition, TheAirOfTheRatioFollowsTheMaterial) {
  tablegen::InputData input = Input();
  for (tablegen::Material& m : input.keyData) {
    if (m.name == "Air, Dry (ICRU 90)") m.meanExcitationEv = 90;  // told apart from the other
  }
  tablegen::Material air;
  QString problem;
  ASSERT_TRUE(AirOf(File(TableFolder::Rsc, "Water, Liquid (ICRU 90).rsc"), input, &air, &problem));
  EXPECT_EQ(air.name, "Air, Dry (ICRU 90)");
  EXPECT_EQ(air.meanExcitationEv, 90);
  ASSERT_TRUE(AirOf(File(TableFolder::Rsc, "Water, Liquid.rsc"), input, &air, &problem));
  EXPECT_EQ(air.name, "AIR, DRY (NEAR SEA LEVEL)");
  input.keyData.clear();
  EXPECT_FALSE(AirOf(File(TableFolder::Rsc, "Graphite (ICRU 90).rsc"), input, &air, &problem));
  EXPECT_TRUE(problem.contains("hold no Air, Dry (ICRU 90)")) << problem.toStdString();
}

// A model is made only from a composition that gives the material's table.
TEST(Composition, AModelNeedsTheCompositionOfItsTable) {
  std::optional<tablegen::MaterialModel> model;
  QString problem;
  ASSERT_TRUE(PrepareMaterialModel(kTables, File(TableFolder::Stc, "Water, Liquid (ICRU 90).stc"),
                                   Input(), &model, &problem))
      << problem.toStdString();
  EXPECT_EQ(model->material().meanExcitationEv, 78.0);

  TableDir dir;
  QFile committed(kTables + "/RSC/Water, Liquid.rsc");
  ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
  dir.write("RSC/Lookalike.rsc", committed.readAll());
  tablegen::Material other = tablegen::MaterialOf(Input().materials.front());
  other.name = "Lookalike";
  dir.write("RSC/Lookalike.composition",
            QByteArray::fromStdString(tablegen::FormatCompositionFile(other)));
  model.reset();
  EXPECT_FALSE(PrepareMaterialModel(dir.path(), File(TableFolder::Rsc, "Lookalike.rsc"), Input(),
                                    &model, &problem));
  EXPECT_TRUE(problem.contains("RSC/Lookalike.rsc was not computed from the composition"))
      << problem.toStdString();
  EXPECT_FALSE(model.has_value());
}
