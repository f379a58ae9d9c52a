// Start-up and resident memory, measured on whole processes of startup_probe, offscreen:
// - start-up to the start window shown, against a bare Qt process that shows one empty
//   window of the same size;
// - resident memory with the start window alone and after opening both working windows and
//   both export dialogs, against the bare Qt process.
// Run from anywhere: the benchmark enters the committed tables folder itself.
// Run: startup_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  bool ok = false;
  std::string out;
};

// Starts the probe with the arguments, reads what it prints and waits for its end.
Run RunProbe(std::vector<std::string> args) {
  Run run;
  args.insert(args.begin(), VESTREL_STARTUP_PROBE);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, n);
  }
  close(pipeFds[0]);
  if (spawned != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Run run = RunProbe(args);
    const auto end = std::chrono::steady_clock::now();
    if (!run.ok) {
      state.SkipWithError("the probe failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_StartupToStartWindow(benchmark::State& state) { TimeProcess(state, {}); }
BENCHMARK(BM_StartupToStartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Baseline: QApplication and one empty window of the start window's size, shown.
void BM_StartupBareQtWindow(benchmark::State& state) { TimeProcess(state, {"--bare"}); }
BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Resident memory at the end of a probe run, in MiB (counters; the time is the whole run).
void ReportMemory(benchmark::State& state, const std::vector<std::string>& args) {
  long long rss = 0, peak = 0;
  for (auto _ : state) {
    const Run run = RunProbe(args);
    std::istringstream lines(run.out);
    std::string key;
    long long value = 0;
    while (lines >> key >> value) {
      if (key == "rss_kib") rss = value;
      if (key == "peak_kib") peak = value;
    }
    if (!run.ok || rss == 0) {
      state.SkipWithError("the probe failed or printed no memory figure");
      return;
    }
  }
  state.counters["rss_MiB"] = rss / 1024.0;
  state.counters["peak_MiB"] = peak / 1024.0;
}

void BM_MemoryBareQtWindow(benchmark::State& state) { ReportMemory(state, {"--bare", "--memory"}); }
BENCHMARK(BM_MemoryBareQtWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MemoryStartWindow(benchmark::State& state) { ReportMemory(state, {"--memory"}); }
BENCHMARK(BM_MemoryStartWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MemoryAllWindowsOpen(benchmark::State& state) {
  ReportMemory(state, {"--all-windows", "--memory"});
}
BENCHMARK(BM_MemoryAllWindowsOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (chdir(VESTREL_TABLES_DIR) != 0) {
    std::fprintf(stderr, "cannot enter the tables folder %s\n", VESTREL_TABLES_DIR);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
