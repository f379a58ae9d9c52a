// Saving a CSV file where the file system refuses it: each refusal is one warning, and no
// existing file is changed, replaced or left half-written.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "equal_interval/equal_interval.h"
#include "export/export_dialog.h"
#include "files/atomic_file.h"
#include "reliability/file_faults.h"
#include "support/export_tables.h"
#include "support/fixtures.h"
#include "support/when_shown.h"
#include "ui/messages.h"
#include "ui/registry.h"

namespace {

const QByteArray kOld = "old\r\n";

class ExportFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    tables_.writeStandardSet();
    LoadFamilyTable(tables_.path(), TableFamily::Unrestricted);
    RegisterExportWindows(tables_.path());
    SetMessageSink([this](MessageKind, const QString& text) { messages_ << text; });
    ASSERT_TRUE(out_.isValid() && devices_.isValid());
  }
  void TearDown() override {
    UnloadAllWindows();
    SetMessageSink({});
  }

  QString out(const QString& name) const { return out_.filePath(name); }
  QByteArray read(const QString& name) const {
    QFile f(out(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  QStringList outEntries() const {
    return QDir(out_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

  // A character device like /dev/full (writes fail: no space left on device) made in our own
  // folder, so that no fault can touch the real one; a FIFO where devices cannot be made.
  QString makeFullDevice() { return makeDevice(QStringLiteral("full"), 7); }
  // The same for a device like /dev/null (minor 3).
  QString makeDevice(const QString& name, unsigned minor) {
    QString path = devices_.filePath(name);
    if (mknod(path.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
      std::printf("[ NOTE     ] cannot make a device node here; a FIFO stands in for it\n");
      EXPECT_EQ(mkfifo(path.toLocal8Bit().constData(), 0666), 0);
    }
    return path;
  }

  // Opens the dialog on the output folder, presses Calculation, types the name (what is not
  // ASCII as an input method enters it) and presses Save.
  void save(const QString& name, const QString& entered = QString()) {
    OpenForm5();
    auto* dialog = qobject_cast<ExportDialog*>(ExistingWindow(WindowId::Form5));
    ASSERT_NE(dialog, nullptr) << "the export dialog did not open";
    dialog->Dir1->setPath(out_.path());
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    dialog->Text2->clear();
    QTest::keyClicks(dialog->Text2, name);
    if (!entered.isEmpty()) {
      QInputMethodEvent commit;
      commit.setCommitString(entered);
      QApplication::sendEvent(dialog->Text2, &commit);
    }
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
  }

  TableSetGuard tableSet_;
  TableDir tables_;
  QTemporaryDir out_, devices_;
  QStringList messages_;
};

TEST_F(ExportFaultsTest, EachRefusalKeepsTheFilesAsTheyWere) {
  const QString notSaved = QStringLiteral(" The file could not be saved: ");
  struct Case {
    const char* what;
    QString name;
    QString start;                                        // the warning's beginning
    QString contains;                                     // and a part of its reason
    std::function<bool()> prepare = [] { return true; };  // false: the row cannot run here
    std::function<void()> check = [] {};
  };
  std::optional<PermissionsEnforced> enforced;
  std::optional<FileSizeLimit> limit;
  const std::vector<Case> cases = {
      {"a name with a folder", "sub/keep", kFileNameMessage, {}},
      {"a name of 300 characters", QString(300, QLatin1Char('n')), notSaved,
       QStringLiteral("too long")},
      {"an existing file in a folder without write permission",
       "keep",
       notSaved,
       {},
       [&] {
         chmod(out_.path().toLocal8Bit().constData(), 0555);
         enforced.emplace();
         return CannotCreateIn(out_.path());
       }},
      {"a new file in a folder without write permission",
       "new",
       notSaved,
       {},
       [&] {
         chmod(out_.path().toLocal8Bit().constData(), 0555);
         enforced.emplace();
         return CannotCreateIn(out_.path());
       }},
      {"a name that leads to a full device",
       "full",
       notSaved,
       {},
       [&] { return QFile::link(makeFullDevice(), out(QStringLiteral("full.csv"))); },
       [&] {
         // The device is still the device, and the name still leads to it.
         EXPECT_FALSE(QFileInfo(devices_.filePath("full")).isFile());
         EXPECT_EQ(QFileInfo(out("full.csv")).symLinkTarget(), devices_.filePath("full"));
       }},
      {"the device filling up during the write", "keep", notSaved,
       QStringLiteral("the device may be full"),
       [&] {
         files::IgnoreFileSizeSignal();  // what the program does first at start
         limit.emplace(1000);            // the table of the default boxes takes 3.7 kB
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile keep(out("keep.csv"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly) && keep.write(kOld) == kOld.size());
    keep.close();
    messages_.clear();
    const bool runs = c.prepare();
    const QStringList before = outEntries();
    if (runs) save(c.name);
    limit.reset();
    enforced.reset();
    chmod(out_.path().toLocal8Bit().constData(), 0755);
    if (!runs) {
      std::printf(
          "[ NOTE     ] row \"%s\" skipped: the folder stays writable here (root whose "
          "override capabilities could not be dropped)\n",
          c.what);
      continue;
    }
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(c.start)) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(c.contains)) << messages_[0].toStdString();
    EXPECT_EQ(read("keep.csv"), kOld);
    EXPECT_EQ(outEntries(), before);  // nothing new, no temporary file left behind
    const QWidget* dialog = ExistingWindow(WindowId::Form5);
    ASSERT_NE(dialog, nullptr) << "the export dialog is gone";
    EXPECT_TRUE(dialog->isVisible());
    c.check();
    QFile::remove(out("full.csv"));
  }
}

// The folder list offers only what can be entered: folders and links to folders, not links
// to a device, a file or nothing, nor a FIFO.
TEST_F(ExportFaultsTest, TheFolderListShowsOnlyFolders) {
  ASSERT_TRUE(QDir(out_.path()).mkdir(QStringLiteral("folder")));
  ASSERT_TRUE(QFile::link(out(QStringLiteral("folder")), out(QStringLiteral("to folder"))));
  ASSERT_TRUE(QFile::link(makeDevice(QStringLiteral("null"), 3), out(QStringLiteral("to null"))));
  QFile file(out(QStringLiteral("file.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ASSERT_TRUE(QFile::link(out(QStringLiteral("file.csv")), out(QStringLiteral("to file"))));
  ASSERT_TRUE(QFile::link(out(QStringLiteral("nothing")), out(QStringLiteral("to nothing"))));
  ASSERT_EQ(mkfifo(out(QStringLiteral("fifo")).toLocal8Bit().constData(), 0666), 0);

  OpenForm5();
  auto* dialog = static_cast<ExportDialog*>(Window(WindowId::Form5));
  dialog->Dir1->setPath(out_.path());
  QStringList listed;
  for (int row = 0; row < dialog->Dir1->count(); ++row) {
    const QString path = dialog->Dir1->pathAt(row);
    if (path.startsWith(out_.path() + QLatin1Char('/'))) listed << QFileInfo(path).fileName();
  }
  EXPECT_EQ(listed, (QStringList{QStringLiteral("folder"), QStringLiteral("to folder")}));
  EXPECT_TRUE(messages_.isEmpty());
}

// Save never writes over a table or into a table folder of the data folder in use, through a
// link or otherwise: each such name is refused with one warning naming the table file or
// folder, and the table folders, the output folder and the dialog stay as they were.
TEST_F(ExportFaultsTest, NoSaveLandsOnATable) {
  const QString tables = tables_.path();
  const QString table = tables + QStringLiteral("/RSC/Water, Liquid.rsc");
  ASSERT_TRUE(QFile::link(table, out(QStringLiteral("rsclink.csv"))));
  ASSERT_TRUE(QFile::link(tables + QStringLiteral("/STP/new.csv"), out(QStringLiteral("new.csv"))));
  ASSERT_TRUE(QFile::link(out(QStringLiteral("rsclink.csv")), out(QStringLiteral("chain.csv"))));
  ASSERT_TRUE(QFile::link(tables + QStringLiteral("/RST"), out(QStringLiteral("tables"))));
  struct Case {
    const char* what;
    QString folder;  // chosen in the folder list
    QString name;    // typed
    QString named;   // the table file or folder the warning names
  };
  const Case cases[] = {
      {"a link to a table file", out_.path(), QStringLiteral("rsclink"), table},
      {"a chain of links to a table file", out_.path(), QStringLiteral("chain"), table},
      {"a link to nothing inside a table folder", out_.path(), QStringLiteral("new"),
       tables + QStringLiteral("/STP")},
      {"a table folder", tables + QStringLiteral("/STC"), QStringLiteral("new"),
       tables + QStringLiteral("/STC")},
      {"a link to a table folder", out(QStringLiteral("tables")), QStringLiteral("new"),
       tables + QStringLiteral("/RST")},
  };
  const auto tablesBefore = FolderContents(tables);
  const auto outBefore = FolderContents(out_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    OpenForm5();
    auto* dialog = qobject_cast<ExportDialog*>(ExistingWindow(WindowId::Form5));
    ASSERT_NE(dialog, nullptr) << "the export dialog did not open";
    dialog->Dir1->setPath(c.folder);
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    const int rows = dialog->List1->count();
    QTest::keyClicks(dialog->Text2, c.name);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral(" The file could not be saved: ")))
        << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(c.named)) << messages_[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->List1->count(), rows);
    EXPECT_EQ(dialog->Text2->text(), c.name);
    EXPECT_TRUE(dialog->Command1->isEnabled());
    EXPECT_EQ(FolderContents(tables), tablesBefore);
    EXPECT_EQ(FolderContents(out_.path()), outBefore);
  }
}

// The refusal of a name too long for the file system, in the real message box: the box fits on
// the screen, and its text is shown whole, the name broken over lines (never inside a character)
// and the reason on its own line below it.
TEST_F(ExportFaultsTest, ARefusalNamingALongFileFitsOnTheScreen) {
  SetMessageSink({});
  const QString ascii(150, QLatin1Char('n'));
  const QString faces = QStringLiteral("\U0001F600").repeated(30);
  const QString name = ascii + faces;
  bool shown = false;
  WhenShown(ModalAs<QMessageBox>, [&](QWidget* box) {
    shown = true;
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().width(), screen.width());
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr) << "the message box has no text label";
    EXPECT_LE(label->minimumSizeHint().width(), label->width()) << "a line is cut";
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "lines are cut off";
    const QString text = label->text();
    for (qsizetype i = 1; i < text.size(); ++i) {
      if (text[i] == QChar(0x200B)) {
        EXPECT_FALSE(text[i - 1].isHighSurrogate()) << "a break at " << i;
      }
    }
    const QString whole = QString(text).remove(QChar(0x200B));
    EXPECT_TRUE(
        whole.startsWith(QStringLiteral(" The file could not be saved: %1 \n File name too long")
                             .arg(out(name + QStringLiteral(".csv")))))
        << whole.toStdString();
    static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
  });
  save(ascii, faces);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(outEntries().isEmpty());
}

}  // namespace
