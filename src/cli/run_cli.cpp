#include "cli/run_cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "cli/material_files.h"
#include "cli/output_format.h"
#include "cli/restricted_cutoff.h"
#include "data/data_folder.h"
#include "data/loaders.h"
#include "data/material.h"
#include "equal_interval/equal_interval.h"
#include "evaluation/evaluate.h"
#include "numbers/numbers_qt.h"
#include "tablegen/generate.h"
#include "tablegen/input.h"
#include "tablegen/writer.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char kProgram[] = "vestrel-cli";

const char kMainHelp[] =
    "usage: vestrel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Stopping powers of electrons from the tables of Vestrel, for scripts.\n"
    "\n"
    "commands:\n"
    "  list       the materials of both table families\n"
    "  eval       values of one material at given energies\n"
    "  table      an equal-interval table as CSV\n"
    "  material   compute the tables of a custom material\n"
    "\n"
    "\"vestrel-cli COMMAND --help\" describes a command. list, eval and table print text, CSV\n"
    "or JSON (--format text|csv|json).\n"
    "\n"
    "The table folders STP, STC, RST and RSC are looked for in the working directory, then in\n"
    "the data folder installed with the program (../share/vestrel/tables beside its bin folder).\n"
    "Exit status: 0 done, 1 failed (the reason is on stderr), 2 wrong usage.\n";

const char kListHelp[] =
    "usage: vestrel-cli list [--format text|csv|json]\n"
    "\n"
    "Lists the materials of both table families, one line each, tab-separated:\n"
    "  FAMILY  FILE  NAME\n"
    "FAMILY is \"unrestricted\" (folders STP: elements, STC: compounds and mixtures) or\n"
    "\"restricted\" (RST, RSC); FILE is the path in the data folder (\"STC/Water, Liquid.stc\");\n"
    "NAME is the name the window shows. A backslash and control characters in FILE and NAME\n"
    "(and in every name the commands print) are written as escapes: \\\\, \\n, \\t, \\r, \\xNN.\n"
    "\n"
    "--format csv writes a heading line \"family,file,name\" and the same fields separated by\n"
    "commas, lines ending in CR LF, a field with a comma or a quote in quotes (a quote doubled);\n"
    "--format json an array of objects {\"family\", \"file\", \"name\"}, the names as JSON\n"
    "strings (quotes, backslashes and control characters escaped). text is the form above.\n";

const char kEvalHelp[] =
    "usage: vestrel-cli eval [--restricted] [--format text|csv|json] MATERIAL ENERGY...\n"
    "       vestrel-cli eval --restricted --cutoff KEV [--input DIR] [--format text|csv|json]\n"
    "                        MATERIAL ENERGY...\n"
    "\n"
    "Prints the values the unrestricted window (or, with --restricted, the restricted window)\n"
    "shows for each energy in MeV, one tab-separated line each after a header line:\n"
    "  unrestricted: energy, collision, radiative and total stopping power (MeV cm2/g),\n"
    "                csda range (g/cm2), radiation yield (\"no data\" below 0.01 MeV)\n"
    "  restricted:   energy, collision and restricted collision stopping power (MeV cm2/g,\n"
    "                cut-off 10 keV), ratio to air (compounds and mixtures; \"---\" otherwise)\n"
    "Energies are read as the Energy box reads them; the unrestricted values cover 0.001 to\n"
    "1000 MeV, the restricted ones 0.01 to 1000 MeV. An energy outside is reported on stderr\n"
    "(\"This energy is out of range.\") and the exit status is 1; the others are printed.\n"
    "\n"
    "MATERIAL is a file name with or without its folder and extension (\"Water, Liquid\",\n"
    "\"STC/Water, Liquid.stc\") or the name shown in the window (\"WATER, LIQUID\"), in any\n"
    "case. A name in both folders of a family is taken from STC or RSC.\n"
    "\n"
    "With --cutoff KEV the restricted values are computed on the spot for that cut-off energy\n"
    "(keV, at least 1) instead of being read from the 10 keV tables: at each energy from 0.001\n"
    "to 10000 MeV the collision and the restricted collision stopping power, with the density\n"
    "effect solved at that energy, and the ratio to dry air at the same energy and cut-off\n"
    "(compounds and mixtures; \"---\" otherwise). At energies up to twice the cut-off the\n"
    "restricted value is the collision value. The values are carried with the tables' 7\n"
    "digits, so that --cutoff 10 prints the tables' values at their energies. The composition\n"
    "is that of the generator's input data (materials.txt) or, for a custom material, the one\n"
    "\"vestrel-cli material\" kept beside its tables (RST/NAME.composition or\n"
    "RSC/NAME.composition); it must give the values of the material's 10 keV table, or the\n"
    "command refuses to compute. The input data are read from --input DIR, else from\n"
    "../share/vestrel/estar-input beside the program's bin folder.\n"
    "\n"
    "--format csv writes the heading line and the same fields separated by commas, lines\n"
    "ending in CR LF; --format json an array of objects, one for each energy, with the fields\n"
    "energy_MeV, collision_MeV_cm2_per_g, radiative_MeV_cm2_per_g, total_MeV_cm2_per_g,\n"
    "csda_range_g_per_cm2 and radiation_yield (unrestricted) or energy_MeV,\n"
    "collision_MeV_cm2_per_g, restricted_MeV_cm2_per_g and ratio_to_air (restricted): numbers\n"
    "as the text shows them, null where it shows \"no data\" or \"---\".\n";

