/*
 * Tests for the table loaders, which read fixture table files from a temporary table folder into
 * the shared TableSet record, or into a separate MaterialTable, and report refusals through
 * LoadError. Each Loaders test starts from the standard set that SetUp writes into the TableDir,
 * next to a TableSetGuard. A header read sets CurrentDataFile, which the later table load reads
 * back, and the restricted tests load the air reference before any restricted table. Snapshot
 * copies the compared fields of TableSet so that a refused load can be shown to leave them exactly
 * as they were.
 */
#include "data/loaders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <cstring>

#include "data/material.h"
#include "support/fixtures.h"

namespace {

QString Cut(const QString& title) {
  QString name = QStringLiteral("<none>");
  if (!CutMaterialName(title, &name)) return QStringLiteral("<refused>");
  return name;
}

// Byte image of the whole record, to prove that a failed load leaves it exactly as it was.
struct Snapshot {
  QString file, name;
  double density, excitation;
  // decltype keeps each copied column the same type as its TableSet field, so == compares whole
  // arrays.
  decltype(TableSet.energy) energy, collision, radiative, total, range, yield;
  decltype(TableSet.restricted) restricted, air, ratio;
  ColumnsOwner owner;
  // Aggregate initialisation fills the members in declaration order, so the TableSet fields listed
  // here must stay in that order: file, name, density, excitation, the six unrestricted columns,
  // the three restricted ones, then owner.
  static Snapshot take() {
    return {TableSet.CurrentDataFile, TableSet.MaterialName,
            TableSet.density,         TableSet.meanExcitationEnergy,
            TableSet.energy,          TableSet.collision,
            TableSet.radiative,       TableSet.total,
            TableSet.csdaRange,       TableSet.radiationYield,
            TableSet.restricted,      TableSet.airRestricted,
            TableSet.ratioToAir,      TableSet.columnsOwner};
  }
  // Doubles are compared with ==, not within a tolerance, because a refused load must not change
  // any value at all. compoundSelected and airLoaded are not part of the snapshot, and the tests
  // check them separately.
  bool operator==(const Snapshot& o) const {
    return file == o.file && name == o.name && density == o.density && excitation == o.excitation &&
           energy == o.energy && collision == o.collision && radiative == o.radiative &&
           total == o.total && range == o.range && yield == o.yield && restricted == o.restricted &&
           air == o.air && ratio == o.ratio && owner == o.owner;
  }
};

// SetUp writes the standard set into dir before each test, and the tests read it through
// dir.path().
class Loaders : public ::testing::Test {
 protected:
  void SetUp() override { dir.writeStandardSet(); }
  TableSetGuard tableSet;
  TableDir dir;
};

}  // namespace

// With two blanks after "in", the name keeps one leading blank: " ALUMINUM" is 9 characters, as
// the next check shows.
TEST(MaterialName, CutFromTheTitleLine) {
  EXPECT_EQ(Cut("ESTAR: Stopping Powers for Electrons in  ALUMINUM"), " ALUMINUM");
  EXPECT_EQ(Cut("Electrons in  ALUMINUM").size(), 9);
  EXPECT_EQ(Cut("Electrons in  WATER, LIQUID"), " WATER, LIQUID");
  // Without the phrase (a single blank does not match): the line less its first 12 characters.
  EXPECT_EQ(Cut("Tables for Electrons in ALUMINUM"), "lectrons in ALUMINUM");
  // The fallback needs at least 12 characters: 12 gives an empty name, 11 and the empty line are
  // refused.
  EXPECT_EQ(Cut("123456789012"), "");
  EXPECT_EQ(Cut("12345678901"), "<refused>");
  EXPECT_EQ(Cut(""), "<refused>");
}

