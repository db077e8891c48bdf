// The undo history of runs on real files, in a scratch history folder: undo gives back each
// earlier state byte for byte as the safe rewrite keeps it, refuses what changed after the
// run, keeps only what was rewritten, prunes old runs, and a history that cannot be
// written stops the rewrite.
#include "history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

#include "error_log.h"
#include "failing_file_system.h"
#include "history_fixture.h"
#include "file_system.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;


class HistoryTest : public HistoryFixture {};

// What a rewrite keeps of a file besides its bytes: owner, group, mode and ACL.
std::string KeptAttributes(const std::string& path) {
#ifdef _WIN32
  static_cast<void>(path);
  return {};
#else
  struct stat info {};
  EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
  std::string acl(256, '\0');
  const ssize_t size = getxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size());
  acl.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " " +
         std::to_string(info.st_mode & 07777) + " acl " + acl;
#endif
}

// Gives the file a mode of its own and, where setfacl works, an ACL entry.
void Dress(const std::string& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#ifndef _WIN32
  const std::string command = "setfacl -m u:65534:r '" + path + "' 2>/dev/null";
  static_cast<void>(std::system(command.c_str()));
#endif
}

TEST_F(HistoryTest, EachUndoGivesBackTheStateBeforeOneMoreRun) {
  const char* const kTemplates[] = {"template_a.pch", "template_b.pch", "template_a.pch"};
  for (std::size_t runs = 1; runs <= 3; ++runs) {
    SCOPED_TRACE(std::to_string(runs) + " runs");
    const std::vector<std::string> targets = {Target("first.pch"), Target("second.pch")};
    for (const std::string& target : targets) Dress(target);
    const std::string attributes = KeptAttributes(targets[0]);
    // states[k]: the targets' bytes after k runs.
    std::vector<std::vector<std::string>> states(1);
    for (const std::string& target : targets) states[0].push_back(ReadBytes(target));
    for (std::size_t run = 0; run < runs; ++run) {
      // A run with the other template, so every run changes the targets.
      ASSERT_EQ((std::vector<std::string>{"rewritten " + targets[0], "rewritten " + targets[1]}),
                Run(targets, kTemplates[run]));
      states.emplace_back();
      for (const std::string& target : targets) states.back().push_back(ReadBytes(target));
      ASSERT_NE(states[run], states.back());
    }
    for (std::size_t undone = 1; undone <= runs; ++undone) {
      const UndoReport report = Undo();
      EXPECT_EQ("", report.error);
      EXPECT_EQ(2u, report.put_back);
      EXPECT_TRUE(report.failures.empty()) << report.failures.front().reason;
      for (std::size_t t = 0; t < targets.size(); ++t) {
        EXPECT_EQ(states[runs - undone][t], ReadBytes(targets[t])) << targets[t];
        EXPECT_EQ(attributes, KeptAttributes(targets[t])) << targets[t];
      }
    }
    EXPECT_EQ("no run is left to undo", Undo().error);
    fs::remove_all(history_);
  }
}

