/*
 * Reads what the command-line commands need besides their options, and turns each failure into a
 * thrown Failure or UsageError whose message is meant for the user. ReadMaterial and DensityOf
 * read tables from the data folder. ReadGeneratorInput and ReadGeneratorElements both go through
 * GeneratorInputFolder and ReadInputWith: these find the generator's input folder and rewrap any
 * std::exception raised by the reader. PrepareModel and PrepareAtCutoff join a found material file
 * with that input data.
 */
#include "cli/command_input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

#include "materials/composition.h"
#include "materials/material_files.h"

namespace fs = std::filesystem;

// QFile::encodeName gives the name as the system's 8-bit file-name bytes, and decodeName reverses
// it. The two functions therefore round-trip a path between QString and std::filesystem.
fs::path FsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

QString FromFsPath(const fs::path& path) { return QFile::decodeName(path.string().c_str()); }

MaterialTable ReadMaterial(const QString& dataFolder, TableFamily family, const QString& query) {
  MaterialFile file;
  QString problem;
  if (!FindMaterialFile(dataFolder, family, query, &file, &problem)) throw Failure{problem};
  MaterialTable table;
  LoadError error;
  bool airReferenceFailed = false;
  if (!ReadMaterialTable(dataFolder, file.folder, file.fileName, &table, &error,
                         &airReferenceFailed)) {
    // The file's name and what it holds, printed without their control characters.
    QString message = LoadError{Printable(error.file), error.line, Printable(error.what)}.message();
    // This flag is set when the failure lay in the air reference rather than in the material's own
    // file. A second line then explains that the restricted values depend on that reference.
    if (airReferenceFailed)
      message += QStringLiteral("\nThe restricted values need this air reference.");
    throw Failure{message};
  }
  return table;
}

namespace {

// The folder of the generator's input data: --input DIR (named from the working directory),
// else the one installed beside the program.
QString GeneratorInputFolder(const Arguments& args, const CliContext& context) {
  QString input = args.values.value(QStringLiteral("--input"));
  // An empty --input, whether absent or given empty, falls back to the installed folder, which
  // must exist as a directory. A given --input is not checked here; if it does not exist, the
  // reader's exception reports it in ReadInputWith.
  if (input.isEmpty()) {
    input = context.installedEstarInput;
    if (!QFileInfo(input).isDir()) {
      throw Failure{
          QStringLiteral("The input data of the table generator were not found: no --input DIR "
                         "was given and %1 does not exist. Give --input with the folder that "
                         "holds them (energy-grid.txt, atomic-weights.txt, shells.txt, "
                         "radiative.txt and materials.txt).")
              .arg(Printable(QDir::toNativeSeparators(input)))};
    }
  }
  // A relative path is named from the command's working directory; an absolute path comes back
  // unchanged.
  return QDir(context.workingDir).absoluteFilePath(input);
}

// Reads the generator's input data with `read` (tablegen::ReadElementData or
// tablegen::ReadInputFolder); a Failure that names the folder and the fault.
template <typename Read>
auto ReadInputWith(const Arguments& args, const CliContext& context, Read read) {
  const QString input = GeneratorInputFolder(args, context);
  try {
    // GeneratorInputFolder is called before the try, so its Failure passes up unchanged. Only a
    // std::exception from the reader is caught and rewrapped with the folder's name.
    return read(FsPath(input));
  } catch (const std::exception& e) {
    throw Failure{QStringLiteral("The input data of the table generator in %1 cannot be used: %2")
                      .arg(Printable(QDir::toNativeSeparators(input)),
                           Printable(QString::fromUtf8(e.what())))};
  }
}

}  // namespace

tablegen::InputData ReadGeneratorInput(const Arguments& args, const CliContext& context) {
  return ReadInputWith(args, context,
                       [](const fs::path& folder) { return tablegen::ReadInputFolder(folder); });
}

tablegen::ElementData ReadGeneratorElements(const Arguments& args, const CliContext& context) {
  return ReadInputWith(args, context,
                       [](const fs::path& folder) { return tablegen::ReadElementData(folder); });
}

double DensityOf(const QString& dataFolder, TableFamily family, const MaterialTable& table) {
  // For a restricted table, only its file name is used. The density comes from the header of the
  // unrestricted file with the same stem and kind.
  if (family == TableFamily::Unrestricted) return table.unrestricted.density;
  // completeBaseName drops only the last extension, so "A.b.rsc" keeps "A.b".
  const QString stem = QFileInfo(table.fileName).completeBaseName();
  const TableFolder folder = FolderOf(TableFamily::Unrestricted, table.kind());
  const QString path = TableFilePath(folder, stem + ExtensionText(folder));
  QByteArray bytes;
  UnrestrictedHeader header;
  LoadError error;
  // The path is read relative to the data folder and only its header is parsed. A failure in
  // either step names the relative path in the message.
  if (!ReadTableFile(QDir(dataFolder).filePath(path), &bytes, &error) ||
      !ParseUnrestrictedHeader(bytes, path, &header, &error)) {
    throw Failure{
        QStringLiteral("The density of \"%1\" is not known: %2")
            .arg(Printable(stem),
                 LoadError{Printable(path), error.line, Printable(error.what)}.message())};
  }
  return header.density;
}

tablegen::MaterialModel PrepareModel(const QString& dataFolder, const QString& query,
                                     const tablegen::InputData& input, MaterialFile* file) {
  MaterialFile found;
  QString problem;
  if (!FindMaterialOfEitherFamily(dataFolder, query, &found, &problem)) throw Failure{problem};
  // The optional is filled only on success. The move below relies on PrepareMaterialModel having
  // filled it whenever it returns true.
  std::optional<tablegen::MaterialModel> model;
  if (!PrepareMaterialModel(dataFolder, found, input, &model, &problem)) throw Failure{problem};
  // The found file is copied out only when the caller passed a pointer.
  if (file) *file = found;
  return std::move(*model);
}

CutoffComputation PrepareAtCutoff(const Arguments& args, const CliContext& context,
                                  const QString& query, const char* help) {
  // This check comes before any file is read, so wrong usage is reported even when data are
  // missing.
  if (!args.has(QStringLiteral("--restricted"))) {
    throw UsageError{QStringLiteral("--cutoff goes with --restricted"), help};
  }
  double cutoffKeV = 0.0;
  QString problem;
  if (!ReadCutoffKeV(args.values.value(QStringLiteral("--cutoff")), &cutoffKeV, &problem)) {
    throw Failure{problem};
  }
  // The cut-off text is checked before the data folder is looked up; tableFolder throws a Failure
  // when no folder was found.
  const QString& dataFolder = context.tableFolder();
  MaterialFile file;
  if (!FindMaterialFile(dataFolder, TableFamily::Restricted, query, &file, &problem)) {
    throw Failure{problem};
  }
  // The generator input is loaded only after the material's restricted file has been found, so a
  // wrong name fails before that read.
  const tablegen::InputData input = ReadGeneratorInput(args, context);
  CutoffComputation computation;
  if (!PrepareCutoffComputation(dataFolder, file, input, cutoffKeV, &computation, &problem)) {
    throw Failure{problem};
  }
  return computation;
}