// CurrentDataFile is stored as folder/file relative to the table folder, the form the table load
// and LoadError both use.
TEST_F(Loaders, HeaderSetsNameDensityAndExcitationEnergy) {
  ASSERT_TRUE(ReadUnrestrictedHeader(dir.path(), TableFolder::Stp, "Aluminum.stp", nullptr));
  EXPECT_EQ(TableSet.CurrentDataFile, "STP/Aluminum.stp");
  EXPECT_EQ(TableSet.MaterialName, " ALUMINUM");
  EXPECT_DOUBLE_EQ(TableSet.density, 2.699);
  EXPECT_DOUBLE_EQ(TableSet.meanExcitationEnergy, 166.0);
}

TEST_F(Loaders, DensityLineSeparatorsGiveTheSameNumbers) {
  // The fourth header line holds density and then mean excitation energy. A comma, one blank, many
  // blanks, or blanks around a comma must all give the same pair. The three lines before it are a
  // title and two filler lines, each ending in CRLF.
  for (const char* line4 : {"2.699,166", "2.699 166", "2.699     166", " 2.699 ,  166  "}) {
    QByteArray bytes = "Electrons in  X\r\n2\r\n3\r\n";
    bytes += line4;
    bytes += "\r\n";
    UnrestrictedHeader h;
    ASSERT_TRUE(ParseUnrestrictedHeader(bytes, "f", &h, nullptr)) << line4;
    EXPECT_DOUBLE_EQ(h.density, 2.699);
    EXPECT_DOUBLE_EQ(h.meanExcitationEnergy, 166.0);
  }
}

TEST_F(Loaders, TableLoadsAllRowsAndZeroesRangeAndYieldOfTheFirstSixteen) {
  // Set directly, as a header read would set it, because LoadUnrestrictedTable takes its file from
  // this field.
  TableSet.CurrentDataFile = "STC/Water, Liquid.stc";
  ASSERT_TRUE(LoadUnrestrictedTable(dir.path(), nullptr));
  const auto e = FixtureEnergies();
  // Rows are indexed from 1 to 97, and tolerances are relative to each value because energies span
  // several decades.
  for (int i = 1; i <= 97; ++i) {
    EXPECT_NEAR(TableSet.energy[i], e[i], 1e-6 * e[i]);
    EXPECT_NEAR(TableSet.collision[i], FixtureCollision(e[i], 1.2), 1e-5 * TableSet.collision[i]);
    EXPECT_NEAR(TableSet.total[i], FixtureTotal(e[i], 1.2), 1e-5 * TableSet.total[i]);
    if (i <= 16) {
      EXPECT_EQ(TableSet.csdaRange[i], 0.0);
      EXPECT_EQ(TableSet.radiationYield[i], 0.0);
    } else {
      EXPECT_NEAR(TableSet.csdaRange[i], FixtureCsdaRange(e[i], 1.2), 1e-5 * TableSet.csdaRange[i]);
    }
  }
  // The table load also sets density and marks the columns as owned by the unrestricted load.
  EXPECT_DOUBLE_EQ(TableSet.density, 1.0);
  EXPECT_EQ(TableSet.columnsOwner, ColumnsOwner::Unrestricted);
}

// Rows 1 to 16 have no csda range and no radiation yield: both columns hold 0 there after a
// load, whatever the last item of those rows is and whatever the columns held before.
TEST_F(Loaders, RangeAndYieldOfTheFirstSixteenRowsAreZeroWhateverTheFileHolds) {
  QList<QByteArray> lines = UnrestrictedFixture("Electrons in  X", 1, 75).split('\n');
  for (int k = 10; k <= 25; ++k) {  // lines 11 to 26: rows 1 to 16, five items each
    ASSERT_TRUE(lines[k].endsWith(" 0.000000E+00\r")) << lines[k].toStdString();
    lines[k].replace(" 0.000000E+00\r", " 7.500000E-01\r");
  }
  dir.write("STP/Fifth.stp", lines.join('\n'));
  // Filling both columns with 9.0 first shows that rows 1 to 16 are overwritten with 0 rather than
  // left as they were.
  TableSet.csdaRange.fill(9.0);
  TableSet.radiationYield.fill(9.0);
  TableSet.CurrentDataFile = "STP/Fifth.stp";
  LoadError error;
  ASSERT_TRUE(LoadUnrestrictedTable(dir.path(), &error)) << error.message().toStdString();
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(TableSet.csdaRange[i], 0.0) << "row " << i;
    EXPECT_EQ(TableSet.radiationYield[i], 0.0) << "row " << i;
  }
  // The items after row 16 stay in their places.
  const auto e = FixtureEnergies();
  EXPECT_DOUBLE_EQ(TableSet.energy[17], e[17]);
  EXPECT_NEAR(TableSet.csdaRange[17], FixtureCsdaRange(e[17]), 1e-6 * TableSet.csdaRange[17]);
  EXPECT_NEAR(TableSet.radiationYield[17], FixtureYield(e[17]), 1e-6 * TableSet.radiationYield[17]);
}

