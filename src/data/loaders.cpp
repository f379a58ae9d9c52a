/*
 * Reads the table files of the data folder and loads them into the shared TableSet. Each file is
 * read whole under a size limit, then parsed by a TableReader and checked row by row. The Read and
 * Load functions parse into local tables and copy them out only on success, and a failure fills a
 * LoadError with file, line and reason. ReadUnrestrictedHeader sets TableSet.CurrentDataFile,
 * which LoadUnrestrictedTable and LoadRestrictedTable then read. LoadRestrictedTable needs
 * LoadAirReference to have succeeded first.
 */
#include "data/loaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "data/vocabulary_qt.h"
#include "files/read_file.h"
#include "numbers/numbers_qt.h"

namespace {

const QString kPhrase = QStringLiteral("Electrons in  ");

bool failAt(LoadError* error, const QString& path, int line, const QString& what) {
  if (error) *error = LoadError{path, line, what};
  return false;
}

bool failReader(LoadError* error, const QString& path, const TableReader& reader) {
  return failAt(error, path, reader.line(), reader.error());
}

bool skipLines(TableReader& reader, int count) {
  for (int k = 0; k < count; ++k) {
    if (!reader.skipLine()) return false;
  }
  return true;
}

// Checks that a column can be drawn and interpolated on logarithmic axes and divided by:
// every value in rows first..last finite and greater than 0, and not below kSmallestTableValue
// (so never subnormal, and its reciprocal far from overflowing).
template <std::size_t N>
bool checkPositive(const std::array<double, N>& column, int first, int last, const char* what,
                   const QString& path, const std::array<int, N>& lineOfRow, LoadError* error) {
  for (int i = first; i <= last; ++i) {
    // Written as a negated comparison so that NaN, which compares false, is refused along with 0
    // and negative values.
    if (!(column[i] > 0.0)) {
      return failAt(error, path, lineOfRow[i],
                    QStringLiteral("the %1 of row %2 is %3; it must be greater than 0")
                        .arg(QLatin1String(what))
                        .arg(i)
                        .arg(ShortestText(column[i])));
    }
    if (column[i] < kSmallestTableValue) {
      return failAt(error, path, lineOfRow[i],
                    QStringLiteral("the %1 of row %2 is %3; it is too small to compute with "
                                   "(below %4)")
                        .arg(QLatin1String(what))
                        .arg(i)
                        .arg(ShortestText(column[i]))
                        .arg(ShortestText(kSmallestTableValue)));
    }
  }
  return true;
}

template <std::size_t N>
bool checkRising(const std::array<double, N>& energy, int last, const QString& path,
                 const std::array<int, N>& lineOfRow, LoadError* error) {
  // Starts at row 2, each row against the one before; the negation again refuses NaN.
  for (int i = 2; i <= last; ++i) {
    if (!(energy[i] > energy[i - 1])) {
      return failAt(error, path, lineOfRow[i],
                    QStringLiteral("the energy of row %1 (%2 MeV) is not above that of row %3 "
                                   "(%4 MeV); energies must rise strictly")
                        .arg(i)
                        .arg(ShortestText(energy[i]))
                        .arg(i - 1)
                        .arg(ShortestText(energy[i - 1])));
    }
  }
  return true;
}

}  // namespace

QString LoadError::message() const {
  if (line <= 0) return QStringLiteral("Cannot read the table file \"%1\":\n%2").arg(file, what);
  return QStringLiteral("Cannot read the table file \"%1\".\nLine %2: %3")
      .arg(file)
      .arg(line)
      .arg(what);
}

bool CutMaterialName(const QString& title, QString* name) {
  // indexOf is -1 when the phrase is absent, so p is its index plus one, or 0. The name is the
  // last size − p − 12 characters: a 40-character title with the phrase at index 4 gives p = 5 and
  // keeps the last 23. Without the phrase, all but the first 12 are kept.
  const qsizetype p = title.indexOf(kPhrase) + 1;  // 0 when absent
  const qsizetype keep = title.size() - (p + 12);
  // A title too short for that count names no material; *name is left untouched.
  if (keep < 0) return false;
  *name = title.right(keep);
  return true;
}

bool ReadTableFile(const QString& path, QByteArray* bytes, LoadError* error) {
  // Only plain files are table files (a pipe or a device would block or never end), and no
  // more is read than a table can hold, whatever size the file system reports: a file of /proc
  // reports 0 and may never end.
  std::string read;
  try {
    read = files::ReadPlainFile(QFile::encodeName(path).toStdString(), kMaxTableFileBytes,
                                "is too large to be a table file");
  } catch (const files::ReadError& e) {
    const QString reason = QString::fromStdString(e.reason());
    // "is a folder, not a file" reads "it is a folder, not a file."
    return failAt(error, path, 0,
                  (reason.startsWith(QLatin1String("is ")) ? QStringLiteral("it ") : QString()) +
                      reason + QLatin1Char('.'));
  }
  *bytes = QByteArray(read.data(), static_cast<qsizetype>(read.size()));
  return true;
}

