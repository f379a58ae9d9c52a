/*
 * Finds what a material of the table folders is made of and turns it into a model that computes
 * its stopping powers. CompositionOf looks first for a composition file beside the restricted
 * table, then in the key data, then in materials.txt. PrepareCollision checks the material and
 * builds the collision model. CheckCompositionGivesItsTable recomputes every row of the restricted
 * table and compares it with the file. PrepareMaterialModel runs these three in that order and
 * stops at the first failure; every function reports failure as false with a readable message in
 * *problem, and the generator's exceptions become messages.
 */
#include "materials/composition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "data/loaders.h"
#include "data/printable.h"
#include "numbers/numbers_qt.h"
#include "tablegen/generate.h"
#include "tablegen/writer.h"

namespace {

// Sets the message and returns false, so each failure path is a single return; `problem` is
// written through without a check and must not be null.
bool Fail(QString* problem, const QString& message) {
  *problem = message;
  return false;
}

// Text from the generator is taken as UTF-8 and passed through Printable before it goes into a
// message.
QString FromUtf8(const std::string& text) { return Printable(QString::fromStdString(text)); }

// The material of materials.txt of the kind `kind` whose table files have the file name `stem`.
const tablegen::MaterialRecord* ListedMaterial(const tablegen::InputData& input, MaterialKind kind,
                                               const QString& stem) {
  // The stem is compared as UTF-8 bytes with TableFileStem of each record's name; the first record
  // of the same kind that matches wins, so a later duplicate is never returned.
  const std::string wanted = stem.toStdString();
  for (const tablegen::MaterialRecord& record : input.materials) {
    if (tablegen::KindOf(record) == kind && tablegen::TableFileStem(record.name) == wanted) {
      return &record;
    }
  }
  return nullptr;
}

// The material of the key data whose table files have the file name `stem`.
const tablegen::Material* KeyDataMaterial(const tablegen::InputData& input, const QString& stem) {
  // The same search over the key data, without a kind: the first material whose file stem matches
  // is returned.
  const std::string wanted = stem.toStdString();
  for (const tablegen::Material& material : input.keyData) {
    if (tablegen::TableFileStem(material.name) == wanted) return &material;
  }
  return nullptr;
}

// How far a value computed at 10 keV may lie from the restricted table's, relative: the tables
// hold 7 significant digits, so a material computed from the composition its table was made
// from agrees far closer than this, while a composition that differs enough to change a
// printed digit (another density, I or mixture) lies a hundred times farther off.
constexpr double kTableAgreement = 1e-5;

}  // namespace

// Both ends count: 0.001 and 10000 are in range, 0.0009 is not.
bool InComputedRange(double energy) {
  return energy >= kLowestComputedEnergy && energy <= kHighestComputedEnergy;
}

bool CompositionOf(const QString& dataFolder, const MaterialFile& file,
                   const tablegen::InputData& input, tablegen::Material* material,
                   QString* problem) {
  // The composition file lies in the restricted folder of the file's kind, whatever family `file`
  // came from, under its stem with the composition extension.
  const QString composition =
      TableFilePath(FolderOf(TableFamily::Restricted, file.kind()),
                    file.stem() + QLatin1String(tablegen::kCompositionExtension));
  const QString path = QDir(dataFolder).filePath(composition);
  // A dangling symbolic link also counts as present. It goes to the reader and fails with the
  // reader's reason, instead of quietly falling back to the key data or materials.txt.
  if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
    try {
      *material = tablegen::ReadCompositionFile(
          std::filesystem::path(QFile::encodeName(path).toStdString()), input.elements);
    } catch (const std::exception& e) {
      return Fail(problem, QStringLiteral("The composition of \"%1\" cannot be read: %2")
                               .arg(Printable(file.stem()), FromUtf8(e.what())));
    }
    return true;
  }
  // Only a file of the compound kind is looked up in the key data; any other kind goes straight to
  // the listed materials.
  if (file.kind() == MaterialKind::Compound) {
    if (const tablegen::Material* keyData = KeyDataMaterial(input, file.stem())) {
      *material = *keyData;
      return true;
    }
  }
  const tablegen::MaterialRecord* listed = ListedMaterial(input, file.kind(), file.stem());
  if (listed == nullptr) {
    return Fail(problem,
                QStringLiteral("The composition of \"%1\" is not known: it is not a material of "
                               "the input data's %2, and %3 does not exist (vestrel-cli material "
                               "writes it beside the tables of a custom material).")
                    .arg(Printable(file.path()), QLatin1String(tablegen::kMaterialsFile),
                         Printable(composition)));
  }
  *material = tablegen::MaterialOf(*listed);
  return true;
}