TEST_F(Loaders, ItemsAreCountedNotLines) {
  QByteArray bytes = UnrestrictedFixture("Electrons in  X", 1, 75);
  UnrestrictedTable plain, reflowed;
  ASSERT_TRUE(ParseUnrestrictedTable(bytes, "f", &plain, nullptr));
  // Break every row after its second item and join rows 30 and 31 on one line.
  QList<QByteArray> lines = bytes.split('\n');
  QByteArray changed;
  for (int k = 0; k < lines.size(); ++k) {
    QByteArray line = lines[k];
    if (k >= 10 && !line.trimmed().isEmpty()) {
      // Finds the blank after the second item, then splits the line there with a CRLF, so each row
      // spans two lines.
      const int second = line.indexOf(' ', line.indexOf(' ') + 1);
      line = line.left(second) + "\r\n" + line.mid(second + 1);
    }
    changed += line;
    // k == 39 is the second half of row 30. Joining it to row 31 with a blank puts two rows' items
    // on one line.
    if (k + 1 < lines.size()) changed += (k == 39 ? QByteArray(" ") : QByteArray("\n"));
  }
  // Each split line still carries its CR. Where a blank was joined in, "\r " becomes a plain
  // blank.
  changed.replace("\r ", " ");
  ASSERT_TRUE(ParseUnrestrictedTable(changed, "f", &reflowed, nullptr));
  // Identical columns prove the parser counts items across line breaks rather than reading one row
  // per line.
  EXPECT_EQ(plain.energy, reflowed.energy);
  EXPECT_EQ(plain.collision, reflowed.collision);
  EXPECT_EQ(plain.radiationYield, reflowed.radiationYield);
}