// Stopped between two batches (of two targets here), an undo leaves the run partly undone,
// listed so, with each file it put back named and its progress told; the next undo takes
// the rest. Each file comes back with its bytes and its modification time of before the run.
TEST_F(HistoryTest, AStoppedUndoLeavesTheRestAndTimesComeBack) {
  std::vector<std::string> targets;
  std::vector<fs::file_time_type> times;
  for (int i = 0; i < 5; ++i) {
    targets.push_back(Target("t" + std::to_string(i) + ".pch"));
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(24 * (i + 1));
    fs::last_write_time(targets.back(), time);
    times.push_back(fs::last_write_time(targets.back()));
  }
  const std::string before = ReadBytes(targets[0]);
  ASSERT_EQ(5u, Run(targets, "template_a.pch", nullptr, {}, 2).size());
  ASSERT_NE(before, ReadBytes(targets[0]));

  std::vector<std::pair<std::size_t, std::size_t>> told;
  UndoWatch watch;
  watch.progress = [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); };
  watch.should_stop = [] { return true; };
  const UndoReport first = UndoRun(SystemFileSystem(), history_, "", false, watch);

  // Last first: the last batch holds the fifth target alone, named as the run resolved it
  // (on Windows, its final path).
  std::string fifth;
  ASSERT_EQ(ReadResult::kRead, SystemFileSystem().ResolveLinks(targets[4], &fifth, nullptr));
  EXPECT_TRUE(first.stopped);
  EXPECT_EQ(std::vector<std::string>{fifth}, first.put_back_files);
  EXPECT_EQ(4u, first.left);
  EXPECT_EQ((std::vector<std::pair<std::size_t, std::size_t>>{{1, 5}}), told);
  ASSERT_EQ(1u, ListHistory(history_).size());
  EXPECT_FALSE(ListHistory(history_)[0].undone);
  EXPECT_EQ(4u, ListHistory(history_)[0].left);

  const UndoReport second = Undo();
  EXPECT_FALSE(second.stopped);
  EXPECT_EQ(4u, second.put_back);
  EXPECT_EQ(0u, second.left);
  EXPECT_TRUE(ListHistory(history_)[0].undone);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(before, ReadBytes(targets[i])) << targets[i];
    EXPECT_EQ(times[i], fs::last_write_time(targets[i])) << targets[i];
  }
}

// A change after the run, of any kind, keeps the file from being put back unless forced;
// the other targets are put back all the same.
TEST_F(HistoryTest, ATargetChangedAfterTheRunIsRefusedAndTheOthersPutBack) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;
    const char* reason;  // the start of it
    bool force_puts_back;
  } kCases[] = {
      {"edited", [](const std::string& path) { WriteBytes(path, ReadBytes(path) + ";"); },
       "the file was changed after the run", true},
      {"edited, its modification time put back",
       [](const std::string& path) {
         const fs::file_time_type modified = fs::last_write_time(path);
         WriteBytes(path, ReadBytes(path) + ";");
         fs::last_write_time(path, modified);
       },
       "the file was changed after the run", true},
      {"replaced by another file",
       [](const std::string& path) {
         WriteBytes(path + ".new", ReadBytes(path));
         fs::rename(path + ".new", path);
       },
       "the file was changed after the run", true},
      {"removed", [](const std::string& path) { fs::remove(path); }, "the file cannot be opened",
       false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string changed = Target("changed.pch");
    const std::string other = Target("other.pch");
    const std::string original = ReadBytes(other);
    // The history names each target as the run resolved it (on Windows, its final path).
    std::string kept_as;
    ASSERT_EQ(ReadResult::kRead, SystemFileSystem().ResolveLinks(changed, &kept_as, nullptr));
    ASSERT_EQ(2u, Run({changed, other}).size());
    AwaitLaterChangeTime(changed);
    test.change(changed);
    const bool exists = fs::exists(changed);
    const std::string after_change = exists ? ReadBytes(changed) : "";

    const UndoReport refused = Undo();
    EXPECT_EQ(1u, refused.put_back);
    ASSERT_EQ(1u, refused.failures.size());
    EXPECT_EQ(kept_as, refused.failures[0].path);
    EXPECT_EQ(test.reason, refused.failures[0].reason.substr(0, std::string(test.reason).size()));
    EXPECT_EQ(original, ReadBytes(other));
    if (exists) {
      EXPECT_EQ(after_change, ReadBytes(changed));
    }
    // Partly undone: the refused target is still left to put back.
    ASSERT_EQ(1u, ListHistory(history_).size());
    EXPECT_FALSE(ListHistory(history_)[0].undone);
    EXPECT_EQ(1u, ListHistory(history_)[0].left);

    // Forced, the undone run is tried again, only for what it did not put back.
    const UndoReport forced = Undo(refused.run, true);
    EXPECT_EQ(test.force_puts_back ? 1u : 0u, forced.put_back);
    EXPECT_EQ(test.force_puts_back ? 0u : 1u, forced.failures.size());
    if (test.force_puts_back) {
      EXPECT_EQ(original, ReadBytes(changed));
    }
    EXPECT_EQ(original, ReadBytes(other));
    fs::remove_all(history_);
  }
}

