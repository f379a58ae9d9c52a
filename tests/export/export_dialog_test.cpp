#include "export/export_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "support/export_tables.h"
#include "support/fixtures.h"
#include "ui/messages.h"
#include "ui/registry.h"

namespace {

struct Message {
  MessageKind kind;
  QString text;
  bool operator==(const Message&) const = default;
};

void PrintTo(const Message& m, std::ostream* os) {
  const char* kinds[] = {"warning ", "confirmation ", "question "};
  *os << kinds[static_cast<int>(m.kind)] << '"' << m.text.toStdString() << '"';
}

WindowId IdOf(TableFamily family) {
  return family == TableFamily::Unrestricted ? WindowId::Form5 : WindowId::Form11;
}

class ExportDialogTest : public testing::TestWithParam<TableFamily> {
 protected:
  void SetUp() override {
    tables_.writeStandardSet();
    LoadFamilyTable(tables_.path(), GetParam());
    RegisterExportWindows(tables_.path());
    SetMessageSink([this](MessageKind kind, const QString& text) {
      messages_.push_back({kind, text});
    });
    ASSERT_TRUE(out_.isValid());
  }

  void TearDown() override {
    UnloadAllWindows();
    SetMessageSink({});
    SetAnswerSource({});
  }

  // The export button of the working window; nullptr when the dialog did not open, which
  // the caller checks.
  ExportDialog* Open() {
    if (GetParam() == TableFamily::Unrestricted) {
      OpenForm5();
    } else {
      OpenForm11();
    }
    auto* dialog = qobject_cast<ExportDialog*>(ExistingWindow(IdOf(GetParam())));
    if (dialog != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    return dialog;
  }

  // Opens the dialog on the output folder.
  ExportDialog* OpenOnOutput() {
    ExportDialog* dialog = Open();
    if (dialog != nullptr) dialog->Dir1->setPath(out_.path());
    return dialog;
  }

  static void Type(TextBox* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }
  static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static void ClickItem(QListWidget* list, const QString& text, bool twice = false) {
    const auto found = list->findItems(text, Qt::MatchContains);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Near the item's left end: the middle of a long name lies beyond the list's edge.
    const QRect item = list->visualItemRect(found.first());
    const QPoint at(std::min(item.center().x(), item.left() + 20), item.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // A double click is a click followed by the double-click event.
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  static QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

  QString OutPath(const QString& name) const { return out_.filePath(name); }
  QByteArray Read(const QString& name) const {
    QFile f(OutPath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile f(OutPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  }
  QStringList OutFiles() const { return QDir(out_.path()).entryList(QDir::Files, QDir::Name); }

  // The CSV line of a tabulated energy of the standard set, formatted independently.
  QByteArray ExpectedLine(double E) const {
    const bool unrestricted = GetParam() == TableFamily::Unrestricted;
    const double scale = unrestricted ? 1.0 : 1.2;  // Aluminum.stp, Water, Liquid.rsc
    const double second = unrestricted ? FixtureRadiative(E, scale) : FixtureRestricted(E, scale);
    return QString::asprintf(" %.4E, %.4E, %.4E\r\n", E, FixtureCollision(E, scale), second)
        .toLatin1();
  }
  QByteArray Header() const { return CsvHeader(GetParam()).toLatin1() + "\r\n"; }
  QString SavedMessage() const {
    return GetParam() == TableFamily::Unrestricted
               ? QStringLiteral(" Data was saved in csv format")
               : QStringLiteral(" Data was saved in csv format ");
  }

  TableSetGuard tableSet_;
  TableDir tables_;
  QTemporaryDir out_;
  std::vector<Message> messages_;
};

TEST_P(ExportDialogTest, OpeningSetsTheDefaultsAndKeepsTheFolder) {
  ExportDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  const bool unrestricted = GetParam() == TableFamily::Unrestricted;
  EXPECT_EQ(dialog->windowTitle(), unrestricted ? "Data Table (Unrestricted)" : "Data Table");
  EXPECT_EQ(dialog->size(), unrestricted ? QSize(749, 775) : QSize(759, 776));
  EXPECT_EQ(dialog->Label16 != nullptr, unrestricted);
  EXPECT_EQ(dialog->Label12->text(), unrestricted ? "Collision" : "Unrestricted");
  EXPECT_EQ(dialog->Label14->text(), unrestricted ? "Radiative" : "Restricted");
  EXPECT_FALSE(dialog->windowIcon().isNull());

  auto expectDefaults = [&] {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Text1->text(), "0.1");
    EXPECT_EQ(dialog->Text2->text(), "");
    EXPECT_EQ(dialog->Text3->text(), "0.1");
    EXPECT_EQ(dialog->Text4->text(), "10");
    EXPECT_EQ(dialog->List1->count(), 0);
    EXPECT_FALSE(dialog->Command1->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), dialog->Text2);
    EXPECT_EQ(dialog->File1->path(), dialog->Dir1->path());
  };
  expectDefaults();
  EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(QDir::homePath()));
  EXPECT_EQ(dialog->Drive1->count(), QDir::drives().size());
  EXPECT_GE(dialog->Drive1->currentIndex(), 0);

  // Work in the dialog, then Cancel: the next opening resets everything but the folder.
  Write("old.csv", "x");
  dialog->Dir1->setPath(out_.path());
  Type(dialog->Text4, "0.5");
  Type(dialog->Text2, "name");
  Click(dialog->Command3);
  ASSERT_EQ(dialog->List1->count(), 5);
  Click(dialog->Command2);
  EXPECT_FALSE(dialog->isVisible());

  EXPECT_EQ(Open(), dialog);
  expectDefaults();
  EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(out_.path()));
  EXPECT_EQ(dialog->File1->fileNames(), QStringList{"old.csv"});
  EXPECT_TRUE(messages_.empty());
}

// Escape is Cancel, whichever control has the focus: the dialog is hidden with nothing written
// and no message, and the next opening resets everything but the folder, as after Cancel.
TEST_P(ExportDialogTest, EscapeIsCancelFromEveryControl) {
  Write("old.csv", "x");
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  const std::vector<QWidget*> controls = {dialog->Text3,    dialog->Text4,  dialog->Text1,
                                          dialog->Command3, dialog->Drive1, dialog->Dir1,
                                          dialog->File1,    dialog->Text2,  dialog->Command1,
                                          dialog->Command2, dialog->List1};
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->metaObject()->className());
    ASSERT_EQ(Open(), dialog);
    Type(dialog->Text4, "0.5");
    Type(dialog->Text2, "escaped");
    Click(dialog->Command3);
    ASSERT_EQ(dialog->List1->count(), 5);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Escape);  // the key goes to the control, as to the focus
    EXPECT_FALSE(dialog->isVisible());
  }
  EXPECT_EQ(Open(), dialog);
  EXPECT_EQ(dialog->Text2->text(), "");
  EXPECT_EQ(dialog->Text4->text(), "10");
  EXPECT_EQ(dialog->List1->count(), 0);
  EXPECT_FALSE(dialog->Command1->isEnabled());
  EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(out_.path()));
  EXPECT_EQ(OutFiles(), QStringList{"old.csv"});
  EXPECT_EQ(Read("old.csv"), "x");
  EXPECT_TRUE(messages_.empty());
}