const char kTableHelp[] =
    "usage: vestrel-cli table MATERIAL --start MEV --end MEV --step MEV [--restricted]\n"
    "                         [--cutoff KEV [--input DIR]] [--format text|csv|json] [-o FILE]\n"
    "\n"
    "Writes the equal-interval table of the export dialogs as CSV: the same rows (at most 5001)\n"
    "and the same bytes (header line, CR LF line ends). Unrestricted: energy, collision and\n"
    "radiative stopping power; with --restricted: energy, unrestricted and restricted\n"
    "collision stopping power. Without -o the CSV goes to stdout; with -o it is written to\n"
    "FILE (replaced only when the whole file was written). A FILE that is an output already\n"
    "open (\"-\", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written as it\n"
    "stands, appending where it was opened for appending (as with \">>\"); on standard output\n"
    "the CSV stands alone, as without -o. A FILE inside the table folders in use, or with\n"
    "the extension of a table file (.stp, .stc, .rst, .rsc), is refused. MATERIAL as for\n"
    "\"eval\".\n"
    "\n"
    "With --restricted --cutoff KEV the unrestricted and the restricted collision stopping\n"
    "power of each row are computed on the spot for that cut-off, as \"eval --cutoff\" computes\n"
    "them (rows from 0.001 to 10000 MeV; --input as there), in the same layout.\n"
    "\n"
    "--format text and csv both give the CSV above; json an array of objects, one for each\n"
    "row, with the fields energy_MeV and collision_MeV_cm2_per_g, radiative_MeV_cm2_per_g\n"
    "(unrestricted) or unrestricted_MeV_cm2_per_g, restricted_MeV_cm2_per_g (restricted),\n"
    "the numbers through the same mask.\n";

const char kMaterialHelp[] =
    "usage: vestrel-cli material NAME --density G_PER_CM3 --mean-excitation EV\n"
    "                            --composition Z:FRACTION[,Z:FRACTION...] [--input DIR]\n"
    "                            [--replace]\n"
    "\n"
    "Computes the tables of a custom material with the table generator and writes its two\n"
    "files into the data folder, where the windows list them at their next refresh: STP and\n"
    "RST for a material of one element, STC and RSC for a compound or mixture. Beside the\n"
    "restricted table it keeps the composition (RST/NAME.composition or RSC/NAME.composition),\n"
    "what the tables were computed from, so that \"eval --cutoff\" and \"table --cutoff\"\n"
    "compute the material again. All three files are written or none: after a failure the\n"
    "data folder is as it was. The composition gives mass fractions summing to 1, e.g.\n"
    "--composition 1:0.111894,8:0.888106.\n"
    "\n"
    "The generator's input data (energy-grid.txt, atomic-weights.txt, shells.txt,\n"
    "radiative.txt) are read from --input DIR, else from ../share/vestrel/estar-input beside\n"
    "the program's bin folder. Existing files of the same name are kept unless --replace is\n"
    "given; a name that would replace the air reference RSC/Air.rsc is refused.\n";

struct UsageError {
  QString message;
  const char* help;
};

