// The controller map of 2,000 real-size patches against reading them with the library's own
// reader: the map's work beyond the reading is what the ratio shows. Both read the same
// files, already in the page cache, and take turns (random interleaving). With a template
// whose module names match none of the patches', the coverage by type and by role, which
// reads every patch's cables.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "file_system.h"
#include "library_map.h"
#include "patch.h"
#include "real_size_patch.h"
#include "template_coverage.h"

namespace quillmere {
namespace {

constexpr int kPatches = 2000;

// `bytes` with a "~" after each module's name, so that no name matches the original's.
std::string Renamed(const std::string& bytes) {
  std::istringstream lines(bytes);
  std::string renamed;
  std::string line;
  int in_names = 0;  // 1 on a name section's area line, 2 on its names
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[/NameDump]") in_names = 0;
    if (in_names == 2) line += '~';
    if (in_names == 1) in_names = 2;
    if (line == "[NameDump]") in_names = 1;
    renamed += line + "\r\n";
  }
  return renamed;
}

// Copies of the real patch nearest 5 KB, each with its numbers moved, in a folder removed
// at exit.
class MapLibraryFolder {
 public:
  MapLibraryFolder() {
    const char* root = std::getenv("TMPDIR");
    std::string folder = std::string(root != nullptr && *root != '\0' ? root : "/tmp") +
                         "/quillmere-map-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    const std::string bytes = RealPatchOfFiveKilobytes(QUILLMERE_REAL_CORPUS);
    if (bytes.empty()) return;
    for (int i = 0; i < kPatches; ++i) {
      files_.push_back(folder_ + "/patch" + std::to_string(i) + ".pch");
      std::ofstream(files_.back(), std::ios::binary) << Shifted(bytes, i % 16);
    }
    template_ = folder_ + "/template.pch";
    std::ofstream(template_, std::ios::binary) << Renamed(bytes);
  }
  ~MapLibraryFolder() { std::filesystem::remove_all(folder_); }
  MapLibraryFolder(const MapLibraryFolder&) = delete;
  MapLibraryFolder& operator=(const MapLibraryFolder&) = delete;

  const std::vector<std::string>& files() const { return files_; }
  const std::string& template_path() const { return template_; }

 private:
  std::string folder_;
  std::vector<std::string> files_;
  std::string template_;
};

const MapLibraryFolder& Library() {
  static const MapLibraryFolder library;
  return library;
}

void BM_MapLibrary(benchmark::State& state) {
  if (Library().files().empty()) {
    state.SkipWithError("no real patch of about 5 KB");
    return;
  }
  LibraryMapObserver observer;
  for (auto _ : state) {
    LibraryMap library;
    MapLibrary(Library().files(), SystemFileSystem(), nullptr, observer, &library);
    benchmark::DoNotOptimize(library.map.Rows());
  }
  state.SetItemsProcessed(state.iterations() * kPatches);
}

// map -t by the rule of the argument: 0 by type, 1 by role.
void BM_MapCoverage(benchmark::State& state) {
  if (Library().files().empty()) {
    state.SkipWithError("no real patch of about 5 KB");
    return;
  }
  const MatchRule rule =
      state.range(0) == 0 ? MatchRule::kNamesThenTypes : MatchRule::kNamesThenRoles;
  std::vector<std::string> failed;
  const std::vector<CoverageTemplate> templates =
      ReadTemplates(SystemFileSystem(), {Library().template_path()}, &failed);
  if (!failed.empty()) std::abort();
  LibraryMapObserver observer;
  for (auto _ : state) {
    LibraryMap library;
    TemplateCoverage coverage(templates, rule);
    MapLibrary(Library().files(), SystemFileSystem(), &coverage, observer, &library);
    benchmark::DoNotOptimize(coverage.given());
  }
  state.SetItemsProcessed(state.iterations() * kPatches);
}

// What `map` must do at the least: each file read and checked, and a record read from it.
void BM_ReadLibrary(benchmark::State& state) {
  if (Library().files().empty()) {
    state.SkipWithError("no real patch of about 5 KB");
    return;
  }
  std::string bytes;
  std::string error;
  for (auto _ : state) {
    for (const std::string& path : Library().files()) {
      if (SystemFileSystem().ReadFile(path, &bytes, nullptr, &error) != ReadResult::kRead ||
          !IsValidPatchText(bytes)) {
        std::abort();
      }
      auto patch = std::make_unique<Patch>();
      patch->ReadPatchText(bytes, true, true);
      benchmark::DoNotOptimize(patch->CtrlMap[0][0][0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPatches);
}

BENCHMARK(BM_MapLibrary)->Unit(benchmark::kMillisecond)->Repetitions(7)->MinTime(0.5);
BENCHMARK(BM_MapCoverage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->MinTime(0.5);
BENCHMARK(BM_ReadLibrary)->Unit(benchmark::kMillisecond)->Repetitions(7)->MinTime(0.5);

}  // namespace
}  // namespace quillmere
