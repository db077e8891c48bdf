// The report of one run as text: a target's change report once its outcome is known, the
// backup a rewritten target keeps, and a failing file's error line with its reason.
//
// One RunReport makes the pieces for both front ends and hands them to a sink:
// quillmere-cli assign --verbose prints each as it comes, the changes on standard output and
// the failures on standard error; the window collects them. So the window's report of a run
// is, line for line, what the command line prints on its two streams together for that run,
// less its progress bar and closing summary line. Names are Printable in both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backup.h"
#include "change_rows.h"
#include "run.h"
#include "template_modules.h"
#include "transfer_counts.h"

namespace quillmere {

// "File is not a valid Nord Modular 3.0 patch: PATH", the reason indented on the next line
// when there is one.
std::string ReadErrorLines(const std::string& path, const std::string& reason);

// What one event adds to the report: first `changes` (standard output), then `failure`
// (standard error); either may be empty. `rows` are the target's pairs of modules made by
// role or type, then its changes, of which `changes` is the text, for a table.
struct ReportPiece {
  std::string changes;
  std::string failure;
  std::vector<ChangeRow> rows;
};

// Where a RunReport's pieces go, in the order of the run; never an empty one.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Add(const ReportPiece& piece) = 0;
};

// How many targets had each outcome, and how many files were not valid patches.
struct RunCounts {
  int rewritten = 0;  // or, in a run that writes nothing, would be
  int unchanged = 0;
  int not_valid = 0;
  int not_written = 0;
  int backup_problems = 0;  // rewritten, but without a backup of this run
  bool renames_not_durable = false;
  // Valid targets with no module of a template's type and name, nor one paired by type.
  int sharing_no_module = 0;
  // Over the rewritten and unchanged targets of a report that gives changes
  // (transfer_counts.h).
  int own_dropped = 0;
  int own_taken = 0;
  int not_landing = 0;
  int without_number = 0;
  int morph_only = 0;

  bool any_failed() const {
    return not_valid > 0 || not_written > 0 || backup_problems > 0 || renames_not_durable;
  }
};

// Turns a run's events into the pieces of its report, hands them to a sink and counts the
// outcomes. Every event is passed on, after its piece, to the observer that shows the run.
class RunReport : public RunObserver {
 public:
  // `report_changes`: give each merged target's changes and the backup it keeps (--verbose,
  // --dry-run); failures are always given. In a run that writes nothing, a target it would
  // fail to write gets no changes. `options` are the run's own; `shown` may be null.
  RunReport(bool report_changes, const RunOptions& options, ReportSink& sink, RunObserver* shown);
  // The window's: every change given, the pieces kept in text().
  RunReport(RunObserver& shown, const RunOptions& options);
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  void Progress(int done, int total) override;
  void StatusText(const std::string& text) override;
  void ReadError(const std::string& path, const std::string& reason) override;
  // A real run has made the target's changes before the write failed: they come first.
  void WriteError(const std::string& path, const std::string& reason) override;
  // Kept, for the targets that share no module with any template.
  void TemplateLoaded(const std::string& path, const Patch& record) override;
  // Kept for the target's changes, under its path: "  NAME (TYPE) <- template "NAME"
  // (TYPE), by type", a line for each pair.
  void PairedByType(const std::string& path, const Patch& target,
                    const std::vector<TypePair>& pairs) override;
  // Kept for Merged.
  void NumbersGiven(const std::string& path, const Patch& target,
                    const TransferTrace& trace) override;
  // With `report_changes`, or when the observer shown wants them.
  bool WantsChanges() override;
  // Nothing is given yet but whether it shares a module: the target's outcome decides.
  void Merged(const std::string& path, const Patch& target, std::string_view file_bytes,
              const ChangeReport* changes) override;
  // The target's changes, and with backups "  backup kept as PATH~" (or "  backup would be
  // kept as PATH~" when the run writes nothing) or "  the backup of an earlier run was kept:
  // PATH~"; an earlier "backup" that is not one is a failure of its own.
  void Rewritten(const std::string& path, const BackupPlan& backup) override;
  void Unchanged(const std::string& path) override;
  // kRenamesNotDurableText, on a line of its own.
  void RenamesNotDurable() override;
  bool ShouldStop() override;

  const RunCounts& counts() const { return counts_; }
  bool dry_run() const { return dry_run_; }
  // Every piece so far, in the order of the run, for a report built without a sink; and
  // the rows of their changes.
  const std::string& text() const { return own_text_.text(); }
  const std::vector<ChangeRow>& rows() const { return own_text_.rows(); }

 private:
  class TextSink : public ReportSink {
   public:
    void Add(const ReportPiece& piece) override {
      text_ += piece.changes + piece.failure;
      rows_.insert(rows_.end(), piece.rows.begin(), piece.rows.end());
    }
    const std::string& text() const { return text_; }
    const std::vector<ChangeRow>& rows() const { return rows_; }

   private:
    std::string text_;
    std::vector<ChangeRow> rows_;
  };

  void Give(const ReportPiece& piece);
  // Adds the pending target's counts, once its outcome is known.
  void CountPending();

  TextSink own_text_;  // before sink_, which may name it
  ReportSink& sink_;
  RunObserver& shown_;
  const bool report_changes_;
  const bool dry_run_;
  ReportPiece pending_;  // the merged target's changes, until its outcome is known
  std::string pairs_;    // the lines of the pairs made by role or type in the target being merged
  std::vector<ChangeRow> pair_rows_;  // and their rows
  bool paired_ = false;               // whether the target being merged has such a pair
  TemplateModules template_modules_;
  const TransferTrace* trace_ = nullptr;  // the target being merged, from NumbersGiven to Merged
  TransferCounts pending_counts_;
  RunCounts counts_;
};

}  // namespace quillmere