TEST_F(Loaders, BadUnrestrictedFilesAreRefusedAndChangeNothing) {
  // Lead is loaded first so TableSet holds real data that a refused file could overwrite.
  ASSERT_TRUE(ReadUnrestrictedHeader(dir.path(), TableFolder::Stp, "Lead.stp", nullptr));
  ASSERT_TRUE(LoadUnrestrictedTable(dir.path(), nullptr));
  const QByteArray good = UnrestrictedFixture("Electrons in  BAD", 1, 75);
  struct Case {
    const char* name;
    QByteArray bytes;
    int line;
    const char* what;
  };
  QByteArray truncated = good.left(good.size() / 2);
  QByteArray text = good;
  // The first "1.000000E-01" in the file becomes "abc", so a number field holds text.
  text.replace(text.indexOf("1.000000E-01"), 12, "abc");
  QByteArray notRising = good;
  notRising.replace(notRising.indexOf("1.250000E-03"), 12, "1.000000E-03");
  QByteArray zero = good;
  zero.replace(zero.lastIndexOf("\r\n", zero.size() - 3) + 2 + 13, 12, "0.000000E+00");
  QByteArray negativeRange = good;
  {
    const int row17 = negativeRange.indexOf("1.000000E-02");
    const int fifth = [&] {
      int at = row17;
      for (int k = 0; k < 4; ++k) at = negativeRange.indexOf(' ', at) + 1;
      return at;
    }();
    negativeRange.replace(fifth, 1, "-");
  }
  QByteArray sevenItems = good;
  // The first match is the end of row 1. Three items replace its last one, so the row holds seven
  // and every later item shifts.
  sevenItems.replace(sevenItems.indexOf(" 0.000000E+00\r\n"), 15, " 1 1 0\r\n");
  const Case cases[] = {
      {"truncated", truncated, 0, "ends"},
      {"text", text, 0, "abc"},
      {"not rising", notRising, 12, "rise"},
      {"zero collision in row 97", zero, 107, "collision"},
      {"negative csda range in row 17", negativeRange, 27, "csda range"},
      {"seven items in row 1", sevenItems, 0, "energy"},
      {"short title", "Short\r\n2\r\n3\r\n1 2\r\n", 1, "12 characters"},
      {"empty", "", 1, "ends"},
  };
  // A file that fails in the header must leave TableSet as it was before. One that passes the
  // header may change the record, but the table load must then fail and leave the state the header
  // produced.
  for (const Case& c : cases) {
    dir.write("STP/Bad.stp", c.bytes);
    const Snapshot before = Snapshot::take();
    LoadError error;
    const bool headerOk = ReadUnrestrictedHeader(dir.path(), TableFolder::Stp, "Bad.stp", &error);
    if (headerOk) {
      const QString previous = TableSet.CurrentDataFile;
      const Snapshot afterHeader = Snapshot::take();
      EXPECT_FALSE(LoadUnrestrictedTable(dir.path(), &error)) << c.name;
      EXPECT_TRUE(Snapshot::take() == afterHeader) << c.name;
    } else {
      EXPECT_TRUE(Snapshot::take() == before) << c.name;
    }
    EXPECT_EQ(error.file, "STP/Bad.stp") << c.name;
    // A line of 0 in a case means that case does not check the line number.
    if (c.line > 0) {
      EXPECT_EQ(error.line, c.line) << c.name << ": " << error.message().toStdString();
    }
    EXPECT_TRUE(error.message().contains(QLatin1String(c.what)))
        << c.name << ": " << error.message().toStdString();
    EXPECT_TRUE(error.message().contains("STP/Bad.stp")) << c.name;
  }
}

TEST_F(Loaders, MissingFileAndFolderAreReported) {
  LoadError error;
  TableSet.CurrentDataFile = "STP/Gone.stp";
  EXPECT_FALSE(LoadUnrestrictedTable(dir.path(), &error));
  EXPECT_EQ(error.line, 0);
  EXPECT_TRUE(error.message().contains("STP/Gone.stp"));
  // Pointing at the folder itself must be refused with a message naming a folder.
  TableSet.CurrentDataFile = "STP";
  EXPECT_FALSE(LoadUnrestrictedTable(dir.path(), &error));
  EXPECT_TRUE(error.message().contains("folder"));
}

TEST_F(Loaders, APipeInPlaceOfATableIsRefusedWithoutWaiting) {
  const QByteArray fifo = QFile::encodeName(dir.path() + "/STP/Pipe.stp");
  // No process ever writes to this pipe, so the test can only finish if the loader refuses it as
  // not a plain file.
  ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
  TableSet.CurrentDataFile = "STP/Pipe.stp";
  LoadError error;
  EXPECT_FALSE(LoadUnrestrictedTable(dir.path(), &error));
  EXPECT_TRUE(error.message().contains("plain file")) << error.message().toStdString();
}