struct Failure {
  QString message;
};

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

fs::path FsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

QString FromFsPath(const fs::path& path) { return QFile::decodeName(path.string().c_str()); }

// The arguments of one command: positional ones, options with a value ("--name VALUE" or
// "--name=VALUE") and flags.
struct Arguments {
  QStringList positional;
  QMap<QString, QString> values;
  QStringList flags;
  bool help = false;

  bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

Arguments ParseArguments(const QStringList& args, const QStringList& valueOptions,
                         const QStringList& flagOptions, const char* help) {
  Arguments parsed;
  for (qsizetype i = 0; i < args.size(); ++i) {
    QString arg = args[i];
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      parsed.help = true;
      continue;
    }
    const bool option = arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-o");
    if (!option) {
      parsed.positional << arg;
      continue;
    }
    QString value;
    bool inlineValue = false;
    const qsizetype equals = arg.indexOf(QLatin1Char('='));
    if (equals > 0) {
      value = arg.mid(equals + 1);
      arg = arg.left(equals);
      inlineValue = true;
    }
    if (flagOptions.contains(arg) && !inlineValue) {
      if (parsed.flags.contains(arg))
        throw UsageError{arg + QStringLiteral(" is given twice"), help};
      parsed.flags << arg;
      continue;
    }
    if (!valueOptions.contains(arg)) {
      throw UsageError{QStringLiteral("unknown option \"%1\"").arg(Printable(args[i])), help};
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw UsageError{arg + QStringLiteral(" needs a value"), help};
      value = args[++i];
    }
    if (parsed.values.contains(arg))
      throw UsageError{arg + QStringLiteral(" is given twice"), help};
    parsed.values.insert(arg, value);
  }
  return parsed;
}

// Where the commands find their data, looked up once for the run.
struct Data {
  QString workingDir;  // relative paths given on the command line are named from here
  DataFolderChoice tables;
  QString installedEstarInput;  // the generator's input data installed beside the program

  // The data folder that holds the table folders; a Failure when there is none.
  const QString& tableFolder() const {
    if (!tables.found) throw Failure{tables.missingMessage()};
    return tables.folder;
  }
};

// The --format of list, eval and table: text unless given.
OutputFormat FormatOf(const Arguments& args, const char* help) {
  OutputFormat format = OutputFormat::Text;
  const QString given = args.values.value(QStringLiteral("--format"));
  if (args.values.contains(QStringLiteral("--format")) && !ReadOutputFormat(given, &format)) {
    throw UsageError{
        QStringLiteral("--format \"%1\" is not one of text, csv and json").arg(Printable(given)),
        help};
  }
  return format;
}

TableFamily FamilyOf(const Arguments& args) {
  return args.has(QStringLiteral("--restricted")) ? TableFamily::Restricted
                                                  : TableFamily::Unrestricted;
}

// Reads the material's table the way OK of its window does.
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
    if (airReferenceFailed)
      message += QStringLiteral("\nThe restricted values need this air reference.");
    throw Failure{message};
  }
  return table;
}

int List(const QStringList& rawArgs, const Data& data, std::ostream& out) {
  const Arguments args = ParseArguments(rawArgs, {QStringLiteral("--format")}, {}, kListHelp);
  if (args.help) {
    out << kListHelp;
    return 0;
  }
  if (!args.positional.isEmpty()) {
    throw UsageError{QStringLiteral("list takes no arguments"), kListHelp};
  }
  const OutputFormat format = FormatOf(args, kListHelp);
  const QString& dataFolder = data.tableFolder();
  Records records{{{QStringLiteral("family"), QStringLiteral("family")},
                   {QStringLiteral("file"), QStringLiteral("file")},
                   {QStringLiteral("name"), QStringLiteral("name")}},
                  {}};
  for (TableFamily family : {TableFamily::Unrestricted, TableFamily::Restricted}) {
    const QString label = FamilyText(family);
    for (const MaterialFile& file : ListMaterialFiles(dataFolder, family)) {
      records.rows.append({TextCell(label), TextCell(file.path()), TextCell(file.name)});
    }
  }
  out << RecordsText(format, records, /*textHeading=*/false);
  return 0;
}

using numbers::kBoxMask;