// The export button of a dialog that is already open, minimised or behind another window,
// brings it forward with its defaults.
TEST_P(ExportDialogTest, OpeningAnOpenDialogBringsItForward) {
  ExportDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  QWidget other;
  other.show();
  for (bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "minimised" : "behind");
    Type(dialog->Text4, "5");
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    if (minimised) dialog->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(Open(), dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_FALSE(dialog->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(dialog->Text4->text(), "10");
    EXPECT_EQ(QApplication::focusWidget(), dialog->Text2);
  }
}

TEST_P(ExportDialogTest, CalculationListsTheRowsAndEnablesSave) {
  ExportDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Click(dialog->Command3);
  const QStringList lines = Lines(dialog->List1);
  ASSERT_EQ(lines.size(), 100);
  EXPECT_TRUE(lines.front().startsWith("1.0000E-01  ")) << lines.front().toStdString();
  EXPECT_TRUE(lines.back().startsWith("1.0000E+01  ")) << lines.back().toStdString();
  for (const QString& line : lines) EXPECT_EQ(line.size(), 34) << line.toStdString();
  EXPECT_TRUE(dialog->Command1->isEnabled());
  EXPECT_TRUE(messages_.empty());

  struct Case {
    const char *start, *end, *interval;
    int rows;
    const char* endShown;   // the end energy box afterwards
    const char* last = "";  // the beginning of the last line
  };
  const Case cases[] = {
      {"0.1", "0.7", "0.1", 7, "0.7", "7.0000E-01"},  // counted in keV
      {"1", "1", "0.1", 1, "1"},
      {"2", "1", "0.1", 0, "1"},                             // no rows
      {"0.1", "-5", "0.1", 0, "-5"},                         // no rows either
      {"0.1", "5.1", "0.001", 5001, "5.1", "5.1000E+00"},    // exactly the most rows
      {"0.1", "5.101", "0.001", 5001, "5.1", "5.1000E+00"},  // one row more: cut, the end
      {"0.1", "10", "0.001", 5001, "5.1", "5.1000E+00"},     // box rewritten
      {"10", "9.5", "-0.1", 6, "9.5", "9.5000E+00"},         // falling energies
      {"10", "4.999", "-0.001", 5001, "5", "5.0000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.interval);
    Type(dialog->Text3, c.start);
    Type(dialog->Text4, c.end);
    Type(dialog->Text1, c.interval);
    Click(dialog->Command3);
    ASSERT_EQ(dialog->List1->count(), c.rows);
    EXPECT_EQ(dialog->Text4->text(), c.endShown);
    EXPECT_TRUE(dialog->Command1->isEnabled());
    if (c.rows > 0) {
      EXPECT_TRUE(dialog->List1->item(c.rows - 1)->text().startsWith(c.last))
          << dialog->List1->item(c.rows - 1)->text().toStdString();
    }
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_P(ExportDialogTest, SaveWritesTheTableAndHides) {
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text4, "0.2");
  Type(dialog->Text2, "result");
  Click(dialog->Command3);
  ASSERT_EQ(dialog->List1->count(), 2);
  Click(dialog->Command1);

  EXPECT_EQ(Read("result.csv"), Header() + ExpectedLine(0.1) + ExpectedLine(0.2));
  EXPECT_EQ(messages_, (std::vector<Message>{{MessageKind::Confirmation, SavedMessage()}}));
  EXPECT_FALSE(dialog->isVisible());
}

// A negative interval lists and saves the rows from the start down to the end: the file of
// 10 MeV down to 9.5 MeV holds, byte for byte, the lines of 9.5 MeV up to 10 MeV in reverse.
// A range against the interval's direction gives no rows; a row at 0 MeV or below is refused.
TEST_P(ExportDialogTest, FallingAndEmptyTablesAreListedAndSaved) {
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  auto saveTable = [&](const char* start, const char* end, const char* interval, const char* name) {
    dialog = OpenOnOutput();
    ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
    Type(dialog->Text3, start);
    Type(dialog->Text4, end);
    Type(dialog->Text1, interval);
    Click(dialog->Command3);
    Type(dialog->Text2, name);
    Click(dialog->Command1);
  };
  saveTable("10", "9.5", "-0.1", "down");
  const QStringList listed = Lines(dialog->List1);
  ASSERT_EQ(listed.size(), 6);
  const char* energies[] = {"1.0000E+01", "9.9000E+00", "9.8000E+00",
                            "9.7000E+00", "9.6000E+00", "9.5000E+00"};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(listed[i].startsWith(energies[i])) << i;
  saveTable("9.5", "10", "0.1", "up");
  const QList<QByteArray> down = Read("down.csv").split('\n');
  QList<QByteArray> up = Read("up.csv").split('\n');
  ASSERT_EQ(down.size(), 1 + 6 + 1);
  ASSERT_EQ(up.size(), down.size());
  std::reverse(up.begin() + 1, up.end() - 1);  // the data lines
  EXPECT_EQ(down, up);
  EXPECT_TRUE(down[1].startsWith(" 1.0000E+01,")) << down[1].toStdString();
  EXPECT_TRUE(down[6].startsWith(" 9.5000E+00,")) << down[6].toStdString();
  EXPECT_EQ(Read("down.csv").left(Header().size()), Header());

  saveTable("0.1", "-5", "0.1", "none");
  EXPECT_EQ(dialog->List1->count(), 0);
  EXPECT_EQ(Read("none.csv"), Header());
  EXPECT_EQ(messages_, std::vector<Message>(3, {MessageKind::Confirmation, SavedMessage()}));

  messages_.clear();
  saveTable("0.1", "-5", "-0.1", "zero");
  // Calculation refuses; Save stays disabled.
  ASSERT_EQ(messages_,
            (std::vector<Message>{{MessageKind::Warning, RowEnergyNotPositiveMessage(0)}}));
  EXPECT_TRUE(messages_[0].text.contains("row at 0 MeV")) << messages_[0].text.toStdString();
  EXPECT_EQ(dialog->List1->count(), 0);
  EXPECT_FALSE(dialog->Command1->isEnabled());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(QFile::exists(OutPath("zero.csv")));
}

// Save cuts the table by itself: a longer end typed after a short Calculation gives a file
// of rows 0 to 5000, and the end box then shows the last row's energy.
TEST_P(ExportDialogTest, SaveCutsALongerRangeAndRewritesTheEndBox) {
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text4, "0.2");
  Type(dialog->Text1, "0.001");
  Click(dialog->Command3);
  ASSERT_EQ(dialog->List1->count(), 101);
  EXPECT_EQ(dialog->Text4->text(), "0.2");

  Type(dialog->Text4, "5.101");  // rows 0 to 5001 asked for
  Type(dialog->Text2, "long");
  Click(dialog->Command1);
  EXPECT_EQ(messages_, (std::vector<Message>{{MessageKind::Confirmation, SavedMessage()}}));
  EXPECT_EQ(dialog->Text4->text(), "5.1");
  EXPECT_EQ(dialog->List1->count(), 101);  // the list is not touched
  const QList<QByteArray> lines = Read("long.csv").split('\n');
  ASSERT_EQ(lines.size(), 1 + 5001 + 1);  // header, rows 0 to 5000, nothing after the last CR LF
  EXPECT_EQ(lines[0] + '\n', Header());
  EXPECT_TRUE(lines[1].startsWith(" 1.0000E-01,")) << lines[1].toStdString();
  EXPECT_TRUE(lines[5001].startsWith(" 5.1000E+00,")) << lines[5001].toStdString();
  EXPECT_TRUE(lines.last().isEmpty());
}

// The C library in the "C" locale while it lives, then back in the locale it was in.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
  ~CLocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  std::string previous_;
};

// Whatever the desktop's locale (the test programs run again under decimal-comma locales),
// the defaults give 100 rows and the file holds the bytes computed in the "C" locale, with
// "." as the decimal point of every number.
TEST_P(ExportDialogTest, TheSavedFileIsTheSameInEveryLocale) {
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text2, "defaults");
  Click(dialog->Command3);
  EXPECT_EQ(dialog->List1->count(), 100);
  Click(dialog->Command1);
  const QByteArray saved = Read("defaults.csv");

  QByteArray inC;
  {
    CLocaleScope c;
    EqualIntervalTable table;
    ASSERT_TRUE(ComputeExportTable(
        GetParam(), {QStringLiteral("0.1"), QStringLiteral("10"), QStringLiteral("0.1")}, &table,
        nullptr));
    inC = ExportCsvBytes(GetParam(), table);
  }
  EXPECT_EQ(saved, inC);
  const QList<QByteArray> lines = saved.split('\n');
  ASSERT_EQ(lines.size(), 1 + 100 + 1);
  const QRegularExpression row(
      QStringLiteral(R"(^( \d\.\d{4}E[+-]\d\d,){2} \d\.\d{4}E[+-]\d\d\r$)"));
  for (qsizetype k = 1; k <= 100; ++k) {
    EXPECT_TRUE(row.match(QString::fromLatin1(lines[k])).hasMatch()) << lines[k].toStdString();
  }
}