// Only what a run rewrote is kept: not what stayed, failed, or a run that wrote nothing.
TEST_F(HistoryTest, OnlyRewrittenTargetsAreKept) {
  const std::string rewritten = Target("rewritten.pch");
  const std::string unchanged = Target("unchanged.pch");
  Run({unchanged});
  fs::remove_all(history_);
  const std::string unchanged_bytes = ReadBytes(unchanged);
  const std::string not_valid = folder_.File("not_valid.pch");
  WriteBytes(not_valid, "not a patch");
  const std::string linked = Target("linked.pch");
  fs::create_hard_link(linked, folder_.File("second_name.pch"));
  const std::string failing = Target("failing.pch");
  const std::string original = ReadBytes(failing);
  FailingFileSystem file_system(Step::kReplace, 1);  // the first rename: failing.pch's

  const std::vector<std::string> outcomes =
      Run({failing, rewritten, unchanged, not_valid, linked}, "template_a.pch", &file_system);
  ASSERT_EQ(5u, outcomes.size());
  EXPECT_EQ("rewritten " + rewritten, outcomes[1]);
  EXPECT_EQ("unchanged " + unchanged, outcomes[2]);
  const std::vector<HistoryRun> runs = ListHistory(history_);
  ASSERT_EQ(1u, runs.size());
  EXPECT_EQ(1u, runs[0].targets);
  EXPECT_EQ(std::vector<std::string>{kData + "template_a.pch"}, runs[0].templates);

  const UndoReport report = Undo();
  EXPECT_EQ(1u, report.put_back);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(original, ReadBytes(rewritten));
  EXPECT_EQ(original, ReadBytes(failing));
  EXPECT_EQ(unchanged_bytes, ReadBytes(unchanged));

  // A run that changes nothing leaves no run, and one that writes nothing keeps none.
  Run({unchanged});
  RunOptions dry_run;
  dry_run.history_folder = history_;
  dry_run.write_targets = false;
  RunLog log;
  RunAssignment({kData + "template_b.pch"}, {rewritten}, dry_run, log);
  EXPECT_EQ(std::vector<std::string>{"rewritten " + rewritten}, log.Outcomes());
  EXPECT_EQ(1u, ListHistory(history_).size());
}

#ifndef _WIN32
// Patches may be private work: only their owner can read what the history keeps of them.
TEST_F(HistoryTest, TheHistoryIsTheUsersAlone) {
  const std::string target = Target("target.pch");
  fs::permissions(target, fs::perms::all);
  ASSERT_EQ(std::vector<std::string>{"rewritten " + target}, Run({target}));
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(history_)) {
    const fs::perms expected =
        item.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(expected, item.status().permissions()) << item.path();
    if (!item.is_directory()) ++files;
  }
  // The history's lock; the run's lock and description, and the batch's content, entries and
  // record.
  EXPECT_EQ(6u, files);
  EXPECT_EQ(fs::perms::owner_all, fs::status(history_).permissions());
}
#endif

