// Whole runs over fresh copies of real-size targets, against two floors that any safe
// rewrite of the same files pays, with no parsing: one sync per file (read, write a new
// file, fsync, rename), and one sync per batch of files (the same writes, one syncfs per
// batch, the renames, one syncfs at the end).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generated_patch.h"
#include "patch.h"
#include "real_size_patch.h"
#include "run.h"
#include "run_report.h"

namespace quillmere {
namespace {

constexpr std::size_t kFloorBatch = 256;

enum class Kind { kRealFiveKilobytes = 0, kGenerated20Kilobytes = 1 };

// `targets` targets and `templates` templates of one kind in a folder removed at exit;
// every pass starts from fresh copies of the targets, flushed before the clock runs.
class Library {
 public:
  Library(int targets, int templates, Kind kind) {
    std::string folder = TemporaryRoot() + "/quillmere-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    target_bytes_ = kind == Kind::kRealFiveKilobytes ? RealPatchOfFiveKilobytes(QUILLMERE_REAL_CORPUS)
                                                     : GeneratedPatch(30);
    if (target_bytes_.empty()) return;
    for (int i = 0; i < targets; ++i) {
      targets_.push_back(folder_ + "/target" + std::to_string(i) + ".pch");
    }
    for (int i = 0; i < templates; ++i) {
      const std::string bytes = kind == Kind::kRealFiveKilobytes ? Shifted(target_bytes_, i + 1)
                                                                 : GeneratedPatch(30, i + 1);
      templates_.push_back(Write("template" + std::to_string(i) + ".pch", bytes));
    }
  }
  ~Library() { std::filesystem::remove_all(folder_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool usable() const { return !target_bytes_.empty(); }
  const std::vector<std::string>& targets() const { return targets_; }
  const std::vector<std::string>& templates() const { return templates_; }
  // An undo history on the targets' file system, empty at the start of every pass.
  std::string history_folder() const { return folder_ + "/history"; }

  void FreshCopies() const {
    std::filesystem::remove_all(history_folder());
    for (const std::string& target : targets_) {
      std::filesystem::remove(target);
      std::ofstream(target, std::ios::binary) << target_bytes_;
    }
    sync();  // so that no pass flushes the copies of its set-up
  }

 private:
  static std::string TemporaryRoot() {
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != '\0' ? root : "/tmp";
  }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string folder_;
  std::string target_bytes_;
  std::vector<std::string> targets_;
  std::vector<std::string> templates_;
};

// Counts failures and unchanged targets, and the longest wait between two progress steps,
// which is how long a window's bar stands still.
class TimingObserver : public RunObserver {
 public:
  void Progress(int, int) override {
    const auto now = std::chrono::steady_clock::now();
    if (seen_) longest_gap = std::max(longest_gap, now - last_);
    last_ = now;
    seen_ = true;
  }
  void StatusText(const std::string&) override {}
  void ReadError(const std::string&, const std::string&) override { ++failures; }
  void WriteError(const std::string&, const std::string&) override { ++failures; }
  void Unchanged(const std::string&) override { ++failures; }

  int failures = 0;
  std::chrono::steady_clock::duration longest_gap{};

 private:
  std::chrono::steady_clock::time_point last_;
  bool seen_ = false;
};

struct PassResult {
  bool ok = false;
  double longest_gap_ms = 0;
};

// Every map read and every kind transferred: the most work a run does per target.
PassResult Run(const Library& library, std::size_t batch_targets, bool history = false) {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.remove_old = false;
  options.batch_targets = batch_targets;
  if (history) options.history_folder = library.history_folder();
  TimingObserver observer;
  RunAssignment(library.templates(), library.targets(), options, observer);
  return {observer.failures == 0,
          std::chrono::duration<double, std::milli>(observer.longest_gap).count()};
}

PassResult BatchedRun(const Library& library) { return Run(library, 256); }
PassResult OneAtATimeRun(const Library& library) { return Run(library, 1); }
PassResult BatchedRunWithHistory(const Library& library) { return Run(library, 256, true); }

// Keeps the report's text, as the window's forecast and quillmere-cli's report print it.
class ReportText : public ReportSink {
 public:
  void Add(const ReportPiece& piece) override { text += piece.changes + piece.failure; }
  std::string text;
};

// A run with every target's changes reported: the forecast when nothing is written
// (quillmere-cli assign --dry-run), quillmere-cli assign --verbose when it is.
PassResult ReportedRun(const Library& library, bool write_targets) {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.remove_old = false;
  options.write_targets = write_targets;
  TimingObserver observer;
  ReportText text;
  RunReport report(true, options, text, &observer);
  RunAssignment(library.templates(), library.targets(), options, report);
  return {observer.failures == 0 && !text.text.empty(),
          std::chrono::duration<double, std::milli>(observer.longest_gap).count()};
}

PassResult DryRunReport(const Library& library) { return ReportedRun(library, false); }
PassResult VerboseRun(const Library& library) { return ReportedRun(library, true); }

bool ReadWhole(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes->clear();
  char buffer[1 << 16];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) {
    bytes->append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return count == 0;
}

// Writes `bytes` to a new file beside `path`; its name and open descriptor, or -1.
int WriteTemporary(const std::string& path, const std::string& bytes, std::string* temporary) {
  const std::size_t slash = path.rfind('/');
  *temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".quillmere-XXXXXX";
  const int fd = mkostemp(temporary->data(), O_CLOEXEC);
  if (fd >= 0 && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

PassResult PerFileFloor(const Library& library) {
  std::string bytes;
  std::string temporary;
  for (const std::string& path : library.targets()) {
    if (!ReadWhole(path, &bytes)) return {};
    const int fd = WriteTemporary(path, bytes, &temporary);
    if (fd < 0 || fsync(fd) != 0 || close(fd) != 0) return {};
    if (rename(temporary.c_str(), path.c_str()) != 0) return {};
  }
  return {true, 0};
}

PassResult BatchedFloor(const Library& library) {
  const std::vector<std::string>& targets = library.targets();
  std::string bytes;
  for (std::size_t start = 0; start < targets.size(); start += kFloorBatch) {
    const std::size_t end = std::min(targets.size(), start + kFloorBatch);
    std::vector<std::pair<int, std::string>> written;
    for (std::size_t i = start; i < end; ++i) {
      std::string temporary;
      if (!ReadWhole(targets[i], &bytes)) return {};
      const int fd = WriteTemporary(targets[i], bytes, &temporary);
      if (fd < 0) return {};
      written.emplace_back(fd, temporary);
    }
    if (syncfs(written.front().first) != 0) return {};
    for (std::size_t i = start; i < end; ++i) {
      const auto& [fd, temporary] = written[i - start];
      if (close(fd) != 0 || rename(temporary.c_str(), targets[i].c_str()) != 0) return {};
    }
  }
  const int folder = open(std::filesystem::path(targets.front()).parent_path().c_str(),
                          O_RDONLY | O_DIRECTORY);
  const bool synced = folder >= 0 && syncfs(folder) == 0;
  if (folder >= 0) close(folder);
  return {synced, 0};
}

const Library* LibraryOf(int targets, int templates, Kind kind) {
  static std::map<std::tuple<int, int, Kind>, std::unique_ptr<Library>> libraries;
  auto& library = libraries[{targets, templates, kind}];
  if (!library) library = std::make_unique<Library>(targets, templates, kind);
  return library->usable() ? library.get() : nullptr;
}

template <PassResult (*kPass)(const Library&)>
void WholePass(benchmark::State& state) {
  const Library* library = LibraryOf(static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)),
                                     static_cast<Kind>(state.range(2)));
  if (library == nullptr) {
    state.SkipWithError("no real patch of about 5 KB at hand");
    return;
  }
  double longest_gap_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    library->FreshCopies();
    state.ResumeTiming();
    const PassResult result = kPass(*library);
    if (!result.ok) state.SkipWithError("a file was not rewritten");
    longest_gap_ms = std::max(longest_gap_ms, result.longest_gap_ms);
  }
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(library->targets().size()),
      benchmark::Counter::kIsRate);
  if (longest_gap_ms > 0) state.counters["progress_gap_ms"] = longest_gap_ms;
}

void BM_BatchedRun(benchmark::State& state) { WholePass<BatchedRun>(state); }
void BM_OneAtATimeRun(benchmark::State& state) { WholePass<OneAtATimeRun>(state); }
void BM_BatchedRunWithHistory(benchmark::State& state) {
  WholePass<BatchedRunWithHistory>(state);
}
void BM_DryRunReport(benchmark::State& state) { WholePass<DryRunReport>(state); }
void BM_VerboseRun(benchmark::State& state) { WholePass<VerboseRun>(state); }
void BM_PerFileFloor(benchmark::State& state) { WholePass<PerFileFloor>(state); }
void BM_BatchedFloor(benchmark::State& state) { WholePass<BatchedFloor>(state); }

// 2,000 targets and 8 templates: copies of the real patch nearest 5 KB (kind 0) and of a
// generated 30-module patch of 20 KB, twice the largest real one (kind 1). A pass takes
// about a second, so one iteration per repetition.
void WholePassArguments(benchmark::internal::Benchmark* pass) {
  pass->ArgNames({"targets", "templates", "kind"});
  pass->Args({2000, 8, 0})->Args({2000, 8, 1})->Iterations(1)->Repetitions(7)->UseRealTime();
  pass->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BatchedRun)->Apply(WholePassArguments);
BENCHMARK(BM_OneAtATimeRun)->Apply(WholePassArguments);
BENCHMARK(BM_BatchedRunWithHistory)->Apply(WholePassArguments);
// The real patch alone: a report on the generated one, whose every parameter changes, is
// 400 KB a target, so its passes would measure the growing of the text.
void ReportPassArguments(benchmark::internal::Benchmark* pass) {
  pass->ArgNames({"targets", "templates", "kind"});
  pass->Args({2000, 8, 0})->Iterations(1)->Repetitions(7)->UseRealTime();
  pass->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DryRunReport)->Apply(ReportPassArguments);
BENCHMARK(BM_VerboseRun)->Apply(ReportPassArguments);
BENCHMARK(BM_PerFileFloor)->Apply(WholePassArguments);
BENCHMARK(BM_BatchedFloor)->Apply(WholePassArguments);

}  // namespace
}  // namespace quillmere
