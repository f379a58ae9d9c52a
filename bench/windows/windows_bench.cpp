// The two working windows, offscreen, on committed tables:
// - OK of the unrestricted window (Form1) and of the restricted window (Form7): load, list,
//   both charts drawn and the window repainted;
// - the chart drawing of each OK, painted (the charts repainted), against the same line
//   segments drawn into one QImage with one QPainter;
// - one mouse move over Form1.Picture1 (nearest row, six markers, row display, repaint)
//   against blitting the chart image once, with a check that the chart drawing is untouched.
// Run: windows_bench [--benchmark_repetitions=5]
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "app/form6.h"
#include "charts/curves.h"
#include "data/table_set.h"
#include "support/gui_bench.h"
#include "ui/colours.h"
#include "windows/form1.h"
#include "windows/form7.h"
#include "windows/openers.h"

namespace {

using gui_bench::MessageCount;
using gui_bench::NoWarningSince;

const double kLn10 = std::log(10.0);

Form1* Form1On(const QString& compoundFile) {
  OpenForm1(Window(WindowId::Form6));
  Window(WindowId::Form6)->hide();
  auto* f = WindowAs<Form1>(WindowId::Form1);
  f->File2->selectFile(compoundFile);
  QApplication::processEvents();
  return f;
}

Form7* Form7On(const QString& compoundFile) {
  OpenForm7(Window(WindowId::Form6), QStringLiteral(VESTREL_TABLES_DIR));
  Window(WindowId::Form6)->hide();
  auto* f = WindowAs<Form7>(WindowId::Form7);
  f->File2->selectFile(compoundFile);
  QApplication::processEvents();
  return f;
}

bool Selected(benchmark::State& state) {
  if (!TableSet.CurrentDataFile.isEmpty()) return true;
  state.SkipWithError("no table file was selected");
  return false;
}

// ---- OK

void BM_Form1_OK(benchmark::State& state) {
  Form1* f = Form1On(QStringLiteral("Water, Liquid.stc"));
  if (!Selected(state)) return;
  const int before = MessageCount();
  for (auto _ : state) {
    f->Command2_Click();
    QApplication::processEvents();  // the window repainted
  }
  if (NoWarningSince(state, before) && f->List1->count() != kUnrestrictedRows) {
    state.SkipWithError("the list does not hold 97 rows");
  }
}
BENCHMARK(BM_Form1_OK)->Unit(benchmark::kMillisecond);

void BM_Form7_OK(benchmark::State& state) {
  Form7* f = Form7On(QStringLiteral("Water, Liquid.rsc"));
  if (!Selected(state)) return;
  const int before = MessageCount();
  for (auto _ : state) {
    f->Command2_Click();
    QApplication::processEvents();
  }
  if (NoWarningSince(state, before) && f->List1->count() != kRestrictedRows) {
    state.SkipWithError("the list does not hold 81 rows");
  }
}
BENCHMARK(BM_Form7_OK)->Unit(benchmark::kMillisecond);

// ---- The chart drawing of OK, and its baseline

// A chart records what is drawn on it and paints it when it is repainted (or its image read):
// the drawing is timed up to the charts showing it.
void RepaintCharts(ChartSurface* upper, ChartSurface* lower) {
  upper->repaint();
  lower->repaint();
}

void BM_Form1_DrawCurves(benchmark::State& state) {
  Form1* f = Form1On(QStringLiteral("Water, Liquid.stc"));
  if (!Selected(state)) return;
  f->Command2_Click();
  for (auto _ : state) {
    DrawUnrestrictedCurves(*f->Picture1, *f->Picture2);
    RepaintCharts(f->Picture1, f->Picture2);
  }
}
BENCHMARK(BM_Form1_DrawCurves)->Unit(benchmark::kMillisecond);

void BM_Form7_DrawCurves(benchmark::State& state) {
  Form7* f = Form7On(QStringLiteral("Water, Liquid.rsc"));
  if (!Selected(state)) return;
  f->Command2_Click();
  for (auto _ : state) {
    DrawRestrictedCurves(*f->Picture1, *f->Picture2, *f->Picture3, *f->Picture4);
    RepaintCharts(f->Picture1, f->Picture2);
  }
}
BENCHMARK(BM_Form7_DrawCurves)->Unit(benchmark::kMillisecond);

// The line segments of both charts of a window in client pixels of one canvas holding both
// charts, one above the other.
struct Segment {
  QPoint a, b;
  int width;
  QColor colour;
};

class SegmentList {
 public:
  SegmentList(const ChartSurface& chart, int top) : chart_(chart), top_(top) {}
  void line(double x1, double y1, double x2, double y2, int width, Palette palette) {
    out.push_back({at(x1, y1), at(x2, y2), width, PaletteColour(palette)});
  }
  void box(double x1, double y1, double x2, double y2, Palette palette) {
    line(x1, y1, x2, y1, 2, palette);
    line(x2, y1, x2, y2, 2, palette);
    line(x2, y2, x1, y2, 2, palette);
    line(x1, y2, x1, y1, 2, palette);
  }
  void decadeLines(int lastDecade, bool horizontal, double from, double to) {
    for (int i = 0; i <= lastDecade; ++i) {
      for (int j = 1; j <= 10; ++j) {
        const double v = i * kLn10 + std::log(double(j));
        if (horizontal) {
          line(from, v, to, v, 1, Palette::DarkGrey);
        } else {
          line(v, from, v, to, 1, Palette::DarkGrey);
        }
      }
    }
  }
  // A curve in row order from row `first`, x of the first point at x0.
  template <typename X, typename Y>
  void curve(int first, int last, double x0, X x, Y y, Palette palette) {
    double px = x0, py = y(first);
    for (int i = first + 1; i <= last; ++i) {
      line(px, py, x(i), y(i), 2, palette);
      px = x(i);
      py = y(i);
    }
  }
  std::vector<Segment> out;