TEST_F(HistoryTest, OldRunsArePrunedWhenARunEnds) {
  const std::string target = Target("target.pch");
  const char* const kTemplates[] = {"template_a.pch", "template_b.pch"};
  ASSERT_EQ(1u, Run({target}, kTemplates[0]).size());
  std::uintmax_t run_bytes = 0;
  for (const auto& file : fs::recursive_directory_iterator(history_)) {
    if (file.is_regular_file()) run_bytes += file.file_size();
  }
  const struct {
    const char* name;
    HistoryLimits limits;
    int runs;
    std::size_t kept;
  } kCases[] = {
      {"at 20 runs", {}, 22, 20},
      // Room for one run and a half: each run's is about the same, the run just made counted.
      {"at one run and a half", {20, run_bytes * 3 / 2}, 4, 1},
      {"at two runs and a half", {20, run_bytes * 5 / 2}, 4, 2},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    fs::remove_all(history_);
    std::vector<std::string> started;
    for (int run = 0; run < test.runs; ++run) {
      ASSERT_EQ(std::vector<std::string>{"rewritten " + target},
                Run({target}, kTemplates[(run + 1) % 2], nullptr, test.limits));
      started.push_back(RunNames().back());
    }
    EXPECT_EQ(std::vector<std::string>(started.end() - static_cast<long>(test.kept), started.end()),
              RunNames());
  }
}

// Nothing is rewritten without its history: a folder that cannot be made stops the run
// before any target, a batch whose history cannot be written is left as it was.
TEST_F(HistoryTest, AHistoryThatCannotBeWrittenRewritesNothing) {
  constexpr const char* kInjected = "Input/output error";
  const struct {
    const char* name;
    const char* blocker;  // a file made where the history or a folder above it should be
    const char* history;
    Step failing;
    int occurrence;
    bool first_rewritten;  // each target is a batch of its own
    bool second_rewritten;
    const char* error;  // null: what the system says of a folder made in the history folder
  } kCases[] = {
      {"a file for the history folder", "history", "history", Step::kNone, 0, false, false,
       nullptr},
      {"a file above it", "data", "data/history", Step::kNone, 0, false, false, nullptr},
      {"the run's folder", nullptr, "history", Step::kCreateFolder, 1, false, false, kInjected},
      // The run's description, then the first batch's content, entries and record.
      {"the second batch's content", nullptr, "history", Step::kCreateNew, 5, true, false,
       kInjected},
      // The description, the first target's new file, the first batch's content; the run
      // then stops, so the second batch is not rewritten either.
      {"the first batch's entries", nullptr, "history", Step::kWrite, 4, false, false, kInjected},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder library;
    const std::string first = library.File("first.pch");
    const std::string second = library.File("second.pch");
    const std::string original = ReadBytes(kData + "target.pch");
    WriteBytes(first, original);
    WriteBytes(second, original);
    if (test.blocker != nullptr) WriteBytes(library.File(test.blocker), "a file");
    FailingFileSystem file_system(test.failing, test.occurrence);
    RunOptions options;
    options.assign_mode = AssignMode::kBoth;
    options.history_folder = library.File(test.history);
    options.file_system = &file_system;
    options.batch_targets = 1;
    RunLog log;
    RunAssignment({kData + "template_a.pch"}, {first, second}, options, log);

    const std::string error =
        test.error != nullptr ? test.error : HistoryFolderProblem(options.history_folder);
    const std::string reason = HistoryFailureText(error);
    std::vector<std::string> expected;
    for (const auto& [path, rewritten] :
         {std::pair{first, test.first_rewritten}, std::pair{second, test.second_rewritten}}) {
      expected.push_back(rewritten ? "rewritten " + path : "write error " + path + ": " + reason);
      if (!rewritten) {
        EXPECT_EQ(original, ReadBytes(path)) << path;
      }
    }
    EXPECT_EQ(expected, log.Outcomes());
    EXPECT_EQ((std::set<std::string>{"first.pch", "second.pch",
                                     test.blocker != nullptr ? test.blocker : "history"}),
              library.Entries());
    // What was rewritten can be undone.
    if (test.first_rewritten || test.second_rewritten) {
      const UndoReport report = UndoRun(SystemFileSystem(), options.history_folder, "", false);
      EXPECT_EQ(1u, report.put_back);
      EXPECT_EQ(original, ReadBytes(first));
      EXPECT_EQ(original, ReadBytes(second));
    }
  }
}

}  // namespace
}  // namespace quillmere
