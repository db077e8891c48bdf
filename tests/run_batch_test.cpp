// A run that makes its targets durable a batch at a time writes the same files and shows its
// observer the same calls, in the same order, as a run of one target at a time: over
// fixtures, real and generated patches, with a step failing at each target in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "error_log.h"
#include "failing_file_system.h"
#include "generated_patch.h"
#include "hostile_patches.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

std::vector<std::string> Samples() {
  std::vector<std::string> samples;
  for (const char* folder : {QUILLMERE_TEST_DATA "/cli", QUILLMERE_REAL_CORPUS}) {
    std::error_code error;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".pch") paths.push_back(entry.path().string());
    }
    // In one order on every machine, whatever order the folder lists them in.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) samples.push_back(ReadBytes(path));
  }
  samples.push_back(GeneratedPatch(30, 1));
  samples.push_back(GeneratedPatch(30, 2));
  for (const HostilePatch& hostile : HostilePatches()) samples.push_back(hostile.bytes);
  return samples;
}

struct Outcome {
  RunEnd end = RunEnd::kTemplateNotValid;
  std::vector<std::string> calls;
  std::vector<std::string> files;
  std::size_t changed = 0;  // targets whose bytes the run changed
};

// The samples laid out in `folder`, all as targets (one twice, so that a batch meets a file it
// already holds), run with two valid templates and a step failing at its `occurrence`-th
// call.
Outcome RunOver(const std::vector<std::string>& samples, const std::string& folder,
                std::size_t batch_targets, Step failing, int occurrence) {
  std::filesystem::create_directory(folder);
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    targets.push_back(folder + "/" + std::to_string(i) + ".pch");
    WriteBytes(targets.back(), samples[i]);
  }
  targets.push_back(targets[5]);
  FailingFileSystem file_system(failing, occurrence);
  file_system.SkipFlushes();
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.file_system = &file_system;
  options.batch_targets = batch_targets;
  RunLog log;
  Outcome outcome;
  outcome.end = RunAssignment(
      {QUILLMERE_TEST_DATA "/cli/template_a.pch", QUILLMERE_TEST_DATA "/cli/template_b.pch"},
      targets, options, log);
  for (std::string call : log.calls) {
    for (std::size_t at; (at = call.find(folder)) != std::string::npos;) {
      call.replace(at, folder.size(), "FOLDER");
    }
    outcome.calls.push_back(call);
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    outcome.files.push_back(ReadBytes(targets[i]));
    if (outcome.files.back() != samples[i]) ++outcome.changed;
  }
  std::filesystem::remove_all(folder);
  return outcome;
}

TEST(RunBatchTest, BatchesWriteAndShowWhatOneAtATimeDoes) {
  const std::vector<std::string> samples = Samples();
  ASSERT_GT(samples.size(), 8u);
  ScratchFolder folder;
  // The batch sync is left out: it fails a whole batch by design, and one file alone.
  std::vector<Step> steps = {Step::kNone};
  for (const Step step : kRunSteps) {
    if (step != Step::kSyncAll) steps.push_back(step);
  }
  for (const Step step : steps) {
    for (const int occurrence : {2, 9}) {
      SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) + " failing at call " +
                   std::to_string(occurrence));
      // The two templates are read first: a failure is made to fall on the targets.
      const int call = step == Step::kReadFile ? occurrence + 2 : occurrence;
      const Outcome single = RunOver(samples, folder.File("single"), 1, step, call);
      const Outcome batched = RunOver(samples, folder.File("batched"), 4, step, call);
      EXPECT_EQ(RunEnd::kFinished, single.end);
      EXPECT_EQ(RunEnd::kFinished, batched.end);
      EXPECT_GT(batched.changed, 8u);
      EXPECT_EQ(single.calls, batched.calls);
      EXPECT_EQ(single.files, batched.files);
      if (step == Step::kNone) break;
    }
  }
}

}  // namespace
}  // namespace quillmere
