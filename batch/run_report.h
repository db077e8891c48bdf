// The report of one run as text: a target's change report once its outcome is known, the
// backup a rewritten target keeps, and a failing file's error line with its reason.
//
// quillmere-cli assign --verbose prints each piece as it comes, the changes on standard
// output and the failures on standard error; RunReport collects the same pieces for the
// window. So the window's report of a run is, line for line, what the command line prints
// on its two streams together for that run, less its progress bar and closing summary line.
// Names are Printable in both.
#pragma once

#include <string>
#include <string_view>

#include "backup.h"
#include "run.h"

namespace quillmere {

// "File is not a valid Nord Modular 3.0 patch: PATH", the reason indented on the next line
// when there is one.
std::string ReadErrorLines(const std::string& path, const std::string& reason);

// What one event adds to the report: first `changes` (standard output), then `failure`
// (standard error); either may be empty.
struct ReportPiece {
  std::string changes;
  std::string failure;
};

// Turns a run's events into the pieces of its report, in the order the run reports them.
class ReportPieces {
 public:
  // `report_changes`: give each merged target's changes (--verbose, --dry-run); failures
  // are always given. `options` are the run's own.
  ReportPieces(bool report_changes, const RunOptions& options);

  static ReportPiece ReadError(const std::string& path, const std::string& reason);
  // A real run has made the target's changes before the write failed: they come first.
  ReportPiece WriteError(const std::string& path, const std::string& reason);
  // Nothing is given yet: the target's outcome decides.
  void Merged(const std::string& path, const Patch& target, std::string_view file_bytes);
  // The target's changes, and with backups "  backup kept as PATH~" (or "  backup would be
  // kept as PATH~" when the run writes nothing) or "  the backup of an earlier run was kept:
  // PATH~"; an earlier "backup" that is not one is a failure of its own.
  ReportPiece Rewritten(const std::string& path, const BackupPlan& backup);
  ReportPiece Unchanged(const std::string& path);

 private:
  const bool report_changes_;
  const bool dry_run_;
  const bool keep_backups_;
  std::string pending_;  // the merged target's changes, until its outcome is known
};

// Passes every event on to `shown` and collects the whole report of the run beside it.
class RunReport : public RunObserver {
 public:
  RunReport(RunObserver& shown, const RunOptions& options);
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  void Progress(int done, int total) override;
  void StatusText(const std::string& text) override;
  void ReadError(const std::string& path, const std::string& reason) override;
  void WriteError(const std::string& path, const std::string& reason) override;
  void Merged(const std::string& path, const Patch& target, std::string_view file_bytes) override;
  void Rewritten(const std::string& path, const BackupPlan& backup) override;
  void Unchanged(const std::string& path) override;
  bool ShouldStop() override;

  // Every piece so far, in the order of the run.
  const std::string& text() const { return text_; }

 private:
  void Add(const ReportPiece& piece);

  RunObserver& shown_;
  ReportPieces pieces_;
  std::string text_;
};

}  // namespace quillmere
