// Broken table files driven through the real windows: every one either loads correctly or
// gives one warning naming the file, leaves TableSet as it was, and the window still loads
// a good file afterwards.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "app/form6.h"
#include "numbers/numbers_qt.h"
#include "reliability/file_faults.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

enum class Kind { Unrestricted, RestrictedCompound, RestrictedElement, Air };

struct KindInfo {
  const char* name;
  QString path;     // relative to the table folder
  int headerLines;  // lines before table row 1
  int valueColumn;  // the column that the value faults change (0 = energy)
};

KindInfo InfoOf(Kind kind) {
  switch (kind) {
    case Kind::Unrestricted:
      return {"unrestricted", QStringLiteral("STP/Broken.stp"), 10, 1};
    case Kind::RestrictedCompound:
      return {"restricted compound", QStringLiteral("RSC/Broken.rsc"), 4, 2};
    case Kind::RestrictedElement:
      return {"restricted element", QStringLiteral("RST/Broken.rst"), 9, 2};
    case Kind::Air:
      break;
  }
  return {"air reference", QStringLiteral("RSC/Air.rsc"), 4, 2};
}

QByteArray GoodFile(Kind kind) {
  switch (kind) {
    case Kind::Unrestricted:
      return UnrestrictedFixture(QStringLiteral("Electrons in  BROKEN"), 2.0, 100.0, 0.9);
    case Kind::RestrictedCompound:
      return RestrictedFixture(false, 0.9);
    case Kind::RestrictedElement:
      return RestrictedFixture(true, 0.9, QStringLiteral("BROKEN"));
    case Kind::Air:
      break;
  }
  return RestrictedFixture(false, 1.1);
}

// Replaces one item of one line (0-based line index, items split at blanks).
QByteArray WithItem(const QByteArray& file, int lineIndex, int column, const QByteArray& item) {
  QList<QByteArray> lines = file.split('\n');
  QList<QByteArray> items = lines[lineIndex].trimmed().split(' ');
  items.removeAll(QByteArray());
  items[column] = item;
  lines[lineIndex] = items.join(' ') + '\r';
  return lines.join('\n');
}

QByteArray ItemOf(const QByteArray& file, int lineIndex, int column) {
  QList<QByteArray> items = file.split('\n')[lineIndex].trimmed().split(' ');
  items.removeAll(QByteArray());
  return items[column];
}

constexpr int kRow = 40;  // the table row that the value faults change

struct Fault {
  const char* name;
  // The bytes written instead of the good file (when set).
  std::function<QByteArray(const QByteArray& good, const KindInfo& k)> bytes;
  // A change to the file system made after the file was chosen in its list (when set).
  std::function<void(const QString& absolutePath)> afterChoosing;
  // Part of the warning; empty when the file loads.
  QString expected;
  bool airLoadsAnyway = false;  // the air reference reads only its restricted column
  bool needsPermissions = false;
};

int LineOfRow(const KindInfo& k, int row) { return k.headerLines + row - 1; }

