// The Compare window driven as a user drives it, offscreen, on the committed tables: opened
// from the start window and by --compare, its readout and curves against vestrel-cli, its CSV
// file, its spectrum, its marker and its lists.
#include "compare/compare_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/form6.h"
#include "app/windows_setup.h"
#include "cli/cli_support.h"
#include "compare/compare_support.h"
#include "compare/file_choice.h"
#include "dosimetry/spencer_attix.h"
#include "numbers/numbers_qt.h"
#include "support/window_fixture.h"
#include "ui/colours.h"
#include "ui/messages.h"
#include "ui/registry.h"

namespace {

enum QuantityItem { kCollision, kRadiative, kTotal, kRestricted, kCsdaRange, kYield, kDelta };

// vestrel-cli's lines of fields (tab-separated), the heading line left out.
std::vector<QStringList> CliRows(const QStringList& args) {
  const CliRun run = Cli(kTables, args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<QStringList> rows;
  const QStringList lines = QString::fromStdString(run.out).split(QLatin1Char('\n'));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (!lines[i].isEmpty()) rows.push_back(lines[i].split(QLatin1Char('\t')));
  }
  return rows;
}

// The lines the chart drew in a colour with the curves' pen: the points of the curve in order.
std::vector<QPointF> CurvePoints(const CompareChart& chart, const QColor& colour) {
  std::vector<QPointF> points;
  for (const DrawnItem& item : chart.drawing()) {
    const auto* line = std::get_if<DrawnLine>(&item);
    if (line == nullptr || line->colour != colour || line->penWidth != 2) continue;
    if (points.empty() || points.back() != line->from) points.push_back(line->from);
    points.push_back(line->to);
  }
  return points;
}

// The window tests' fixture, with the Compare window on the committed tables and the
// generator's input data, and its file questions answered with `answer`.
class CompareWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterCompareWindow(kTables, kInput);
    SetFileAnswer([this](FileQuestion question) {
      questions.push_back(question);
      return answer;
    });
    start = startWindow;
  }

  void TearDown() override {
    SetFileAnswer({});
    WindowTest::TearDown();
  }

  // The one message shown since the last, taken.
  QString TakeMessage() {
    EXPECT_EQ(messages.size(), 1u);
    const QString text = lastMessage();
    messages.clear();
    return text;
  }

  CompareWindow* Open() {
    QTest::mouseClick(start->Command5, Qt::LeftButton);
    auto* window = qobject_cast<CompareWindow*>(ExistingWindow(WindowId::Compare));
    EXPECT_TRUE(window != nullptr && window->isVisible()) << lastMessage().toStdString();
    return window;
  }

  // Filters the list for the name, clicks its row and Add.
  static void Add(CompareWindow* w, const QString& name) {
    w->filterBox->setFocus();
    w->filterBox->clear();
    QTest::keyClicks(w->filterBox, name);
    const auto items = w->materialList->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    w->materialList->scrollToItem(items.first());
    QTest::mouseClick(w->materialList->viewport(), Qt::LeftButton, {},
                      w->materialList->visualItemRect(items.first()).center());
    QTest::mouseClick(w->addButton, Qt::LeftButton);
  }

  // Chooses an item of a box with the keyboard, as a user may.
  static void Choose(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
  }

  // Moves the pointer over the chart to the energy (MeV), halfway up the plot.
  static void PointAt(CompareWindow* w, double energy) {
    const ChartAxes& axes = w->chart->axes();
    const QPointF p = w->chart->toPixel(std::log10(energy), (axes.yMin + axes.yMax) / 2);
    QTest::mouseMove(w->chart, QPoint(static_cast<int>(p.x()) + ChartSurface::kBorder,
                                      static_cast<int>(p.y()) + ChartSurface::kBorder));
  }

  static QString Readout(CompareWindow* w, int row, int column = 1) {
    const QTableWidgetItem* item = w->readout->item(row, column);
    return item ? item->text() : QString();
  }

  // Writes a spectrum file into `dir` and loads it through Spectrum....
  void LoadSpectrum(CompareWindow* w, const QTemporaryDir& dir, const QString& name,
                    const QByteArray& bytes) {
    answer = dir.filePath(name);
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QTest::mouseClick(w->spectrumButton, Qt::LeftButton);
  }

  Form6* start = nullptr;
  std::vector<FileQuestion> questions;
  QString answer;
};

}  // namespace

