// Runs every benchmark and, when the whole-run passes ran, prints how far each run is from
// each floor for each size: the ratio of their median times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that saved figures stay plain text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[{run.run_name.function_name, run.run_name.args}] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> kRatios[] = {
        {"BM_BatchedRun", "BM_PerFileFloor"},
        {"BM_BatchedRun", "BM_BatchedFloor"},
        {"BM_OneAtATimeRun", "BM_PerFileFloor"},
        {"BM_MapLibrary", "BM_ReadLibrary"},
    };
    for (const auto& [run, floor] : kRatios) {
      for (const auto& [name, run_time] : medians_) {
        if (name.first != run) continue;
        const auto floor_time = medians_.find({floor, name.second});
        if (floor_time == medians_.end() || floor_time->second <= 0) continue;
        std::printf("%s / %s, %s (medians): %.2fx\n", run, floor, name.second.c_str(),
                    run_time / floor_time->second);
      }
    }
  }

 private:
  // By function name and arguments.
  std::map<std::pair<std::string, std::string>, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // The whole-run passes take turns, so a slower disk or a busy machine a minute later
  // weighs on the run and on its floors alike.
  setenv("BENCHMARK_ENABLE_RANDOM_INTERLEAVING", "true", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
