#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "materials/material_files.h"
#include "tablegen/input.h"
#include "tablegen/material_model.h"

// The materials the Compare window offers: every material of the table folders that has a
// restricted table (RST/<stem>.rst for an element, RSC/<stem>.rsc for a compound or mixture),
// the ICRU 90 and the custom ones among them, each once, with its model of every quantity made
// ready on first use and kept.

// A material the window shows: its restricted table file (which names it: the kind and the file
// stem) and its model.
struct ComparedMaterial {
  MaterialFile file;
  std::shared_ptr<const tablegen::MaterialModel> model;
  // The name the window shows: the file stem, as vestrel-cli list prints it for the restricted
  // family ("Water, Liquid").
  QString name() const { return file.stem(); }
};

class MaterialCatalogue {
 public:
  // `dataFolder` holds the table folders; `input` is the table generator's input data, read once.
  MaterialCatalogue(const QString& dataFolder, tablegen::InputData input);

  const QString& dataFolder() const { return dataFolder_; }
  // The materials, sorted by name without regard to case (an element and a compound of the same
  // name both, the element first).
  const QList<MaterialFile>& materials() const { return materials_; }

  // The material that `query` names as vestrel-cli list prints it for either family (the path,
  // the file name, its stem or the name the window shows), in any case. On failure returns
  // false with the reason in *problem.
  bool find(const QString& query, MaterialFile* found, QString* problem) const;

  // The material of `file` with its model (materials/composition.h PrepareMaterialModel), made
  // the first time and kept. On failure returns false with the reason in *problem.
  bool prepare(const MaterialFile& file, ComparedMaterial* material, QString* problem);

 private:
  QString dataFolder_;
  tablegen::InputData input_;
  QList<MaterialFile> materials_;
  QHash<QString, std::shared_ptr<const tablegen::MaterialModel>> models_;  // by path
};