bool ParseUnrestrictedHeader(const QByteArray& bytes, const QString& path, UnrestrictedHeader* out,
                             LoadError* error) {
  TableReader reader(bytes);
  UnrestrictedHeader header;
  if (!reader.readLine(&header.title) || !skipLines(reader, 2)) {
    return failReader(error, path, reader);
  }
  if (!reader.readItem(&header.density) || !reader.readItem(&header.meanExcitationEnergy)) {
    return failReader(error, path, reader);
  }
  if (!CutMaterialName(header.title, &header.materialName)) {
    return failAt(error, path, 1,
                  QStringLiteral("the title line holds no \"Electrons in  \" and is shorter "
                                 "than 12 characters, so it names no material"));
  }
  *out = header;
  return true;
}

bool ParseUnrestrictedTable(const QByteArray& bytes, const QString& path, UnrestrictedTable* out,
                            LoadError* error) {
  TableReader reader(bytes);
  UnrestrictedTable& t = *out;  // read in place: the callers hold their own copy
  // Holds the line of each row's energy item, so the checks below can name the line of a bad
  // value.
  std::array<int, kUnrestrictedRows + 1> lineOfRow{};
  if (!skipLines(reader, 3)) return failReader(error, path, reader);
  if (!reader.readItem(&t.density) || !reader.readItem(&t.meanExcitationEnergy)) {
    return failReader(error, path, reader);
  }
  if (!skipLines(reader, 6)) return failReader(error, path, reader);
  double discarded = 0.0;
  for (int i = 1; i <= kUnrestrictedRows; ++i) {
    // Rows before kFirstCsdaRow have no csda-range and radiation-yield items; those columns are
    // set to 0 and left out of the checks. Every row ends with one more item that is read and
    // dropped, so a short row fails here.
    const bool carriesRange = i >= kFirstCsdaRow;
    // The comma expression stores the line only after the energy item has been read, and yields
    // true so the chain of reads goes on.
    const bool ok = reader.readItem(&t.energy[i]) && (lineOfRow[i] = reader.lastItemLine(), true) &&
                    reader.readItem(&t.collision[i]) && reader.readItem(&t.radiative[i]) &&
                    reader.readItem(&t.total[i]) &&
                    (!carriesRange ||
                     (reader.readItem(&t.csdaRange[i]) && reader.readItem(&t.radiationYield[i]))) &&
                    reader.readItem(&discarded);
    if (!ok) return failReader(error, path, reader);
    if (!carriesRange) t.csdaRange[i] = t.radiationYield[i] = 0.0;
  }
  // Each check reports its own failure; the first that fails ends the parse.
  return checkPositive(t.energy, 1, kUnrestrictedRows, "energy", path, lineOfRow, error) &&
         checkRising(t.energy, kUnrestrictedRows, path, lineOfRow, error) &&
         checkPositive(t.collision, 1, kUnrestrictedRows, "collision stopping power", path,
                       lineOfRow, error) &&
         checkPositive(t.radiative, 1, kUnrestrictedRows, "radiative stopping power", path,
                       lineOfRow, error) &&
         checkPositive(t.total, 1, kUnrestrictedRows, "total stopping power", path, lineOfRow,
                       error) &&
         checkPositive(t.csdaRange, kFirstCsdaRow, kUnrestrictedRows, "csda range", path, lineOfRow,
                       error) &&
         checkPositive(t.radiationYield, kFirstCsdaRow, kUnrestrictedRows, "radiation yield", path,
                       lineOfRow, error);
}

MaterialKind RestrictedLayoutOf(const QString& path) {
  // "rst", in this case: the extension of the element folder's files without its dot.
  const QString elementEnding = ExtensionText(TableFolder::Rst).mid(1);
  // Compared case-sensitively with the last three characters of the whole path: a path ending in
  // "rst" is read as an element table, any other as a compound table.
  return path.right(3) == elementEnding ? MaterialKind::Element : MaterialKind::Compound;
}

