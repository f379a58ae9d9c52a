// The export dialog of the unrestricted window (Form5) with the largest table, offscreen, on
// the committed water table:
// - Calculation of 5001 rows, the list filled and repainted, against putting the same 5001
//   ready-made lines into the same list in one go;
// - Save of 5001 rows through the dialog, against writing the same bytes with a plain QFile.
// Run: export_dialog_bench [--benchmark_repetitions=5]
#include <QFile>
#include <QTemporaryDir>

#include "data/table_set.h"
#include "export/export_dialog.h"
#include "support/gui_bench.h"
#include "windows/form1.h"
#include "windows/openers.h"

namespace {

using gui_bench::MessageCount;
using gui_bench::NoWarningSince;

// Form1 with the water table loaded and its export dialog open on 0.001 MeV to 1000 MeV in
// steps of 0.1 MeV, which Calculation cuts at 5001 rows (0.001 to 500.001 MeV).
Form5* LargestTableDialog(benchmark::State& state) {
  OpenForm1(Window(WindowId::Form6));
  Window(WindowId::Form6)->hide();
  auto* form1 = WindowAs<Form1>(WindowId::Form1);
  form1->File2->selectFile(QStringLiteral("Water, Liquid.stc"));
  const int before = MessageCount();
  form1->Command2_Click();
  if (!NoWarningSince(state, before)) return nullptr;
  form1->Command5_Click();
  auto* d = WindowAs<Form5>(WindowId::Form5);
  d->Text3->setText(QStringLiteral("0.001"));
  d->Text4->setText(QStringLiteral("1000"));
  d->Text1->setText(QStringLiteral("0.1"));
  d->Command3_Click();
  QApplication::processEvents();
  if (!NoWarningSince(state, before)) return nullptr;
  if (d->List1->count() != kExportRows) {
    state.SkipWithError("Calculation did not list 5001 rows");
    return nullptr;
  }
  return d;
}

void BM_Form5_Calculation5001(benchmark::State& state) {
  Form5* d = LargestTableDialog(state);
  if (!d) return;
  const int before = MessageCount();
  for (auto _ : state) {
    d->Command3_Click();
    QApplication::processEvents();  // the list laid out and repainted
  }
  if (NoWarningSince(state, before) && d->List1->count() != kExportRows) {
    state.SkipWithError("Calculation did not list 5001 rows");
  }
}
BENCHMARK(BM_Form5_Calculation5001)->Unit(benchmark::kMillisecond);

// The parts of Calculation: the table computed, and its list lines made.
void BM_Form5_ComputeOnly(benchmark::State& state) {
  Form5* d = LargestTableDialog(state);
  if (!d) return;
  const EnergyBoxes boxes{d->Text3->text(), d->Text4->text(), d->Text1->text()};
  for (auto _ : state) {
    EqualIntervalTable table;
    benchmark::DoNotOptimize(ComputeExportTable(TableFamily::Unrestricted, boxes, &table, nullptr));
  }
}
BENCHMARK(BM_Form5_ComputeOnly)->Unit(benchmark::kMillisecond);

void BM_Form5_ListLinesOnly(benchmark::State& state) {
  Form5* d = LargestTableDialog(state);
  if (!d) return;
  EqualIntervalTable table;
  ComputeExportTable(TableFamily::Unrestricted,
                     {d->Text3->text(), d->Text4->text(), d->Text1->text()}, &table, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(ExportListLines(table));
}
BENCHMARK(BM_Form5_ListLinesOnly)->Unit(benchmark::kMillisecond);

// Baseline: the same 5001 lines, already made, put into the same list in one go.
void BM_FillSameListReadyLines(benchmark::State& state) {
  Form5* d = LargestTableDialog(state);
  if (!d) return;
  QStringList lines;
  for (int row = 0; row < d->List1->count(); ++row) lines << d->List1->item(row)->text();
  for (auto _ : state) {
    d->List1->clear();
    d->List1->addItems(lines);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_FillSameListReadyLines)->Unit(benchmark::kMillisecond);

void BM_Form5_Save5001(benchmark::State& state) {
  Form5* d = LargestTableDialog(state);
  if (!d) return;
  QTemporaryDir folder;
  d->Dir1->setPath(folder.path());
  d->Text2->setText(QStringLiteral("bench"));
  const int before = MessageCount();
  for (auto _ : state) {
    d->Command1_Click();  // computes, writes, confirms (counted, not shown), hides
    QApplication::processEvents();
    state.PauseTiming();
    d->show();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  // Every save ends in its confirmation, never in a warning.
  const QString path = folder.path() + QStringLiteral("/bench.csv");
  if (MessageCount() - before != state.iterations() ||
      gui_bench::LastMessage() != d->layout().savedMessage) {
    state.SkipWithError(
        ("the save was refused: " + gui_bench::LastMessage().toStdString()).c_str());
  } else if (!QFile::exists(path)) {
    state.SkipWithError("no file was written");
  } else {
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
  }
}
BENCHMARK(BM_Form5_Save5001)->Unit(benchmark::kMillisecond);

// Baseline: the same bytes written into a file of the same folder with a plain QFile.
void BM_WriteSameBytesPlainFile(benchmark::State& state) {
  Form5* d = LargestTableDialog(state);
  if (!d) return;
  EqualIntervalTable table;
  QString refusal;
  ComputeExportTable(TableFamily::Unrestricted,
                     {d->Text3->text(), d->Text4->text(), d->Text1->text()}, &table, &refusal);
  const QByteArray bytes = ExportCsvBytes(TableFamily::Unrestricted, table);
  QTemporaryDir folder;
  const QString path = folder.path() + QStringLiteral("/bench.csv");
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
      state.SkipWithError("cannot write the file");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteSameBytesPlainFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return gui_bench::Main(argc, argv); }
