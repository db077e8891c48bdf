#include "run.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "backup.h"
#include "change_report.h"
#include "content_digest.h"
#include "file_system.h"
#include "module_roles.h"
#include "patch.h"
#include "prepared_template.h"
#include "target_batch.h"
#include "template_file.h"
#include "template_set.h"
#include "translatable.h"

namespace quillmere {
namespace {

constexpr const char* kNoAnchorText =
    QUILLMERE_TRANSLATE_NOOP("Reason", "the file has no [CustomDump] or [NameDump] line");

// Each file is read once: the check, the loads and the rewrite all parse the same bytes,
// which is what reading it again for each of them would give within one run.
// False, once reported, for a template that is not a valid patch. `roles`, when not null,
// gets the roles of its modules.
bool LoadTemplate(const std::string& path, AssignMode mode, FileSystem& file_system, Patch& record,
                  ModuleRoles* roles, RunObserver& observer) {
  std::string bytes;
  std::string reason;
  if (!ReadTemplateFile(file_system, path, &bytes, &reason)) {
    observer.ReadError(path, reason);
    return false;
  }
  record.ReadPatchText(bytes, TransfersCtrl(mode), TransfersKnobs(mode));
  observer.TemplateLoaded(path, record);
  if (roles != nullptr) *roles = ReadRoles(record, bytes);
  return true;
}

// A target's troubles never end the run: whatever a step throws is reported for it alone.
template <typename Step>
void Guarded(PendingTarget* target, Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    target->record.reset();
    target->state = PendingTarget::State::kNotValid;
    target->reason = error.what();
  }
}

// Reads the target; a file that is not valid gets its state and reason here.
PendingTarget ReadPendingTarget(FileSystem& file_system, FileBatch* batch, const std::string& path,
                                int done) {
  PendingTarget target;
  target.path = path;
  target.done = done;
  Guarded(&target, [&] {
    const bool read = ReadForRewrite(file_system, path, &target.read, &target.reason, batch);
    const bool valid = read && IsValidPatchText(target.read.bytes);
    if (read && !valid) target.reason = NotValidPatchReason(target.read.bytes);
    target.state = valid ? PendingTarget::State::kWouldBeRewritten
                         : PendingTarget::State::kNotValid;
  });
  return target;
}

// How often a run that writes nothing foresaw each file rewritten, so that a file reached
// again is foreseen as a run that writes would find it: rewritten already. Only the count
// is kept, as the foreseen text of every target would grow with the library.
using Forecasts = std::map<std::pair<std::uint64_t, std::uint64_t>, int>;

// In a run that keeps backups, what it does about the target's backup; a target whose
// backup cannot be kept is not rewritten.
bool PlanTargetBackup(const RunOptions& options, FileSystem& file_system,
                      PendingTarget* target) {
  if (!options.keep_backups) return true;
  if (PlanBackup(file_system, target->read, &target->backup, &target->reason)) return true;
  target->state = PendingTarget::State::kNotWritable;
  return false;
}

// Merges the templates into a read target, in memory: its new content, unless it has none
// or needs none (its state then says so).
void MergeTarget(const TemplateSet& templates, const RunOptions& options, PendingTarget* target) {
  const std::string& bytes = target->read.bytes;
  const AssignMode mode = options.assign_mode;
  target->record = std::make_unique<Patch>();
  Patch& record = *target->record;
  // A map of one kind is kept unless that kind is transferred and the old ones go.
  record.ReadPatchText(bytes, !options.remove_old || !TransfersCtrl(mode),
                       !options.remove_old || !TransfersKnobs(mode));
  const TargetRoles roles(record, bytes);
  const auto choices = options.pair_choices.find(target->path);
  templates.AssignTo(record, TransfersCtrl(mode), TransfersKnobs(mode), options.match_rule,
                     &target->pairs, &target->trace, &roles,
                     choices == options.pair_choices.end() ? nullptr : &choices->second);
  if (!record.RewriteText(bytes, &target->new_bytes)) {
    target->state = PendingTarget::State::kNotWritable;
    target->reason = kNoAnchorText;
  } else if (target->new_bytes == bytes) {
    target->state = PendingTarget::State::kUnchanged;
  }
}

// For a merged target with new content: in a run that writes, writes it to a new file,
// unsynced, unless `history_failure` says why it cannot be; in one that writes nothing,
// finds what would be done.
void WriteMerged(const RunOptions& options, FileSystem& file_system, FileBatch* batch,
                 const std::string& history_failure, Forecasts& forecasts, PendingTarget* target) {
  // The batch holds no second copy of a target's text.
  std::string new_bytes = std::move(target->new_bytes);
  target->new_bytes.clear();
  if (target->state != PendingTarget::State::kWouldBeRewritten) return;
  if (!options.write_targets) {
    target->reason = RewriteRefusal(file_system, target->read, batch);
    if (!target->reason.empty()) {
      target->state = PendingTarget::State::kNotWritable;
    } else if (PlanTargetBackup(options, file_system, target)) {
      const FileIdentity& identity = target->read.identity;
      ++forecasts[{identity.device, identity.inode}];
    }
  } else if (!history_failure.empty()) {
    // The file's own reason first, as a run with its history would have given it.
    target->state = PendingTarget::State::kNotWritable;
    target->reason = RewriteRefusal(file_system, target->read, batch);
    if (target->reason.empty()) target->reason = history_failure;
  } else if (PrepareReplacement(file_system, target->read, new_bytes, batch, &target->temporary,
                                &target->reason)) {
    // What the history and the backup keep to know later whether the file still holds
    // exactly this run's work.
    if (!options.history_folder.empty() || options.keep_backups) {
      target->written_digest = ContentDigest(new_bytes);
    }
    target->state = PendingTarget::State::kWritten;
    PlanTargetBackup(options, file_system, target);
  } else {
    target->state = PendingTarget::State::kNotWritable;
  }
}

// A file that a run that writes nothing reached before is taken as that run would leave it:
// the file is still as it was, so it is merged into once for each rewrite foreseen.
void TakeForecast(const Forecasts& forecasts, const TemplateSet& templates,
                  const RunOptions& options, PendingTarget* target) {
  const FileIdentity& identity = target->read.identity;
  const auto forecast = forecasts.find({identity.device, identity.inode});
  if (forecast == forecasts.end()) return;
  for (int rewrite = 0; rewrite < forecast->second; ++rewrite) {
    MergeTarget(templates, options, target);
    target->read.bytes = std::move(target->new_bytes);
    target->new_bytes.clear();
    target->pairs.clear();
  }
}

// What the merged target's one rewrite changes, for an observer that reports it; a file that
// cannot be rewritten has none.
void KeepChanges(PendingTarget* target) {
  if (target->state == PendingTarget::State::kNotWritable) return;
  target->changes =
      BuildChangeReport(target->read.bytes, target->new_bytes, *target->record, &target->trace);
}

// Reads the target and merges the templates into it, in memory, with its changes when
// `report_changes`.
PendingTarget ReadAndMerge(FileSystem& file_system, FileBatch* batch, const std::string& path,
                           int done, const TemplateSet& templates, const RunOptions& options,
                           const Forecasts& forecasts, bool report_changes) {
  PendingTarget target = ReadPendingTarget(file_system, batch, path, done);
  if (target.state != PendingTarget::State::kNotValid) {
    Guarded(&target, [&] {
      TakeForecast(forecasts, templates, options, &target);
      MergeTarget(templates, options, &target);
      if (report_changes) KeepChanges(&target);
    });
  }
  return target;
}

}  // namespace