 private:
  QPoint at(double x, double y) const {
    const QPointF p = chart_.toPixel(x, y);
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)) + top_);
  }
  const ChartSurface& chart_;
  int top_;
};

std::vector<Segment> UnrestrictedSegments(const Form1& f) {
  const auto& t = TableSet;
  auto logUnit = [](double v, int decades) { return std::log(v) + decades * kLn10; };
  auto energyX = [&](int i) { return logUnit(t.energy[i], 3); };
  SegmentList upper(*f.Picture1, 0);
  upper.decadeLines(5, true, 0.0, 13.82);
  upper.decadeLines(5, false, 0.0, 13.82);
  const std::pair<const std::array<double, kUnrestrictedRows + 1>*, Palette> curves[] = {
      {&t.collision, Palette::Yellow}, {&t.radiative, Palette::Red}, {&t.total, Palette::White}};
  for (const auto& curve : curves) {
    const auto* column = curve.first;
    upper.curve(
        1, kUnrestrictedRows, 0.0, energyX, [&](int i) { return logUnit((*column)[i], 3); },
        curve.second);
  }
  upper.line(4.3, 12.9, 8.3, 12.9, 2, Palette::White);
  upper.line(4.3, 11.9, 8.3, 11.9, 2, Palette::Yellow);
  upper.line(4.3, 10.9, 8.3, 10.9, 2, Palette::Red);
  upper.box(4.1, 10.0, 11.3, 13.2, Palette::White);
  upper.box(0.0, 0.0, 13.8, 13.8, Palette::White);
  SegmentList lower(*f.Picture2, f.Picture1->clientSize().height());
  lower.decadeLines(5, true, 0.0, 13.82);
  lower.decadeLines(5, false, 0.0, 13.82);
  lower.curve(
      17, kUnrestrictedRows, energyX(17), energyX,
      [&](int i) { return logUnit(t.csdaRange[i], 4); }, Palette::Yellow);
  lower.box(0.0, 0.0, 13.8, 13.8, Palette::White);
  std::vector<Segment> all = upper.out;
  all.insert(all.end(), lower.out.begin(), lower.out.end());
  return all;
}

