// The largest equal-interval table (5001 rows) as Calculation and Save build it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "equal_interval/equal_interval.h"
#include "equal_interval/export_record.h"

namespace {

// A smooth unrestricted table on 97 energies from 0.001 MeV to 1000 MeV.
void FillTable() {
  // FillTable writes into the global TableSet, so each benchmark calls it before timing and marks
  // the columns as the unrestricted family's.
  TableSet.columnsOwner = ColumnsOwner::Unrestricted;
  for (int i = 1; i <= kUnrestrictedRows; ++i) {
    // Sixteen energies per decade from row 1: row 1 gives 10^0 × 0.001 = 0.001 MeV, and row 97
    // gives 0.001 × 10^6 = 1000 MeV.
    const double E = 0.001 * std::pow(10.0, (i - 1) / 16.0);
    TableSet.energy[i] = E;
    TableSet.collision[i] = 1.5 + 0.2 / std::pow(E, 0.6);
    TableSet.radiative[i] = 0.01 * (E + 0.4);
  }
}

// At a 0.1 MeV step, 0.001 to 1000 MeV would span about 10000 steps, so the computation's row
// limit sets the length.
const EnergyBoxes kLargest{QStringLiteral("0.001"), QStringLiteral("1000"),
                           QStringLiteral("0.1")};  // cut at 5001 rows

void BM_Compute5001Rows(benchmark::State& state) {
  FillTable();
  for (auto _ : state) {
    // A fresh table and refusal text each iteration, so every call starts from empty output.
    EqualIntervalTable table;
    QString refusal;
    benchmark::DoNotOptimize(
        ComputeExportTable(TableFamily::Unrestricted, kLargest, &table, &refusal));
  }
}
BENCHMARK(BM_Compute5001Rows)->Unit(benchmark::kMicrosecond);

void BM_ListLines5001Rows(benchmark::State& state) {
  FillTable();
  EqualIntervalTable table;
  // Computed once, untimed, so only the formatting of the rows is measured.
  ComputeExportTable(TableFamily::Unrestricted, kLargest, &table, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(ExportListLines(table));
}
BENCHMARK(BM_ListLines5001Rows)->Unit(benchmark::kMicrosecond);

void BM_CsvBytes5001Rows(benchmark::State& state) {
  FillTable();
  EqualIntervalTable table;
  ComputeExportTable(TableFamily::Unrestricted, kLargest, &table, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(ExportCsvBytes(TableFamily::Unrestricted, table));
}
BENCHMARK(BM_CsvBytes5001Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
