// The whole table set (279 materials, 558 files) on one thread, against a baseline that only
// writes the same bytes. Run: tablegen_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tablegen/generate.h"
#include "tablegen/input.h"

namespace fs = std::filesystem;

namespace {

const fs::path kInput = VESTREL_ESTAR_INPUT_DIR;

fs::path FreshScratch() {
  std::random_device seed;
  fs::path folder =
      fs::temp_directory_path() / ("vestrel-tablegen-bench-" + std::to_string(seed()));
  fs::create_directories(folder);
  return folder;
}

bool HaveInput(benchmark::State& state) {
  if (fs::is_regular_file(kInput / tablegen::kMaterialsFile)) return true;
  state.SkipWithError("the input data folder data/estar-input is absent");
  return false;
}

// Everything the command line does: read the input, compute, format, write the files afresh
// into a staging folder, put them on the device with one sync and move the folders into place.
void BM_GenerateAllTables(benchmark::State& state) {
  if (!HaveInput(state)) return;
  const fs::path scratch = FreshScratch();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tablegen::GenerateAllTables(kInput, scratch / "tables"));
    state.PauseTiming();
    fs::remove_all(scratch / "tables");
    state.ResumeTiming();
  }
  fs::remove_all(scratch);
}
BENCHMARK(BM_GenerateAllTables)->Unit(benchmark::kMillisecond);

// Reading the input and computing and formatting every file in memory, without writing.
void BM_ComputeAndFormatAll(benchmark::State& state) {
  if (!HaveInput(state)) return;
  for (auto _ : state) {
    const tablegen::InputData input = tablegen::ReadInputFolder(kInput);
    benchmark::DoNotOptimize(tablegen::RenderAllTables(input));
  }
}
BENCHMARK(BM_ComputeAndFormatAll)->Unit(benchmark::kMillisecond);

// Baseline: only writing the same 558 files' bytes into the four folders.
void BM_WriteSameBytesOnly(benchmark::State& state) {
  if (!HaveInput(state)) return;
  const std::vector<tablegen::TableFile> files =
      tablegen::RenderAllTables(tablegen::ReadInputFolder(kInput));
  std::size_t bytes = 0;
  for (const tablegen::TableFile& file : files) bytes += file.bytes.size();
  const fs::path scratch = FreshScratch();
  for (auto _ : state) {
    const fs::path root = scratch / "tables";
    for (const char* family : {"STP", "STC", "RST", "RSC"}) fs::create_directories(root / family);
    for (const tablegen::TableFile& file : files) {
      std::ofstream out(root / file.relativePath, std::ios::binary | std::ios::trunc);
      out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    }
    state.PauseTiming();
    fs::remove_all(root);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  fs::remove_all(scratch);
}
BENCHMARK(BM_WriteSameBytesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