std::vector<Segment> RestrictedSegments(const Form7& f) {
  const auto& t = TableSet;
  auto energyX = [&](int i) { return std::log(t.energy[i]) + 2 * kLn10; };
  SegmentList upper(*f.Picture1, 0);
  upper.decadeLines(2, true, 0.0, 11.5);
  upper.decadeLines(4, false, 0.0, 6.9);
  upper.curve(
      1, kRestrictedRows, 0.0, energyX, [&](int i) { return std::log(t.collision[i]) + kLn10; },
      Palette::Yellow);
  upper.curve(
      1, kRestrictedRows, 0.0, energyX, [&](int i) { return std::log(t.restricted[i]) + kLn10; },
      Palette::Red);
  upper.line(2.5, 6.0, 6.0, 6.0, 2, Palette::Yellow);
  upper.line(2.5, 5.5, 6.0, 5.5, 2, Palette::Red);
  upper.box(1.8, 5.0, 10.0, 6.2, Palette::White);
  upper.box(0.0, 0.0, 11.5, 6.9, Palette::White);
  SegmentList lower(*f.Picture2, f.Picture1->clientSize().height());
  for (int k = 1; k <= 6; ++k)
    lower.line(0.0, 0.6 + 0.1 * k, 11.5, 0.6 + 0.1 * k, 1, Palette::DarkGrey);
  lower.decadeLines(4, false, 0.7, 1.2);
  lower.curve(
      1, kRestrictedRows, 0.0, energyX, [&](int i) { return t.ratioToAir[i]; }, Palette::Yellow);
  lower.box(0.0, 0.7, 11.5, 1.2, Palette::White);
  std::vector<Segment> all = upper.out;
  all.insert(all.end(), lower.out.begin(), lower.out.end());
  return all;
}

// Baseline: the background of both charts and the same segments, one QPainter on one QImage.
void DrawSegmentsOnce(QImage& canvas, const std::vector<Segment>& segments) {
  QPainter painter(&canvas);
  painter.fillRect(canvas.rect(), PaletteColour(Palette::Navy));
  QPen pen;
  for (const Segment& s : segments) {
    if (pen.width() != s.width || pen.color() != s.colour) {
      pen = QPen(s.colour, s.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
      painter.setPen(pen);
    }
    painter.drawLine(s.a, s.b);
  }
}

QImage CanvasFor(const ChartSurface& upper, const ChartSurface& lower) {
  return QImage(upper.clientSize().width(),
                upper.clientSize().height() + lower.clientSize().height(), QImage::Format_RGB32);
}

void BM_Form1_SameSegmentsOnePainter(benchmark::State& state) {
  Form1* f = Form1On(QStringLiteral("Water, Liquid.stc"));
  if (!Selected(state)) return;
  f->Command2_Click();
  const std::vector<Segment> segments = UnrestrictedSegments(*f);
  QImage canvas = CanvasFor(*f->Picture1, *f->Picture2);
  for (auto _ : state) DrawSegmentsOnce(canvas, segments);
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_Form1_SameSegmentsOnePainter)->Unit(benchmark::kMillisecond);

void BM_Form7_SameSegmentsOnePainter(benchmark::State& state) {
  Form7* f = Form7On(QStringLiteral("Water, Liquid.rsc"));
  if (!Selected(state)) return;
  f->Command2_Click();
  const std::vector<Segment> segments = RestrictedSegments(*f);
  QImage canvas = CanvasFor(*f->Picture1, *f->Picture2);
  for (auto _ : state) DrawSegmentsOnce(canvas, segments);
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_Form7_SameSegmentsOnePainter)->Unit(benchmark::kMillisecond);

// ---- The cursor readout

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintCounter() override { widget_->removeEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }

 private:
  QWidget* widget_;
};

// Widget position over Picture1 at the energy of a row, halfway up the chart.
QPointF OverRow(const ChartSurface& chart, int row) {
  return chart.toPixel(std::log(TableSet.energy[row]) + 3 * kLn10, 7.0) +
         QPointF(ChartSurface::kBorder, ChartSurface::kBorder);
}

