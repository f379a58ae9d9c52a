// Marker lines, the cursor readout over the charts and the evaluation at a typed energy,
// driven through both working windows.
#include <QFile>
#include <cmath>

#include "app/form6.h"
#include "evaluation/evaluate.h"
#include "numbers/numbers_qt.h"
#include "support/window_fixture.h"
#include "windows/form1.h"
#include "windows/form7.h"

namespace {

class ReadoutTest : public WindowTest {
 protected:
  // The working windows opened from the start window, their file clicked and (unless told
  // otherwise) OK pressed; nullptr when the window did not open.
  Form1* openForm1(const QString& list, const QString& file) {
    Click(startWindow->Command1);
    auto* f = ExistingAs<Form1>(WindowId::Form1);
    if (f == nullptr) return nullptr;
    ClickFile(list == "STP" ? f->File1 : f->File2, file);
    Click(f->Command2);
    return f;
  }
  Form7* openForm7(bool compound, const QString& file, bool ok = true) {
    Click(startWindow->Command2);
    auto* f = ExistingAs<Form7>(WindowId::Form7);
    if (f == nullptr) return nullptr;
    ClickFile(compound ? f->File2 : f->File1, file);
    if (ok) Click(f->Command2);
    return f;
  }
  // Moves the mouse to a point given in the chart's units.
  static void MoveTo(ChartSurface* chart, double x, double y) {
    const QPointF p = chart->toPixel(x, y) + QPointF(ChartSurface::kBorder, ChartSurface::kBorder);
    const QPoint at(static_cast<int>(p.x()), static_cast<int>(p.y()));
    QTest::mouseMove(chart, at);
  }
  // The x in chart units of the left edge of the client pixel column px.
  static float ColumnX(ChartSurface* chart, int px) {
    return static_cast<float>(chart->toChart(px, 0).x());
  }
};

bool AnyVisible(std::initializer_list<MarkerLine*> lines) {
  for (MarkerLine* l : lines) {
    if (l->isVisible()) return true;
  }
  return false;
}

}  // namespace

