#include "cli/restricted_cutoff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "data/loaders.h"
#include "equal_interval/equal_interval.h"
#include "numbers/numbers_qt.h"
#include "tablegen/generate.h"
#include "tablegen/writer.h"

namespace {

bool Fail(QString* problem, const QString& message) {
  *problem = message;
  return false;
}

QString FromUtf8(const std::string& text) { return Printable(QString::fromStdString(text)); }

// The material of materials.txt of the kind `kind` whose table files have the file name `stem`.
const tablegen::MaterialRecord* ListedMaterial(const tablegen::InputData& input, MaterialKind kind,
                                               const QString& stem) {
  const std::string wanted = stem.toStdString();
  for (const tablegen::MaterialRecord& record : input.materials) {
    if (tablegen::KindOf(record) == kind && tablegen::TableFileStem(record.name) == wanted) {
      return &record;
    }
  }
  return nullptr;
}

bool Prepare(const tablegen::Material& material, const tablegen::ElementData& elements,
             tablegen::CollisionModel* model, QString* problem) {
  try {
    tablegen::CheckMaterial(material, elements);
    *model = tablegen::PrepareCollisionModel(material, elements);
  } catch (const std::exception& e) {
    return Fail(problem, QStringLiteral("The stopping powers of \"%1\" cannot be computed: %2")
                             .arg(FromUtf8(material.name), FromUtf8(e.what())));
  }
  return true;
}

bool Usable(double value) { return std::isfinite(value) && value > 0.0; }

// How far a value computed at 10 keV may lie from the restricted table's, relative: the tables
// hold 7 significant digits, so a material computed from the composition its table was made
// from agrees far closer than this, while a composition that differs enough to change a
// printed digit (another density, I or mixture) lies a hundred times farther off.
constexpr double kTableAgreement = 1e-5;

// The restricted table of `file` must hold what `model` gives at 10 keV at its energies, so
// that a composition and a table that do not belong together (a table made from other input
// data, or a table replaced while an older composition stayed) never give values under the
// table's name. On failure returns false with the reason in *problem.
bool MatchesItsTable(const QString& dataFolder, const MaterialFile& file,
                     const tablegen::CollisionModel& model, QString* problem) {
  QByteArray bytes;
  RestrictedTable table;
  LoadError error;
  if (!ReadTableFile(QDir(dataFolder).filePath(file.path()), &bytes, &error) ||
      !ParseRestrictedTable(bytes, file.path(), &table, &error)) {
    return Fail(problem,
                LoadError{Printable(file.path()), error.line, Printable(error.what)}.message());
  }
  for (int i = 1; i <= kRestrictedRows; ++i) {
    const double energy = table.energy[i];
    const tablegen::CollisionStoppingPowers s =
        tablegen::CollisionStoppingPowersAt(model, energy, tablegen::kRestrictedCutoffMeV);
    for (const auto& [computed, tabulated] : {std::pair(s.collision, table.collision[i]),
                                              std::pair(s.restricted, table.restricted[i])}) {
      if (std::abs(computed - tabulated) <= kTableAgreement * std::abs(tabulated)) continue;
      return Fail(problem,
                  QStringLiteral("%1 was not computed from the composition and input data at "
                                 "hand: at %2 MeV it holds %3 MeV cm2/g where they give %4. Make "
                                 "the material again (vestrel-cli material ... --replace) so "
                                 "that its tables and its composition belong together.")
                      .arg(Printable(file.path()), PlainDecimal(energy), ShortestText(tabulated),
                           ShortestText(tablegen::AsTabulated(computed))));
    }
  }
  return true;
}

}  // namespace

bool ReadCutoffKeV(const QString& text, double* cutoffKeV, QString* problem) {
  double value = 0.0;
  switch (ReadNumber(text.trimmed(), &value)) {
    case numbers::ReadResult::Read:
      break;
    case numbers::ReadResult::NotANumber:
      return Fail(problem, QStringLiteral("the cut-off \"%1\" is not a number of keV (e.g. "
                                          "--cutoff 5)")
                               .arg(Printable(text)));
    case numbers::ReadResult::TooLarge:
      return Fail(problem,
                  QStringLiteral("the cut-off \"%1\" is too large a number").arg(Printable(text)));
  }
  if (!(value >= kLowestCutoffKeV)) {
    return Fail(problem,
                QStringLiteral("the cut-off %1 keV is below 1 keV. The restricted formula assumes "
                               "a cut-off far above the binding energies of the atomic "
                               "electrons, which fails below 1 keV.")
                    .arg(ShortestText(value)));
  }
  *cutoffKeV = value;
  return true;
}

