// The run against a file system that fails, or that another program changes, at one target:
// that target is reported and left as it was, and the run goes on with the next.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <vector>

#include "error_log.h"
#include "failing_file_system.h"
#include "messages.h"
#include "run.h"
#include "run_report.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";

// A template and copies of one target; the run rewrites them all unless told otherwise.
struct ThreeTargets {
  explicit ThreeTargets(int count = 3) {
    WriteBytes(folder.File("template.pch"), ReadBytes(kData + "template_a.pch"));
    const char* const names[] = {"one.pch", "two.pch", "three.pch"};
    for (int i = 0; i < count; ++i) {
      targets.push_back(folder.File(i < 3 ? names[i] : "target " + std::to_string(i) + ".pch"));
      WriteBytes(targets.back(), original);
    }
  }

  RunLog Run(FileSystem& file_system) {
    RunOptions options;
    options.file_system = &file_system;
    RunLog log;
    RunAssignment({folder.File("template.pch")}, targets, options, log);
    return log;
  }

  ScratchFolder folder;
  const std::string original = ReadBytes(kData + "target.pch");
  std::vector<std::string> targets;
};

TEST(RunFailureTest, AStepFailingAtOneTargetLeavesItAndTheRunGoesOn) {
  // The template is read first, so the second target's call of a reading step is the third.
  for (const Step step : kRunSteps) {
    if (step == Step::kSyncAll) continue;  // one step for the whole batch: below
    SCOPED_TRACE("failing step " + std::to_string(static_cast<int>(step)));
    ThreeTargets library;
    const bool reading = step == Step::kResolveLinks || step == Step::kReadFile;
    const int second_target = step == Step::kReadFile ? 3 : 2;
    FailingFileSystem file_system(step, second_target);
    const RunLog log = library.Run(file_system);
    const std::vector<std::string> outcomes = log.Outcomes();
    ASSERT_EQ(3u, outcomes.size()) << ::testing::PrintToString(outcomes);
    EXPECT_EQ("rewritten " + library.targets[0], outcomes[0]);
    EXPECT_EQ(0u, outcomes[1].find((reading ? "read error " : "write error ") +
                                   library.targets[1] + ": "))
        << outcomes[1];
    EXPECT_EQ("rewritten " + library.targets[2], outcomes[2]);
    EXPECT_EQ(library.original, ReadBytes(library.targets[1]));
    EXPECT_NE(library.original, ReadBytes(library.targets[2]));
    EXPECT_EQ((std::set<std::string>{"template.pch", "one.pch", "two.pch", "three.pch"}),
              library.folder.Entries())
        << "a temporary file is left";
  }
}

// The first batch's sync fails. The three targets are one batch unless gathering them took
// longer than a batch may (a slow or loaded machine): then the later batches go through.
TEST(RunFailureTest, AFailedBatchSyncLeavesEveryTargetOfTheBatch) {
  ThreeTargets library;
  FailingFileSystem file_system(Step::kSyncAll);
  const std::vector<std::string> outcomes = library.Run(file_system).Outcomes();
  ASSERT_EQ(library.targets.size(), outcomes.size());
  const bool one_batch = file_system.Calls(Step::kSyncAll) == 1;
  std::size_t failed = 0;
  while (failed < outcomes.size() && outcomes[failed].find("write error") == 0) ++failed;
  EXPECT_GE(failed, 1u);
  if (one_batch) {
    EXPECT_EQ(library.targets.size(), failed);
  }
  for (std::size_t i = 0; i < library.targets.size(); ++i) {
    const std::string& target = library.targets[i];
    if (i < failed) {
      EXPECT_EQ("write error " + target + ": writing the new file to the disk failed: " +
                    FailingFileSystem::kInjectedError,
                outcomes[i]);
      EXPECT_EQ(library.original, ReadBytes(target));
    } else {
      EXPECT_EQ("rewritten " + target, outcomes[i]);
    }
  }
  EXPECT_EQ(static_cast<int>(library.targets.size() - failed), file_system.Calls(Step::kReplace));
  EXPECT_EQ(4u, library.folder.Entries().size()) << "a temporary file is left";
}

