#pragma once

#include <QString>
#include <filesystem>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/restricted_cutoff.h"
#include "data/material.h"
#include "materials/material_files.h"
#include "tablegen/input.h"
#include "tablegen/material_model.h"

// What the commands read besides their options: the table of the material named on the command
// line, the table generator's input data and, from both, a material's values at a cut-off.
// Each gives up with a Failure (or a UsageError) that names what is missing.

// A path given to the file system as the system names files, and back.
std::filesystem::path FsPath(const QString& path);
QString FromFsPath(const std::filesystem::path& path);

// Reads the table of the material that `query` names in the family's folders the way OK of its
// window reads it (cli/material_files.h FindMaterialFile, data/material.h ReadMaterialTable).
MaterialTable ReadMaterial(const QString& dataFolder, TableFamily family, const QString& query);

// The generator's input data, from --input DIR (named from the working directory), else from
// those installed beside the program: all of it, or the elements' data alone (without
// materials.txt).
tablegen::InputData ReadGeneratorInput(const Arguments& args, const CliContext& context);
tablegen::ElementData ReadGeneratorElements(const Arguments& args, const CliContext& context);

// The density (g/cm3) of the material whose table of `family` is `table`, as its unrestricted
// table gives it (line 4; for a restricted table the unrestricted table of the same kind and
// file name is read): the density of linear units. A Failure that names the file when it
// cannot be read.
double DensityOf(const QString& dataFolder, TableFamily family, const MaterialTable& table);

// The material `query` names in either family (FindMaterialOfEitherFamily: as "eval" or
// "eval --restricted" finds it, any case), made ready for every quantity at any energy and cut-off
// from its composition (materials/composition.h PrepareMaterialModel); *file (when given) is its
// restricted table. A Failure that says why when it cannot be.
tablegen::MaterialModel PrepareModel(const QString& dataFolder, const QString& query,
                                     const tablegen::InputData& input,
                                     MaterialFile* file = nullptr);

// The restricted values of the material `query` names at the cut-off of --cutoff, made ready
// from the generator's input data. Without --restricted, a UsageError with `help`: the cut-off
// belongs to the restricted values.
CutoffComputation PrepareAtCutoff(const Arguments& args, const CliContext& context,
                                  const QString& query, const char* help);
