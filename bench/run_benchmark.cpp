// Whole runs over files in a temporary folder, against the floor that any safe rewrite
// pays for the same files: read, write to a new file, sync, rename; no parsing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generated_patch.h"
#include "run.h"

namespace quillmere {
namespace {

// `targets` copies of one generated patch of `modules` modules and `templates` variants of
// it, which match it module for module, in a folder that is removed when the program ends.
class Library {
 public:
  Library(int targets, int templates, int modules) {
    std::string folder = TemporaryRoot() + "/quillmere-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    const std::string target_bytes = GeneratedPatch(modules);
    for (int i = 0; i < targets; ++i) {
      targets_.push_back(Write("target" + std::to_string(i) + ".pch", target_bytes));
    }
    for (int i = 0; i < templates; ++i) {
      templates_.push_back(
          Write("template" + std::to_string(i) + ".pch", GeneratedPatch(modules, i + 1)));
    }
  }
  ~Library() { std::filesystem::remove_all(folder_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::vector<std::string>& targets() const { return targets_; }
  const std::vector<std::string>& templates() const { return templates_; }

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
  std::vector<std::string> targets_;
  std::vector<std::string> templates_;
};

class CountingObserver : public RunObserver {
 public:
  void Progress(int, int) override {}
  void StatusText(const std::string&) override {}
  void ReadError(const std::string&, const std::string&) override { ++failures; }
  void WriteError(const std::string&, const std::string&) override { ++failures; }
  int failures = 0;
};

// Every map read and every kind transferred: the most work a run does per target.
bool Run(const Library& library) {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.remove_old = false;
  CountingObserver observer;
  RunAssignment(library.templates(), library.targets(), options, observer);
  return observer.failures == 0;
}

// One library per size, made on first use and shared by the run and its floor; null when
// its first run failed. That run rewrites the fresh copies, so every pass that follows sees
// the same files.
const Library* LibraryOf(int targets, int templates, int modules) {
  static std::map<std::tuple<int, int, int>, std::unique_ptr<Library>> libraries;
  auto& library = libraries[{targets, templates, modules}];
  if (!library) {
    library = std::make_unique<Library>(targets, templates, modules);
    if (!Run(*library)) library.reset();
  }
  return library.get();
}

bool ReadWhole(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes->clear();
  char buffer[1 << 16];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, count);
  close(fd);
  return count == 0;
}

bool RewriteSameBytes(const std::string& path, const std::string& bytes) {
  const std::size_t slash = path.rfind('/');
  std::string temporary =
      path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".quillmere-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written =
      write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  return close(fd) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0;
}

bool Floor(const Library& library) {
  std::string bytes;
  for (const std::string& path : library.targets()) {
    if (!ReadWhole(path, &bytes) || !RewriteSameBytes(path, bytes)) return false;
  }
  return true;
}

template <bool (*kPass)(const Library&)>
void WholePass(benchmark::State& state) {
  const Library* library =
      LibraryOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  if (library == nullptr) {
    state.SkipWithError("the first run failed");
    return;
  }
  for (auto _ : state) {
    if (!kPass(*library)) state.SkipWithError("a file could not be rewritten");
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * library->targets().size()),
                         benchmark::Counter::kIsRate);
}

void BM_WholeRun(benchmark::State& state) { WholePass<Run>(state); }
void BM_Floor(benchmark::State& state) { WholePass<Floor>(state); }

// 2,000 targets and 8 templates of 30 modules (20 KB, twice the largest real patch) and of 100
// modules with every parameter assigned (64 KB); each pass takes seconds, so one iteration
// per repetition.
void WholePassArguments(benchmark::internal::Benchmark* pass) {
  pass->ArgNames({"targets", "templates", "modules"});
  pass->Args({2000, 8, 30})->Args({2000, 8, 100})->Iterations(1)->Repetitions(5)->UseRealTime();
  pass->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WholeRun)->Apply(WholePassArguments);
BENCHMARK(BM_Floor)->Apply(WholePassArguments);

}  // namespace
}  // namespace quillmere