// The committed Aluminum table: row 23 (0.03 MeV) holds the radiative stopping power
// 7.058500E-03, shown as 7.059E-03 alike in the list, typed and clicked.
TEST_F(ReadoutTest, ATypedTableEnergyShowsTheListRowsDigits) {
  QFile committed(QStringLiteral(VESTREL_TABLES_DIR "/STP/Aluminum.stp"));
  ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
  dir.write(QStringLiteral("STP/Aluminum.stp"), committed.readAll());
  Form1* f = openForm1("STP", "Aluminum.stp");
  EXPECT_EQ(f->Text2->text(), "2.699");
  EXPECT_EQ(f->Text6->text(), "I = 166.0 eV");
  const int row = 23;
  EXPECT_EQ(f->List1->item(row - 1)->text(), " 3.000E-02  7.287E+00  7.059E-03  7.294E+00");
  const QStringList shown = {"3.000E-02", "7.287E+00", "7.059E-03",
                             "7.294E+00", "2.367E-03", "5.353E-04"};
  auto boxes = [f] {
    return QStringList{f->Text3->text(), f->Text7->text(), f->Text8->text(),
                       f->Text4->text(), f->Text5->text(), f->Text9->text()};
  };
  TypeAndEnter(f->Text3, "0.03");
  EXPECT_EQ(boxes(), shown);
  ClickRow(f->List1, 0);
  ClickRow(f->List1, row - 1);
  EXPECT_EQ(boxes(), shown);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReadoutTest, TypedEnergyInTheUnrestrictedWindow) {
  Form1* f = openForm1("STC", "Water, Liquid.stc");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  const auto& t = TableSet;
  TypeAndEnter(f->Text3, "0.5");
  EXPECT_EQ(f->Text3->text(), "5.000E-01");
  const int i = 43;  // 0.5 MeV is row 43
  ASSERT_DOUBLE_EQ(t.energy[i], 0.5);
  EXPECT_EQ(f->Text7->text(), BoxText(t.collision[i]));
  EXPECT_EQ(f->Text8->text(), BoxText(t.radiative[i]));
  EXPECT_EQ(f->Text4->text(), BoxText(t.total[i]));
  EXPECT_EQ(f->Text5->text(), BoxText(t.csdaRange[i]));
  EXPECT_EQ(f->Text9->text(), BoxText(t.radiationYield[i]));
  EXPECT_FLOAT_EQ(f->Line1->x1(), static_cast<float>(std::log(0.5) + 6.909));
  EXPECT_FLOAT_EQ(f->Line5->x2(), f->Line1->x1());
  EXPECT_FLOAT_EQ(f->Line4->y1(), static_cast<float>(std::log(t.total[i]) + 6.909));
  EXPECT_FLOAT_EQ(f->Line6->y1(), static_cast<float>(std::log(t.csdaRange[i]) + 9.212));
  EXPECT_TRUE(f->Line1->isVisible() && f->Line5->isVisible() && f->Line6->isVisible());

  // Lowest energy and the row-17 energy: no csda range, no yield, no csda marker.
  TypeAndEnter(f->Text3, "0.001");
  EXPECT_EQ(f->Text7->text(), BoxText(t.collision[1]));
  EXPECT_EQ(f->Text5->text(), "no data");
  EXPECT_EQ(f->Text9->text(), "no data");
  EXPECT_FALSE(f->Line6->isVisible());
  TypeAndEnter(f->Text3, "0.01");
  EXPECT_EQ(f->Text5->text(), "no data");
  TypeAndEnter(f->Text3, "1 0 0 0");
  EXPECT_EQ(f->Text3->text(), "1.000E+03");
  EXPECT_EQ(f->Text5->text(), BoxText(t.csdaRange[97]));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReadoutTest, OutOfRangeEnergiesWarnAndKeepTheRest) {
  Form1* f = openForm1("STP", "Aluminum.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  TypeAndEnter(f->Text3, "2");
  const QString collision = f->Text7->text();
  const float x = f->Line1->x1();
  for (const char* text : {"1000.01", "0.0009", "", "MeV", "1e999"}) {
    messages.clear();
    TypeAndEnter(f->Text3, text);
    ASSERT_EQ(messages.size(), 1u) << text;
    EXPECT_EQ(messages[0].text, "This energy is out of range.");
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(f->Text3->text().isEmpty());
    EXPECT_EQ(f->Text7->text(), collision);
    EXPECT_EQ(f->Line1->x1(), x);
  }
  // Other keys only edit the text.
  messages.clear();
  f->Text3->clear();
  QTest::keyClicks(f->Text3, "12a");
  EXPECT_EQ(f->Text3->text(), "12a");
  EXPECT_EQ(f->Text7->text(), collision);
}

TEST_F(ReadoutTest, ClickAndArrowButtonEmptyTheBoxes) {
  Form1* f = openForm1("STP", "Aluminum.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  TypeAndEnter(f->Text3, "3");
  QTest::mouseClick(f->Text3, Qt::LeftButton);
  for (TextBox* box : {f->Text3, f->Text7, f->Text8, f->Text4, f->Text5, f->Text9}) {
    EXPECT_TRUE(box->text().isEmpty());
  }
  TypeAndEnter(f->Text3, "3");
  f->Text7->setFocus();
  Click(f->Command3);
  EXPECT_TRUE(f->Text9->text().isEmpty());
  EXPECT_EQ(f->focusWidget(), f->Text3);
}

TEST_F(ReadoutTest, UnrestrictedEnterAfterTheRestrictedWindowLoadedRefusesMixedTables) {
  Form1* f = openForm1("STP", "Aluminum.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  Click(f->Command1);
  Form7* g = openForm7(true, "Air.rsc");
  ASSERT_NE(g, nullptr) << notOpened("restricted");
  Click(g->Command1);
  Click(startWindow->Command1);
  ASSERT_TRUE(f->Text3->isEnabled());
  TypeAndEnter(f->Text3, "2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, " Select an element or material ");
  EXPECT_TRUE(f->Text7->text().isEmpty());
  EXPECT_FALSE(f->Line1->isVisible());
}

TEST_F(ReadoutTest, UnrestrictedMouseReadout) {
  Click(startWindow->Command1);
  auto* f = ExistingAs<Form1>(WindowId::Form1);
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  // Before OK nothing reacts.
  MoveTo(f->Picture1, 5, 5);
  EXPECT_FALSE(f->Picture1->testAttribute(Qt::WA_SetCursor));
  EXPECT_FALSE(AnyVisible({f->Line1, f->Line2, f->Line3, f->Line4, f->Line5, f->Line6}));
  ClickFile(f->File1, "Lead.stp");
  Click(f->Command2);
  const auto& t = TableSet;
  const double c = 6.909;
  // Over the row-40 energy on the upper chart.
  MoveTo(f->Picture1, std::log(t.energy[40]) + c + 0.01, 5);
  EXPECT_EQ(f->Picture1->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(f->List1->currentRow(), 39);
  EXPECT_EQ(f->Text3->text(), BoxText(t.energy[40]));
  EXPECT_EQ(f->Text5->text(), BoxText(t.csdaRange[40]));
  EXPECT_TRUE(f->Line6->isVisible());
  EXPECT_FLOAT_EQ(f->Line1->x1(), static_cast<float>(std::log(t.energy[40]) + c));
  // The lower chart moves the lines of both charts and selects the same kind of row.
  MoveTo(f->Picture2, std::log(t.energy[10]) + c, 5);
  EXPECT_EQ(f->List1->currentRow(), 9);
  EXPECT_EQ(f->Text5->text(), "no data");
  EXPECT_FALSE(f->Line6->isVisible());
  EXPECT_TRUE(f->Line2->isVisible());
  EXPECT_FLOAT_EQ(f->Line2->y1(), static_cast<float>(std::log(t.collision[10]) + c));
  // Margin: all lines hidden, arrow back.
  MoveTo(f->Picture1, -0.5, 5);
  EXPECT_FALSE(AnyVisible({f->Line1, f->Line2, f->Line3, f->Line4, f->Line5, f->Line6}));
  EXPECT_EQ(f->Picture1->cursor().shape(), Qt::ArrowCursor);
  // Above the plot area (y beyond 13.8) counts as outside as well.
  MoveTo(f->Picture1, 5, 14.0);
  EXPECT_FALSE(f->Line1->isVisible());
}

TEST_F(ReadoutTest, HalfwaySelectsTheUpperRow) {
  Form1* f = openForm1("STP", "Lead.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  const auto& t = TableSet;
  // Handlers take single-precision chart units; call them at exact positions.
  const double a = std::log(t.energy[50]) + 6.909, b = std::log(t.energy[51]) + 6.909;
  const float half = static_cast<float>((a + b) / 2);
  f->Picture1_MouseMove(half, 5.0f);
  const int atHalf = f->List1->currentRow();
  EXPECT_TRUE(atHalf == 50 || atHalf == 49);
  f->Picture1_MouseMove(std::nextafter(half, 100.0f), 5.0f);
  EXPECT_EQ(f->List1->currentRow(), 50);
  f->Picture1_MouseMove(static_cast<float>((a + b) / 2 - 0.01), 5.0f);
  EXPECT_EQ(f->List1->currentRow(), 49);
  // Bounds count as outside.
  for (auto [x, y] : {std::pair{0.0f, 5.0f}, {13.8f, 5.0f}, {5.0f, 13.8f}, {5.0f, 0.0f}}) {
    f->Picture1_MouseMove(5.0f, 5.0f);
    ASSERT_TRUE(f->Line1->isVisible());
    f->Picture1_MouseMove(x, y);
    EXPECT_FALSE(f->Line1->isVisible()) << x << " " << y;
  }
}

// A pointer exactly halfway between the lines of two rows selects the upper row. The table
// is made for it: row 51's energy is chosen so that its line lies exactly as far right of a
// pixel column of the chart as row 50's line lies left of it.
TEST_F(ReadoutTest, AColumnExactlyHalfwayBetweenTwoRowsSelectsTheUpperRow) {
  Form1* f = openForm1("STP", "Lead.stp");
  ASSERT_NE(f, nullptr) << notOpened("unrestricted");
  const double c = 6.909;
  const std::vector<double> e = FixtureEnergies();
  const double lower = std::log(e[50]) + c;
  const double halfway = (lower + std::log(e[51]) + c) / 2;
  const int px = static_cast<int>(std::floor(f->Picture1->toPixel(halfway, 5).x()));
  const float X = ColumnX(f->Picture1, px);
  const double upper = 2.0 * X - lower;  // exact: X - lower and upper - X are equal
  ASSERT_EQ(upper - X, X - lower);
  // The energy whose line lies at upper, searched among the doubles next to exp(upper - c).
  double E = std::exp(upper - c);
  for (int step = 0; step < 64 && std::log(E) + c != upper; ++step) {
    E = std::nextafter(E, std::log(E) + c < upper ? 2 * E : 0.0);
  }
  ASSERT_EQ(std::log(E) + c, upper) << "no energy has its line exactly there";

  QList<QByteArray> lines = UnrestrictedFixture("Electrons in  TIE", 1.0, 80.0).split('\n');
  QByteArray& row51 = lines[9 + 51];
  row51 = QByteArray::number(E, 'g', 17) + row51.mid(row51.indexOf(' '));
  dir.write("STP/Tie.stp", lines.join('\n'));
  Click(f->Command6);  // Reset reads the file lists again
  ClickFile(f->File1, "Tie.stp");
  Click(f->Command2);
  ASSERT_TRUE(messages.empty()) << lastMessage().toStdString();
  ASSERT_EQ(std::log(TableSet.energy[51]) + c, upper) << "the table was not read back exactly";

  const int py = f->Picture1->clientSize().height() / 2;
  QTest::mouseMove(f->Picture1,
                   QPoint(px - 1, py) + QPoint(ChartSurface::kBorder, ChartSurface::kBorder));
  EXPECT_EQ(f->List1->currentRow(), 49);  // one column left of halfway: the lower row 50
  QTest::mouseMove(f->Picture1,
                   QPoint(px, py) + QPoint(ChartSurface::kBorder, ChartSurface::kBorder));
  EXPECT_EQ(f->List1->currentRow(), 50);  // halfway: the upper row 51
  EXPECT_EQ(f->Line1->x1(), static_cast<float>(upper));
}

TEST_F(ReadoutTest, TypedEnergyInTheRestrictedWindow) {
  Form7* f = openForm7(true, "Water, Liquid.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  const auto& t = TableSet;
  TypeAndEnter(f->Text3, "5e-1");
  EXPECT_EQ(f->Text3->text(), "5.000E-01");
  const int i = 27;  // 0.5 MeV is row 27 of the restricted grid
  ASSERT_DOUBLE_EQ(t.energy[i], 0.5);
  EXPECT_EQ(f->Text7->text(), BoxText(t.collision[i]));
  EXPECT_EQ(f->Text8->text(), BoxText(t.restricted[i]));
  EXPECT_EQ(f->Text4->text(), FormatMask(t.ratioToAir[i], "0.0000"));
  EXPECT_FLOAT_EQ(f->Line1->x1(), static_cast<float>(std::log(0.5) + 4.606));
  EXPECT_FLOAT_EQ(f->Line3->y1(), static_cast<float>(std::log(t.restricted[i]) + 2.303));
  EXPECT_FLOAT_EQ(f->Line4->x1(), f->Line1->x1());
  EXPECT_FLOAT_EQ(f->Line5->y1(), static_cast<float>(t.ratioToAir[i]));
  EXPECT_TRUE(f->Line4->isVisible() && f->Line5->isVisible());
  // Twice gives the same; the range ends are accepted, outside them is refused.
  TypeAndEnter(f->Text3, "0.5");
  EXPECT_EQ(f->Text8->text(), BoxText(t.restricted[i]));
  TypeAndEnter(f->Text3, "0.01");
  EXPECT_EQ(f->Text8->text(), BoxText(t.restricted[1]));
  EXPECT_EQ(f->Text4->text(), FormatMask(t.ratioToAir[1], "0.0000"));
  TypeAndEnter(f->Text3, "1000");
  EXPECT_EQ(f->Text7->text(), BoxText(t.collision[81]));
  EXPECT_TRUE(messages.empty());
  TypeAndEnter(f->Text3, "0.0099");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "This energy is out of range.");
  EXPECT_TRUE(f->Text3->text().isEmpty());
}

// The ratio is interpolated linearly against ln E from the lower row: at an energy three
// tenths of the way (on the log axis) from row 39 to row 40 it is R(39) + 0.3 (R(40) - R(39)),
// which prints differently from a log-log interpolation of the ratio, from the restricted
// value divided by an interpolated air value and from the upper row's value plus the same step.
TEST_F(ReadoutTest, TheRatioIsInterpolatedFromTheLowerRow) {
  // A compound whose ratio to air rises from 1 to 1.15 between rows 39 and 40 (3 and 3.5 MeV).
  QList<QByteArray> lines = RestrictedFixture(false, 1.1).split('\n');
  for (int row = 40; row <= 81; ++row) {
    QList<QByteArray> items = lines[3 + row].trimmed().split(' ');
    items[2] = QByteArray::number(items[2].toDouble() * 1.15, 'E', 6);
    lines[3 + row] = items.join(' ') + '\r';
  }
  dir.write("RSC/Rising.rsc", lines.join('\n'));
  Form7* f = openForm7(true, "Rising.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  ASSERT_TRUE(messages.empty()) << lastMessage().toStdString();
  const auto& t = TableSet;
  ASSERT_DOUBLE_EQ(t.energy[39], 3.0);
  ASSERT_DOUBLE_EQ(t.energy[40], 3.5);
  const double r0 = t.ratioToAir[39], r1 = t.ratioToAir[40];
  const double l0 = std::log(t.energy[39]), l1 = std::log(t.energy[40]);
  ASSERT_NEAR(r1 - r0, 0.15, 1e-6);

  const QString typed = QStringLiteral("3.1411");  // ln E about 0.3 of the way
  const double w = (std::log(3.1411) - l0) / (l1 - l0);
  ASSERT_NEAR(w, 0.3, 0.01);
  const double fromLower = r0 + (r1 - r0) * w;
  const QString expected = FormatMask(fromLower, "0.0000");
  const auto interpolated = [&](const auto& column) {
    return std::exp(std::log(column[39]) + (std::log(column[40]) - std::log(column[39])) * w);
  };
  for (const double wrong : {r0 * std::pow(r1 / r0, w),                                   // log-log
                             interpolated(t.restricted) / interpolated(t.airRestricted),  // L / air
                             r1 + (r1 - r0) * w}) {  // the upper row plus the step
    ASSERT_NE(FormatMask(wrong, "0.0000"), expected) << "the case does not tell " << wrong;
  }
  TypeAndEnter(f->Text3, typed);
  EXPECT_EQ(f->Text4->text().toStdString(), expected.toStdString());
  EXPECT_FLOAT_EQ(f->Line5->y1(), static_cast<float>(fromLower));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReadoutTest, RestrictedElementLeavesTheRatioAlone) {
  Form7* f = openForm7(false, "Aluminum.rst");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  TypeAndEnter(f->Text3, "2");
  EXPECT_EQ(f->Text4->text(), "---");
  EXPECT_FALSE(f->Line4->isVisible() || f->Line5->isVisible());
  Click(f->Command3);
  EXPECT_TRUE(f->Text4->text().isEmpty());
  TypeAndEnter(f->Text3, "2");
  EXPECT_TRUE(f->Text4->text().isEmpty());
  EXPECT_FALSE(f->Text7->text().isEmpty());
}

TEST_F(ReadoutTest, RestrictedEnterBeforeTheFirstOkDoesNothing) {
  Form7* f = openForm7(true, "Water, Liquid.rsc", false);
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  TypeAndEnter(f->Text3, "1");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(f->Text7->text().isEmpty());
  EXPECT_EQ(f->Text3->text(), "1");
  EXPECT_FALSE(f->Line1->isVisible());
}

TEST_F(ReadoutTest, RestrictedMouseReadout) {
  Form7* f = openForm7(false, "Aluminum.rst");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  const auto& t = TableSet;
  MoveTo(f->Picture1, std::log(t.energy[30]) + 4.606, 3);
  EXPECT_EQ(f->List1->currentRow(), 29);
  EXPECT_EQ(f->Picture1->cursor().shape(), Qt::CrossCursor);
  EXPECT_TRUE(f->Line1->isVisible() && f->Line3->isVisible());
  EXPECT_FALSE(f->Line4->isVisible());
  // For an element the lower chart does not react.
  MoveTo(f->Picture2, std::log(t.energy[60]) + 4.606, 1.0);
  EXPECT_EQ(f->List1->currentRow(), 29);
  // After Reset the readout is off and the lines stay where they were.
  Click(f->Command4);
  MoveTo(f->Picture1, -1, 3);
  EXPECT_TRUE(f->Line1->isVisible());
}

TEST_F(ReadoutTest, RestrictedCompoundReadsBothCharts) {
  Form7* f = openForm7(true, "Water, Liquid.rsc");
  ASSERT_NE(f, nullptr) << notOpened("restricted");
  const auto& t = TableSet;
  MoveTo(f->Picture2, std::log(t.energy[60]) + 4.606, 1.2);
  EXPECT_EQ(f->List1->currentRow(), 59);
  EXPECT_EQ(f->Picture2->cursor().shape(), Qt::CrossCursor);
  EXPECT_TRUE(f->Line4->isVisible() && f->Line5->isVisible() && f->Line2->isVisible());
  EXPECT_EQ(f->Text4->text(), FormatMask(t.ratioToAir[60], "0.0000"));
  // Only the left and right bounds switch it off on the lower chart.
  f->Picture2_MouseMove(11.5f, 1.0f);
  EXPECT_FALSE(f->Line1->isVisible());
  f->Picture2_MouseMove(5.0f, 0.69f);
  EXPECT_TRUE(f->Line1->isVisible());
}