TEST_F(Loaders, RestrictedLayoutFollowsThePathAlone) {
  // The layout follows only the letter case of the extension: lower-case ".rst" is Element, while
  // ".RST" and ".rsc" are Compound.
  EXPECT_EQ(RestrictedLayoutOf("RST/Aluminum.rst"), MaterialKind::Element);
  EXPECT_EQ(RestrictedLayoutOf("RST/Aluminum.RST"), MaterialKind::Compound);
  EXPECT_EQ(RestrictedLayoutOf("RSC/Air.rsc"), MaterialKind::Compound);
  // An element file named in capitals is read with the compound layout, which then fails on
  // its header text where numbers are expected.
  dir.write("RST/Carbon.RST", RestrictedFixture(true));
  ASSERT_TRUE(LoadAirReference(dir.path(), nullptr));
  TableSet.CurrentDataFile = "RST/Carbon.RST";
  LoadError error;
  EXPECT_FALSE(LoadRestrictedTable(dir.path(), nullptr, &error));
  EXPECT_EQ(error.line, 5);
  // A compound-layout file with that name loads with the compound layout.
  dir.write("RST/Carbon.RST", RestrictedFixture(false));
  MaterialKind used = MaterialKind::Element;
  // The used out-parameter reports which layout was applied.
  EXPECT_TRUE(LoadRestrictedTable(dir.path(), &used, nullptr));
  EXPECT_EQ(used, MaterialKind::Compound);
}

TEST_F(Loaders, RestrictedLoadSharesEnergyAndCollisionAndComputesTheRatio) {
  TableSet.CurrentDataFile = "STP/Lead.stp";
  ASSERT_TRUE(LoadUnrestrictedTable(dir.path(), nullptr));
  const auto unrestrictedEnergy = TableSet.energy;
  const auto unrestrictedCollision = TableSet.collision;
  ASSERT_TRUE(LoadAirReference(dir.path(), nullptr));
  // Air against the air reference gives a ratio of exactly 1.0 in each of the 81 restricted rows.
  TableSet.CurrentDataFile = "RSC/Air.rsc";
  MaterialKind used = MaterialKind::Element;
  ASSERT_TRUE(LoadRestrictedTable(dir.path(), &used, nullptr));
  EXPECT_EQ(used, MaterialKind::Compound);
  for (int i = 1; i <= 81; ++i) EXPECT_EQ(TableSet.ratioToAir[i], 1.0) << i;
  const auto e = FixtureEnergies();
  EXPECT_NEAR(TableSet.energy[1], 0.01, 1e-12);
  EXPECT_NEAR(TableSet.collision[81], FixtureCollision(1000, 1.1), 1e-4);
  // The restricted table covers only rows 1 to 81. Rows 82 to 97 keep the energy and collision
  // values of the unrestricted load.
  for (int i = 82; i <= 97; ++i) {
    EXPECT_EQ(TableSet.energy[i], unrestrictedEnergy[i]);
    EXPECT_EQ(TableSet.collision[i], unrestrictedCollision[i]);
  }
  TableSet.CurrentDataFile = "RST/Aluminum.rst";
  ASSERT_TRUE(LoadRestrictedTable(dir.path(), &used, nullptr));
  EXPECT_EQ(used, MaterialKind::Element);
  for (int i = 1; i <= 81; ++i) {
    EXPECT_DOUBLE_EQ(TableSet.ratioToAir[i], TableSet.restricted[i] / TableSet.airRestricted[i]);
  }
  EXPECT_EQ(TableSet.columnsOwner, ColumnsOwner::Restricted);
}

