// The Compare window with eight materials, offscreen, on the committed tables:
// - changing the quantity, Δ, the units or the reference, and adding a material (its model
//   made ready before): the eight curves computed, the chart drawn and the window repainted;
//   beside the curves computed alone and their segments drawn into one QImage with one
//   QPainter;
// - making a material ready the first time it is added (composition, check against its
//   table, model of every quantity), for information;
// - one mouse move over the chart (the readout of the eight values at the pointer's energy,
//   the marker moved, the chart repainted) against blitting the chart image once.
// Run: compare_bench [--benchmark_repetitions=5]
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/form6.h"
#include "compare/compare_window.h"
#include "support/gui_bench.h"
#include "ui/colours.h"

namespace {

const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);
const QStringList kEight{QStringLiteral("Water, Liquid"),
                         QStringLiteral("Air"),
                         QStringLiteral("Lead"),
                         QStringLiteral("Aluminum"),
                         QStringLiteral("Graphite (ICRU 90)"),
                         QStringLiteral("Polystyrene"),
                         QStringLiteral("Bone, Compact (ICRU)"),
                         QStringLiteral("Gold")};

// The window with the eight materials (made once, kept for all benchmarks).
CompareWindow* Window8(benchmark::State& state) {
  static CompareWindow* window = nullptr;
  if (window == nullptr) {
    RegisterCompareWindow(kTables, kInput);
    const int before = gui_bench::MessageCount();
    OpenCompareWindow(Window(WindowId::Form6), kEight);
    window = qobject_cast<CompareWindow*>(ExistingWindow(WindowId::Compare));
    if (!gui_bench::NoWarningSince(state, before)) return nullptr;
    QApplication::processEvents();
  }
  if (window == nullptr || window->shown().size() != 8) {
    state.SkipWithError("the Compare window did not open with eight materials");
    return nullptr;
  }
  return window;
}

// One change through the window as a user makes it, then everything repainted; `change` is
// called with 0 and 1 in turn.
template <typename Change>
void TimeChange(benchmark::State& state, CompareWindow* w, Change change) {
  const int before = gui_bench::MessageCount();
  int k = 0;
  for (auto _ : state) {
    change(w, k);
    QApplication::processEvents();
    k ^= 1;
  }
  gui_bench::NoWarningSince(state, before);
  state.counters["points"] = static_cast<double>(w->chart->content().curves.energy.size() *
                                                 w->chart->content().curves.values.size());
}

// A key pressed and released on the widget.
void Key(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Typed(TextBox* box, const QString& text) {
  box->setText(text);
  Key(box, Qt::Key_Return);
}

void BM_Compare_QuantityChange(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  TimeChange(state, w, [](CompareWindow* w, int k) {
    Key(w->quantityBox, k == 0 ? Qt::Key_Down : Qt::Key_Up);  // collision <-> radiative
  });
  Key(w->quantityBox, Qt::Key_Home);
}
BENCHMARK(BM_Compare_QuantityChange)->Unit(benchmark::kMillisecond);

void BM_Compare_CutoffChange(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  w->quantityBox->setCurrentIndex(3);  // restricted
  Key(w->quantityBox, Qt::Key_Down);
  Key(w->quantityBox, Qt::Key_Up);
  TimeChange(state, w, [](CompareWindow* w, int k) {
    Typed(w->cutoffBox, k == 0 ? QStringLiteral("5") : QStringLiteral("10"));
  });
  Key(w->quantityBox, Qt::Key_Home);
}
BENCHMARK(BM_Compare_CutoffChange)->Unit(benchmark::kMillisecond);

void BM_Compare_UnitsChange(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  TimeChange(state, w,
             [](CompareWindow* w, int k) { Key(w->unitsBox, k == 0 ? Qt::Key_Down : Qt::Key_Up); });
}
BENCHMARK(BM_Compare_UnitsChange)->Unit(benchmark::kMillisecond);

void BM_Compare_ReferenceChange(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  TimeChange(state, w, [](CompareWindow* w, int k) {
    Key(w->referenceBox, k == 0 ? Qt::Key_Down : Qt::Key_Up);  // none <-> water
  });
  Key(w->referenceBox, Qt::Key_Home);
}
BENCHMARK(BM_Compare_ReferenceChange)->Unit(benchmark::kMillisecond);

// The eighth material removed (untimed) and added again as a user adds it, chosen in the list
// and Add pressed: its model was made ready before.
void BM_Compare_AddMaterial(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  const auto found = w->materialList->findItems(kEight.back(), Qt::MatchExactly);
  if (found.size() != 1) {
    state.SkipWithError("no such material in the list");
    return;
  }
  QListWidgetItem* gold = found.first();
  const int before = gui_bench::MessageCount();
  for (auto _ : state) {
    state.PauseTiming();
    w->shownList->setCurrentRow(7);
    w->removeButton->click();
    QApplication::processEvents();
    w->materialList->setCurrentItem(gold);
    state.ResumeTiming();
    w->addButton->click();
    QApplication::processEvents();
  }
  gui_bench::NoWarningSince(state, before);
  if (w->shown().size() != 8) state.SkipWithError("the material was not added");
}
BENCHMARK(BM_Compare_AddMaterial)->Unit(benchmark::kMillisecond);

// Baseline and part: the eight curves computed alone.
void BM_Compare_CurvesAlone(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  const CompareSettings settings = w->settings();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeCurves(w->shown(), settings));
}
BENCHMARK(BM_Compare_CurvesAlone)->Unit(benchmark::kMillisecond);