std::vector<Fault> Faults() {
  auto value = [](const char* item) {
    return [item](const QByteArray& good, const KindInfo& k) {
      return WithItem(good, LineOfRow(k, kRow), k.valueColumn, item);
    };
  };
  const QString endsInTable = QStringLiteral("the file ends where a number is expected");
  const QString endsInHeader = QStringLiteral("the file ends before this line");
  const QString positive = QStringLiteral("greater than 0");
  const QString tooSmall = QStringLiteral("too small to compute with");
  return {
      {"truncated in the table",
       [](const QByteArray& good, const KindInfo& k) {
         qsizetype at = 0;
         for (int i = 0; i < LineOfRow(k, kRow); ++i) at = good.indexOf('\n', at) + 1;
         return good.left(at + 5);
       },
       {},
       endsInTable},
      {"truncated in the header",
       [](const QByteArray& good, const KindInfo&) { return good.left(good.indexOf('\n') + 1); },
       {},
       endsInHeader},
      {"text in a number", value("abc"), {}, QStringLiteral("found \"abc\"")},
      {"a zero value", value("0"), {}, positive},
      {"a negative value", value("-1.5E+00"), {}, positive},
      {"1e999", value("1e999"), {}, QStringLiteral("\"1e999\" is too large")},
      {"1e-999 (rounds to 0)", value("1e-999"), {}, positive},
      {"1e-320 (subnormal: its reciprocal overflows)", value("1e-320"), {}, tooSmall},
      {"2.2e-308 (subnormal)", value("2.2e-308"), {}, tooSmall},
      {"1e-300 (a ratio to air of 300 digits)", value("1e-300"), {}, tooSmall},
      {"9.9e-31 (below any real table)", value("9.9e-31"), {}, tooSmall},
      {"nan", value("nan"), {}, QStringLiteral("found \"nan\"")},
      {"energies not rising",
       [](const QByteArray& good, const KindInfo& k) {
         return WithItem(good, LineOfRow(k, kRow + 1), 0, ItemOf(good, LineOfRow(k, kRow), 0));
       },
       {},
       QStringLiteral("energies must rise strictly"),
       true},
      {"a UTF-8 BOM",
       [](const QByteArray& good, const KindInfo&) { return "\xEF\xBB\xBF" + good; },
       {},
       {}},
      {"CR-only line ends",
       [](const QByteArray& good, const KindInfo&) {
         QByteArray cr = good;
         return cr.replace("\r\n", "\r");
       },
       {},
       endsInHeader},
      {"a Latin-1 title line",
       [](const QByteArray& good, const KindInfo&) {
         return "Electrons in  M\xC4TERIAL" + good.mid(good.indexOf('\r'));
       },
       {},
       {}},
      {"an empty file",
       [](const QByteArray&, const KindInfo&) { return QByteArray(); },
       {},
       endsInHeader},
      {"a folder in its place",
       {},
       [](const QString& path) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QDir().mkdir(path));
       },
       QStringLiteral("it is a folder, not a file")},
      {"no read permission",
       {},
       [](const QString& path) { ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0), 0); },
       QStringLiteral("Permission denied"),
       false,
       true},
      {"the file gone",
       {},
       [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
       QStringLiteral("No such file")},
  };
}

// The fields of TableSet that a failed load must leave alone (CurrentDataFile is set by the
// click that chooses a file, before anything is read).
struct Snapshot {
  QString materialName;
  double density, meanExcitationEnergy;
  decltype(TableSet.energy) energy, collision, radiative, total, csdaRange, radiationYield;
  decltype(TableSet.restricted) restricted, airRestricted, ratioToAir;
  ColumnsOwner owner;
  bool airLoaded;

  static Snapshot Take() {
    const auto& t = TableSet;
    return {t.MaterialName, t.density,       t.meanExcitationEnergy,
            t.energy,       t.collision,     t.radiative,
            t.total,        t.csdaRange,     t.radiationYield,
            t.restricted,   t.airRestricted, t.ratioToAir,
            t.columnsOwner, t.airLoaded};
  }
  bool operator==(const Snapshot& o) const {
    auto same = [](const auto& a, const auto& b) {
      // Byte for byte on purpose: a refused file must leave every bit as it was.
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
      return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
    };
    return materialName == o.materialName && density == o.density &&
           meanExcitationEnergy == o.meanExcitationEnergy && same(energy, o.energy) &&
           same(collision, o.collision) && same(radiative, o.radiative) && same(total, o.total) &&
           same(csdaRange, o.csdaRange) && same(radiationYield, o.radiationYield) &&
           same(restricted, o.restricted) && same(airRestricted, o.airRestricted) &&
           same(ratioToAir, o.ratioToAir) && owner == o.owner && airLoaded == o.airLoaded;
  }
};