const QList<Field> kUnrestrictedEvalFields = {
    {QStringLiteral("Energy (MeV)"), QStringLiteral("energy_MeV")},
    {QStringLiteral("Collision (MeV cm2/g)"), QStringLiteral("collision_MeV_cm2_per_g")},
    {QStringLiteral("Radiative (MeV cm2/g)"), QStringLiteral("radiative_MeV_cm2_per_g")},
    {QStringLiteral("Total (MeV cm2/g)"), QStringLiteral("total_MeV_cm2_per_g")},
    {QStringLiteral("CSDA range (g/cm2)"), QStringLiteral("csda_range_g_per_cm2")},
    {QStringLiteral("Radiation yield"), QStringLiteral("radiation_yield")}};

// The fields of the restricted values; `restrictedHeading` names the cut-off's column.
QList<Field> RestrictedEvalFields(const QString& restrictedHeading) {
  return {{QStringLiteral("Energy (MeV)"), QStringLiteral("energy_MeV")},
          {QStringLiteral("Collision (MeV cm2/g)"), QStringLiteral("collision_MeV_cm2_per_g")},
          {restrictedHeading, QStringLiteral("restricted_MeV_cm2_per_g")},
          {QStringLiteral("Ratio to air"), QStringLiteral("ratio_to_air")}};
}

QList<Cell> UnrestrictedCells(const UnrestrictedEvaluation& r) {
  const Cell noData = NoneCell(QStringLiteral("no data"));
  return {NumberCell(r.E, kBoxMask),
          NumberCell(r.collision, kBoxMask),
          NumberCell(r.radiative, kBoxMask),
          NumberCell(r.total, kBoxMask),
          r.hasRangeAndYield ? NumberCell(r.csdaRange, kBoxMask) : noData,
          r.hasRangeAndYield ? NumberCell(r.radiationYield, kBoxMask) : noData};
}

// The restricted window's boxes: energy, the two collision stopping powers, and the ratio to
// air for a compound or mixture ("---" for an element).
QList<Cell> RestrictedCells(double energy, double collision, double restricted, bool hasRatio,
                            double ratio) {
  return {NumberCell(energy, kBoxMask), NumberCell(collision, kBoxMask),
          NumberCell(restricted, kBoxMask),
          hasRatio ? NumberCell(ratio, "0.0000") : NoneCell(QStringLiteral("---"))};
}

// The folder of the generator's input data: --input DIR (named from the working directory),
// else the one installed beside the program.
QString GeneratorInputFolder(const Arguments& args, const Data& data) {
  QString input = args.values.value(QStringLiteral("--input"));
  if (input.isEmpty()) {
    input = data.installedEstarInput;
    if (!QFileInfo(input).isDir()) {
      throw Failure{
          QStringLiteral("The input data of the table generator were not found: no --input DIR "
                         "was given and %1 does not exist. Give --input with the folder that "
                         "holds them (energy-grid.txt, atomic-weights.txt, shells.txt, "
                         "radiative.txt and materials.txt).")
              .arg(Printable(QDir::toNativeSeparators(input)))};
    }
  }
  return QDir(data.workingDir).absoluteFilePath(input);
}

// Reads the generator's input data with `read` (tablegen::ReadElementData or
// tablegen::ReadInputFolder); a Failure that names the folder and the fault.
template <typename Read>
auto ReadGeneratorInput(const Arguments& args, const Data& data, Read read) {
  const QString input = GeneratorInputFolder(args, data);
  try {
    return read(FsPath(input));
  } catch (const std::exception& e) {
    throw Failure{QStringLiteral("The input data of the table generator in %1 cannot be used: %2")
                      .arg(Printable(QDir::toNativeSeparators(input)),
                           Printable(QString::fromUtf8(e.what())))};
  }
}