bool InComputedRange(double energy) {
  return energy >= kLowestComputedEnergy && energy <= kHighestComputedEnergy;
}

bool CompositionOf(const QString& dataFolder, const MaterialFile& file,
                   const tablegen::InputData& input, tablegen::Material* material,
                   QString* problem) {
  const QString composition =
      TableFilePath(file.folder, file.stem() + QLatin1String(tablegen::kCompositionExtension));
  const QString path = QDir(dataFolder).filePath(composition);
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
  if (file.kind() == MaterialKind::Compound) {
    for (const tablegen::Material& keyData : input.keyData) {
      if (QString::fromStdString(tablegen::TableFileStem(keyData.name)) == file.stem()) {
        *material = keyData;
        return true;
      }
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

bool PrepareCutoffComputation(const QString& dataFolder, const MaterialFile& file,
                              const tablegen::InputData& input, double cutoffKeV,
                              CutoffComputation* computation, QString* problem) {
  CutoffComputation prepared;
  prepared.cutoffKeV = cutoffKeV;
  // Divided, so that 10 keV is the very 0.010 MeV of the tables.
  prepared.cutoff = cutoffKeV / kKeVPerMeV;
  tablegen::Material material;
  if (!CompositionOf(dataFolder, file, input, &material, problem) ||
      !Prepare(material, input.elements, &prepared.material, problem) ||
      !MatchesItsTable(dataFolder, file, prepared.material, problem)) {
    return false;
  }
  if (file.kind() == MaterialKind::Compound) {
    const tablegen::MaterialRecord* air =
        ListedMaterial(input, MaterialKind::Compound, QStringLiteral("Air"));
    if (air == nullptr) {
      return Fail(problem, QStringLiteral("The input data's %1 lists no dry air (AIR, DRY (NEAR "
                                          "SEA LEVEL)); the ratio to air needs it.")
                               .arg(QLatin1String(tablegen::kMaterialsFile)));
    }
    prepared.air.emplace();
    if (!Prepare(tablegen::MaterialOf(*air), input.elements, &*prepared.air, problem)) return false;
  }
  *computation = std::move(prepared);
  return true;
}

bool ComputeAtCutoff(const CutoffComputation& computation, double energy, CutoffValues* values,
                     QString* problem) {
  const tablegen::CollisionStoppingPowers s =
      tablegen::CollisionStoppingPowersAt(computation.material, energy, computation.cutoff);
  CutoffValues result;
  result.collision = tablegen::AsTabulated(s.collision);
  result.restricted = tablegen::AsTabulated(s.restricted);
  bool usable = Usable(result.collision) && Usable(result.restricted);
  if (computation.air) {
    const double air = tablegen::AsTabulated(
        tablegen::CollisionStoppingPowersAt(*computation.air, energy, computation.cutoff)
            .restricted);
    result.hasRatio = true;
    result.ratio = result.restricted / air;
    usable = usable && Usable(air) && Usable(result.ratio);
  }
  if (!usable) {
    return Fail(problem, QStringLiteral("at %1 MeV the formula gives no positive stopping power "
                                        "for this material.")
                             .arg(PlainDecimal(energy)));
  }
  *values = result;
  return true;
}

bool ComputeRowsAtCutoff(const CutoffComputation& computation, std::span<const double> energies,
                         std::vector<std::array<double, 2>>* rows, QString* problem) {
  std::vector<std::array<double, 2>> computed(energies.size());
  for (std::size_t i = 0; i < energies.size(); ++i) {
    const double energy = energies[i];
    if (!(energy > 0.0)) return Fail(problem, RowEnergyNotPositiveMessage(energy));
    if (!InComputedRange(energy)) {
      return Fail(problem, QStringLiteral("The table would have a row at %1 MeV. %2")
                               .arg(PlainDecimal(energy), kComputedRangeMessage));
    }
    CutoffValues v;
    QString why;
    if (!ComputeAtCutoff(computation, energy, &v, &why)) {
      return Fail(problem, QStringLiteral("The table cannot be computed: %1").arg(why));
    }
    computed[i] = {v.collision, v.restricted};
  }
  *rows = std::move(computed);
  return true;
}
