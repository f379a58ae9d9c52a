// A seeded soak: thousands of random clicks, key presses and mouse moves over every window
// of the program, bounded in count and in time. Nothing may crash and Qt may not warn.
// VESTREL_SOAK_SEED and VESTREL_SOAK_STEPS choose another run; a failure names the seed.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <random>
#include <string>

#include "app/form6.h"
#include "compare/compare_window.h"
#include "compare/file_choice.h"
#include "export/export_dialog.h"
#include "export/folder_list_box.h"
#include "support/window_fixture.h"

namespace {

std::vector<QString>* warnings = nullptr;

void RecordWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // The offscreen platform of the tests keeps no stacking order and says so whenever a
  // window is raised (an opening brings its window to the front); that is no warning about
  // the program.
  if (text == QLatin1String("This plugin does not support raise()")) return;
  if (type != QtDebugMsg && type != QtInfoMsg && warnings) warnings->push_back(text);
}

quint64 FromEnvironment(const char* name, quint64 fallback) {
  bool ok = false;
  const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

class SoakTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The Compare window computes from the generator's input data; its file questions are
    // answered with a cancel, so that nothing is read or written through them.
    RegisterCompareWindow(dir.path(), QStringLiteral(VESTREL_ESTAR_INPUT_DIR));
    SetFileAnswer([](FileQuestion) { return QString(); });
    warnings = &qtWarnings;
    previousHandler = qInstallMessageHandler(RecordWarnings);
  }
  void TearDown() override {
    SetFileAnswer({});
    qInstallMessageHandler(previousHandler);
    warnings = nullptr;
    WindowTest::TearDown();
  }

  // The export dialogs save into a temporary folder only; their drive and folder lists are
  // left alone, so that no file is ever written anywhere else.
  void keepExportsInside() {
    for (WindowId id : {WindowId::Form5, WindowId::Form11}) {
      auto* dialog = ExistingAs<ExportDialog>(id);
      if (dialog && dialog->Dir1->path() != exports.path()) dialog->Dir1->setPath(exports.path());
    }
  }

  static bool Offered(QWidget* w) {
    if (!w->isVisible() || !w->isEnabled()) return false;
    for (QWidget* p = w; p; p = p->parentWidget()) {
      if (qobject_cast<FolderListBox*>(p) || qobject_cast<QComboBox*>(p)) return false;
    }
    return true;
  }

  std::vector<QString> qtWarnings;
  QtMessageHandler previousHandler = nullptr;
  QTemporaryDir exports;
};

TEST_F(SoakTest, RandomInputOverAllWindows) {
  const quint64 seed = FromEnvironment("VESTREL_SOAK_SEED", 2);
  const quint64 steps = FromEnvironment("VESTREL_SOAK_STEPS", 10000);
  constexpr qint64 kMaxMilliseconds = 45000;
  std::mt19937_64 random(seed);
  auto pick = [&](auto n) { return static_cast<decltype(n)>(random() % static_cast<quint64>(n)); };
  const QString keys = QStringLiteral("0123456789.eEdD+- x");
  const Qt::Key specialKeys[] = {Qt::Key_Return, Qt::Key_Up,      Qt::Key_Down,      Qt::Key_Home,
                                 Qt::Key_End,    Qt::Key_Tab,     Qt::Key_Backspace, Qt::Key_Delete,
                                 Qt::Key_Space,  Qt::Key_PageDown};
  ASSERT_TRUE(exports.isValid());
  dir.write("STC/Water, Liquid.stc", UnrestrictedFixture("Electrons in  WATER, LIQUID", 1.0, 75.0));

  QElapsedTimer clock;
  clock.start();
  quint64 step = 0;
  QSet<QString> visited;
  QString action;
  for (; step < steps && clock.elapsed() < kMaxMilliseconds; ++step) {
    keepExportsInside();
    QWidgetList windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) windows << w;
    }
    if (windows.isEmpty()) {  // everything closed or the program "ended": start again
      startWindow->show();
      continue;
    }
    QWidget* window = windows[pick(windows.size())];
    visited.insert(QString::fromLatin1(window->metaObject()->className()));
    QWidgetList targets;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (Offered(w)) targets << w;
    }
    if (targets.isEmpty()) continue;
    QWidget* target = targets[pick(targets.size())];
    // A point of the target that shows inside its window (some pictures are larger).
    const QRect shown = target->visibleRegion().boundingRect();
    if (shown.isEmpty()) continue;
    const QPoint at(shown.left() + pick(shown.width()), shown.top() + pick(shown.height()));
    action = QStringLiteral("%1 on %2 (%3) of %4")
                 .arg(QString::number(step), target->metaObject()->className(),
                      target->objectName(), window->windowTitle());
    const int kind = pick(100);
    if (kind < 30) {
      // Buttons most of all: they open and close the windows.
      QList<QAbstractButton*> buttons;
      for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (Offered(b)) buttons << b;
      }
      if (!buttons.isEmpty()) {
        QAbstractButton* b = buttons[pick(buttons.size())];
        action += QStringLiteral(": click ") + b->text();
        QTest::mouseClick(b, Qt::LeftButton);
      }
    } else if (kind < 55) {
      action += QStringLiteral(": click");
      QTest::mouseClick(target, Qt::LeftButton, {}, at);
    } else if (kind < 75) {
      action += QStringLiteral(": move");
      QTest::mouseMove(target, at);
    } else if (kind < 93) {
      auto* box = qobject_cast<QLineEdit*>(target);
      QString typed;
      for (int n = pick(8); n >= 0; --n) typed += keys[pick(keys.size())];
      action += QStringLiteral(": type \"%1\"").arg(typed);
      QTest::keyClicks(target, typed);
      if (box && pick(2) == 0) QTest::keyClick(target, Qt::Key_Return);
    } else if (kind < 98) {
      const Qt::Key key = specialKeys[pick(std::size(specialKeys))];
      action += QStringLiteral(": key %1").arg(int(key));
      QTest::keyClick(target, key);
    } else {
      action += QStringLiteral(": close the window");
      window->close();
    }
    QApplication::processEvents();
    if (!qtWarnings.empty()) break;
  }
  const std::string where = "seed " + std::to_string(seed) + ", after step " +
                            std::to_string(step) + ": " + action.toStdString();
  EXPECT_TRUE(qtWarnings.empty()) << where << "\nQt: " << qtWarnings.front().toStdString();
  QStringList windowNames = visited.values();
  windowNames.sort();
  std::printf("[ NOTE     ] soak seed %llu: %llu steps in %lld ms, %zu messages, windows %s\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(step),
              static_cast<long long>(clock.elapsed()), messages.size(),
              qPrintable(windowNames.join(QLatin1Char(' '))));
  EXPECT_GT(step, 0u) << where;
}

}  // namespace
