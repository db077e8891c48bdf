// A run reads the targets after a batch while that batch goes to the disk. What it shows and
// leaves does not depend on how far it read ahead, from nothing to a whole batch: the same
// file twice, a file that is no patch, a stop, the undo history; and a save by another
// program to a file read ahead is never lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "error_log.h"
#include "failing_file_system.h"
#include "history.h"
#include "run.h"
#include "run_library.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

// The system's file system, with each batch's sync held until the run has read a given
// number of files in all, so that what it reads meanwhile is known; a sync given no number
// is not held, and the run reads ahead what it reaches before the disk is done.
class HeldSyncFileSystem : public FailingFileSystem {
 public:
  explicit HeldSyncFileSystem(std::vector<int> reads_before_sync = {})
      : reads_before_sync_(std::move(reads_before_sync)) {}

  // Runs `action` while the `sync`-th sync (from 0) is held, once its reads are done.
  void DuringSync(int sync, std::function<void()> action) { actions_[sync] = std::move(action); }
  // False when a sync waited for reads that never came.
  bool EverySyncSawItsReads() const { return !waited_in_vain_; }
  // How many syncs the thread of the last one had made by then, and whether that thread
  // was one that made files too.
  int SyncsOnTheLastOnesThread() const { return syncs_on_last_thread_; }
  bool LastSyncedOnAReadingThread() const { return last_on_reading_thread_; }

  // Where a run reads its templates, and its targets, as the system's own form does.
  ReadResult ReadFile(const std::string& path, std::string* bytes, FileIdentity* identity,
                      std::string* error) override {
    return Counted(FailingFileSystem::ReadFile(path, bytes, identity, error));
  }
  ReadResult ReadResolved(const std::string& path, FileBatch* batch, std::string* file,
                          std::string* bytes, FileIdentity* identity, std::string* error) override {
    return Counted(FailingFileSystem::ReadResolved(path, batch, file, bytes, identity, error));
  }
  std::vector<std::string> SyncAll(const std::vector<const TemporaryFile*>& temporaries) override {
    thread_local int syncs_on_this_thread = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    syncs_on_last_thread_ = ++syncs_on_this_thread;
    last_on_reading_thread_ = std::find(reading_threads_.begin(), reading_threads_.end(),
                                        std::this_thread::get_id()) != reading_threads_.end();
    const std::size_t sync = syncs_++;
    const int awaited = sync < reads_before_sync_.size() ? reads_before_sync_[sync] : 0;
    // The limit ends a test whose run never reads what its sync waits for.
    if (!read_.wait_for(lock, std::chrono::seconds(10), [&] { return reads_ >= awaited; })) {
      waited_in_vain_ = true;
    }
    const auto action = actions_.find(static_cast<int>(sync));
    if (action != actions_.end()) action->second();
    lock.unlock();
    return SystemFileSystem().SyncAll(temporaries);
  }

 private:
  ReadResult Counted(ReadResult result) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++reads_;
      reading_threads_.push_back(std::this_thread::get_id());
    }
    read_.notify_all();
    return result;
  }

  const std::vector<int> reads_before_sync_;
  std::map<int, std::function<void()>> actions_;
  std::mutex mutex_;
  std::condition_variable read_;
  int reads_ = 0;
  std::vector<std::thread::id> reading_threads_;
  std::size_t syncs_ = 0;
  int syncs_on_last_thread_ = 0;
  bool last_on_reading_thread_ = false;
  bool waited_in_vain_ = false;
};

// Every call of the run, and a stop that another thread may ask for.
class StoppableLog : public RunLog {
 public:
  bool ShouldStop() override { return stop; }
  std::atomic<bool> stop{false};
};

struct Outcome {
  std::vector<std::string> calls;
  std::map<std::string, std::string> files;
};

class RunReadAheadTest : public testing::Test {
 protected:
  // Targets named `names` (a name twice is the same file twice; "junk" is no patch), run in
  // batches of 4 through `file_system`, which `prepare` may set up further.
  Outcome Run(const std::vector<std::string>& names, HeldSyncFileSystem& file_system,
              const std::function<void(StoppableLog&)>& prepare = nullptr) {
    std::vector<std::string> targets;
    std::map<std::string, std::string> files;
    for (const std::string& name : names) {
      const std::string path = library_.folder.File(name);
      targets.push_back(path);
      if (files.count(path) == 0) {
        WriteBytes(path, name == "junk" ? "no patch at all\n" : library_.original);
        files[path] = "";
      }
    }
    RunOptions options;
    options.file_system = &file_system;
    options.batch_targets = 4;
    options.history_folder = history_;
    StoppableLog log;
    if (prepare) prepare(log);
    RunAssignment({library_.folder.File("template.pch")}, targets, options, log);
    for (auto& [path, bytes] : files) bytes = ReadBytes(path);
    return {log.calls, files};
  }

  Library library_;
  std::string history_;
};

