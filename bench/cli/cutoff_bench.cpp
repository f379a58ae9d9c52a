// eval and table --restricted --cutoff: the values computed on the spot at a new cut-off
// (5 keV), each beside the same rows taken from the committed 10 keV table by log-log
// interpolation, as eval and table without --cutoff give them. Liquid water, a compound: the
// ratio to dry air is computed too.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
#include <sstream>

#include "cli/restricted_cutoff.h"
#include "cli/run_cli.h"
#include "data/loaders.h"
#include "equal_interval/equal_interval.h"
#include "equal_interval/export_record.h"
#include "evaluation/evaluate.h"

namespace {

const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);
const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);
const QString kWater = QStringLiteral("Water, Liquid");
constexpr double kCutoffKeV = 5.0;

// The largest table: 5001 rows from 0.001 MeV in steps of 0.1 MeV (cut at row 5000).
const EnergyBoxes kLargest{QStringLiteral("0.001"), QStringLiteral("1000"), QStringLiteral("0.1")};

// Water's values at 5 keV made ready: composition, oscillators of water and air, and the
// check against its 10 keV table.
CutoffComputation PreparedWater(const tablegen::InputData& input) {
  MaterialFile file;
  QString problem;
  CutoffComputation computation;
  if (!FindMaterialFile(kTables, TableFamily::Restricted, kWater, &file, &problem) ||
      !PrepareCutoffComputation(kTables, file, input, kCutoffKeV, &computation, &problem)) {
    throw std::runtime_error(problem.toStdString());
  }
  return computation;
}

tablegen::InputData Input() {
  return tablegen::ReadInputFolder(std::filesystem::path(kInput.toStdString()));
}

// The restricted table of water in TableSet, with the air reference, as eval --restricted
// loads it.
bool LoadWaterTable(benchmark::State& state) {
  LoadError error;
  TableSet.CurrentDataFile = QStringLiteral("RSC/Water, Liquid.rsc");
  MaterialKind layout = MaterialKind::Compound;
  if (!LoadAirReference(kTables, &error) || !LoadRestrictedTable(kTables, &layout, &error)) {
    state.SkipWithError(error.message().toStdString().c_str());
    return false;
  }
  return true;
}

void BM_OneEnergyAtCutoff(benchmark::State& state) {
  const CutoffComputation computation = PreparedWater(Input());
  CutoffValues values;
  QString problem;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeAtCutoff(computation, 1.0, &values, &problem));
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_OneEnergyAtCutoff)->Unit(benchmark::kMicrosecond);

void BM_OneEnergyFromTable(benchmark::State& state) {
  if (!LoadWaterTable(state)) return;
  const QString energy = QStringLiteral("1");
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateRestricted(energy));
}
BENCHMARK(BM_OneEnergyFromTable)->Unit(benchmark::kMicrosecond);

void BM_Table5001RowsAtCutoff(benchmark::State& state) {
  const CutoffComputation computation = PreparedWater(Input());
  for (auto _ : state) {
    EqualIntervalTable table;
    std::vector<std::array<double, 2>> rows;
    QString problem;
    EqualIntervalEnergies(kLargest, &table, &problem);
    benchmark::DoNotOptimize(ComputeRowsAtCutoff(computation, table.energy, &rows, &problem));
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_Table5001RowsAtCutoff)->Unit(benchmark::kMillisecond);

void BM_Table5001RowsFromTable(benchmark::State& state) {
  if (!LoadWaterTable(state)) return;
  for (auto _ : state) {
    EqualIntervalTable table;
    QString refusal;
    benchmark::DoNotOptimize(ComputeEqualIntervalTable(TableSetColumnsOf(TableFamily::Restricted),
                                                       kLargest, &table, &refusal));
  }
}
BENCHMARK(BM_Table5001RowsFromTable)->Unit(benchmark::kMillisecond);

// What a command does once before its first energy: read the input data, then make water and
// air ready and check water against its table.
void BM_ReadInputData(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Input());
}
BENCHMARK(BM_ReadInputData)->Unit(benchmark::kMillisecond);

void BM_PrepareMaterialAndAir(benchmark::State& state) {
  const tablegen::InputData input = Input();
  for (auto _ : state) benchmark::DoNotOptimize(PreparedWater(input));
}
BENCHMARK(BM_PrepareMaterialAndAir)->Unit(benchmark::kMillisecond);

// The whole commands in this process (no process start): eval of one energy with and
// without --cutoff.
void RunCommand(benchmark::State& state, const QStringList& args) {
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunCli(args, kTables, out, err) != 0) {  // as if started in the tables
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
}

void BM_EvalCommandAtCutoff(benchmark::State& state) {
  RunCommand(state,
             {QStringLiteral("eval"), QStringLiteral("--restricted"), QStringLiteral("--cutoff"),
              QStringLiteral("5"), QStringLiteral("--input"), kInput, kWater, QStringLiteral("1")});
}
BENCHMARK(BM_EvalCommandAtCutoff)->Unit(benchmark::kMillisecond);

void BM_EvalCommandFromTable(benchmark::State& state) {
  RunCommand(state,
             {QStringLiteral("eval"), QStringLiteral("--restricted"), kWater, QStringLiteral("1")});
}
BENCHMARK(BM_EvalCommandFromTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
