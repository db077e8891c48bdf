// What quillmere-cli shows of a run: failing files on standard error, the change report,
// the progress bar, and the counts behind the summary line.
#pragma once

#include <iosfwd>
#include <string>

#include "run.h"
#include "run_report.h"

namespace quillmere {

class ProgressBar;

class ConsoleObserver : public RunObserver {
 public:
  // `report`: print each merged target's changes, and the backup it keeps, on `out`. In a
  // run that writes nothing, a target it would fail to write gets no report. `options` are
  // the run's own.
  ConsoleObserver(bool report, const RunOptions& options, std::ostream& out, std::ostream& err,
                  ProgressBar& bar);
  ConsoleObserver(const ConsoleObserver&) = delete;
  ConsoleObserver& operator=(const ConsoleObserver&) = delete;

  void Progress(int done, int total) override;
  // The bar and the summary say as much as the window's status line.
  void StatusText(const std::string& /*text*/) override {}
  void ReadError(const std::string& path, const std::string& reason) override;
  void WriteError(const std::string& path, const std::string& reason) override;
  void Merged(const std::string& path, const Patch& target, std::string_view file_bytes) override;
  void Rewritten(const std::string& path, const BackupPlan& backup) override;
  void Unchanged(const std::string& path) override;
  // A stop signal, or output that can no longer be written.
  bool ShouldStop() override;

  // How many targets were (or in a dry run would be) rewritten or left unchanged, how many
  // files were not valid patches, how many targets could not be written.
  std::string SummaryLine() const;
  bool any_failed() const { return not_valid_ > 0 || not_written_ > 0 || backup_problems_ > 0; }
  // True once writing to `out` or `err` has failed.
  bool output_failed() const;

 private:
  // The changes on `out`, then the failure on `err`, so the two keep the run's order.
  void Print(const ReportPiece& piece);

  ReportPieces pieces_;
  const bool dry_run_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressBar& bar_;
  int rewritten_ = 0;
  int unchanged_ = 0;
  int not_valid_ = 0;
  int not_written_ = 0;
  int backup_problems_ = 0;
};

}  // namespace quillmere