// Baseline: the eight curves' segments drawn into one image of the chart's size with one
// QPainter, two pixels wide.
void BM_Compare_SegmentsIntoOneImage(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  const CompareChart& chart = *w->chart;
  std::vector<QLineF> segments;
  const Curves& curves = chart.content().curves;
  for (const std::vector<double>& values : curves.values) {
    for (std::size_t i = 1; i < values.size(); ++i) {
      segments.emplace_back(
          chart.toPixel(CompareChart::XOf(curves.energy[i - 1]), chart.YOf(values[i - 1])),
          chart.toPixel(CompareChart::XOf(curves.energy[i]), chart.YOf(values[i])));
    }
  }
  QImage image(chart.clientSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(kChartPaper);
    QPainter painter(&image);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      painter.setPen(QPen(kCurveColours[i * 8 / segments.size()], 2));
      painter.drawLine(segments[i]);
    }
  }
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_Compare_SegmentsIntoOneImage)->Unit(benchmark::kMillisecond);

// For information: a material made ready the first time it is added.
void BM_Compare_PrepareMaterial(benchmark::State& state) {
  const tablegen::InputData input = tablegen::ReadInputFolder(kInput.toStdString());
  MaterialFile file;
  QString problem;
  if (!MaterialCatalogue(kTables, input).find(QStringLiteral("Water, Liquid"), &file, &problem)) {
    state.SkipWithError(problem.toStdString().c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    MaterialCatalogue fresh(kTables, input);  // nothing made ready yet
    state.ResumeTiming();
    ComparedMaterial material;
    if (!fresh.prepare(file, &material, &problem)) {
      state.SkipWithError(problem.toStdString().c_str());
      return;
    }
  }
}
BENCHMARK(BM_Compare_PrepareMaterial)->Unit(benchmark::kMillisecond);

// One mouse move over the chart to the next pixel: the handler (eight values computed at the
// pointer's energy, the marker moved, the readout's items set) and the chart's repaint, in the
// thread's CPU time; the readout table's repaint runs untimed, as in the working windows'
// readout figure.
void BM_Compare_PointerReadout(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  CompareChart* chart = w->chart;
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(200, 200),
                    chart->mapToGlobal(QPointF(200, 200)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(chart, &click);  // the marker follows the pointer
  const QPointF at[2] = {QPointF(200, 200), QPointF(201, 200)};
  qint64 handlerNs = 0, paintNs = 0;
  int k = 0;
  for (auto _ : state) {
    gui_bench::TimedMouseMove(state, chart, at[k], &handlerNs, &paintNs);
    k ^= 1;
  }
  if (!w->chart->marker()->isVisible()) state.SkipWithError("the marker did not follow");
  state.counters["handler_us"] = handlerNs / 1e3 / static_cast<double>(state.iterations());
  state.counters["surface_paint_us"] = paintNs / 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Compare_PointerReadout)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same move with everything it makes visible repainted: the chart, the readout table.
void BM_Compare_PointerReadoutWholeWindow(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  CompareChart* chart = w->chart;
  const QPointF at[2] = {QPointF(200, 200), QPointF(201, 200)};
  int k = 0;
  for (auto _ : state) {
    QMouseEvent move(QEvent::MouseMove, at[k], chart->mapToGlobal(at[k]), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    QApplication::processEvents();
    k ^= 1;
  }
}
BENCHMARK(BM_Compare_PointerReadoutWholeWindow)->Unit(benchmark::kMicrosecond);

// Baseline: blitting the chart image once into an image of the window's size.
void BM_Compare_BlitChartImageOnce(benchmark::State& state) {
  CompareWindow* w = Window8(state);
  if (w == nullptr) return;
  gui_bench::BlitChartImage(state, *w->chart, w->size());
}
BENCHMARK(BM_Compare_BlitChartImageOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return gui_bench::Main(argc, argv); }