bool ParseRestrictedTable(const QByteArray& bytes, const QString& path, RestrictedTable* out,
                          LoadError* error) {
  TableReader reader(bytes);
  RestrictedTable t;
  t.layout = RestrictedLayoutOf(path);
  std::array<int, kRestrictedRows + 1>& lineOfRow = t.lineOfRow;
  // Element tables have nine lines skipped before the rows, compound tables four.
  if (!skipLines(reader, t.layout == MaterialKind::Element ? 9 : 4)) {
    return failReader(error, path, reader);
  }
  for (int i = 1; i <= kRestrictedRows; ++i) {
    const bool ok = reader.readItem(&t.energy[i]) && (lineOfRow[i] = reader.lastItemLine(), true) &&
                    reader.readItem(&t.collision[i]) && reader.readItem(&t.restricted[i]);
    if (!ok) return failReader(error, path, reader);
  }
  double unused = 0.0;
  QString name;
  // After the rows an element table carries a number and a text item; both layouts then need one
  // trailing item, whose absence means the file was cut short.
  if (t.layout == MaterialKind::Element &&
      (!reader.readItem(&unused) || !reader.readTextItem(&name))) {
    return failReader(error, path, reader);
  }
  if (!reader.readItem(&unused)) return failReader(error, path, reader);
  // The checks run only once the whole file has been read, and *out is written only when all of
  // them pass.
  if (!checkPositive(t.energy, 1, kRestrictedRows, "energy", path, lineOfRow, error) ||
      !checkRising(t.energy, kRestrictedRows, path, lineOfRow, error) ||
      !checkPositive(t.collision, 1, kRestrictedRows, "collision stopping power", path, lineOfRow,
                     error) ||
      !checkPositive(t.restricted, 1, kRestrictedRows, "restricted collision stopping power", path,
                     lineOfRow, error)) {
    return false;
  }
  *out = t;
  return true;
}

bool ParseAirReference(const QByteArray& bytes, const QString& path,
                       std::array<double, kRestrictedRows + 1>* airRestricted, LoadError* error) {
  TableReader reader(bytes);
  std::array<double, kRestrictedRows + 1> air{};
  std::array<int, kRestrictedRows + 1> lineOfRow{};
  if (!skipLines(reader, 4)) return failReader(error, path, reader);
  double unused = 0.0;
  for (int i = 1; i <= kRestrictedRows; ++i) {
    // Each air row holds three items; only the third, the restricted collision stopping power, is
    // kept.
    const bool ok = reader.readItem(&unused) && reader.readItem(&unused) &&
                    (lineOfRow[i] = reader.lastItemLine(), true) && reader.readItem(&air[i]);
    if (!ok) return failReader(error, path, reader);
  }
  // The trailer item is not used, but a file that ends before it has been cut short: its last
  // value may be cut too.
  if (!reader.readItem(&unused)) return failReader(error, path, reader);
  if (!checkPositive(air, 1, kRestrictedRows, "restricted collision stopping power of air", path,
                     lineOfRow, error)) {
    return false;
  }
  *airRestricted = air;
  return true;
}

namespace {

// Reads the file at `path` relative to the data folder; a LoadError names it by that path.
bool ReadDataFile(const QString& dataFolder, const QString& path, QByteArray* bytes,
                  LoadError* error) {
  // The error's file becomes the path relative to the data folder, so messages name the table that
  // way rather than by its full path.
  if (ReadTableFile(QDir(dataFolder).filePath(path), bytes, error)) return true;
  if (error) error->file = path;
  return false;
}

// Reads the file at `path` relative to the data folder and parses it into *out.
template <typename Parsed>
bool ReadParsed(const QString& dataFolder, const QString& path,
                bool (*parse)(const QByteArray&, const QString&, Parsed*, LoadError*), Parsed* out,
                LoadError* error) {
  QByteArray bytes;
  // The parser runs only when the read succeeded; both report through the same error.
  return ReadDataFile(dataFolder, path, &bytes, error) && parse(bytes, path, out, error);
}

}  // namespace

bool ReadUnrestrictedTable(const QString& dataFolder, const QString& path, UnrestrictedTable* out,
                           LoadError* error) {
  UnrestrictedTable t;  // parsed in place: *out only on success
  if (!ReadParsed(dataFolder, path, ParseUnrestrictedTable, &t, error)) return false;
  *out = t;
  return true;
}

bool ReadAirReference(const QString& dataFolder,
                      std::array<double, kRestrictedRows + 1>* airRestricted, LoadError* error) {
  return ReadAirReference(dataFolder, kAirReferencePath, airRestricted, error);
}

bool ReadAirReference(const QString& dataFolder, const QString& airPath,
                      std::array<double, kRestrictedRows + 1>* airRestricted, LoadError* error) {
  return ReadParsed(dataFolder, airPath, ParseAirReference, airRestricted, error);
}

QString AirReferencePathFor(const QString& tablePath) {
  const QString fileName = QFileInfo(tablePath).fileName();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // The name is tested without its last extension (a name with no dot is tested whole): one ending
  // in kIcru90Suffix takes kIcru90AirReferencePath, any other the default reference.
  return (dot < 0 ? fileName : fileName.left(dot))
                 .endsWith(QLatin1String(kIcru90Suffix.data(), kIcru90Suffix.size()))
             ? kIcru90AirReferencePath
             : kAirReferencePath;
}