TEST_P(ExportDialogTest, SaveRecomputesFromTheBoxesAndOverwrites) {
  Write("result.csv", QByteArray(1000, 'x'));
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text4, "0.2");
  Click(dialog->Command3);
  Type(dialog->Text4, "0.3");
  Type(dialog->Text2, "result");
  Click(dialog->Command1);
  EXPECT_EQ(dialog->List1->count(), 2);  // the list is not touched
  EXPECT_EQ(Read("result.csv"),
            Header() + ExpectedLine(0.1) + ExpectedLine(0.2) + ExpectedLine(0.3));

  // End below start: no rows, and the file holds the header alone.
  dialog = Open();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text3, "2");
  Type(dialog->Text4, "1");
  Click(dialog->Command3);
  EXPECT_EQ(dialog->List1->count(), 0);
  Type(dialog->Text2, "empty");
  Click(dialog->Command1);
  EXPECT_EQ(Read("empty.csv"), Header());
  EXPECT_EQ(OutFiles(), (QStringList{"empty.csv", "result.csv"}));
}

TEST_P(ExportDialogTest, RefusalsLeaveListFileAndSaveAsTheyWere) {
  struct Case {
    const char* what;
    bool save;  // press Save, else Calculation
    QString start = "0.1", end = "10", interval = "0.1", name = "keep";
    QString message;  // the warning, or its beginning
    std::function<void(ExportDialog*)> prepare = {};
  };
  const QString notSaved = QStringLiteral(" The file could not be saved: ");
  const QString otherTable = QStringLiteral("other table");
  std::vector<Case> cases = {
      {"empty interval", false, "0.1", "10", "", "keep", kInputAllColumnMessage},
      {"empty start", true, "", "10", "0.1", "keep", kInputAllColumnMessage},
      {"empty name", true, "0.1", "10", "0.1", "", kInputAllColumnMessage},
      {"interval 0", false, "0.1", "10", "0", "keep", kIntervalZeroMessage},
      {"interval -0", true, "0.1", "10", "-0", "keep", kIntervalZeroMessage},
      {"start 0", false, "0", "10", "0.1", "keep", RowEnergyNotPositiveMessage(0)},
      {"blank start", true, " ", "10", "0.1", "keep", RowEnergyNotPositiveMessage(0)},
      {"start -1", false, "-1", "10", "0.1", "keep", RowEnergyNotPositiveMessage(-1)},
      {"down to -5", true, "0.1", "-5", "-0.1", "keep", RowEnergyNotPositiveMessage(0)},
      {"above the table", false, "999", "1001", "1", "keep", AboveTableMessage(1001, 1000)},
      {"above the table", true, "999", "1001", "1", "keep", AboveTableMessage(1001, 1000)},
      {"too large", false, "1e400", "10", "0.1", "keep", kNumberTooLargeMessage},
      {"too large", true, "0.1", "1e306", "0.1", "keep", kNumberTooLargeMessage},
      {"name with folder", true, "0.1", "10", "0.1", "sub/keep", kFileNameMessage},
      {"name with backslash", true, "0.1", "10", "0.1", "a\\keep", kFileNameMessage},
      {"name .", true, "0.1", "10", "0.1", ".", kFileNameMessage},
      {"name ..", true, "0.1", "10", "0.1", "..", kFileNameMessage},
      {"folder gone", true, "0.1", "10", "0.1", "keep", notSaved,
       [this](ExportDialog* d) { d->Dir1->setPath(OutPath("gone")); }},
      {"folder in the way", true, "0.1", "10", "0.1", "box", notSaved,
       [this](ExportDialog*) { ASSERT_TRUE(QDir(out_.path()).mkpath("box.csv")); }},
      {"other table", false, "0.1", "10", "0.1", "keep", OtherTableLoadedMessage(GetParam()),
       [this](ExportDialog*) { LoadFamilyTable(tables_.path(), OtherFamily(GetParam())); }},
      {"other table", true, "0.1", "10", "0.1", "keep", OtherTableLoadedMessage(GetParam()),
       [this](ExportDialog*) { LoadFamilyTable(tables_.path(), OtherFamily(GetParam())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.save ? " (Save)" : " (Calculation)"));
    LoadFamilyTable(tables_.path(), GetParam());
    Write("keep.csv", "old\r\n");
    ExportDialog* dialog = OpenOnOutput();
    ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
    Click(dialog->Command3);
    const QStringList before = Lines(dialog->List1);
    ASSERT_EQ(before.size(), 100);
    messages_.clear();

    if (c.prepare) c.prepare(dialog);
    Type(dialog->Text3, c.start);
    Type(dialog->Text4, c.end);
    Type(dialog->Text1, c.interval);
    Type(dialog->Text2, c.name);
    Click(c.save ? static_cast<QAbstractButton*>(dialog->Command1) : dialog->Command3);

    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages_[0].text.startsWith(c.message)) << messages_[0].text.toStdString();
    EXPECT_EQ(Lines(dialog->List1), before);
    EXPECT_TRUE(dialog->Command1->isEnabled());
    EXPECT_EQ(dialog->Text4->text(), c.end);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Read("keep.csv"), "old\r\n");
    EXPECT_EQ(OutFiles(), QStringList{"keep.csv"});
  }
}