// What a mouse move covers in each variant.
enum class MoveScope {
  // The readout: the move handled (nearest row, six markers, the row shown in the list and
  // the six boxes) and the chart surfaces repainted; the list's and the boxes' repaints run
  // untimed. The time is taken by hand: the thread's CPU time in the handler and in the
  // surfaces' paint events.
  Readout,
  // Everything the move makes visible: the surfaces, the list and the boxes repainted.
  WholeWindow,
};

void Form1MouseMove(benchmark::State& state, MoveScope scope) {
  Form1* f = Form1On(QStringLiteral("Water, Liquid.stc"));
  if (!Selected(state)) return;
  f->Command2_Click();
  QApplication::processEvents();
  ChartSurface* chart = f->Picture1;
  const int rows[2] = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  // The same row twice: two points one pixel apart, both nearest to that row.
  const QPointF at[2] = {OverRow(*chart, rows[0]),
                         OverRow(*chart, rows[1]) + QPointF(rows[0] == rows[1] ? 1 : 0, 0)};
  const qint64 drawingBefore = chart->image().cacheKey();
  const QImage imageBefore = chart->image().copy();
  PaintCounter counter(chart);
  qint64 handlerNs = 0, paintNs = 0;
  int k = 0;
  for (auto _ : state) {
    if (scope == MoveScope::Readout) {
      gui_bench::TimedMouseMove(state, chart, at[k], &handlerNs, &paintNs);
    } else {
      QMouseEvent move(QEvent::MouseMove, at[k], chart->mapToGlobal(at[k]), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(chart, &move);
      QApplication::processEvents();
    }
    k ^= 1;
  }
  const int shownRow = f->List1->currentRow() + 1;
  if (shownRow != rows[0] && shownRow != rows[1]) {
    state.SkipWithError("the readout did not follow the mouse");
    return;
  }
  // 0 when the chart's drawing was neither redrawn nor touched by any move.
  state.counters["chart_redraws"] =
      (chart->image().cacheKey() != drawingBefore || chart->image() != imageBefore) ? 1 : 0;
  state.counters["surface_paints_per_move"] =
      static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
  if (scope == MoveScope::Readout) {
    state.counters["handler_us"] = handlerNs / 1e3 / static_cast<double>(state.iterations());
    state.counters["surface_paint_us"] = paintNs / 1e3 / static_cast<double>(state.iterations());
  }
  // The check is meaningful: a redraw of the chart does change the image's key.
  const qint64 drawingAfter = chart->image().cacheKey();
  DrawUnrestrictedCurves(*f->Picture1, *f->Picture2);
  state.counters["redraw_detectable"] = chart->image().cacheKey() != drawingAfter ? 1 : 0;
}

void BM_Form1_MouseMove(benchmark::State& state) { Form1MouseMove(state, MoveScope::Readout); }
void BM_Form1_MouseMoveWholeWindow(benchmark::State& state) {
  Form1MouseMove(state, MoveScope::WholeWindow);
}
// Within one row (most moves: a row is about seven pixels wide), between two neighbouring
// rows as a mouse moving along the chart goes, and between two rows 20 apart, which also
// scrolls the list.
void MoveCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"row", "row"})->Args({30, 30})->Args({30, 31})->Args({40, 60});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Form1_MouseMove)->Apply(MoveCases)->UseManualTime();
BENCHMARK(BM_Form1_MouseMoveWholeWindow)->Apply(MoveCases);

// Baseline: blitting the chart image once into an image of the window's size, as a repaint
// of the surface would.
void BM_BlitChartImageOnce(benchmark::State& state) {
  Form1* f = Form1On(QStringLiteral("Water, Liquid.stc"));
  if (!Selected(state)) return;
  f->Command2_Click();
  gui_bench::BlitChartImage(state, *f->Picture1, f->size());
}
BENCHMARK(BM_BlitChartImageOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return gui_bench::Main(argc, argv); }