TEST_F(CompareWindowTest, TheStartWindowsButtonOpensItAndLeavingShowsTheStartWindow) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Compare materials"));
  EXPECT_FALSE(start->isVisible());
  // Empty at first, the chart's energies those the window starts with.
  EXPECT_EQ(w->chart->axes().xMin, std::log10(kDefaultFromEnergy));
  EXPECT_EQ(w->chart->axes().xMax, std::log10(kDefaultToEnergy));
  EXPECT_EQ(w->readout->rowCount(), 1);
  Add(w, QStringLiteral("Lead"));
  QTest::mouseClick(w->closeButton, Qt::LeftButton);
  EXPECT_TRUE(start->isVisible());
  EXPECT_FALSE(w->isVisible());
  // Opened again, it shows what it showed.
  EXPECT_EQ(Open(), w);
  ASSERT_EQ(w->shown().size(), 1u);
  w->close();
  EXPECT_TRUE(start->isVisible());
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
}

// The values of the readout are vestrel-cli's at the same energy: eval at the tables' energies,
// eval --restricted --cutoff at any energy, and its ratio to air with air as the reference.
TEST_F(CompareWindowTest, TheReadoutShowsWhatTheCommandLinePrints) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const QStringList names{QStringLiteral("Water, Liquid"), QStringLiteral("Air"),
                          QStringLiteral("Lead")};
  for (const QString& name : names) Add(w, name);
  ASSERT_EQ(w->shown().size(), 3u);
  const std::pair<QuantityItem, int> columns[] = {
      {kCollision, 1}, {kRadiative, 2}, {kTotal, 3}, {kCsdaRange, 4}, {kYield, 5}};
  for (const char* energy : {"0.5", "10", "0.0125"}) {
    TypeAndEnter(w->energyBox, QString::fromLatin1(energy));
    EXPECT_EQ(Readout(w, 0), BoxText(LeadingNumber(QString::fromLatin1(energy))));
    for (const auto& [item, column] : columns) {
      Choose(w->quantityBox, item);
      for (int m = 0; m < 3; ++m) {
        const QString cli =
            CliRows({QStringLiteral("eval"), names[m], QString::fromLatin1(energy)})[0][column];
        EXPECT_EQ(Readout(w, m + 1), cli) << energy << " " << names[m].toStdString() << " " << item;
      }
    }
  }

  // Any energy under the pointer, at 5 keV.
  QTest::mouseClick(w->chart, Qt::LeftButton);  // the marker follows the pointer again
  TypeAndEnter(w->cutoffBox, QStringLiteral("5"));
  PointAt(w, 0.3);
  const QString energy = Readout(w, 0);
  ASSERT_FALSE(energy.isEmpty());
  EXPECT_NE(energy, QStringLiteral("3.000E-01")) << "the pointer lies between pixels' energies";
  EXPECT_NEAR(LeadingNumber(energy), 0.3, 0.01);
  const auto atCutoff = [&](const QString& name) {
    return CliRows({QStringLiteral("eval"), QStringLiteral("--restricted"),
                    QStringLiteral("--cutoff"), QStringLiteral("5"), QStringLiteral("--input"),
                    kInput, name, energy})[0];
  };
  for (const QuantityItem item : {kCollision, kRestricted}) {
    Choose(w->quantityBox, item);
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(Readout(w, m + 1), atCutoff(names[m])[item == kCollision ? 1 : 2])
          << names[m].toStdString();
    }
  }
  Choose(w->referenceBox, 2);  // Air
  EXPECT_EQ(Readout(w, 1), atCutoff(names[0])[3]);
  EXPECT_EQ(Readout(w, 2), QStringLiteral("reference"));
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
}

