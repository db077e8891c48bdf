// Targets of a run handled a batch at a time: each one's new content is written unsynced,
// the whole batch is made durable in one step, and only then is each renamed into place.
// Its observer calls wait until then and come in list order, so an observer sees exactly
// what a run of one target at a time would show it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "background_sync.h"
#include "backup.h"
#include "change_report.h"
#include "file_system.h"
#include "patch.h"
#include "prepared_template.h"
#include "transfer_trace.h"

namespace quillmere {

class RunHistory;
class RunObserver;

// One target as far as the run got with it before the batch is made durable.
struct PendingTarget {
  // kWouldBeRewritten: valid, and so far nothing says it cannot be rewritten; a run that
  // writes nothing reports it as rewritten.
  enum class State { kNotValid, kNotWritable, kUnchanged, kWouldBeRewritten, kWritten };

  std::string path;
  int done = 0;  // its progress step
  ReadTarget read;
  std::unique_ptr<Patch> record;  // the merged record; null for a file that is not valid
  std::vector<TypePair> pairs;    // made by role or type, in a run that pairs so
  TransferTrace trace;            // what the templates' numbers did to it
  std::string new_bytes;          // the merged content, until it is written
  std::optional<ChangeReport> changes;  // what it changes, for an observer that WantsChanges
  std::string written_digest;     // its ContentDigest, where the history or a backup keeps one
  State state = State::kNotValid;
  std::string reason;
  TemporaryFile temporary;     // the new content, for kWritten
  BackupPlan backup;           // for kWouldBeRewritten and kWritten
};

class TargetBatch {
 public:
  // A batch ends at `max_targets` targets, at this many bytes held, or after this much time
  // spent gathering it; the last keeps a window's progress moving a few times a second.
  static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;
  static constexpr std::chrono::milliseconds kMaxGathering{100};

  // `history`, when not null, keeps each batch's previous contents, on the disk before any
  // target of the batch is replaced; a batch whose history cannot be kept is not rewritten.
  TargetBatch(FileSystem& file_system, RunObserver& observer, int total, std::size_t max_targets,
              RunHistory* history = nullptr)
      : file_system_(file_system),
        observer_(observer),
        total_(total),
        max_targets_(max_targets),
        history_(history),
        sync_(file_system) {}
  TargetBatch(const TargetBatch&) = delete;
  TargetBatch& operator=(const TargetBatch&) = delete;
  ~TargetBatch() { sync_.Wait(); }

  // What the targets read for this batch, and for the one after it while it syncs, are read
  // and written within; each Finish begins the next.
  FileBatch* file_batch() { return &file_batch_; }

  bool empty() const { return pending_.empty(); }
  // True when the batch already holds the file that `read` was read from.
  bool Holds(const ReadTarget& read) const;
  // Takes `target`; true when the batch is now full and should be finished.
  bool Add(PendingTarget target);

  // Keeps the batch's history and, where the file system lets it, starts making the batch's
  // new files durable on another thread; nothing is renamed yet. Finish does the rest.
  void StartSync();
  // True while what StartSync started is still going to the disk.
  bool Syncing() const;
  // Makes every new file of the batch durable, renames each into place that is still the
  // version read, and tells the observer each target's steps, in order. A failed sync fails
  // every target it covered, with nothing renamed and no new file left.
  void Finish();
  // Makes the renames of every batch so far survive a power cut: one more sync of each file
  // system that a target was rewritten on.
  [[nodiscard]] bool SyncRenames();
  // Why a batch's history could not be kept, once one could not: no later target may then
  // be rewritten. Empty while every batch's could.
  const std::string& history_failure() const { return history_failure_; }

 private:
  // Fails every written target when the batch's history cannot be written.
  void KeepHistory();
  // `failure`: empty for a target whose new file (and history) is on the disk, or none was
  // written; `kept` its place among the batch's written targets.
  void Report(PendingTarget& target, const std::string& failure, std::size_t kept);

  FileSystem& file_system_;
  RunObserver& observer_;
  const int total_;
  const std::size_t max_targets_;
  RunHistory* const history_;
  // What the file system keeps for the batch being gathered, and what it kept for the one
  // before, to be let go of with the next sync; before the new files made in them.
  FileBatch file_batch_;
  FileBatch done_batch_;
  std::vector<PendingTarget> pending_;
  bool sync_started_ = false;
  std::vector<const TemporaryFile*> sync_files_;  // the written targets' new files, then the history's
  std::size_t written_ = 0;                        // how many of them are the targets'
  std::size_t bytes_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::map<std::uint64_t, std::string> rewritten_on_;  // a rewritten file per device
  std::string history_failure_;
  // The sync on its own thread, when it is; after what it reads, so that it ends before they do.
  BackgroundSync sync_;
};

}  // namespace quillmere