bool NoBadNumberShown(const QListWidget* list) {
  for (int i = 0; i < list->count(); ++i) {
    const QString text = list->item(i)->text().toLower();
    if (text.contains(QLatin1String("nan")) || text.contains(QLatin1String("inf"))) return false;
  }
  return true;
}

class BrokenTablesTest : public WindowTest, public testing::WithParamInterface<Kind> {
 protected:
  QString absolute(const QString& relative) const { return dir.path() + '/' + relative; }

  // Takes away whatever a fault left at the path.
  void clearPath(const QString& relative) {
    const QString path = absolute(relative);
    chmod(path.toLocal8Bit().constData(), 0644);
    if (QFileInfo(path).isDir()) {
      QDir().rmdir(path);
    } else {
      QFile::remove(path);
    }
  }

  // Runs one fault through the window of the kind: `choose` picks the file (and may already
  // give the warning), `load` presses OK.
  void expectFault(const Fault& fault, const KindInfo& k, const std::function<void()>& choose,
                   const std::function<void()>& load, const std::function<void()>& expectLoaded,
                   const std::function<void()>& expectKept) {
    const QByteArray good = GoodFile(GetParam());
    dir.write(k.path, fault.bytes ? fault.bytes(good, k) : good);
    Snapshot before = Snapshot::Take();
    messages.clear();
    choose();
    // A file whose head was read by the click legitimately changed the header fields.
    if (messages.empty()) before = Snapshot::Take();
    std::optional<PermissionsEnforced> enforced;
    if (fault.afterChoosing) {
      ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
      if (fault.needsPermissions) enforced.emplace();
      fault.afterChoosing(absolute(k.path));
      if (fault.needsPermissions && !CannotOpenForReading(absolute(k.path))) {
        enforced.reset();
        std::printf(
            "[ NOTE     ] row \"%s\" skipped: files stay readable here without read "
            "permission (root whose override capabilities could not be dropped)\n",
            fault.name);
        clearPath(k.path);
        return;
      }
    }
    if (messages.empty()) load();
    enforced.reset();

    const bool loads =
        fault.expected.isEmpty() || (GetParam() == Kind::Air && fault.airLoadsAnyway);
    if (loads) {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
      expectLoaded();
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].kind, MessageKind::Warning);
      EXPECT_TRUE(messages[0].text.contains(k.path)) << messages[0].text.toStdString();
      EXPECT_TRUE(messages[0].text.contains(fault.expected)) << messages[0].text.toStdString();
      EXPECT_TRUE(Snapshot::Take() == before);
      expectKept();
    }
    clearPath(k.path);
    messages.clear();
  }
};