// The restricted values of the material at the cut-off of --cutoff, made ready from the
// generator's input data (--input, else the installed ones). Without --restricted, a usage
// error: the cut-off belongs to the restricted values.
CutoffComputation PrepareAtCutoff(const Arguments& args, const Data& data, const QString& query,
                                  const char* help) {
  if (!args.has(QStringLiteral("--restricted"))) {
    throw UsageError{QStringLiteral("--cutoff goes with --restricted"), help};
  }
  double cutoffKeV = 0.0;
  QString problem;
  if (!ReadCutoffKeV(args.values.value(QStringLiteral("--cutoff")), &cutoffKeV, &problem)) {
    throw Failure{problem};
  }
  const QString& dataFolder = data.tableFolder();
  MaterialFile file;
  if (!FindMaterialFile(dataFolder, TableFamily::Restricted, query, &file, &problem)) {
    throw Failure{problem};
  }
  const tablegen::InputData input = ReadGeneratorInput(
      args, data, [](const fs::path& folder) { return tablegen::ReadInputFolder(folder); });
  CutoffComputation computation;
  if (!PrepareCutoffComputation(dataFolder, file, input, cutoffKeV, &computation, &problem)) {
    throw Failure{problem};
  }
  return computation;
}

// Says on `err` why no values are printed for the energy typed as `text`.
void ReportEnergy(std::ostream& err, const QString& text, const QString& problem) {
  err << kProgram << ": energy \"" << Utf8(Printable(text)) << "\": " << Utf8(problem) << '\n';
}

// eval --restricted --cutoff KEV: the values computed at each energy.
int EvalAtCutoff(const Arguments& args, const Data& data, OutputFormat format, std::ostream& out,
                 std::ostream& err) {
  const CutoffComputation computation =
      PrepareAtCutoff(args, data, args.positional.first(), kEvalHelp);
  Records records{RestrictedEvalFields(QStringLiteral("Restricted at %1 keV (MeV cm2/g)")
                                           .arg(ShortestText(computation.cutoffKeV))),
                  {}};
  int status = 0;
  for (const QString& text : args.positional.mid(1)) {
    const double energy = LeadingNumber(text);
    CutoffValues v;
    QString problem = kOutOfRangeMessage + QLatin1Char(' ') + kComputedRangeMessage;
    if (InComputedRange(energy) && ComputeAtCutoff(computation, energy, &v, &problem)) {
      records.rows.append(RestrictedCells(energy, v.collision, v.restricted, v.hasRatio, v.ratio));
      continue;
    }
    ReportEnergy(err, text, problem);
    status = kFailed;
  }
  out << RecordsText(format, records, /*textHeading=*/true);
  return status;
}

int Eval(const QStringList& rawArgs, const Data& data, std::ostream& out, std::ostream& err) {
  const Arguments args = ParseArguments(
      rawArgs, {QStringLiteral("--cutoff"), QStringLiteral("--input"), QStringLiteral("--format")},
      {QStringLiteral("--restricted")}, kEvalHelp);
  if (args.help) {
    out << kEvalHelp;
    return 0;
  }
  if (args.positional.size() < 2) {
    throw UsageError{QStringLiteral("eval needs a material and at least one energy"), kEvalHelp};
  }
  const OutputFormat format = FormatOf(args, kEvalHelp);
  if (args.has(QStringLiteral("--cutoff"))) return EvalAtCutoff(args, data, format, out, err);
  if (args.has(QStringLiteral("--input"))) {
    throw UsageError{QStringLiteral("--input goes with --cutoff"), kEvalHelp};
  }
  const TableFamily family = FamilyOf(args);
  const MaterialTable table = ReadMaterial(data.tableFolder(), family, args.positional.first());
  Records records{family == TableFamily::Unrestricted
                      ? kUnrestrictedEvalFields
                      : RestrictedEvalFields(QStringLiteral("Restricted (MeV cm2/g)")),
                  {}};
  int status = 0;
  for (const QString& energy : args.positional.mid(1)) {
    bool inRange = false;
    if (family == TableFamily::Unrestricted) {
      const UnrestrictedEvaluation r = EvaluateUnrestricted(UnrestrictedColumnsOf(table), energy);
      inRange = r.inRange;
      if (inRange) records.rows.append(UnrestrictedCells(r));
    } else {
      const RestrictedEvaluation r = EvaluateRestricted(RestrictedColumnsOf(table), energy);
      inRange = r.inRange;
      if (inRange) {
        records.rows.append(RestrictedCells(r.E, r.collision, r.restricted, r.hasRatio, r.ratio));
      }
    }
    if (!inRange) {
      ReportEnergy(err, energy, kOutOfRangeMessage);
      status = kFailed;
    }
  }
  out << RecordsText(format, records, /*textHeading=*/true);
  return status;
}