bool AirOf(const MaterialFile& file, const tablegen::InputData& input, tablegen::Material* air,
           QString* problem) {
  // When the file's air reference is the key data's, the air is the key-data material named by
  // that reference's base name. If that material is missing, this is a failure, not a fall-back to
  // materials.txt.
  if (AirReferencePathFor(file.path()) == kIcru90AirReferencePath) {
    const QString stem = QFileInfo(kIcru90AirReferencePath).completeBaseName();
    if (const tablegen::Material* keyData = KeyDataMaterial(input, stem)) {
      *air = *keyData;
      return true;
    }
    return Fail(problem,
                QStringLiteral("The key data (%1) hold no %2; the ratio to air of %3 "
                               "needs it.")
                    .arg(QLatin1String(tablegen::kKeyDataFile), stem, Printable(file.path())));
  }
  // Otherwise the air is the compound of materials.txt whose table file stem is "Air".
  const tablegen::MaterialRecord* listed =
      ListedMaterial(input, MaterialKind::Compound, QStringLiteral("Air"));
  if (listed == nullptr) {
    return Fail(problem, QStringLiteral("The input data's %1 lists no dry air (AIR, DRY (NEAR "
                                        "SEA LEVEL)); the ratio to air needs it.")
                             .arg(QLatin1String(tablegen::kMaterialsFile)));
  }
  *air = tablegen::MaterialOf(*listed);
  return true;
}

bool PrepareCollision(const tablegen::Material& material, const tablegen::ElementData& elements,
                      tablegen::CollisionModel* model, QString* problem) {
  try {
    // CheckMaterial runs first, so a bad composition is refused with the generator's own reason;
    // an exception from either call becomes one message naming the material.
    tablegen::CheckMaterial(material, elements);
    *model = tablegen::PrepareCollisionModel(material, elements);
  } catch (const std::exception& e) {
    return Fail(problem, QStringLiteral("The stopping powers of \"%1\" cannot be computed: %2")
                             .arg(FromUtf8(material.name), FromUtf8(e.what())));
  }
  return true;
}

bool CheckCompositionGivesItsTable(const QString& dataFolder, const MaterialFile& file,
                                   const tablegen::CollisionModel& model, QString* problem) {
  const QString path = RestrictedTablePathOf(file);
  QByteArray bytes;
  RestrictedTable table;
  LoadError error;
  // A failure to read or parse the table gives the loader's message, with its path and text made
  // printable and its line kept.
  if (!ReadTableFile(QDir(dataFolder).filePath(path), &bytes, &error) ||
      !ParseRestrictedTable(bytes, path, &table, &error)) {
    return Fail(problem, LoadError{Printable(path), error.line, Printable(error.what)}.message());
  }
  // Rows 1 to kRestrictedRows are compared; index 0 of the parsed arrays is never looked at.
  for (int i = 1; i <= kRestrictedRows; ++i) {
    const double energy = table.energy[i];
    const tablegen::CollisionStoppingPowers s =
        tablegen::CollisionStoppingPowersAt(model, energy, tablegen::kRestrictedCutoffMeV);
    for (const auto& [computed, tabulated] : {std::pair(s.collision, table.collision[i]),
                                              std::pair(s.restricted, table.restricted[i])}) {
      // Both the collision and the restricted value must agree relative to the tabulated one. For
      // a tabulated 2.000000 the limit is 2e-5, so 2.000015 passes and 2.000030 fails; a tabulated
      // 0 accepts only an exact 0.
      if (std::abs(computed - tabulated) <= kTableAgreement * std::abs(tabulated)) continue;
      return Fail(problem,
                  QStringLiteral("%1 was not computed from the composition and input data at "
                                 "hand: at %2 MeV it holds %3 MeV cm2/g where they give %4. Make "
                                 "the material again (vestrel-cli material ... --replace) so "
                                 "that its tables and its composition belong together.")
                      .arg(Printable(path), PlainDecimal(energy), ShortestText(tabulated),
                           ShortestText(tablegen::AsTabulated(computed))));
    }
  }
  return true;
}

bool PrepareMaterialModel(const QString& dataFolder, const MaterialFile& file,
                          const tablegen::InputData& input,
                          std::optional<tablegen::MaterialModel>* model, QString* problem) {
  tablegen::Material material;
  tablegen::CollisionModel collision;
  // The order is needed: the table check uses the collision model, which needs the composition.
  // The first failure leaves its message in *problem and *model untouched.
  if (!CompositionOf(dataFolder, file, input, &material, problem) ||
      !PrepareCollision(material, input.elements, &collision, problem) ||
      !CheckCompositionGivesItsTable(dataFolder, file, collision, problem)) {
    return false;
  }
  try {
    // The model is built in place only after every check has passed, and `collision` is moved into
    // it; a failure here gives the same message as PrepareCollision.
    model->emplace(material, std::move(collision), input.elements);
  } catch (const std::exception& e) {
    return Fail(problem, QStringLiteral("The stopping powers of \"%1\" cannot be computed: %2")
                             .arg(FromUtf8(material.name), FromUtf8(e.what())));
  }
  return true;
}