TEST_P(BrokenTablesTest, EachGivesItsWarningAndTheWindowStaysUsable) {
  const Kind kind = GetParam();
  const KindInfo k = InfoOf(kind);
  Form6* start = startWindow;

  if (kind == Kind::Unrestricted) {
    Click(start->Command1);
    Form1* f = ExistingAs<Form1>(WindowId::Form1);
    ASSERT_NE(f, nullptr) << notOpened("unrestricted");
    auto loadGood = [&](const QString& name, double collisionScale) {
      Click(f->Command6);
      ClickFile(f->File1, name);
      Click(f->Command2);
      ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
      ASSERT_EQ(f->List1->count(), 97);
      EXPECT_NEAR(TableSet.collision[1], FixtureCollision(0.001, collisionScale), 1e-5);
    };
    for (const Fault& fault : Faults()) {
      SCOPED_TRACE(fault.name);
      loadGood("Lead.stp", 0.7);
      expectFault(
          fault, k,
          [&] {
            Click(f->Command6);  // Reset: the lists are read again and can be used
            ClickFile(f->File1, "Broken.stp");
          },
          [&] { Click(f->Command2); },
          [&] {
            EXPECT_EQ(f->List1->count(), 97);
            EXPECT_TRUE(NoBadNumberShown(f->List1));
            EXPECT_EQ(TableSet.CurrentDataFile, k.path);
            EXPECT_NEAR(TableSet.collision[1], FixtureCollision(0.001, 0.9), 1e-5);
            EXPECT_EQ(f->Text1->text(), QString(fault.name) == QLatin1String("a Latin-1 title line")
                                            ? QStringLiteral(" M\u00C4TERIAL")
                                            : QStringLiteral(" BROKEN"));
          },
          [&] {
            EXPECT_EQ(f->List1->count(), 0);
            EXPECT_FALSE(f->Command3->isEnabled());
            EXPECT_TRUE(f->File1->isEnabled());
            EXPECT_EQ(TableSet.chartFlags[1], 0);
          });
      if (HasFatalFailure()) return;
      loadGood("Aluminum.stp", 1.0);
    }
  } else if (kind == Kind::Air) {
    auto openRestricted = [&] {
      Click(start->Command2);
      Form7* f = ExistingAs<Form7>(WindowId::Form7);
      ASSERT_NE(f, nullptr) << notOpened("restricted");
      ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
      ASSERT_TRUE(f->isVisible());
      Click(f->Command1);  // back to the start window
    };
    for (const Fault& fault : Faults()) {
      SCOPED_TRACE(fault.name);
      dir.write(k.path, GoodFile(kind));
      openRestricted();
      ASSERT_FALSE(HasFatalFailure());
      expectFault(
          fault, k, [] {}, [&] { Click(start->Command2); },
          [&] {
            Form7* f = ExistingAs<Form7>(WindowId::Form7);
            ASSERT_NE(f, nullptr) << notOpened("restricted");
            EXPECT_TRUE(f->isVisible());
            for (int i = 1; i <= kRestrictedRows; ++i) ASSERT_GT(TableSet.airRestricted[i], 0.0);
            Click(f->Command1);
          },
          [&] {
            EXPECT_TRUE(start->isVisible());
            Form7* f = ExistingAs<Form7>(WindowId::Form7);
            ASSERT_NE(f, nullptr) << "the restricted window of the first opening is gone";
            EXPECT_FALSE(f->isVisible());
          });
      if (HasFatalFailure()) return;
      dir.write(k.path, GoodFile(kind));
      openRestricted();
      EXPECT_NEAR(TableSet.airRestricted[1], FixtureRestricted(0.01, 1.1), 1e-5);
    }
  } else {
    Click(start->Command2);
    Form7* f = ExistingAs<Form7>(WindowId::Form7);
    ASSERT_NE(f, nullptr) << notOpened("restricted");
    FileListBox* list = kind == Kind::RestrictedElement ? f->File1 : f->File2;
    const QString name = QFileInfo(k.path).fileName();
    auto loadGood = [&] {
      Click(f->Command4);
      ClickFile(f->File2, "Water, Liquid.rsc");
      Click(f->Command2);
      ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
      ASSERT_EQ(f->List1->count(), 81);
      EXPECT_NEAR(TableSet.restricted[1], FixtureRestricted(0.01, 1.2), 1e-5);
    };
    for (const Fault& fault : Faults()) {
      SCOPED_TRACE(fault.name);
      loadGood();
      expectFault(
          fault, k,
          [&] {
            Click(f->Command4);  // the lists are read again
            ClickFile(list, name);
          },
          [&] { Click(f->Command2); },
          [&] {
            EXPECT_EQ(f->List1->count(), 81);
            EXPECT_TRUE(NoBadNumberShown(f->List1));
            EXPECT_NEAR(TableSet.restricted[1], FixtureRestricted(0.01, 0.9), 1e-5);
            EXPECT_EQ(f->Text4->text(), kind == Kind::RestrictedElement ? "---" : "");
          },
          [&] {
            EXPECT_EQ(f->List1->count(), 0);
            EXPECT_FALSE(f->Command3->isEnabled());
            EXPECT_TRUE(list->isEnabled());
            EXPECT_EQ(TableSet.chartFlags[2], 0);
          });
      if (HasFatalFailure()) return;
      loadGood();
    }
  }
}