// The template is read first; then each batch of 4, and while it syncs what follows it: a
// run whose syncs are held until it read ahead so far shows and leaves what one whose syncs
// are not held does.
TEST_F(RunReadAheadTest, ShowsAndLeavesTheSameHoweverFarItReadsAhead) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<int> reads_before_sync;
  };
  const Case cases[] = {
      {"a batch ahead, then the rest",
       {"0.pch", "1.pch", "2.pch", "3.pch", "4.pch", "5.pch", "6.pch", "7.pch", "8.pch", "9.pch"},
       {1 + 4 + 4, 1 + 8 + 2}},
      {"a file of the syncing batch again: read once it is done",
       {"0.pch", "1.pch", "2.pch", "3.pch", "4.pch", "0.pch", "5.pch"},
       {1 + 4 + 2}},
      {"a file twice among those read ahead",
       {"0.pch", "1.pch", "2.pch", "3.pch", "4.pch", "4.pch", "5.pch"},
       {1 + 4 + 3}},
      {"no patch among those read ahead",
       {"0.pch", "1.pch", "2.pch", "3.pch", "junk", "4.pch"},
       {1 + 4 + 2}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    HeldSyncFileSystem not_held;
    const Outcome unheld = Run(test.names, not_held);
    HeldSyncFileSystem held(test.reads_before_sync);
    const Outcome read_ahead = Run(test.names, held);
    EXPECT_TRUE(held.EverySyncSawItsReads());
    EXPECT_EQ(unheld.calls, read_ahead.calls);
    EXPECT_EQ(unheld.files, read_ahead.files);
    for (const auto& [path, bytes] : read_ahead.files) {
      if (path.find("junk") == std::string::npos) {
        EXPECT_NE(library_.original, bytes) << path;
      }
    }
  }
}

// A run makes one thread for its syncs, not one a batch.
TEST_F(RunReadAheadTest, EveryBatchOfARunSyncsOnOneThreadOfItsOwn) {
  HeldSyncFileSystem file_system;
  Run({"0.pch", "1.pch", "2.pch", "3.pch", "4.pch", "5.pch", "6.pch", "7.pch", "8.pch", "9.pch"},
      file_system);
  EXPECT_EQ(3, file_system.SyncsOnTheLastOnesThread());
  EXPECT_FALSE(file_system.LastSyncedOnAReadingThread());
}

TEST_F(RunReadAheadTest, AStopAskedDuringASyncEndsTheRunAfterThatBatch) {
  const std::vector<std::string> names = {"0.pch", "1.pch", "2.pch", "3.pch", "4.pch",
                                          "5.pch", "6.pch", "7.pch", "8.pch"};
  std::vector<Outcome> outcomes;
  // Once with the first sync not held, once held until the next batch was read ahead.
  for (const bool held : {false, true}) {
    HeldSyncFileSystem file_system({held ? 1 + 4 + 4 : 0});
    outcomes.push_back(Run(names, file_system, [&](StoppableLog& log) {
      file_system.DuringSync(0, [&log] { log.stop = true; });
    }));
    EXPECT_TRUE(file_system.EverySyncSawItsReads());
  }
  EXPECT_EQ(outcomes[0].calls, outcomes[1].calls);
  EXPECT_EQ(outcomes[0].files, outcomes[1].files);
  for (const auto& [path, bytes] : outcomes[1].files) {
    const bool in_first_batch = path < library_.folder.File("4.pch");
    EXPECT_EQ(in_first_batch, bytes != library_.original) << path;
  }
}

TEST_F(RunReadAheadTest, ASaveToAFileReadAheadIsKept) {
  const std::string saved_name = library_.folder.File("5.pch");
  const std::string saved = library_.original + "; saved by the editor\n";
  HeldSyncFileSystem file_system({1 + 4 + 2});
  file_system.DuringSync(0, [&] {
    AwaitLaterChangeTime(saved_name);
    WriteBytes(saved_name, saved);
  });
  const Outcome outcome =
      Run({"0.pch", "1.pch", "2.pch", "3.pch", "4.pch", "5.pch"}, file_system);
  EXPECT_TRUE(file_system.EverySyncSawItsReads());
  EXPECT_EQ(saved, outcome.files.at(saved_name));
  EXPECT_NE(library_.original, outcome.files.at(library_.folder.File("4.pch")));
  std::vector<std::string> errors;
  for (const std::string& call : outcome.calls) {
    if (call.rfind("write error", 0) == 0) errors.push_back(call);
  }
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(0u, errors[0].find("write error " + saved_name + ": ")) << errors[0];
}

TEST_F(RunReadAheadTest, UndoPutsBackEveryTargetOfARunThatReadAhead) {
  history_ = library_.folder.File("history");
  const std::vector<std::string> names = {"0.pch", "1.pch", "2.pch", "3.pch", "4.pch",
                                          "5.pch", "6.pch", "7.pch", "8.pch", "9.pch"};
  HeldSyncFileSystem file_system({1 + 4 + 4, 1 + 8 + 2});
  const Outcome outcome = Run(names, file_system);
  EXPECT_TRUE(file_system.EverySyncSawItsReads());
  for (const auto& [path, bytes] : outcome.files) EXPECT_NE(library_.original, bytes) << path;
  const UndoReport report = UndoRun(SystemFileSystem(), history_, "", false);
  EXPECT_EQ(names.size(), report.put_back);
  for (const auto& [path, bytes] : outcome.files) {
    EXPECT_EQ(library_.original, ReadBytes(path)) << path;
  }
}

// A copy of the program made by fork after a run still runs its own: the original's sync
// thread, gone by then, is no part of it.
TEST_F(RunReadAheadTest, ARunInAForkedCopyEndsAsInTheOriginal) {
  const std::vector<std::string> names = {"0.pch", "1.pch", "2.pch", "3.pch", "4.pch", "5.pch"};
  HeldSyncFileSystem first({1 + 4 + 2});
  const Outcome before = Run(names, first);
  const pid_t child = fork();
  if (child == 0) {
    for (const auto& [path, bytes] : before.files) WriteBytes(path, library_.original);
    HeldSyncFileSystem again({1 + 4 + 2});
    const Outcome after = Run(names, again);
    _exit(after.files == before.files && after.calls == before.calls ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace quillmere