// A material of the ICRU 90 key data takes its ratio to air against the ICRU 90 air, read at
// its OK; the air reference of the window's opening stays. Without that air file the table is
// refused with its name and TableSet keeps what it held.
TEST_F(Loaders, TheKeyDataMaterialsTakeTheirRatioAgainstTheKeyDataAir) {
  ASSERT_TRUE(LoadAirReference(dir.path(), nullptr));
  const auto air = TableSet.airRestricted;
  dir.write("RSC/Water, Liquid (ICRU 90).rsc", RestrictedFixture(false, 1.2));
  TableSet.CurrentDataFile = "RSC/Water, Liquid (ICRU 90).rsc";
  LoadError error;
  // Without the ICRU 90 air file the load is refused with that file named in the error, and the
  // columns stay unowned.
  EXPECT_FALSE(LoadRestrictedTable(dir.path(), nullptr, &error));
  EXPECT_EQ(error.file, "RSC/Air, Dry (ICRU 90).rsc");
  EXPECT_EQ(TableSet.columnsOwner, ColumnsOwner::None);

  dir.write("RSC/Air, Dry (ICRU 90).rsc", RestrictedFixture(false, 0.8));
  ASSERT_TRUE(LoadRestrictedTable(dir.path(), nullptr, &error)) << error.message().toStdString();
  // The ICRU 90 air is read apart from TableSet so the expected ratio is computed independently.
  std::array<double, kRestrictedRows + 1> icruAir{};
  ASSERT_TRUE(ReadAirReference(dir.path(), "RSC/Air, Dry (ICRU 90).rsc", &icruAir, nullptr));
  for (int i = 1; i <= kRestrictedRows; ++i) {
    EXPECT_EQ(TableSet.ratioToAir[i], TableSet.restricted[i] / icruAir[i]) << i;
  }
  // Row 40 shows the ratio is not the one taken against the usual air, while airRestricted still
  // holds the usual air.
  EXPECT_NE(TableSet.ratioToAir[40], TableSet.restricted[40] / air[40]);
  EXPECT_EQ(TableSet.airRestricted, air);

  // Read apart from TableSet, the same ratio.
  MaterialTable table;
  // ReadMaterialTable fills a MaterialTable instead of TableSet and must give the same ratio
  // against the same air.
  ASSERT_TRUE(ReadMaterialTable(dir.path(), "RSC", "Water, Liquid (ICRU 90).rsc", &table, nullptr));
  EXPECT_EQ(table.ratioToAir, TableSet.ratioToAir);
  EXPECT_EQ(table.airRestricted, air);
  EXPECT_EQ(AirReferencePathFor("RSC/Graphite (ICRU 90).rsc"), kIcru90AirReferencePath);
  EXPECT_EQ(AirReferencePathFor("RSC/Water, Liquid.rsc"), kAirReferencePath);
}

TEST_F(Loaders, AirReferenceFailuresKeepThePreviousReference) {
  ASSERT_TRUE(LoadAirReference(dir.path(), nullptr));
  const auto air = TableSet.airRestricted;
  QByteArray zero = RestrictedFixture(false, 1.1);
  // row3 is the CRLF ending the row whose energy is 1.5e-2. The text between the last blank before
  // it and the CRLF, the row's last item, becomes "0".
  const int row3 = zero.indexOf("\r\n", zero.indexOf("1.500000E-02"));
  zero.replace(zero.lastIndexOf(' ', row3) + 1, row3 - zero.lastIndexOf(' ', row3) - 1, "0");
  QByteArray negative = zero;
  // The "0" is replaced by "-1", giving a negative value in the same place. The third case is the
  // first 300 bytes of a valid file.
  negative.replace(negative.lastIndexOf(' ', row3) + 1, 1, "-1");
  for (const QByteArray& bytes : {zero, negative, RestrictedFixture(false).left(300)}) {
    dir.write("RSC/Air.rsc", bytes);
    LoadError error;
    EXPECT_FALSE(LoadAirReference(dir.path(), &error));
    EXPECT_EQ(error.file, "RSC/Air.rsc");
    EXPECT_EQ(TableSet.airRestricted, air);
  }
  dir.remove("RSC/Air.rsc");
  LoadError error;
  EXPECT_FALSE(LoadAirReference(dir.path(), &error));
  EXPECT_TRUE(error.message().contains("RSC/Air.rsc"));
}

TEST_F(Loaders, RestrictedTrailerMustBeComplete) {
  ASSERT_TRUE(LoadAirReference(dir.path(), nullptr));
  QByteArray noTrailer = RestrictedFixture(true);
  // Removes the three-byte "0\r\n" trailer, leaving every row intact but the file incomplete.
  noTrailer.chop(QByteArray("0\r\n").size());
  dir.write("RST/Short.rst", noTrailer);
  TableSet.CurrentDataFile = "RST/Short.rst";
  // Taken after CurrentDataFile is set, so even that field must survive the refusal.
  const Snapshot before = Snapshot::take();
  LoadError error;
  EXPECT_FALSE(LoadRestrictedTable(dir.path(), nullptr, &error));
  EXPECT_TRUE(error.message().contains("ends"));
  EXPECT_TRUE(Snapshot::take() == before);
}