bool ReadRestrictedTable(const QString& dataFolder, const QString& path,
                         const std::array<double, kRestrictedRows + 1>& airRestricted,
                         RestrictedTable* out, std::array<double, kRestrictedRows + 1>* ratioToAir,
                         LoadError* error) {
  RestrictedTable t;
  if (!ReadParsed(dataFolder, path, ParseRestrictedTable, &t, error)) return false;
  std::array<double, kRestrictedRows + 1> ratio{};
  for (int i = 1; i <= kRestrictedRows; ++i) {
    // Row i of the table is divided by row i of the air reference, so both must cover the same
    // rows.
    ratio[i] = t.restricted[i] / airRestricted[i];
    // A ratio beyond the range of a double would show as "inf" or lose its digits.
    if (!std::isnormal(ratio[i])) {
      return failAt(error, path, t.lineOfRow[i],
                    QStringLiteral("the restricted collision stopping power of row %1 is %2; "
                                   "its ratio to that of air (%3) is too large or too small to "
                                   "compute with")
                        .arg(i)
                        .arg(t.restricted[i])
                        .arg(airRestricted[i]));
    }
  }
  *out = t;
  *ratioToAir = ratio;
  return true;
}

// Whole columns are copied, so every unrestricted row of TableSet is replaced; columnsOwner
// records which table the shared energy and collision columns now hold.
void ShareUnrestrictedTable(const UnrestrictedTable& table) {
  TableSet.density = table.density;
  TableSet.meanExcitationEnergy = table.meanExcitationEnergy;
  TableSet.energy = table.energy;
  TableSet.collision = table.collision;
  TableSet.radiative = table.radiative;
  TableSet.total = table.total;
  TableSet.csdaRange = table.csdaRange;
  TableSet.radiationYield = table.radiationYield;
  TableSet.columnsOwner = ColumnsOwner::Unrestricted;
}

void ShareRestrictedTable(const RestrictedTable& table,
                          const std::array<double, kRestrictedRows + 1>& ratioToAir) {
  // Only rows 1 to kRestrictedRows are written; energy and collision rows above them keep what an
  // earlier unrestricted load left, and columnsOwner tells which table the columns now hold.
  for (int i = 1; i <= kRestrictedRows; ++i) {
    TableSet.energy[i] = table.energy[i];
    TableSet.collision[i] = table.collision[i];
    TableSet.restricted[i] = table.restricted[i];
    TableSet.ratioToAir[i] = ratioToAir[i];
  }
  TableSet.columnsOwner = ColumnsOwner::Restricted;
}

bool ReadUnrestrictedHeader(const QString& dataFolder, TableFolder folder, const QString& fileName,
                            LoadError* error) {
  const QString path = TableFilePath(folder, fileName);
  UnrestrictedHeader header;
  if (!ReadParsed(dataFolder, path, ParseUnrestrictedHeader, &header, error)) return false;
  // Set only after the header parsed. Density and mean excitation energy are set here from the
  // header, then again by LoadUnrestrictedTable from the full table.
  TableSet.CurrentDataFile = path;
  TableSet.MaterialName = header.materialName;
  TableSet.density = header.density;
  TableSet.meanExcitationEnergy = header.meanExcitationEnergy;
  return true;
}

bool LoadUnrestrictedTable(const QString& dataFolder, LoadError* error) {
  UnrestrictedTable t;
  if (!ReadUnrestrictedTable(dataFolder, TableSet.CurrentDataFile, &t, error)) return false;
  ShareUnrestrictedTable(t);
  return true;
}

bool LoadAirReference(const QString& dataFolder, LoadError* error) {
  std::array<double, kRestrictedRows + 1> air{};
  if (!ReadAirReference(dataFolder, &air, error)) return false;
  TableSet.airRestricted = air;
  TableSet.airLoaded = true;
  return true;
}

bool LoadRestrictedTable(const QString& dataFolder, MaterialKind* layoutUsed, LoadError* error) {
  // The default air reference must have been loaded even when this table takes the other one.
  if (!TableSet.airLoaded) {
    return failAt(error, kAirReferencePath, 0, QStringLiteral("the air reference is not loaded."));
  }
  std::array<double, kRestrictedRows + 1> air = TableSet.airRestricted;
  const QString airPath = AirReferencePathFor(TableSet.CurrentDataFile);
  // The default reference comes from TableSet; the other is read from disk on each load and is not
  // kept in TableSet.
  if (airPath != kAirReferencePath && !ReadAirReference(dataFolder, airPath, &air, error)) {
    return false;
  }
  RestrictedTable t;
  std::array<double, kRestrictedRows + 1> ratio{};
  if (!ReadRestrictedTable(dataFolder, TableSet.CurrentDataFile, air, &t, &ratio, error)) {
    return false;
  }
  ShareRestrictedTable(t, ratio);
  if (layoutUsed) *layoutUsed = t.layout;
  return true;
}
