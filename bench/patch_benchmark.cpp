// The library in memory: reading a real-size patch, merging a template into it, building
// its two blocks and the whole rewrite, without any file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "generated_patch.h"
#include "hostile_patches.h"
#include "patch.h"
#include "scratch_folder.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

// The largest patch of the real corpus, or nothing when the corpus is absent.
std::string LargestRealPatch() {
  std::error_code error;
  std::filesystem::path largest;
  std::uintmax_t largest_size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLMERE_REAL_CORPUS, error)) {
    if (entry.path().extension() == ".pch" && entry.file_size() > largest_size) {
      largest = entry.path();
      largest_size = entry.file_size();
    }
  }
  if (largest.empty()) return {};
  return ReadBytes(largest.string());
}

std::unique_ptr<Patch> ReadAll(const std::string& bytes) {
  auto record = std::make_unique<Patch>();
  ReadWholePatch(bytes, record.get());
  return record;
}

void ReadPatch(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsValidPatchText(bytes));
    benchmark::DoNotOptimize(ReadAll(bytes));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.SetItemsProcessed(state.iterations());
}

void BM_ReadGeneratedPatch(benchmark::State& state) { ReadPatch(state, GeneratedPatch()); }
BENCHMARK(BM_ReadGeneratedPatch);

void BM_ReadRealPatch(benchmark::State& state) {
  const std::string bytes = LargestRealPatch();
  if (bytes.empty()) {
    state.SkipWithError("no real corpus here");
    return;
  }
  ReadPatch(state, bytes);
}
BENCHMARK(BM_ReadRealPatch);

void BM_AssignFrom(benchmark::State& state) {
  const auto source = ReadAll(GeneratedPatch(100, 1));
  const auto target = ReadAll(GeneratedPatch(100, 0));
  for (auto _ : state) {
    target->AssignFrom(*source, 1, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssignFrom);

void BM_WriteBlocks(benchmark::State& state) {
  const auto record = ReadAll(GeneratedPatch());
  std::string blocks;
  for (auto _ : state) {
    blocks.clear();
    record->WriteKnobMap(&blocks);
    record->WriteCtrlMap(&blocks);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blocks.size()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteBlocks);

void BM_RewriteText(benchmark::State& state) {
  const std::string bytes = GeneratedPatch();
  const auto record = ReadAll(bytes);
  std::string rewritten;
  for (auto _ : state) benchmark::DoNotOptimize(record->RewriteText(bytes, &rewritten));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteText);

// Everything a run does with a target in memory: the check, the three readers, the rewrite.
void ReadAndRewrite(benchmark::State& state, const std::string& bytes) {
  std::string rewritten;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsValidPatchText(bytes));
    benchmark::DoNotOptimize(ReadAll(bytes)->RewriteText(bytes, &rewritten));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// One case per hostile file; each should take well under a second.
const bool kHostileCasesRegistered = [] {
  for (HostilePatch& hostile : HostilePatches()) {
    benchmark::RegisterBenchmark(("BM_Hostile/" + hostile.name).c_str(), ReadAndRewrite,
                                 std::move(hostile.bytes))
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace quillmere