// The water/air curve at 10 keV is vestrel-cli's ratio to air at each of its energies, and the
// chart draws it there on a linear ratio axis.
TEST_F(CompareWindowTest, TheWaterAirCurveIsTheCommandLinesRatio) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Add(w, QStringLiteral("Air"));
  Add(w, QStringLiteral("Water, Liquid"));
  Choose(w->quantityBox, kRestricted);
  Choose(w->referenceBox, 1);
  const Curves& curves = w->chart->content().curves;
  ASSERT_EQ(curves.energy.size(), 241u);
  QStringList args{QStringLiteral("eval"),         QStringLiteral("--restricted"),
                   QStringLiteral("--cutoff"),     QStringLiteral("10"),
                   QStringLiteral("--input"),      kInput,
                   QStringLiteral("Water, Liquid")};
  for (const double e : curves.energy) args << EnergyText(e);
  const std::vector<QStringList> rows = CliRows(args);
  ASSERT_EQ(rows.size(), curves.energy.size());
  const std::vector<QPointF> drawn = CurvePoints(*w->chart, kCurveColours[1]);
  ASSERT_EQ(drawn.size(), curves.energy.size());
  EXPECT_FALSE(w->chart->axes().logValues);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i][0], EnergyText(curves.energy[i]));
    ASSERT_EQ(ValueText(curves.values[1][i], true), rows[i][3]) << rows[i][0].toStdString();
    EXPECT_FLOAT_EQ(drawn[i].x(), std::log10(curves.energy[i]));
    EXPECT_FLOAT_EQ(drawn[i].y(), curves.values[1][i]);
  }
  EXPECT_TRUE(CurvePoints(*w->chart, kCurveColours[0]).empty()) << "the reference's own curve";
}

TEST_F(CompareWindowTest, TheCsvFileHoldsTheCurvesAndNeverATable) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  for (const QString& name :
       {QStringLiteral("Water, Liquid"), QStringLiteral("Air"), QStringLiteral("Lead")}) {
    Add(w, name);
  }
  Choose(w->quantityBox, kRestricted);
  TypeAndEnter(w->fromBox, QStringLiteral("1"));
  TypeAndEnter(w->toBox, QStringLiteral("1.25"));
  QTemporaryDir dir;
  answer = dir.filePath(QStringLiteral("curves"));  // the extension is added
  QTest::mouseClick(w->csvButton, Qt::LeftButton);
  QFile file(answer + QStringLiteral(".csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << lastMessage().toStdString();
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes, ExpectedCsv(w->shown(), w->settings()));
  EXPECT_TRUE(
      bytes.startsWith("Energy (MeV),\"Water, Liquid: Mass restricted collision stopping "
                       "power at 10 keV (MeV cm2/g)\",Air: "));
  EXPECT_TRUE(bytes.contains("\r\n1.250000E+00,")) << "the range typed";
  EXPECT_TRUE(w->statusLabel->text().startsWith(QStringLiteral("Saved "))) << "said where";
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();

  // In a table folder, or with a table's extension, nothing is written.
  for (const QString& target : {kTables + QStringLiteral("/RSC/compare-test.csv"),
                                dir.filePath(QStringLiteral("curves.RSC"))}) {
    answer = target;
    QTest::mouseClick(w->csvButton, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(target)) << target.toStdString();
    QFile::remove(target);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(TakeMessage().contains(QStringLiteral("table"))) << target.toStdString();
  }
  // The chart's picture as the window shows it.
  answer = dir.filePath(QStringLiteral("chart.png"));
  QTest::mouseClick(w->pictureButton, Qt::LeftButton);
  EXPECT_EQ(QImage(answer).size(), w->chart->clientSize());
  EXPECT_EQ(questions, (std::vector<FileQuestion>{FileQuestion::SaveCsv, FileQuestion::SaveCsv,
                                                  FileQuestion::SaveCsv, FileQuestion::SaveChart}));
}