TEST_P(ExportDialogTest, ARefusalBeforeTheFirstCalculationKeepsSaveDisabled) {
  ExportDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text1, "0");
  Click(dialog->Command3);
  EXPECT_EQ(messages_, (std::vector<Message>{{MessageKind::Warning, kIntervalZeroMessage}}));
  EXPECT_EQ(dialog->List1->count(), 0);
  EXPECT_FALSE(dialog->Command1->isEnabled());
}

TEST_P(ExportDialogTest, FileAndFolderListsChooseTheTarget) {
  Write("data.csv", "old");
  Write("Notes.CSV", "old");
  Write("skip.txt", "old");
  ASSERT_TRUE(QDir(out_.path()).mkpath("sub"));
  Write("sub/inner.csv", "old");
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  EXPECT_EQ(dialog->File1->fileNames(), (QStringList{"data.csv", "Notes.CSV"}));

  ClickItem(dialog->File1, "Notes.CSV");
  EXPECT_EQ(dialog->Text2->text(), "Notes");

  // Into the subfolder and back up through the folder chain.
  const QString outName = QDir(out_.path()).dirName();
  ClickItem(dialog->Dir1, "sub", true);
  EXPECT_EQ(dialog->Dir1->path(), OutPath("sub"));
  EXPECT_EQ(dialog->File1->fileNames(), QStringList{"inner.csv"});
  ClickItem(dialog->Dir1, outName, true);
  EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(out_.path()));

  // A chosen file is overwritten by Save.
  ClickItem(dialog->File1, "data.csv");
  EXPECT_EQ(dialog->Text2->text(), "data");
  Type(dialog->Text4, "0.1");
  Click(dialog->Command3);
  Click(dialog->Command1);
  EXPECT_EQ(Read("data.csv"), Header() + ExpectedLine(0.1));
}