RunEnd RunAssignment(const std::vector<std::string>& templates,
                     const std::vector<std::string>& targets, const RunOptions& options,
                     RunObserver& observer) {
  FileSystem& file_system =
      options.file_system != nullptr ? *options.file_system : SystemFileSystem();
  const int total = static_cast<int>(templates.size() + targets.size());
  int done = 0;
  observer.Progress(done, total);
  std::vector<Patch> records(templates.size());
  const bool by_role = options.match_rule == MatchRule::kNamesThenRoles;
  std::vector<ModuleRoles> roles(by_role ? templates.size() : 0);
  observer.StatusText(kLoadingTemplatesText);
  bool templates_valid = true;
  for (std::size_t t = 0; t < templates.size(); ++t) {
    if (observer.ShouldStop()) return RunEnd::kStopped;
    observer.Progress(++done, total);
    try {
      templates_valid &= LoadTemplate(templates[t], options.assign_mode, file_system, records[t],
                                      by_role ? &roles[t] : nullptr, observer);
    } catch (const std::exception& error) {
      observer.ReadError(templates[t], error.what());
      templates_valid = false;
    }
  }
  // With a template missing, removing the old assignments would strip every target.
  if (!templates_valid) {
    observer.Progress(0, total);
    observer.StatusText(kDoneText);
    return RunEnd::kTemplateNotValid;
  }
  std::vector<PreparedTemplate> ready;
  for (std::size_t t = 0; t < records.size(); ++t) {
    ready.emplace_back(records[t], by_role ? &roles[t] : nullptr);
  }
  const TemplateSet prepared(std::move(ready));
  observer.StatusText(kAssigningText);
  std::unique_ptr<RunHistory> history;
  std::string history_failure;  // why no target can be rewritten, when the history cannot be kept
  if (options.write_targets && !options.history_folder.empty()) {
    history =
        std::make_unique<RunHistory>(file_system, options.history_folder, options.history_limits);
    std::string error;
    if (!history->Begin(templates, &error)) history_failure = HistoryFailureText(error);
  }
  const std::size_t max_targets = std::min(options.batch_targets, file_system.MaxOpenTemporaries());
  TargetBatch batch(file_system, observer, total, max_targets, history.get());
  const bool report_changes = observer.WantsChanges();
  Forecasts forecasts;
  // Targets read and merged while the batch before them went to the disk, in list order.
  std::deque<PendingTarget> ahead;
  std::size_t ahead_bytes = 0;
  for (std::size_t next = 0; next < targets.size(); ++next) {
    const std::string& path = targets[next];
    // A stop comes between two batches: the one in hand is finished, or was never begun.
    if (batch.empty() && observer.ShouldStop()) {
      if (!batch.SyncRenames()) observer.RenamesNotDurable();
      return RunEnd::kStopped;
    }
    PendingTarget target;
    if (ahead.empty()) {
      target = ReadAndMerge(file_system, batch.file_batch(), path, ++done, prepared, options,
                            forecasts, report_changes);
    } else {
      target = std::move(ahead.front());
      ahead.pop_front();
      ahead_bytes -= target.read.bytes.size();
    }
    // The same file twice: the second sees the first's result.
    if (target.state != PendingTarget::State::kNotValid && batch.Holds(target.read)) {
      batch.Finish();
      target = ReadAndMerge(file_system, batch.file_batch(), path, target.done, prepared, options,
                            forecasts, report_changes);
    }
    // Once a batch's history could not be kept, nothing more is rewritten.
    if (history_failure.empty()) history_failure = batch.history_failure();
    if (target.state != PendingTarget::State::kNotValid) {
      Guarded(&target, [&] {
        WriteMerged(options, file_system, batch.file_batch(), history_failure, forecasts, &target);
      });
    }
    // A run that writes nothing has nothing to make durable, so it shows each at once.
    if (!batch.Add(std::move(target)) && options.write_targets) continue;
    batch.StartSync();
    // What the disk takes is time to read the next targets in, up to a batch of them; one
    // that the batch holds is read again once the batch is done.
    while (batch.Syncing() && next + 1 + ahead.size() < targets.size() &&
           ahead.size() < max_targets && ahead_bytes < TargetBatch::kMaxBytes) {
      PendingTarget read =
          ReadAndMerge(file_system, batch.file_batch(), targets[next + 1 + ahead.size()], done + 1,
                       prepared, options, forecasts, report_changes);
      if (read.state != PendingTarget::State::kNotValid && batch.Holds(read.read)) break;
      ++done;
      ahead_bytes += read.read.bytes.size();
      ahead.push_back(std::move(read));
    }
    batch.Finish();
  }
  batch.Finish();
  // Each target is reported by now and stands renamed, so no target's report can take
  // this back; the run as a whole says it.
  if (!batch.SyncRenames()) observer.RenamesNotDurable();
  observer.StatusText(kDoneText);
  return RunEnd::kFinished;
}

}  // namespace quillmere
