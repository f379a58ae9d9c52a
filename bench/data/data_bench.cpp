// Reading a real table and looking rows up in it, each beside a plain baseline:
// - LoadUnrestrictedTable of a committed 97-row file against only reading its bytes, and
//   its two halves apart: reading the file with its checks, parsing bytes in memory;
// - NearestRow and the log-log evaluation against std::lower_bound over the same energies.
// Run: data_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "charts/nearest_row.h"
#include "data/loaders.h"
#include "data/table_set.h"
#include "evaluation/evaluate.h"
#include "evaluation/interpolation.h"
#include "numbers/numbers.h"

namespace {

const QString kTablesDir = QStringLiteral(VESTREL_TABLES_DIR);
const QString kWaterFile = QStringLiteral("STC/Water, Liquid.stc");
const QString kWaterPath = kTablesDir + QLatin1Char('/') + kWaterFile;
constexpr double kUnrestrictedOffset = 6.909;  // the unrestricted window's energy offset

bool LoadWater(benchmark::State& state) {
  TableSet = TableSetRecord{};
  LoadError error;
  if (!ReadUnrestrictedHeader(kTablesDir, TableFolder::Stc, QStringLiteral("Water, Liquid.stc"),
                              &error) ||
      !LoadUnrestrictedTable(kTablesDir, &error)) {
    state.SkipWithError(error.message().toStdString().c_str());
    return false;
  }
  return true;
}

// ---- Table load

void BM_LoadUnrestrictedTable(benchmark::State& state) {
  if (!LoadWater(state)) return;
  for (auto _ : state) {
    LoadError error;
    benchmark::DoNotOptimize(LoadUnrestrictedTable(kTablesDir, &error));
  }
  state.SetBytesProcessed(state.iterations() * QFile(kWaterPath).size());
}
BENCHMARK(BM_LoadUnrestrictedTable)->Unit(benchmark::kMicrosecond);

// Baseline: opening the same file and reading all its bytes, nothing parsed.
void BM_ReadSameBytesOnly(benchmark::State& state) {
  for (auto _ : state) {
    QFile file(kWaterPath);
    if (!file.open(QIODevice::ReadOnly)) {
      state.SkipWithError("cannot open the water table");
      return;
    }
    QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * QFile(kWaterPath).size());
}
BENCHMARK(BM_ReadSameBytesOnly)->Unit(benchmark::kMicrosecond);

// The two halves of the load apart: reading the file with its checks, and parsing bytes
// already in memory.
void BM_ReadTableFileOnly(benchmark::State& state) {
  for (auto _ : state) {
    QByteArray bytes;
    LoadError error;
    benchmark::DoNotOptimize(ReadTableFile(kWaterPath, &bytes, &error));
  }
}
BENCHMARK(BM_ReadTableFileOnly)->Unit(benchmark::kMicrosecond);

void BM_ParseUnrestrictedTableOnly(benchmark::State& state) {
  QFile file(kWaterPath);
  if (!file.open(QIODevice::ReadOnly)) {
    state.SkipWithError("cannot open the water table");
    return;
  }
  const QByteArray bytes = file.readAll();
  for (auto _ : state) {
    UnrestrictedTable table;
    LoadError error;
    benchmark::DoNotOptimize(ParseUnrestrictedTable(bytes, kWaterFile, &table, &error));
    benchmark::DoNotOptimize(table.total.data());
  }
}
BENCHMARK(BM_ParseUnrestrictedTableOnly)->Unit(benchmark::kMicrosecond);

// ---- Row look-ups. 256 queries spread evenly (in ln E) over the whole table, cycled.

struct Queries {
  std::vector<double> energy;  // MeV
  std::vector<float> x;        // chart units on the unrestricted energy axis
};

Queries MakeQueries() {
  Queries q;
  const double lo = std::log(TableSet.energy[1]), hi = std::log(TableSet.energy[kUnrestrictedRows]);
  for (int k = 0; k < 256; ++k) {
    // An odd stride visits the range in a scrambled order, so that branch history does not
    // learn the sequence.
    const double t = ((k * 97) % 256 + 0.5) / 256.0;
    const double lnE = lo + t * (hi - lo);
    q.energy.push_back(std::exp(lnE));
    q.x.push_back(static_cast<float>(lnE + kUnrestrictedOffset));
  }
  return q;
}

void BM_NearestRow(benchmark::State& state) {
  if (!LoadWater(state)) return;
  const Queries q = MakeQueries();
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NearestRow(q.x[k], kUnrestrictedOffset, kUnrestrictedRows));
    k = (k + 1) & 255;
  }
}
BENCHMARK(BM_NearestRow);

// The bracketing row and the log-log interpolation of one column, as the evaluation and
// the export do for each quantity.
void BM_BracketAndLogLog(benchmark::State& state) {
  if (!LoadWater(state)) return;
  const Queries q = MakeQueries();
  const double* e = TableSet.energy.data();
  std::size_t k = 0;
  for (auto _ : state) {
    const double E = q.energy[k];
    const int i = BracketingRow(e, kUnrestrictedRows, E);
    benchmark::DoNotOptimize(LogLogInterpolate(e, TableSet.collision.data(), i, E));
    k = (k + 1) & 255;
  }
}
BENCHMARK(BM_BracketAndLogLog);

// The whole evaluation of a typed energy: the text read, five quantities interpolated.
void BM_EvaluateUnrestricted(benchmark::State& state) {
  if (!LoadWater(state)) return;
  const Queries q = MakeQueries();
  std::vector<QString> texts;
  for (double E : q.energy) texts.push_back(QString::fromStdString(numbers::PlainDecimal(E, 6)));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateUnrestricted(texts[k]));
    k = (k + 1) & 255;
  }
}
BENCHMARK(BM_EvaluateUnrestricted);

// Baseline: std::lower_bound over the same 97 energies.
void BM_StdLowerBound(benchmark::State& state) {
  if (!LoadWater(state)) return;
  const Queries q = MakeQueries();
  const double* first = TableSet.energy.data() + 1;
  const double* last = first + kUnrestrictedRows;
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::lower_bound(first, last, q.energy[k]));
    k = (k + 1) & 255;
  }
}
BENCHMARK(BM_StdLowerBound);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