// One function loads a material of either family: TableSet ends as the click on the file and
// OK of its window leave it (the restricted window's opening having read the air reference).
TEST_F(Loaders, AMaterialLoadsAsTheClickAndOkOfItsWindow) {
  struct Case {
    const char* folder;
    const char* file;
    bool restricted;
    int compound;
  };
  const Case cases[] = {{"STC", "Water, Liquid.stc", false, 0},
                        {"RST", "Aluminum.rst", true, 0},
                        {"RSC", "Water, Liquid.rsc", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case starts from a default record. It is first loaded through the window's separate
    // steps, then reset and loaded by the single call, and the two snapshots must match.
    TableSet = TableSetRecord{};
    TableSet.CurrentDataFile = QString::fromLatin1(c.folder) + '/' + c.file;
    if (c.restricted) {
      ASSERT_TRUE(LoadAirReference(dir.path(), nullptr));
      ASSERT_TRUE(LoadRestrictedTable(dir.path(), nullptr, nullptr));
    } else {
      ASSERT_TRUE(LoadUnrestrictedTable(dir.path(), nullptr));
    }
    const Snapshot window = Snapshot::take();

    TableSet = TableSetRecord{};
    LoadError error;
    // Starts true so the check proves LoadMaterialTable writes false on success.
    bool airFault = true;
    ASSERT_TRUE(LoadMaterialTable(dir.path(), c.folder, c.file, &error, &airFault))
        << error.message().toStdString();
    EXPECT_FALSE(airFault);
    EXPECT_TRUE(Snapshot::take() == window);
    EXPECT_EQ(TableSet.compoundSelected, c.compound);
    EXPECT_EQ(TableSet.airLoaded, c.restricted);
  }
}

// A material that cannot be read leaves all of TableSet as it was, the air reference too even
// when it was read; the caller learns whether the air reference was at fault.
TEST_F(Loaders, AMaterialThatCannotBeReadChangesNothing) {
  // These loads leave compoundSelected at 1 and a complete restricted state to compare against.
  ASSERT_TRUE(LoadMaterialTable(dir.path(), "STP", "Lead.stp", nullptr));
  ASSERT_TRUE(LoadMaterialTable(dir.path(), "RSC", "Water, Liquid.rsc", nullptr));
  const Snapshot before = Snapshot::take();
  // A readable but different air reference proves that a failed material load does not install a
  // fresh air read.
  dir.write("RSC/Air.rsc", RestrictedFixture(false, 2.0));  // readable, and another reference
  dir.write("RST/Short.rst", RestrictedFixture(true).left(300));
  struct Case {
    const char* folder;
    const char* file;
    bool airFault;
    const char* named;  // in the message
  };
  const Case cases[] = {{"RST", "Short.rst", false, "RST/Short.rst"},
                        {"STP", "Gold.stp", false, "STP/Gold.stp"},
                        {"Tables", "Lead.stp", false, "table folder"},
                        {"RSC", "Water, Liquid.rsc", true, "RSC/Air.rsc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.airFault) dir.remove("RSC/Air.rsc");
    LoadError error;
    // Starts opposite to the expected value, so each outcome must be written by the call.
    bool airFault = !c.airFault;
    EXPECT_FALSE(LoadMaterialTable(dir.path(), c.folder, c.file, &error, &airFault));
    EXPECT_EQ(airFault, c.airFault);
    EXPECT_TRUE(error.message().contains(QLatin1String(c.named))) << error.message().toStdString();
    EXPECT_TRUE(Snapshot::take() == before);
    EXPECT_EQ(TableSet.compoundSelected, 1);
  }
}
