/*
 * Turns a run's events into report pieces and counts, and passes each event on to the observer
 * that shows the run. Merged builds a target's changes but holds them in pending_ and
 * pending_counts_ until Rewritten, Unchanged or WriteError tells what became of the target.
 * PairedByType and NumbersGiven must come before the Merged of the same target, which uses up what
 * they left. Give hands each finished piece to the sink.
 */
#include "run_report.h"

#include <utility>

#include "backup.h"
#include "change_report.h"
#include "change_report_text.h"
#include "change_rows.h"
#include "messages.h"
#include "prepared_template.h"
#include "printable.h"
#include "transfer_trace.h"
#include "type_pair_text.h"

namespace quillmere {
namespace {

// The reason gets a second line, indented by two spaces; an empty one leaves a single line. Both
// path and reason go through Printable here, so callers pass them raw.
std::string FailureLines(const char* text, const std::string& path, const std::string& reason) {
  std::string lines = std::string(text) + ' ' + Printable(path) + '\n';
  if (!reason.empty()) lines += "  " + Printable(reason) + '\n';
  return lines;
}

// For a report that nothing else shows: the run's own defaults.
class NothingShown : public RunObserver {
 public:
  void Progress(int /*done*/, int /*total*/) override {}
  void StatusText(const std::string& /*text*/) override {}
  void ReadError(const std::string& /*path*/, const std::string& /*reason*/) override {}
  void WriteError(const std::string& /*path*/, const std::string& /*reason*/) override {}
};

// A null observer becomes one shared object that does nothing, so the methods below forward to
// shown_ without testing for null.
RunObserver& Shown(RunObserver* shown) {
  static RunObserver& nothing = *new NothingShown;  // never destroyed: no destructor at exit
  return shown != nullptr ? *shown : nothing;
}

}  // namespace

std::string ReadErrorLines(const std::string& path, const std::string& reason) {
  return FailureLines(kReadErrorText, path, reason);
}

RunReport::RunReport(bool report_changes, const RunOptions& options, ReportSink& sink,
                     RunObserver* shown)
    : sink_(sink),
      shown_(Shown(shown)),
      report_changes_(report_changes),
      dry_run_(!options.write_targets) {}

// sink_ refers to this object's own own_text_; a copy's sink_ would still name the original's
// text, and the class cannot be copied.
RunReport::RunReport(RunObserver& shown, const RunOptions& options)
    : sink_(own_text_), shown_(shown), report_changes_(true), dry_run_(!options.write_targets) {}

void RunReport::Progress(int done, int total) { shown_.Progress(done, total); }

void RunReport::StatusText(const std::string& text) { shown_.StatusText(text); }

void RunReport::ReadError(const std::string& path, const std::string& reason) {
  ++counts_.not_valid;
  Give({{}, ReadErrorLines(path, reason), {}});
  shown_.ReadError(path, reason);
}

void RunReport::WriteError(const std::string& path, const std::string& reason) {
  ++counts_.not_written;
  // The target's transfer counts are dropped, not added: the totals cover only targets that reach
  // Rewritten or Unchanged.
  pending_counts_ = {};
  ReportPiece piece = dry_run_ ? ReportPiece() : std::move(pending_);
  pending_ = {};
  piece.failure = FailureLines(kWriteErrorText, path, reason);
  Give(piece);
  shown_.WriteError(path, reason);
}

void RunReport::TemplateLoaded(const std::string& path, const Patch& record) {
  // Merged compares a target with the modules added so far, so the templates have to be loaded
  // before the first target is merged.
  template_modules_.Add(record);
  shown_.TemplateLoaded(path, record);
}

void RunReport::PairedByType(const std::string& path, const Patch& target,
                             const std::vector<TypePair>& pairs) {
  // Set even when no changes are reported, because Merged needs it to count the targets that share
  // no module.
  paired_ = true;
  pairs_.clear();
  pair_rows_.clear();
  if (report_changes_) {
    for (const TypePair& pair : pairs) pairs_ += TypePairLine(pair, target);
    pair_rows_ = MakePairRows(Printable(path), pairs, target);
  }
  shown_.PairedByType(path, target, pairs);
}

void RunReport::NumbersGiven(const std::string& path, const Patch& target,
                             const TransferTrace& trace) {
  trace_ = &trace;
  shown_.NumbersGiven(path, target, trace);
}

bool RunReport::WantsChanges() { return report_changes_ || shown_.WantsChanges(); }

void RunReport::Merged(const std::string& path, const Patch& target, std::string_view file_bytes,
                       const ChangeReport* changes) {
  pending_ = {};
  pending_counts_ = {};
  // Counted at once rather than with the pending counts, so a target that later fails to write is
  // still included. A pair made by type is enough to keep a target out of this count.
  if (!paired_ && !template_modules_.SharedWith(target)) ++counts_.sharing_no_module;
  paired_ = false;
  // Changes may have been made only because the observer shown wants them, so having them is not
  // reason enough to report them.
  if (report_changes_ && changes != nullptr) {
    static const TransferTrace kNothingGiven;
    pending_counts_ = CountTransfer(*changes, target, trace_ != nullptr ? *trace_ : kNothingGiven);
    const std::string printable_path = Printable(path);
    pending_.rows = MakeChangeRows(printable_path, *changes, target);
    pending_.changes = FormatChangeReport(printable_path, pending_.rows);
    // With "a.pch" as the first line, its line feed is at index 5 and the pair lines go in at 6.
    // Were there no line feed, npos + 1 wraps to 0 and they would go in front. The pair rows go
    // first in the table likewise.
    pending_.changes.insert(pending_.changes.find('\n') + 1, pairs_);  // under the path
    pending_.rows.insert(pending_.rows.begin(), pair_rows_.begin(), pair_rows_.end());
  }
  // Cleared even when no changes were reported, or the next target, if it has no pairs, would show
  // these. The trace belongs to the caller and is not held past this call.
  pairs_.clear();
  trace_ = nullptr;
  pair_rows_.clear();
  shown_.Merged(path, target, file_bytes, changes);
}

void RunReport::Rewritten(const std::string& path, const BackupPlan& backup) {
  ++counts_.rewritten;
  CountPending();
  ReportPiece piece = std::move(pending_);
  // A moved-from piece has unspecified contents, so it is replaced by an empty one before the next
  // target.
  pending_ = {};
  if (report_changes_ && backup.kind == BackupPlan::Kind::kMake) {
    piece.changes += std::string(dry_run_ ? "  backup would be kept as " : "  backup kept as ") +
                     Printable(backup.path) + '\n';
  } else if (report_changes_ && backup.kind == BackupPlan::Kind::kEarlierKept) {
    piece.changes += std::string(dry_run_ ? "  the backup of an earlier run would be kept: "
                                          : "  the backup of an earlier run was kept: ") +
                     Printable(backup.path) + '\n';
  }
  // Such a target counts both as rewritten and as a backup problem, and one piece carries its
  // changes and this failure together.
  if (!backup.problem.empty()) {
    ++counts_.backup_problems;
    piece.failure = FailureLines(kBackupErrorText, path, backup.path + " " + backup.problem);
  }
  Give(piece);
  shown_.Rewritten(path, backup);
}

void RunReport::RenamesNotDurable() {
  counts_.renames_not_durable = true;
  ReportPiece piece;
  piece.failure = std::string(kRenamesNotDurableText) + '\n';
  Give(piece);
  shown_.RenamesNotDurable();
}

void RunReport::Unchanged(const std::string& path) {
  ++counts_.unchanged;
  CountPending();
  Give(pending_);
  pending_ = {};
  shown_.Unchanged(path);
}

bool RunReport::ShouldStop() { return shown_.ShouldStop(); }

// Clearing the pending counts after adding them keeps a target from being counted twice. The
// morph_only flag adds at most one per target.
void RunReport::CountPending() {
  counts_.own_dropped += pending_counts_.own_dropped;
  counts_.own_taken += pending_counts_.own_taken;
  counts_.not_landing += pending_counts_.not_landing;
  counts_.without_number += pending_counts_.without_number;
  counts_.morph_only += pending_counts_.morph_only ? 1 : 0;
  pending_counts_ = {};
}

void RunReport::Give(const ReportPiece& piece) {
  // Rows alone do not make a piece: without changes or failure text, nothing reaches the sink.
  if (!piece.changes.empty() || !piece.failure.empty()) sink_.Add(piece);
}

}  // namespace quillmere
