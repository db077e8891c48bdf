#include "target_batch.h"

#include <algorithm>

#include "run.h"

namespace quillmere {

bool TargetBatch::SyncRenames() {
  std::vector<std::string> files;
  for (const auto& [device, file] : rewritten_on_) files.push_back(file);
  return files.empty() || file_system_.SyncNames(files);
}

bool TargetBatch::Holds(const ReadTarget& read) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const PendingTarget& target) {
    return target.record != nullptr && target.read.identity.device == read.identity.device &&
           target.read.identity.inode == read.identity.inode;
  });
}

bool TargetBatch::Add(PendingTarget target) {
  if (pending_.empty()) started_ = std::chrono::steady_clock::now();
  bytes_ += target.read.bytes.size();
  pending_.push_back(std::move(target));
  return pending_.size() >= max_targets_ || bytes_ >= kMaxBytes ||
         std::chrono::steady_clock::now() - started_ >= kMaxGathering;
}

void TargetBatch::Finish() {
  std::vector<const TemporaryFile*> written;
  for (const PendingTarget& target : pending_) {
    if (target.state == PendingTarget::State::kWritten) written.push_back(&target.temporary);
  }
  const std::vector<std::string> sync_errors =
      written.empty() ? std::vector<std::string>{} : file_system_.SyncAll(written);
  std::size_t next_written = 0;
  static const std::string kSynced;
  for (PendingTarget& target : pending_) {
    const bool is_written = target.state == PendingTarget::State::kWritten;
    Report(target, is_written ? sync_errors[next_written++] : kSynced);
  }
  pending_.clear();
  bytes_ = 0;
}

void TargetBatch::Report(PendingTarget& target, const std::string& sync_error) {
  observer_.Progress(target.done, total_);
  if (target.record != nullptr) observer_.Merged(target.path, *target.record, target.read.bytes);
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
  if (!sync_error.empty()) {
    observer_.WriteError(target.path, SyncFailureText(sync_error));
  } else if (CommitReplacement(file_system_, target.read, &target.temporary, target.backup.path,
                                &reason)) {
    rewritten_on_.emplace(target.read.identity.device, target.read.file);
    observer_.Rewritten(target.path, target.backup);
  } else {
    observer_.WriteError(target.path, reason);
  }
}

}  // namespace quillmere