// vestrel --compare NAME...: the window opens with those materials (named as vestrel-cli list
// prints them for either family, any case), each in its colour; the start window comes back
// when it is left.
TEST_F(CompareWindowTest, CompareOnTheCommandLineOpensTheWindowWithThoseMaterials) {
  start->hide();
  ShowFirstWindow({QStringLiteral("vestrel"), QStringLiteral("--compare"),
                   QStringLiteral("Water, Liquid"), QStringLiteral("Air, Dry (near sea level)"),
                   QStringLiteral("Lead")});
  auto* w = qobject_cast<CompareWindow*>(ExistingWindow(WindowId::Compare));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(start->isVisible());
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
  ASSERT_EQ(w->shown().size(), 3u);
  QStringList names;
  for (const ComparedMaterial& m : w->shown()) names << m.name();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Water, Liquid"), QStringLiteral("Air"),
                                QStringLiteral("Lead")}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CurvePoints(*w->chart, kCurveColours[i]).size(), 241u) << i;
  }
  QStringList legend;
  for (const DrawnItem& item : w->chart->drawing()) {
    if (const auto* text = std::get_if<DrawnText>(&item)) legend << text->text;
  }
  for (const QString& name : names) EXPECT_TRUE(legend.contains(name)) << name.toStdString();
  w->close();
  EXPECT_TRUE(start->isVisible());
}

TEST_F(CompareWindowTest, NamesNotFoundAreNamedAndTheOthersShown) {
  start->hide();
  ShowFirstWindow({QStringLiteral("vestrel"), QStringLiteral("--compare"), QStringLiteral("LEAD"),
                   QStringLiteral("Nonesuch")});
  auto* w = qobject_cast<CompareWindow*>(ExistingWindow(WindowId::Compare));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("\"Nonesuch\"")))
      << messages[0].text.toStdString();
  ASSERT_EQ(w->shown().size(), 1u);
  EXPECT_EQ(w->shown()[0].name(), QStringLiteral("Lead"));
}

// Without the generator's input data the window cannot compute: it is not opened, the start
// window stays and says why.
TEST_F(CompareWindowTest, WithoutTheInputDataTheWindowIsNotOpened) {
  QTemporaryDir empty;
  RegisterCompareWindow(kTables, empty.filePath(QStringLiteral("missing")));
  QTest::mouseClick(start->Command5, Qt::LeftButton);
  EXPECT_EQ(ExistingWindow(WindowId::Compare), nullptr);
  EXPECT_TRUE(start->isVisible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("The Compare window is not opened.")));
  start->hide();
  ShowFirstWindow({QStringLiteral("vestrel"), QStringLiteral("--compare"), QStringLiteral("Lead")});
  EXPECT_TRUE(start->isVisible());
}