// The descriptor of an output that the program already has open, when -o names one: "-",
// /dev/stdout, /dev/stderr, /dev/stdin, /dev/fd/N or /proc/self/fd/N (links are followed to
// such a name); -1 for any other path. Such an output is written as it is, not replaced.
int OpenStreamOf(const QString& workingDir, const QString& given) {
  if (given == QLatin1String("-")) return 1;
  static const QRegularExpression numbered(
      QStringLiteral("^(?:/dev/fd|/proc/(?:self|thread-self|%1)/fd)/([0-9]{1,9})$")
          .arg(QCoreApplication::applicationPid()));
  QString path = QDir(workingDir).absoluteFilePath(given);
  for (int link = 0; link < 40; ++link) {
    if (path == QLatin1String("/dev/stdin")) return 0;
    if (path == QLatin1String("/dev/stdout")) return 1;
    if (path == QLatin1String("/dev/stderr")) return 2;
    const QRegularExpressionMatch match = numbered.match(path);
    if (match.hasMatch()) return static_cast<int>(LeadingNumber(match.captured(1)));
    const QFileInfo info(path);
    if (!info.isSymLink()) return -1;
    path = info.symLinkTarget();
  }
  return -1;
}

// Writes the bytes to an open descriptor as it stands (appending where it was opened for
// appending); standard output and standard error are the streams `out` and `err`. On failure
// returns false with the reason in *reason.
bool WriteToStream(int fd, const QByteArray& bytes, std::ostream& out, std::ostream& err,
                   QString* reason) {
  if (fd == 1 || fd == 2) {
    std::ostream& stream = fd == 1 ? out : err;
    stream.write(bytes.constData(), bytes.size());
    stream.flush();
    if (!stream) *reason = QStringLiteral("not all of the data could be written to the stream.");
    return static_cast<bool>(stream);
  }
#if defined(Q_OS_UNIX)
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      *reason = QString::fromStdString(std::generic_category().message(errno)) + QLatin1Char('.');
      return false;
    }
    done += written;
  }
  return true;
#else
  *reason = QStringLiteral("this system cannot write to an open descriptor.");
  return false;
#endif
}

// Refuses an output file that would write over a table: a name with a table file's extension,
// or a place inside one of the table folders of the data folder in use (links followed).
void RefuseTableOutput(const QString& outputPath, const QString& dataFolder) {
  const QFileInfo output(outputPath);
  QString resolved = output.canonicalFilePath();
  if (resolved.isEmpty()) {
    const QString parent = QFileInfo(output.absolutePath()).canonicalFilePath();
    resolved = parent.isEmpty() ? output.absoluteFilePath() : parent + '/' + output.fileName();
  }
  for (const TableFolder folder : kTableFolders) {
    const QString extension = ExtensionText(folder);
    if (outputPath.endsWith(extension, Qt::CaseInsensitive) ||
        resolved.endsWith(extension, Qt::CaseInsensitive)) {
      throw Failure{QStringLiteral("%1 would be a table file (extension %2); the CSV file needs "
                                   "another name.")
                        .arg(Printable(QDir::toNativeSeparators(outputPath)), extension)};
    }
    const QString tables = QFileInfo(TableFolderPath(dataFolder, folder)).canonicalFilePath();
    if (!tables.isEmpty() && resolved.startsWith(tables + QLatin1Char('/'))) {
      throw Failure{QStringLiteral("%1 lies in the table folder %2; the program does not write "
                                   "into its table folders. Give -o a path elsewhere.")
                        .arg(Printable(QDir::toNativeSeparators(outputPath)),
                             Printable(QDir::toNativeSeparators(tables)))};
    }
  }
}

// table --restricted --cutoff KEV: the rows of the equal-interval rule, each computed on the
// spot; the whole table is refused when a row lies outside the computed energies.
QByteArray TableAtCutoff(const Arguments& args, const Data& data, const EnergyBoxes& boxes,
                         OutputFormat format, EqualIntervalTable* table) {
  const CutoffComputation computation =
      PrepareAtCutoff(args, data, args.positional.first(), kTableHelp);
  QString refusal;
  if (!EqualIntervalEnergies(boxes, table, &refusal) ||
      !ComputeRowsAtCutoff(computation, table->energy, &table->values, &refusal)) {
    throw Failure{refusal.trimmed()};
  }
  return EqualIntervalText(format, TableFamily::Restricted, table->energy, table->values);
}