// The list shows "*.csv" in any case: a file chosen there is saved under its own name while
// the name box still holds it; a name typed by hand gets ".csv".
TEST_P(ExportDialogTest, AChosenFileIsSavedUnderItsOwnName) {
  Write("UPPER.CSV", "old");
  Write("mixed.Csv", "old");
  ExportDialog* dialog = nullptr;
  auto calculate = [&](const char* end) {
    dialog = OpenOnOutput();
    ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
    Type(dialog->Text4, end);
    Click(dialog->Command3);
  };
  ASSERT_NO_FATAL_FAILURE(calculate("0.1"));
  ClickItem(dialog->File1, "UPPER.CSV");
  EXPECT_EQ(dialog->Text2->text(), "UPPER");
  Click(dialog->Command1);
  EXPECT_EQ(Read("UPPER.CSV"), Header() + ExpectedLine(0.1));
  EXPECT_EQ(OutFiles(), (QStringList{"UPPER.CSV", "mixed.Csv"}));

  // Chosen, then another name typed: that name with ".csv"; back to the chosen name: the
  // chosen file.
  ASSERT_NO_FATAL_FAILURE(calculate("0.2"));
  ClickItem(dialog->File1, "mixed.Csv");
  Type(dialog->Text2, "mixed2");
  Click(dialog->Command1);
  EXPECT_EQ(Read("mixed2.csv"), Header() + ExpectedLine(0.1) + ExpectedLine(0.2));
  ASSERT_NO_FATAL_FAILURE(calculate("0.1"));
  ClickItem(dialog->File1, "mixed.Csv");
  Type(dialog->Text2, "mix");
  Type(dialog->Text2, "mixed");
  Click(dialog->Command1);
  EXPECT_EQ(Read("mixed.Csv"), Header() + ExpectedLine(0.1));

  EXPECT_EQ(messages_, std::vector<Message>(3, {MessageKind::Confirmation, SavedMessage()}));

  // After the next opening the name box is empty again: a typed name gets ".csv". One that
  // differs from a listed file's in case alone is asked about first: No writes nothing and
  // leaves the dialog, its boxes, its list and the table it computed as they were; Yes writes
  // the second file.
  ASSERT_NO_FATAL_FAILURE(calculate("0.1"));
  Type(dialog->Text2, "UPPER");
  Type(dialog->Text4, "0.3");
  const QStringList listed = Lines(dialog->List1);
  const auto table = TableSet.exportTable;
  messages_.clear();
  Click(dialog->Command1);
  const Message question{MessageKind::Question,
                         CaseOnlyMessage(QStringLiteral("UPPER.CSV"), QStringLiteral("UPPER.csv"))};
  EXPECT_EQ(messages_, std::vector<Message>{question});
  EXPECT_EQ(OutFiles(), (QStringList{"UPPER.CSV", "mixed.Csv", "mixed2.csv"}));
  EXPECT_EQ(Read("UPPER.CSV"), Header() + ExpectedLine(0.1));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Text2->text(), "UPPER");
  EXPECT_EQ(dialog->Text4->text(), "0.3");
  EXPECT_EQ(Lines(dialog->List1), listed);
  EXPECT_TRUE(dialog->Command1->isEnabled());
  EXPECT_TRUE(TableSet.exportTable == table);

  SetAnswerSource([](const QString&) { return true; });
  messages_.clear();
  Click(dialog->Command1);
  EXPECT_EQ(messages_,
            (std::vector<Message>{question, {MessageKind::Confirmation, SavedMessage()}}));
  EXPECT_EQ(OutFiles(), (QStringList{"UPPER.CSV", "UPPER.csv", "mixed.Csv", "mixed2.csv"}));
  EXPECT_EQ(Read("UPPER.CSV"), Header() + ExpectedLine(0.1));
  EXPECT_EQ(Read("UPPER.csv"),
            Header() + ExpectedLine(0.1) + ExpectedLine(0.2) + ExpectedLine(0.3));

  // A name listed in another case is asked about however it is typed.
  ASSERT_NO_FATAL_FAILURE(calculate("0.1"));
  Type(dialog->Text2, "MIXED");
  messages_.clear();
  SetAnswerSource({});
  Click(dialog->Command1);
  EXPECT_EQ(messages_, (std::vector<Message>{
                           {MessageKind::Question, CaseOnlyMessage(QStringLiteral("mixed.Csv"),
                                                                   QStringLiteral("MIXED.csv"))}}));
  EXPECT_EQ(OutFiles(), (QStringList{"UPPER.CSV", "UPPER.csv", "mixed.Csv", "mixed2.csv"}));
}