// A spectrum gives each material's Spencer–Attix ratio to the reference at the window's Δ, the
// dosimetry function's on the same materials; its name goes into the legend and the CSV file.
TEST_F(CompareWindowTest, ASpectrumGivesSpencerAttixRatios) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Add(w, QStringLiteral("Water, Liquid"));
  Add(w, QStringLiteral("Air"));
  Add(w, QStringLiteral("Graphite (ICRU 90)"));
  TypeAndEnter(w->cutoffBox, QStringLiteral("12.5"));
  QTemporaryDir dir;
  LoadSpectrum(w, dir, QStringLiteral("beam.txt"),
               "# energy (MeV), fluence\n0.005 1\n0.02 3\n0.1 2\n1 1.5\n6 0.5\n");
  const QString beamPath = answer;
  EXPECT_FALSE(w->readout->isColumnHidden(2));
  EXPECT_EQ(Readout(w, 1, 2), QStringLiteral("---")) << "no reference yet";
  Choose(w->referenceBox, 2);  // Air
  const dosimetry::Spectrum beam = dosimetry::ReadSpectrumFile(beamPath.toStdString());
  for (const int m : {0, 2}) {
    const double ratio =
        dosimetry::SpencerAttixRatio(beam, 0.0125, *w->shown()[m].model, *w->shown()[1].model)
            .ratio;
    EXPECT_EQ(Readout(w, m + 1, 2), FormatMask(ratio, "0.0000"));
    EXPECT_EQ(w->spencerAttix()[m], ratio);
  }
  EXPECT_EQ(Readout(w, 2, 2), QStringLiteral("reference"));
  // vestrel-cli spr on the same file gives the same numbers, to the last bit.
  for (const int m : {0, 2}) {
    const CliRun run =
        Cli(kTables, {QStringLiteral("spr"), QStringLiteral("--spectrum"), beamPath,
                      QStringLiteral("--medium"), w->shown()[m].name(),
                      QStringLiteral("--detector"), QStringLiteral("Air"),
                      QStringLiteral("--cutoff"), QStringLiteral("12.5"), QStringLiteral("--input"),
                      kInput, QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(o[QStringLiteral("stopping_power_ratio")].toDouble(), w->spencerAttix()[m])
        << run.out;
  }
  bool named = false;
  for (const DrawnItem& item : w->chart->drawing()) {
    const auto* text = std::get_if<DrawnText>(&item);
    named = named || (text && text->text == QStringLiteral("Spectrum: beam.txt"));
  }
  EXPECT_TRUE(named) << "the legend names the spectrum";
  answer = dir.filePath(QStringLiteral("ratios.csv"));
  QTest::mouseClick(w->csvButton, Qt::LeftButton);
  QFile csv(answer);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_TRUE(csv.readAll().endsWith(
      QStringLiteral(
          "\r\n\r\n\"Spencer-Attix ratio to Air at 12.5 keV, spectrum beam.txt\",%1,%2\r\n")
          .arg(FormatMask(w->spencerAttix()[0], "0.000000"),
               FormatMask(w->spencerAttix()[2], "0.000000"))
          .toUtf8()));
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();

  // A cut-off the spectrum does not reach gives no ratios and says why; a broken file is
  // refused with its line, and the spectrum loaded stays.
  TypeAndEnter(w->cutoffBox, QStringLiteral("7000"));
  EXPECT_TRUE(w->spencerAttix().empty());
  EXPECT_TRUE(w->spectrumLabel->text().contains(QStringLiteral("does not lie within")));
  TypeAndEnter(w->cutoffBox, QStringLiteral("10"));
  EXPECT_FALSE(w->spencerAttix().empty());
  LoadSpectrum(w, dir, QStringLiteral("broken.txt"), "0.01 1\n0.1 2\n0.05 1\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("broken.txt:3:")))
      << messages[0].text.toStdString();
  EXPECT_FALSE(w->spencerAttix().empty());
  QTest::mouseClick(w->noSpectrumButton, Qt::LeftButton);
  EXPECT_TRUE(w->readout->isColumnHidden(2));
  EXPECT_TRUE(w->spencerAttix().empty());
}

// The marker follows the pointer; an energy typed with Enter fixes it until the chart is
// clicked. Boxes that cannot be read are refused with a warning and keep their value.
TEST_F(CompareWindowTest, TheMarkerFollowsThePointerUntilAnEnergyIsTyped) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Add(w, QStringLiteral("Water, Liquid"));
  PointAt(w, 2.0);
  MarkerLine* marker = w->chart->marker();
  EXPECT_TRUE(marker->isVisible());
  EXPECT_NEAR(marker->x1(), std::log10(LeadingNumber(Readout(w, 0))), 1e-6);
  EXPECT_NEAR(marker->x1(), std::log10(2.0), 0.01);
  TypeAndEnter(w->energyBox, QStringLiteral("0.05"));
  EXPECT_FLOAT_EQ(marker->x1(), std::log10(0.05));
  PointAt(w, 20.0);
  EXPECT_EQ(Readout(w, 0), QStringLiteral("5.000E-02")) << "fixed";
  QTest::mouseClick(w->chart, Qt::LeftButton);
  PointAt(w, 20.0);
  EXPECT_NEAR(LeadingNumber(Readout(w, 0)), 20.0, 0.5);
  // An energy off the chart: the values, no marker.
  TypeAndEnter(w->energyBox, QStringLiteral("5000"));
  EXPECT_EQ(Readout(w, 0), QStringLiteral("5.000E+03"));
  EXPECT_FALSE(marker->isVisible());
  EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();

  struct Refused {
    TextBox* box;
    const char* typed;
    const char* kept;
  };
  for (const Refused r : {Refused{w->cutoffBox, "0.5", "10"}, Refused{w->fromBox, "200", "0.01"},
                          Refused{w->toBox, "20000", "100"}, Refused{w->energyBox, "0", "0"}}) {
    TypeAndEnter(r.box, QString::fromLatin1(r.typed));
    ASSERT_EQ(messages.size(), 1u) << r.typed;
    messages.clear();
    EXPECT_EQ(r.box->text(), QString::fromLatin1(r.kept));
  }
  EXPECT_EQ(w->settings().cutoffKeV, 10.0);
  EXPECT_EQ(w->settings().from, 0.01);
  EXPECT_EQ(w->settings().to, 100.0);
}

// Each material keeps its colour while it is shown, the reference follows it through the list,
// and no more than eight are shown.
TEST_F(CompareWindowTest, TheListKeepsColoursReferenceAndItsEightPlaces) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const QStringList names{QStringLiteral("Water, Liquid"),
                          QStringLiteral("Air"),
                          QStringLiteral("Lead"),
                          QStringLiteral("Aluminum"),
                          QStringLiteral("Bone, Compact (ICRU)"),
                          QStringLiteral("Polystyrene"),
                          QStringLiteral("Graphite (ICRU 90)"),
                          QStringLiteral("Muscle, Skeletal (ICRP)")};
  for (const QString& name : names) Add(w, name);
  ASSERT_EQ(w->shown().size(), 8u) << lastMessage().toStdString();
  Add(w, QStringLiteral("Gold"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(TakeMessage().contains(QStringLiteral("Up to 8 materials")));
  Add(w, QStringLiteral("Lead"));  // shown already: chosen in the list, not added
  EXPECT_EQ(w->shownList->currentRow(), 2);
  EXPECT_TRUE(messages.empty());

  Choose(w->referenceBox, 2);                      // Air
  QTest::mouseClick(w->upButton, Qt::LeftButton);  // Lead above Air
  EXPECT_EQ(w->shown()[1].name(), QStringLiteral("Lead"));
  EXPECT_EQ(w->settings().reference, 2) << "the reference is still Air";
  EXPECT_EQ(w->shownList->item(2)->text(), QStringLiteral("Air (reference)"));
  EXPECT_EQ(CurvePoints(*w->chart, kCurveColours[2]).size(), 241u) << "Lead keeps its colour";
  EXPECT_TRUE(CurvePoints(*w->chart, kCurveColours[1]).empty()) << "Air is the reference";
  w->shownList->setCurrentRow(2);
  QTest::mouseClick(w->removeButton, Qt::LeftButton);
  EXPECT_FALSE(w->settings().reference.has_value());
  EXPECT_EQ(w->referenceBox->currentIndex(), 0);
  Add(w, QStringLiteral("Gold"));  // takes the colour Air left
  EXPECT_EQ(CurvePoints(*w->chart, kCurveColours[1]).size(), 241u);
  QTest::mouseClick(w->clearButton, Qt::LeftButton);
  EXPECT_TRUE(w->shown().empty());
  EXPECT_EQ(w->readout->rowCount(), 1);

  // The filter hides the names that do not hold its text.
  w->filterBox->setText(QStringLiteral("water"));
  for (int row = 0; row < w->materialList->count(); ++row) {
    const QListWidgetItem* item = w->materialList->item(row);
    EXPECT_EQ(item->isHidden(), !item->text().contains(QStringLiteral("Water"))) << row;
  }
}

// The chart takes the room the window gives it and draws itself anew for it.
TEST_F(CompareWindowTest, TheChartTakesTheExtraRoom) {
  CompareWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Add(w, QStringLiteral("Water, Liquid"));
  QApplication::processEvents();
  const QSize before = w->chart->size();
  const QPointF lastBefore = w->chart->toPixel(std::log10(100.0), 0);
  w->resize(w->width() + 300, w->height() + 200);
  QApplication::processEvents();
  EXPECT_EQ(w->chart->size(), before + QSize(300, 200));
  EXPECT_EQ(w->chart->image().size(), w->chart->clientSize());
  EXPECT_NEAR(w->chart->toPixel(std::log10(100.0), 0).x(), lastBefore.x() + 300, 1.0)
      << "the plot's right end moves with the chart's, the margins keep their size";
  EXPECT_EQ(CurvePoints(*w->chart, kCurveColours[0]).size(), 241u);
}