int Table(const QStringList& rawArgs, const Data& data, std::ostream& out, std::ostream& err) {
  const Arguments args =
      ParseArguments(rawArgs,
                     {QStringLiteral("--start"), QStringLiteral("--end"), QStringLiteral("--step"),
                      QStringLiteral("-o"), QStringLiteral("--cutoff"), QStringLiteral("--input"),
                      QStringLiteral("--format")},
                     {QStringLiteral("--restricted")}, kTableHelp);
  if (args.help) {
    out << kTableHelp;
    return 0;
  }
  if (args.positional.size() != 1) {
    throw UsageError{QStringLiteral("table needs exactly one material"), kTableHelp};
  }
  for (const char* name : {"--start", "--end", "--step"}) {
    if (!args.values.contains(QLatin1String(name))) {
      throw UsageError{QStringLiteral("%1 MEV is missing").arg(QLatin1String(name)), kTableHelp};
    }
  }
  const OutputFormat format = FormatOf(args, kTableHelp);
  if (args.has(QStringLiteral("--input")) && !args.has(QStringLiteral("--cutoff"))) {
    throw UsageError{QStringLiteral("--input goes with --cutoff"), kTableHelp};
  }
  // The output file is named from the working directory, not from the data folder.
  QString outputPath;
  const QString given = args.values.value(QStringLiteral("-o"));
  const int stream =
      args.values.contains(QStringLiteral("-o")) ? OpenStreamOf(data.workingDir, given) : 1;
  if (stream < 0) outputPath = QDir(data.workingDir).absoluteFilePath(given);
  const TableFamily family = FamilyOf(args);
  const EnergyBoxes boxes{args.values.value(QStringLiteral("--start")),
                          args.values.value(QStringLiteral("--end")),
                          args.values.value(QStringLiteral("--step"))};
  if (boxes.start.isEmpty() || boxes.end.isEmpty() || boxes.interval.isEmpty()) {
    throw Failure{kInputAllColumnMessage.trimmed()};
  }
  const QString& dataFolder = data.tableFolder();
  if (stream < 0) RefuseTableOutput(outputPath, dataFolder);
  EqualIntervalTable table;
  QByteArray bytes;
  if (args.has(QStringLiteral("--cutoff"))) {
    bytes = TableAtCutoff(args, data, boxes, format, &table);
  } else {
    // The export dialogs' computation, on the material's own table.
    const MaterialTable material = ReadMaterial(dataFolder, family, args.positional.first());
    QString refusal;
    if (!ComputeEqualIntervalTable(ExportColumnsOf(material), boxes, &table, &refusal)) {
      throw Failure{refusal.trimmed()};
    }
    bytes = EqualIntervalText(format, family, table.energy, table.values);
  }
  if (table.capped) {
    err << kProgram << ": more than " << kExportRows << " rows were asked for; the table ends at "
        << Utf8(table.endText) << " MeV\n";
  }
  QString reason;
  if (stream >= 0) {
    if (!WriteToStream(stream, bytes, out, err, &reason)) {
      const QString name = given.isEmpty() ? QStringLiteral("standard output") : Printable(given);
      throw Failure{NotSavedMessage(name, reason).trimmed()};
    }
    // On standard output the table stands alone, as without -o.
    if (stream != 1) {
      out << "wrote " << table.lastRow + 1 << " rows to " << Utf8(Printable(given)) << '\n';
    }
    return 0;
  }
  if (!WriteCsvFile(outputPath, bytes, &reason)) {
    throw Failure{NotSavedMessage(Printable(outputPath), reason).trimmed()};
  }
  out << "wrote " << table.lastRow + 1 << " rows to "
      << Utf8(Printable(QDir::toNativeSeparators(outputPath))) << '\n';
  return 0;
}

double StrictNumber(const Arguments& args, const QString& name, const char* unit) {
  if (!args.values.contains(name)) {
    throw UsageError{QStringLiteral("%1 %2 is missing").arg(name, QLatin1String(unit)),
                     kMaterialHelp};
  }
  const QString text = args.values.value(name).trimmed();
  double value = 0.0;
  if (ReadNumber(text, &value) != numbers::ReadResult::Read) {
    throw UsageError{QStringLiteral("%1 \"%2\" is not a number").arg(name, Printable(text)),
                     kMaterialHelp};
  }
  return value;
}