// A name up to the file system's limit (255 bytes here with ".csv") is saved and overwritten,
// also when chosen from the list; a longer one is refused with a message that says so.
TEST_P(ExportDialogTest, NamesUpToTheLimitAreSavedAndOverwritten) {
  const QString longest(255 - 4, QLatin1Char('n'));
  ExportDialog* dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Type(dialog->Text4, "0.1");
  Click(dialog->Command3);
  Type(dialog->Text2, longest);
  Click(dialog->Command1);
  EXPECT_EQ(Read(longest + ".csv"), Header() + ExpectedLine(0.1));
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "chosen from the list" : "typed");
    dialog = OpenOnOutput();
    ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
    Type(dialog->Text4, chosen ? "0.3" : "0.2");
    Click(dialog->Command3);
    if (chosen) {
      ClickItem(dialog->File1, longest);
    } else {
      Type(dialog->Text2, longest);
    }
    Click(dialog->Command1);
    EXPECT_EQ(Read(longest + ".csv"), Header() + ExpectedLine(0.1) + ExpectedLine(0.2) +
                                          (chosen ? ExpectedLine(0.3) : QByteArray()));
    EXPECT_EQ(OutFiles(), QStringList{longest + ".csv"});  // nothing else left behind
  }
  EXPECT_EQ(messages_, std::vector<Message>(3, {MessageKind::Confirmation, SavedMessage()}));

  messages_.clear();
  dialog = OpenOnOutput();
  ASSERT_NE(dialog, nullptr) << "the export dialog is not open";
  Click(dialog->Command3);
  Type(dialog->Text2, longest + "n");
  Click(dialog->Command1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].kind, MessageKind::Warning);
  // The system's words ("File name too long") are in the desktop's language.
  EXPECT_TRUE(
      messages_[0].text.contains("the name has 256 bytes, the file system takes at most 255"))
      << messages_[0].text.toStdString();
  EXPECT_EQ(OutFiles(), QStringList{longest + ".csv"});
  EXPECT_TRUE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BothDialogs, ExportDialogTest,
                         testing::Values(TableFamily::Unrestricted, TableFamily::Restricted),
                         FamilyParamName);

TEST(ExportDialogs, AreTwoWindowsCreatedOnFirstUse) {
  TableDir tables;
  RegisterExportWindows(tables.path());
  EXPECT_EQ(ExistingWindow(WindowId::Form5), nullptr);
  OpenForm5();
  OpenForm11();
  auto* form5 = qobject_cast<Form5*>(ExistingWindow(WindowId::Form5));
  auto* form11 = qobject_cast<Form11*>(ExistingWindow(WindowId::Form11));
  ASSERT_NE(form5, nullptr) << "the unrestricted export dialog is not open";
  ASSERT_NE(form11, nullptr) << "the restricted export dialog is not open";
  EXPECT_TRUE(form5->isVisible());
  EXPECT_TRUE(form11->isVisible());
  UnloadAllWindows();
}

}  // namespace