// A folder named like a table file is not offered in the file list at all.
TEST_F(WindowTest, AFolderNamedLikeATableIsNotListed) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("STP/Folder.stp"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("RSC/Folder.rsc"));
  Click(startWindow->Command1);
  Form1* unrestricted = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(unrestricted, nullptr) << notOpened("unrestricted");
  EXPECT_EQ(unrestricted->File1->fileNames(), (QStringList{"Aluminum.stp", "Lead.stp"}));
  Click(unrestricted->Command1);
  Click(startWindow->Command2);
  Form7* restricted = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(restricted, nullptr) << notOpened("restricted");
  EXPECT_EQ(restricted->File2->fileNames(), (QStringList{"Air.rsc", "Water, Liquid.rsc"}));
  EXPECT_TRUE(messages.empty());
}

// The air reference cut at every byte of its last two rows and of its trailer, through the
// start window's button: a file that ends before its trailer item begins is refused (its last
// value may have been cut), and whatever loads holds the values of the whole file.
TEST_F(WindowTest, AnAirReferenceCutNearItsEndIsRefused) {
  QFile committed(QStringLiteral(VESTREL_TABLES_DIR "/RSC/Air.rsc"));
  ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
  const QByteArray whole = committed.readAll();
  const QString path = QStringLiteral("RSC/Air.rsc");
  Form6* start = WindowAs<Form6>(WindowId::Form6);
  dir.write(path, whole);
  Click(start->Command2);
  ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
  const auto wholeAir = TableSet.airRestricted;
  Form7* opened = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(opened, nullptr) << "the restricted window did not open on the whole air file";
  Click(opened->Command1);

  // The start of row 80, and of the trailer after row 81's line end.
  const qsizetype trailer = whole.lastIndexOf('\n', whole.size() - 2) + 1;
  const qsizetype row80 = whole.lastIndexOf('\n', whole.lastIndexOf('\n', trailer - 2) - 1) + 1;
  for (qsizetype cut = row80; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut - row80);
    dir.write(path, whole.left(cut));
    TableSet.airRestricted.fill(0.5);
    const Snapshot before = Snapshot::Take();
    messages.clear();
    Click(start->Command2);
    Form7* form7 = ExistingAs<Form7>(WindowId::Form7);
    ASSERT_NE(form7, nullptr) << "the restricted window is gone";
    if (cut <= trailer) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].kind, MessageKind::Warning);
      EXPECT_TRUE(messages[0].text.contains(path)) << messages[0].text.toStdString();
      EXPECT_TRUE(Snapshot::Take() == before);
      EXPECT_FALSE(form7->isVisible());
      EXPECT_TRUE(start->isVisible());
    } else if (messages.empty()) {
      // Cut inside the trailer item: what is left of it still reads as a number.
      EXPECT_EQ(TableSet.airRestricted, wholeAir);
      ASSERT_TRUE(form7->isVisible());
      Click(form7->Command1);
    }
  }
}

// A tiny air value that is still a normal number loads, but a table whose ratio to it is too
// large for a double is refused instead of showing "inf".
TEST_F(WindowTest, ARatioTooLargeForADoubleIsRefused) {
  const KindInfo air = InfoOf(Kind::Air);
  dir.write(air.path, WithItem(GoodFile(Kind::Air), LineOfRow(air, kRow), 2, "1e-30"));
  const QString water = QStringLiteral("RSC/Water, Liquid.rsc");
  dir.write(water, WithItem(RestrictedFixture(false, 1.2), LineOfRow(air, kRow), 2, "1e300"));
  Click(WindowAs<Form6>(WindowId::Form6)->Command2);
  ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
  Form7* f = ExistingAs<Form7>(WindowId::Form7);
  ASSERT_NE(f, nullptr) << "the restricted window is not open";
  ClickFile(f->File2, "Water, Liquid.rsc");
  const Snapshot before = Snapshot::Take();
  Click(f->Command2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(water)) << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Line %1:").arg(LineOfRow(air, kRow) + 1)))
      << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("too large or too small")))
      << messages[0].text.toStdString();
  EXPECT_TRUE(Snapshot::Take() == before);
  EXPECT_EQ(f->List1->count(), 0);
}

