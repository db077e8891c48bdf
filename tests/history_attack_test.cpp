// The undo history where other users, other programs, kills and a wrong clock get in the
// way: a folder that is not the user's own is never used, pruning never takes a run that
// still goes, undo never takes another program's save as its own, and a history that
// cannot be written stops the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backup.h"
#include "error_log.h"
#include "failing_file_system.h"
#include "history_fixture.h"
#include "file_system.h"
#include "history.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

class HistoryAttackTest : public HistoryFixture {
 protected:
  // The one batch file of the newest run whose name ends in `suffix`.
  std::string NewestRunFile(const std::string& suffix) const {
    const std::string run = history_ + "/" + RunNames().back();
    for (const auto& item : fs::directory_iterator(run)) {
      const std::string name = item.path().filename().string();
      if (name.size() > suffix.size() && name.rfind(suffix) == name.size() - suffix.size()) {
        return item.path().string();
      }
    }
    return {};
  }
};

bool IsRoot() { return geteuid() == 0; }

// A history folder another user could have made or changed is never used: the run rewrites
// nothing and says why, and nothing is listed or undone from it.
TEST_F(HistoryAttackTest, AFolderNotTheUsersOwnIsNeverUsed) {
  const struct {
    const char* name;
    bool needs_root;
    std::function<void(const std::string& history, const std::string& elsewhere)> plant;
    const char* problem;
  } kCases[] = {
      {"another user's", true,
       [](const std::string& history, const std::string&) {
         fs::create_directory(history);
         ASSERT_EQ(0, chown(history.c_str(), 65534, 65534));
       },
       "belongs to another user"},
      {"group-writable", false,
       [](const std::string& history, const std::string&) {
         fs::create_directory(history);
         fs::permissions(history, fs::perms::owner_all | fs::perms::group_all);
       },
       "can be written by other users"},
      {"a link to a folder elsewhere", false,
       [](const std::string& history, const std::string& elsewhere) {
         fs::create_directory(elsewhere);
         fs::create_directory_symlink(elsewhere, history);
       },
       "is a link"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    if (test.needs_root && !IsRoot()) continue;
    const std::string target = Target("target.pch");
    const std::string original = ReadBytes(target);
    const std::string elsewhere = folder_.File("elsewhere");
    test.plant(history_, elsewhere);
    const std::string problem = HistoryFolderProblem(history_);
    EXPECT_NE(std::string::npos, problem.find(test.problem)) << problem;
    EXPECT_EQ(
        std::vector<std::string>{"write error " + target + ": " + HistoryFailureText(problem)},
        Run({target}));
    EXPECT_EQ(original, ReadBytes(target));
    EXPECT_TRUE(ListHistory(history_).empty());
    EXPECT_EQ(problem, Undo().error);
    if (fs::is_directory(elsewhere)) {
      EXPECT_TRUE(fs::is_empty(elsewhere));
    }
    fs::remove_all(history_);
    fs::remove_all(elsewhere);
  }
}

// What stands in the user's own history but is no run of the program's is listed as
// damaged with its reason, never followed nor waited on; the runs beside it stay usable.
TEST_F(HistoryAttackTest, PlantedAndDamagedEntriesAreListedAsDamaged) {
  const std::string target = Target("target.pch");
  const std::string original = ReadBytes(target);
  ASSERT_EQ(std::vector<std::string>{"rewritten " + target}, Run({target}));
  const struct {
    const char* name;
    std::function<void(const std::string& entry)> plant;
    const char* damage;
  } kCases[] = {
      {"a FIFO for a run's description",
       [](const std::string& entry) {
         fs::create_directory(entry);
         ASSERT_EQ(0, mkfifo((entry + "/run").c_str(), 0600));
       },
       "not a regular file"},
      {"a link to a run elsewhere",
       [this](const std::string& entry) { fs::create_directory_symlink(folder_.path(), entry); },
       "a link"},
      {"a description that counts 10^19 templates",
       [](const std::string& entry) {
         fs::create_directory(entry);
         WriteBytes(entry + "/run", "19:quillmere-history 2\n1:0\n1:1\n19:9999999999999999999\n");
       },
       "damaged"},
      {"a link for a run's description",
       [this](const std::string& entry) {
         fs::create_directory(entry);
         fs::create_symlink(folder_.File("target.pch"), entry + "/run");
       },
       "a link"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string entry = history_ + "/99999999-planted";
    test.plant(entry);
    const std::vector<HistoryRun> runs = ListHistory(history_);
    ASSERT_EQ(2u, runs.size());
    const HistoryRun& planted = runs[0].name == "99999999-planted" ? runs[0] : runs[1];
    EXPECT_NE(std::string::npos, planted.damaged.find(test.damage)) << planted.damaged;
    fs::remove_all(entry);  // a link itself, not what it names
  }
  // With a damaged entry newest by name, a plain undo still takes the real run.
  fs::create_directory(history_ + "/99999999-planted");
  const UndoReport report = Undo();
  EXPECT_EQ("", report.error);
  EXPECT_EQ(1u, report.put_back);
  EXPECT_EQ(original, ReadBytes(target));
}

// Runs are ordered as they were made, whatever the clock said: a run made while the clock
// was a day ahead is not taken back before the one made after it.
TEST_F(HistoryAttackTest, UndoOrderFollowsTheRunsNotTheClock) {
  const std::string target = Target("target.pch");
  ASSERT_EQ(1u, Run({target}, "template_a.pch").size());
  const std::string after_first = ReadBytes(target);
  // The first run's folder as a clock a day ahead would have named it.
  const std::string first = RunNames().front();
  fs::rename(history_ + "/" + first, history_ + "/99991231-235959-000000");
  ASSERT_EQ(1u, Run({target}, "template_b.pch").size());
  ASSERT_NE(after_first, ReadBytes(target));

  const UndoReport report = Undo();
  EXPECT_EQ(1u, report.put_back);
  EXPECT_NE("99991231-235959-000000", report.run);
  EXPECT_EQ(after_first, ReadBytes(target));
}

// A run still going is never pruned by another; a run that rewrites nothing prunes
// nothing; the run just made stays even when it alone is over the limit.
TEST_F(HistoryAttackTest, PruningTakesOnlyWholeFinishedRuns) {
  const std::string target = Target("target.pch");
  const std::string unchanged = Target("unchanged.pch");
  ASSERT_EQ(1u, Run({unchanged}).size());  // now holds template_a's numbers already
  ASSERT_EQ(1u, Run({target}).size());
  const std::vector<std::string> before = RunNames();
  ASSERT_EQ(2u, before.size());

  // Only the unchanged target: nothing rewritten, so nothing pruned, even at one run.
  Run({unchanged}, "template_a.pch", nullptr, {1, std::uint64_t{1} << 40});
  EXPECT_EQ(before, RunNames());

  // A run going on in this process while another ends with room for one run only.
  {
    RunHistory going(SystemFileSystem(), history_, {});
    std::string error;
    ASSERT_TRUE(going.Begin({kData + "template_a.pch"}, &error)) << error;
    ASSERT_EQ(1u, Run({target}, "template_b.pch", nullptr, {1, 1}).size());
    const std::vector<std::string> now = RunNames();
    ASSERT_EQ(2u, now.size());  // the one going, and the one just made, over the limit
  }
  // The run that went on kept nothing, so it is gone; the one over the limit stayed.
  EXPECT_EQ(1u, RunNames().size());
  EXPECT_EQ(1u, Undo().put_back);

  // A kill during pruning leaves the run marked as going: never listed half-deleted.
  ASSERT_EQ(1u, Run({target}).size());
  const std::string name = RunNames().back();
  fs::rename(history_ + "/" + name, history_ + "/" + name + ".going");
  EXPECT_EQ(std::vector<std::string>{}, RunNames());
}

// Undo keeps its own new file as what it put back: a save that lands just after its rename
// is another program's, and the next undo refuses it.
TEST_F(HistoryAttackTest, ASaveJustAfterAnUndoIsNotTakenForTheUndos) {
  const std::string target = Target("target.pch");
  ASSERT_EQ(1u, Run({target}, "template_a.pch").size());
  ASSERT_EQ(1u, Run({target}, "template_b.pch").size());
  const std::string older = RunNames().front();
  bool saved = false;
  const auto save = [&] {
    WriteBytes(target + ".saved", ReadBytes(target) + "; the player's own line\n");
    fs::rename(target + ".saved", target);
    saved = true;
  };
  FailingFileSystem file_system;
  file_system.Before(Step::kIdentifyPath, 1, save);
  ASSERT_EQ(1u, Undo("", false, &file_system).put_back);
  if (!saved) save();
  const std::string players = ReadBytes(target);

  const UndoReport report = Undo(older);
  EXPECT_EQ(0u, report.put_back);
  ASSERT_EQ(1u, report.failures.size());
  EXPECT_EQ("the file was changed after the run", report.failures[0].reason);
  EXPECT_EQ(players, ReadBytes(target));
}

// After a kill between the renames and their record, undo still sees an edit in place that
// kept the size and put the modification time back.
TEST_F(HistoryAttackTest, AnEditAfterAKillBeforeTheRecordIsSeen) {
  const std::string target = Target("target.pch");
  ASSERT_EQ(1u, Run({target}).size());
  fs::remove(NewestRunFile(".done"));
  const fs::file_time_type modified = fs::last_write_time(target);
  std::string bytes = ReadBytes(target);
  bytes[bytes.size() - 2] = bytes[bytes.size() - 2] == 'x' ? 'y' : 'x';
  WriteBytes(target, bytes);  // in place: the same file, the same size
  fs::last_write_time(target, modified);

  const UndoReport report = Undo();
  ASSERT_EQ(1u, report.failures.size());
  EXPECT_EQ("the file was changed after the run", report.failures[0].reason);
  EXPECT_EQ(bytes, ReadBytes(target));
}

// A batch whose history cannot be written stops the run there: no later target is
// rewritten, and each says why.
TEST_F(HistoryAttackTest, AFullHistoryDiskStopsTheRun) {
  const std::vector<std::string> targets = {Target("a.pch"), Target("b.pch"), Target("c.pch")};
  const std::string original = ReadBytes(targets[0]);
  // The run's description, then the first batch's content, entries and record; the second
  // batch's content fails, as on a full disk, and the third batch's would pass again.
  FailingFileSystem file_system(Step::kCreateNew, 5);
  const std::string reason = HistoryFailureText(FailingFileSystem::kInjectedError);
  EXPECT_EQ((std::vector<std::string>{"rewritten " + targets[0],
                                      "write error " + targets[1] + ": " + reason,
                                      "write error " + targets[2] + ": " + reason}),
            Run(targets, "template_a.pch", &file_system, {}, 1));
  EXPECT_EQ(original, ReadBytes(targets[1]));
  EXPECT_EQ(original, ReadBytes(targets[2]));
}

// An undo whose record is lost, by a kill or a full disk, is taken up again by the next:
// what is back counts as back, not as changed after the run.
TEST_F(HistoryAttackTest, AnUndoWhoseRecordIsLostIsFinishedByTheNext) {
  const std::vector<std::string> targets = {Target("a.pch"), Target("b.pch")};
  const std::string original = ReadBytes(targets[0]);
  ASSERT_EQ(2u, Run(targets).size());
  FailingFileSystem file_system(Step::kCreateNew, 1);  // the undo's record
  const UndoReport lost = Undo("", false, &file_system);
  EXPECT_EQ(2u, lost.put_back);
  EXPECT_NE("", lost.error);
  EXPECT_FALSE(ListHistory(history_).back().undone);

  const UndoReport again = Undo();
  EXPECT_EQ("", again.error);
  EXPECT_EQ(2u, again.put_back);
  EXPECT_TRUE(again.failures.empty()) << again.failures.front().reason;
  EXPECT_TRUE(ListHistory(history_).back().undone);
  EXPECT_EQ(original, ReadBytes(targets[1]));
}

// An older run refused because a newer one stands stays not undone, with what is left.
TEST_F(HistoryAttackTest, AnOlderRunRefusedStaysNotUndone) {
  const std::string shared = Target("shared.pch");
  const std::string own = Target("own.pch");
  ASSERT_EQ(2u, Run({shared, own}, "template_a.pch").size());
  const std::string older = RunNames().front();
  ASSERT_EQ(1u, Run({shared}, "template_b.pch").size());

  const UndoReport report = Undo(older);
  EXPECT_EQ(1u, report.put_back);
  ASSERT_EQ(1u, report.failures.size());
  const std::vector<HistoryRun> runs = ListHistory(history_);
  ASSERT_EQ(2u, runs.size());
  EXPECT_FALSE(runs[0].undone);
  EXPECT_EQ(1u, runs[0].left);
  EXPECT_EQ(2u, runs[0].targets);
}

// Where the backup can keep no record of what the run wrote, restore asks the history:
// the patch as the run left it is restored, an edit since is kept.
TEST_F(HistoryAttackTest, RestoreTakesWhatTheRunWroteFromTheHistory) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited after the run" : "as the run left it");
    const std::string target = Target("target.pch");
    const std::string original = ReadBytes(target);
    FailingFileSystem file_system;
    file_system.WithoutAttributes();
    RunOptions options;
    options.assign_mode = AssignMode::kBoth;
    options.history_folder = history_;
    options.keep_backups = true;
    options.file_system = &file_system;
    RunLog log;
    RunAssignment({kData + "template_a.pch"}, {target}, options, log);
    ASSERT_EQ(std::vector<std::string>{"rewritten " + target}, log.Outcomes());
    if (edited) WriteBytes(target, ReadBytes(target) + "; the player's own line\n");
    const std::string before = ReadBytes(target);

    std::string reason;
    EXPECT_FALSE(RestoreBackup(file_system, target, false, {}, &reason));
    EXPECT_EQ(!edited, RestoreBackup(file_system, target, false, HistoryDigests(history_), &reason))
        << reason;
    EXPECT_EQ(edited ? before : original, ReadBytes(target));
    fs::remove_all(history_);
    fs::remove(target + "~");
  }
}

}  // namespace
}  // namespace quillmere