int Material(const QStringList& rawArgs, const Data& data, std::ostream& out) {
  const Arguments args =
      ParseArguments(rawArgs,
                     {QStringLiteral("--density"), QStringLiteral("--mean-excitation"),
                      QStringLiteral("--composition"), QStringLiteral("--input")},
                     {QStringLiteral("--replace")}, kMaterialHelp);
  if (args.help) {
    out << kMaterialHelp;
    return 0;
  }
  if (args.positional.size() != 1) {
    throw UsageError{QStringLiteral("material needs exactly one NAME (quote a name with blanks)"),
                     kMaterialHelp};
  }
  tablegen::Material material;
  material.name = Utf8(args.positional.first());
  material.density = StrictNumber(args, QStringLiteral("--density"), "G_PER_CM3");
  material.meanExcitationEv = StrictNumber(args, QStringLiteral("--mean-excitation"), "EV");
  if (!args.values.contains(QStringLiteral("--composition"))) {
    throw UsageError{QStringLiteral("--composition Z:FRACTION,... is missing"), kMaterialHelp};
  }
  try {
    tablegen::CheckMaterialName(material.name);
    tablegen::CheckNotAirReference(material.name);
  } catch (const tablegen::MaterialError& e) {
    throw Failure{Printable(QString::fromUtf8(e.what()))};
  }
  // Relative input folders are named from the working directory.
  const tablegen::ElementData elements = ReadGeneratorInput(
      args, data, [](const fs::path& folder) { return tablegen::ReadElementData(folder); });
  const QString& dataFolder = data.tableFolder();
  const QString stem = QString::fromStdString(tablegen::TableFileStem(material.name));
  if (!args.has(QStringLiteral("--replace"))) {
    for (const TableFolder folder : kTableFolders) {
      const QString path = TableFilePath(folder, stem + ExtensionText(folder));
      if (QFileInfo::exists(QDir(dataFolder).filePath(path))) {
        throw Failure{QStringLiteral("%1 already exists in the data folder %2; give --replace to "
                                     "write over the files of \"%3\".")
                          .arg(path, Printable(QDir::toNativeSeparators(dataFolder)), stem)};
      }
    }
  }
  try {
    material.components = tablegen::ParseComposition(
        Utf8(args.values.value(QStringLiteral("--composition"))), elements);
    for (const fs::path& written :
         tablegen::GenerateMaterial(material, elements, FsPath(dataFolder))) {
      out << "wrote " << Utf8(Printable(QDir::toNativeSeparators(FromFsPath(written)))) << '\n';
    }
  } catch (const tablegen::MaterialError& e) {
    throw Failure{Printable(QString::fromUtf8(e.what()))};
  } catch (const std::exception& e) {
    throw Failure{QStringLiteral("The tables of \"%1\" could not be written: %2")
                      .arg(args.positional.first(), Printable(QString::fromUtf8(e.what())))};
  }
  return 0;
}

}  // namespace

int RunCli(const QStringList& args, const QString& workingDir, std::ostream& out,
           std::ostream& err) {
  if (args.isEmpty()) {
    err << kProgram << ": a command is missing\n\n" << kMainHelp;
    return kUsage;
  }
  const QString& command = args.first();
  const QStringList rest = args.mid(1);
  try {
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
      out << kMainHelp;
      return 0;
    }
    const QString applicationDir = QCoreApplication::applicationDirPath();
    const Data data{workingDir, FindDataFolder(workingDir, applicationDir),
                    InstalledEstarInputFolder(applicationDir)};
    if (command == QLatin1String("list")) return List(rest, data, out);
    if (command == QLatin1String("eval")) return Eval(rest, data, out, err);
    if (command == QLatin1String("table")) return Table(rest, data, out, err);
    if (command == QLatin1String("material")) return Material(rest, data, out);
    throw UsageError{QStringLiteral("unknown command \"%1\"").arg(Printable(command)), kMainHelp};
  } catch (const UsageError& e) {
    err << kProgram << ": " << Utf8(e.message) << "\n\n" << e.help;
    return kUsage;
  } catch (const Failure& e) {
    err << kProgram << ": " << Utf8(e.message) << '\n';
    return kFailed;
  }
}
