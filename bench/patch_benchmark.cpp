// The library in memory: reading a real-size patch, merging a template into it, building
// its two blocks and the whole rewrite, without any file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "generated_patch.h"
#include "hostile_patches.h"
#include "module_roles.h"
#include "patch.h"
#include "prepared_template.h"
#include "scratch_folder.h"
#include "template_set.h"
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

// Every real patch that is a valid one but the largest, by name.
std::vector<std::string> OtherRealPatches() {
  std::error_code error;
  const std::string largest = LargestRealPatch();
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLMERE_REAL_CORPUS, error)) {
    if (entry.path().extension() == ".pch") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> patches;
  for (const auto& path : paths) {
    std::string bytes = ReadBytes(path.string());
    if (bytes != largest && IsValidPatchText(bytes)) patches.push_back(std::move(bytes));
  }
  return patches;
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

// The same with the template prepared once, as a run does.
void BM_AssignFromPrepared(benchmark::State& state) {
  const PreparedTemplate source(*ReadAll(GeneratedPatch(100, 1)));
  const auto target = ReadAll(GeneratedPatch(100, 0));
  for (auto _ : state) {
    target->AssignFrom(source, 1, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssignFromPrepared);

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

// One target as the run treats it, on the largest real patch with 8 templates that are
// copies of it, so every module matches; mode both, old assignments kept (every map read).
// BM_ReadRealPatch is the reading done with the separate check and readers instead. With
// other templates: the other real patches in turn, whose names mostly differ, by `rule`.
// By role, the target's roles are read from its cables as the run reads them, when needed.
class RealTarget {
 public:
  static constexpr int kTemplates = 8;

  explicit RealTarget(bool other_templates = false, MatchRule rule = MatchRule::kNames)
      : bytes_(LargestRealPatch()),
        rule_(rule),
        templates_(Templates(bytes_, other_templates, rule == MatchRule::kNamesThenRoles)) {}
  bool missing(benchmark::State& state) const {
    if (bytes_.empty() || templates_.empty()) state.SkipWithError("no real corpus here");
    return bytes_.empty() || templates_.empty();
  }

  const std::string& bytes() const { return bytes_; }
  std::unique_ptr<Patch> Read() const {
    benchmark::DoNotOptimize(IsValidPatchText(bytes_));
    auto record = std::make_unique<Patch>();
    record->ReadPatchText(bytes_, true, true);
    return record;
  }
  void Assign(Patch& target) const {
    if (rule_ != MatchRule::kNamesThenRoles) {
      templates_.AssignTo(target, true, true, rule_, nullptr);
      return;
    }
    const TargetRoles roles(target, bytes_);
    templates_.AssignTo(target, true, true, rule_, nullptr, nullptr, &roles);
  }

 private:
  static std::vector<PreparedTemplate> Templates(const std::string& bytes, bool other_templates,
                                                 bool by_role) {
    std::vector<PreparedTemplate> templates;
    if (bytes.empty()) return templates;
    const auto prepared = [by_role](const std::string& source) {
      const auto record = ReadAll(source);
      const ModuleRoles roles = by_role ? ReadRoles(*record, source) : ModuleRoles();
      return PreparedTemplate(*record, by_role ? &roles : nullptr);
    };
    if (!other_templates) {
      templates.assign(kTemplates, prepared(bytes));
      return templates;
    }
    const std::vector<std::string> others = OtherRealPatches();
    for (std::size_t i = 0; !others.empty() && i < kTemplates; ++i) {
      templates.push_back(prepared(others[i % others.size()]));
    }
    return templates;
  }

  std::string bytes_;
  MatchRule rule_;
  TemplateSet templates_;
};

// The copies as templates by either rule, and the other real patches by either rule.
void RealTargetWhole(benchmark::State& state, bool other_templates, MatchRule rule) {
  const RealTarget real(other_templates, rule);
  if (real.missing(state)) return;
  std::string rewritten;
  for (auto _ : state) {
    const auto target = real.Read();
    real.Assign(*target);
    benchmark::DoNotOptimize(target->RewriteText(real.bytes(), &rewritten));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(RealTargetWhole, copies, false, MatchRule::kNames)->Name("BM_RealTarget");
BENCHMARK_CAPTURE(RealTargetWhole, copies_by_type, false, MatchRule::kNamesThenTypes)
    ->Name("BM_RealTarget/by_type");
BENCHMARK_CAPTURE(RealTargetWhole, copies_by_role, false, MatchRule::kNamesThenRoles)
    ->Name("BM_RealTarget/by_role");
BENCHMARK_CAPTURE(RealTargetWhole, others, true, MatchRule::kNames)
    ->Name("BM_RealTargetOtherTemplates");
BENCHMARK_CAPTURE(RealTargetWhole, others_by_type, true, MatchRule::kNamesThenTypes)
    ->Name("BM_RealTargetOtherTemplates/by_type");
BENCHMARK_CAPTURE(RealTargetWhole, others_by_role, true, MatchRule::kNamesThenRoles)
    ->Name("BM_RealTargetOtherTemplates/by_role");

// Its parts: the check and the reading, the 8 transfers, the rewrite.
void BM_RealTargetRead(benchmark::State& state) {
  const RealTarget real;
  if (real.missing(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(real.Read());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealTargetRead);

void BM_RealTargetAssign(benchmark::State& state) {
  const RealTarget real;
  if (real.missing(state)) return;
  const auto target = real.Read();
  for (auto _ : state) {
    real.Assign(*target);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealTargetAssign);

void BM_RealTargetRewrite(benchmark::State& state) {
  const RealTarget real;
  if (real.missing(state)) return;
  const auto target = real.Read();
  real.Assign(*target);
  std::string rewritten;
  for (auto _ : state) benchmark::DoNotOptimize(target->RewriteText(real.bytes(), &rewritten));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealTargetRewrite);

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