// The last renames cannot be made to survive a power cut: every target stays reported as
// rewritten, as it is, and the report ends with a line of its own that fails the run.
TEST(RunFailureTest, RenamesNotMadeDurableFailTheRunAsAWhole) {
  ThreeTargets library;
  FailingFileSystem file_system(Step::kSyncNames);
  RunOptions options;
  options.file_system = &file_system;
  RunLog log;
  RunReport report(log, options);
  RunAssignment({library.folder.File("template.pch")}, library.targets, options, report);
  std::vector<std::string> expected;
  for (const std::string& target : library.targets) expected.push_back("rewritten " + target);
  expected.push_back("renames not durable");
  EXPECT_EQ(expected, log.Outcomes());
  for (const std::string& target : library.targets) {
    EXPECT_NE(library.original, ReadBytes(target)) << target;
  }
  EXPECT_EQ(static_cast<int>(library.targets.size()), report.counts().rewritten);
  EXPECT_TRUE(report.counts().any_failed());
  const std::string line = std::string(kRenamesNotDurableText) + "\n";
  ASSERT_GE(report.text().size(), line.size());
  EXPECT_EQ(line, report.text().substr(report.text().size() - line.size()));
}

TEST(RunFailureTest, AFileSavedByAnotherProgramMeanwhileKeepsThatChange) {
  const std::string saved = "saved by another program\r\n";
  for (const Step moment : {Step::kRewriteRefusal, Step::kWrite, Step::kReplace}) {
    SCOPED_TRACE("saved before step " + std::to_string(static_cast<int>(moment)));
    ThreeTargets library;
    FailingFileSystem file_system;
    file_system.Before(moment, 2, [&] { WriteBytes(library.targets[1], saved); });
    const std::vector<std::string> outcomes = library.Run(file_system).Outcomes();
    EXPECT_EQ((std::vector<std::string>{
                  "rewritten " + library.targets[0],
                  "write error " + library.targets[1] + ": the file changed after it was read",
                  "rewritten " + library.targets[2]}),
              outcomes);
    EXPECT_EQ(saved, ReadBytes(library.targets[1]));
    EXPECT_EQ(4u, library.folder.Entries().size()) << "a temporary file is left";
  }
}

TEST(RunFailureTest, AnExceptionInOneFileIsReportedForItAlone) {
  ThreeTargets library;
  FailingFileSystem file_system;
  file_system.Before(Step::kReadFile, 3, [] { throw std::bad_alloc(); });
  const std::vector<std::string> outcomes = library.Run(file_system).Outcomes();
  ASSERT_EQ(3u, outcomes.size());
  EXPECT_EQ(0u, outcomes[1].find("read error " + library.targets[1] + ": ")) << outcomes[1];
  EXPECT_EQ("rewritten " + library.targets[2], outcomes[2]);
  EXPECT_EQ(library.original, ReadBytes(library.targets[1]));
}

TEST(RunFailureTest, ADryRunForeseesTheRefusalAndWritesNothing) {
  ThreeTargets library;
  FailingFileSystem file_system(Step::kRewriteRefusal, 2);
  RunOptions options;
  options.file_system = &file_system;
  options.write_targets = false;
  RunLog log;
  RunAssignment({library.folder.File("template.pch")}, library.targets, options, log);
  EXPECT_EQ((std::vector<std::string>{"rewritten " + library.targets[0],
                                      "write error " + library.targets[1] +
                                          ": the file cannot be opened for writing: " +
                                          FailingFileSystem::kInjectedError,
                                      "rewritten " + library.targets[2]}),
            log.Outcomes());
  EXPECT_EQ(0, file_system.Calls(Step::kCreateTemporary));
  for (const std::string& target : library.targets) {
    EXPECT_EQ(library.original, ReadBytes(target));
  }
}

// A run observer that asks to stop once `after` targets have an outcome.
class StoppingLog : public RunLog {
 public:
  explicit StoppingLog(std::size_t after) : after_(after) {}
  bool ShouldStop() override { return Outcomes().size() >= after_; }

 private:
  const std::size_t after_;
};

TEST(RunFailureTest, AStopEndsTheRunBetweenTwoBatches) {
  // More targets than one batch holds, so that a second batch is still to come.
  ThreeTargets library(12);
  RunOptions options;
  options.batch_targets = 5;
  StoppingLog log(1);
  EXPECT_EQ(RunAssignment({library.folder.File("template.pch")}, library.targets, options, log), RunEnd::kStopped);
  const std::vector<std::string> outcomes = log.Outcomes();
  ASSERT_FALSE(outcomes.empty());
  ASSERT_LT(outcomes.size(), library.targets.size());
  // The batch in hand was finished whole; nothing of the next one was begun.
  for (std::size_t i = 0; i < library.targets.size(); ++i) {
    if (i < outcomes.size()) {
      EXPECT_EQ("rewritten " + library.targets[i], outcomes[i]);
    } else {
      EXPECT_EQ(library.original, ReadBytes(library.targets[i])) << i;
    }
  }
  EXPECT_EQ(library.targets.size() + 1, library.folder.Entries().size());
  EXPECT_NE("status Done.", log.calls.back());
}

}  // namespace
}  // namespace quillmere
