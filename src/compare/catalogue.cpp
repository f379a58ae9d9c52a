/*
 * Keeps the Compare window's list of materials and their models. The list comes from the
 * restricted-family files and is sorted by stem without regard to case. Lookups by name go to the
 * either-family search. Each model is built at most once per file path and is then shared through
 * a shared_ptr, so later prepare calls for the same path reuse it.
 */
#include "compare/catalogue.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "materials/composition.h"

MaterialCatalogue::MaterialCatalogue(const QString& dataFolder, tablegen::InputData input)
    : dataFolder_(dataFolder),
      input_(std::move(input)),
      materials_(ListMaterialFiles(dataFolder, TableFamily::Restricted)) {
  // A stable sort keeps the listing order of stems that compare equal without regard to case, such
  // as an element and a compound of the same name.
  std::stable_sort(materials_.begin(), materials_.end(),
                   [](const MaterialFile& a, const MaterialFile& b) {
                     return QString::compare(a.stem(), b.stem(), Qt::CaseInsensitive) < 0;
                   });
}

bool MaterialCatalogue::find(const QString& query, MaterialFile* found, QString* problem) const {
  return FindMaterialOfEitherFamily(dataFolder_, query, found, problem);
}

bool MaterialCatalogue::prepare(const MaterialFile& file, ComparedMaterial* material,
                                QString* problem) {
  // Models are keyed by full path, so two files with the same stem still get separate models.
  const QString key = file.path();
  auto kept = models_.constFind(key);
  if (kept == models_.constEnd()) {
    std::optional<tablegen::MaterialModel> model;
    // Nothing is cached on failure, so the next prepare for this file tries again.
    if (!PrepareMaterialModel(dataFolder_, file, input_, &model, problem)) return false;
    kept = models_.insert(key, std::make_shared<const tablegen::MaterialModel>(std::move(*model)));
  }
  *material = ComparedMaterial{file, *kept};
  return true;
}