// While it lives, the process may take at most `bytes` more data memory than it holds now
// (RLIMIT_DATA): should a read not be bounded, it ends in std::bad_alloc, the abort that was
// reported, instead of taking the machine's memory first.
class DataGrowthLimit {
 public:
  explicit DataGrowthLimit(rlim_t bytes) {
    getrlimit(RLIMIT_DATA, &saved_);
    QFile statm(QStringLiteral("/proc/self/statm"));  // sizes in pages; the 6th is data + stack
    const QList<QByteArray> pages =
        statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ') : QList<QByteArray>();
    if (pages.size() < 6) return;
    const auto held = static_cast<rlim_t>(LeadingNumber(QString::fromLatin1(pages[5]))) *
                      static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    rlimit limit = saved_;
    limit.rlim_cur = std::min(saved_.rlim_max, held + bytes);
    set_ = setrlimit(RLIMIT_DATA, &limit) == 0;
  }
  ~DataGrowthLimit() {
    if (set_) setrlimit(RLIMIT_DATA, &saved_);
  }
  DataGrowthLimit(const DataGrowthLimit&) = delete;
  DataGrowthLimit& operator=(const DataGrowthLimit&) = delete;

 private:
  rlimit saved_{};
  bool set_ = false;
};

// A table file that is a link to a file that reports no size and never ends
// (/proc/self/pagemap), chosen in the unrestricted window and loaded with OK: one warning
// names the file and says it is too large for a table file, TableSet keeps what it held and
// the window goes on loading tables.
TEST_F(WindowTest, ALinkToAFileWithoutEndIsRefusedAsTooLarge) {
  const QString endless = QStringLiteral("/proc/self/pagemap");
  ASSERT_TRUE(QFileInfo(endless).isReadable()) << "no " << endless.toStdString() << " here";
  const QString path = QStringLiteral("STC/Pagemap.stc");
  ASSERT_TRUE(QFile::link(endless, dir.path() + QLatin1Char('/') + path));
  Click(startWindow->Command1);
  Form1* f = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  ClickFile(f->File1, QStringLiteral("Lead.stp"));
  Click(f->Command2);
  ASSERT_TRUE(messages.empty()) << lastMessage().toStdString();
  Click(f->Command6);  // Reset: the lists can be used again
  const Snapshot before = Snapshot::Take();
  {
    const DataGrowthLimit limit(rlim_t{256} << 20);
    ClickFile(f->File2, QStringLiteral("Pagemap.stc"));
    Click(f->Command2);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Warning);
  EXPECT_TRUE(messages[0].text.contains(path)) << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("too large")))
      << messages[0].text.toStdString();
  EXPECT_TRUE(Snapshot::Take() == before);
  EXPECT_TRUE(f->isVisible());

  Click(f->Command6);
  ClickFile(f->File1, QStringLiteral("Aluminum.stp"));
  Click(f->Command2);
  EXPECT_EQ(messages.size(), 1u) << lastMessage().toStdString();
  EXPECT_EQ(f->List1->count(), 97);
  EXPECT_NEAR(TableSet.collision[1], FixtureCollision(0.001, 1.0), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(AllTableKinds, BrokenTablesTest,
                         testing::Values(Kind::Unrestricted, Kind::RestrictedCompound,
                                         Kind::RestrictedElement, Kind::Air),
                         [](const testing::TestParamInfo<Kind>& info) {
                           switch (info.param) {
                             case Kind::Unrestricted:
                               return std::string("Unrestricted");
                             case Kind::RestrictedCompound:
                               return std::string("RestrictedCompound");
                             case Kind::RestrictedElement:
                               return std::string("RestrictedElement");
                             case Kind::Air:
                               break;
                           }
                           return std::string("AirReference");
                         });

}  // namespace
