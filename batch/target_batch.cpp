/*
 * Gathers targets whose new content is already in temporary files, syncs them together and then
 * replaces the originals one by one. Add collects, StartSync keeps the history and begins the
 * sync, and Finish waits for it, reports each target in order and empties the batch. sync_files_
 * points into pending_, so no target may be added between StartSync and Finish. SyncRenames comes
 * after the batches, using the files that Report noted in rewritten_on_.
 */
#include "target_batch.h"

#include <algorithm>

#include "history.h"
#include "run.h"

namespace quillmere {

bool TargetBatch::SyncRenames() {
  std::vector<std::string> files;
  // One file stands for each device, whichever was rewritten there first. With none rewritten
  // there is no rename to sync, and the result is true.
  for (const auto& [device, file] : rewritten_on_) files.push_back(file);
  if (files.empty()) return true;
  // The records of the last batch's renames, on the history's own file system.
  if (history_ != nullptr && !history_->AnyFile().empty()) files.push_back(history_->AnyFile());
  return file_system_.SyncNames(files);
}

// Compares device and inode, not the path, so two names of one file match. Files without a record
// are passed over.
bool TargetBatch::Holds(const ReadTarget& read) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const PendingTarget& target) {
    return target.record != nullptr && target.read.identity.device == read.identity.device &&
           target.read.identity.inode == read.identity.inode;
  });
}

bool TargetBatch::Add(PendingTarget target) {
  if (pending_.empty()) started_ = std::chrono::steady_clock::now();
  // Must be read before the target is moved away on the next line.
  bytes_ += target.read.bytes.size();
  pending_.push_back(std::move(target));
  // The limits are tested after the target is in, so a batch can exceed kMaxBytes: 60 MiB held and
  // a 10 MiB target make 70 MiB, and the answer is true.
  return pending_.size() >= max_targets_ || bytes_ >= kMaxBytes ||
         std::chrono::steady_clock::now() - started_ >= kMaxGathering;
}

void TargetBatch::KeepHistory() {
  std::vector<KeptTarget> kept;
  for (const PendingTarget& target : pending_) {
    if (target.state != PendingTarget::State::kWritten) continue;
    // Points into pending_, which keeps its size here. A target's index in this list is its place
    // among the written ones, the same number Finish later passes to Report.
    kept.push_back({&target.read, &target.temporary, target.written_digest});
  }
  std::string error;
  if (kept.empty() || history_->KeepBatch(kept, &error)) return;
  history_failure_ = HistoryFailureText(error);
  for (PendingTarget& target : pending_) {
    if (target.state != PendingTarget::State::kWritten) continue;
    target.state = PendingTarget::State::kNotWritable;
    target.reason = history_failure_;
    target.temporary = TemporaryFile();
  }
}

void TargetBatch::StartSync() {
  sync_started_ = true;
  // Has to come before the files are gathered: a history that cannot be kept turns every written
  // target into kNotWritable, and none of them is then synced.
  if (history_ != nullptr) KeepHistory();
  for (const PendingTarget& target : pending_) {
    if (target.state == PendingTarget::State::kWritten) sync_files_.push_back(&target.temporary);
  }
  // Divides the list: with 3 written targets and 2 history files, entries 0 to 2 are the targets'
  // and 3 and 4 the history's.
  written_ = sync_files_.size();
  if (history_ != nullptr) {
    for (const TemporaryFile* file : history_->BatchFiles()) sync_files_.push_back(file);
  }
  // Where no thread can be had, Finish syncs on this one.
  if (!sync_files_.empty()) static_cast<void>(sync_.Start(sync_files_, done_batch_));
}

bool TargetBatch::Syncing() const { return sync_.Going(); }

void TargetBatch::Finish() {
  if (!sync_started_) StartSync();
  const std::vector<std::string> sync_errors = sync_.Started()      ? sync_.Wait()
                                               : sync_files_.empty() ? std::vector<std::string>{}
                                                                     : file_system_.SyncAll(sync_files_);
  // A history not on the disk fails the batch: no target is replaced without it.
  std::string history_failure;
  // Results follow the order of sync_files_, an empty string meaning success. One failed history
  // file is enough to fail every written target below.
  for (std::size_t i = written_; i < sync_errors.size(); ++i) {
    if (!sync_errors[i].empty()) history_failure = HistoryFailureText(sync_errors[i]);
  }
  if (!history_failure.empty()) history_failure_ = history_failure;
  std::size_t next_written = 0;
  for (PendingTarget& target : pending_) {
    std::string failure;
    if (target.state == PendingTarget::State::kWritten) {
      const std::string& sync_error = sync_errors[next_written];
      failure = !history_failure.empty() ? history_failure
                : sync_error.empty()     ? std::string()
                                         : SyncFailureText(sync_error);
      // Only written targets advance the index: for written, unchanged, written, the first and
      // third take results 0 and 1.
      Report(target, failure, next_written++);
    } else {
      Report(target, failure, 0);
    }
  }
  // Comes after the loop, since Report still tells the history about each replacement.
  if (history_ != nullptr) history_->EndBatch();
  pending_.clear();
  sync_started_ = false;
  sync_files_.clear();
  bytes_ = 0;
  // The next batch asks the folders again: any answer may have changed meanwhile. What a
  // batch before was not handed to the sync thread goes now.
  FileBatch next = file_batch_.Next();
  done_batch_ = std::move(file_batch_);
  file_batch_ = std::move(next);
}

// Gives one target's events in the order RunReport relies on: pairs, numbers, Merged, then a
// single outcome. A file without a record skips straight from progress to its outcome.
void TargetBatch::Report(PendingTarget& target, const std::string& failure, std::size_t kept) {
  observer_.Progress(target.done, total_);
  if (target.record != nullptr) {
    if (!target.pairs.empty()) observer_.PairedByType(target.path, *target.record, target.pairs);
    observer_.NumbersGiven(target.path, *target.record, target.trace);
    observer_.Merged(target.path, *target.record, target.read.bytes,
                     target.changes ? &*target.changes : nullptr);
  }
  switch (target.state) {
    case PendingTarget::State::kNotValid:
      observer_.ReadError(target.path, target.reason);
      return;
    case PendingTarget::State::kNotWritable:
      observer_.WriteError(target.path, target.reason);
      return;
    case PendingTarget::State::kUnchanged:
      observer_.Unchanged(target.path);
      return;
    case PendingTarget::State::kWouldBeRewritten:
      observer_.Rewritten(target.path, target.backup);
      return;
    case PendingTarget::State::kWritten:
      break;
  }
  std::string reason;
  // A failed sync ends here, before CommitReplacement, so the original stays in place.
  if (!failure.empty()) {
    observer_.WriteError(target.path, failure);
  } else if (CommitReplacement(file_system_, target.read, &target.temporary, target.backup.path,
                               &reason)) {
    // emplace leaves an existing entry alone, so the first file rewritten on a device remains its
    // entry.
    rewritten_on_.emplace(target.read.identity.device, target.read.file);
    // Where it cannot be kept, restore looks for it in the history, or asks for --force.
    RecordWrittenContent(file_system_, target.read, target.backup, target.written_digest);
    if (history_ != nullptr) history_->Replaced(kept, target.temporary.identity);
    observer_.Rewritten(target.path, target.backup);
  } else {
    observer_.WriteError(target.path, reason);
  }
}

}  // namespace quillmere
