#include "console_observer.h"

#include <ostream>

#include "progress_bar.h"
#include "stop_signals.h"

namespace quillmere {

ConsoleObserver::ConsoleObserver(bool report, const RunOptions& options, std::ostream& out,
                                 std::ostream& err, ProgressBar& bar)
    : pieces_(report, options), dry_run_(!options.write_targets), out_(out), err_(err), bar_(bar) {}

void ConsoleObserver::Progress(int done, int total) { bar_.Update(done, total); }

void ConsoleObserver::ReadError(const std::string& path, const std::string& reason) {
  ++not_valid_;
  Print(ReportPieces::ReadError(path, reason));
}

void ConsoleObserver::WriteError(const std::string& path, const std::string& reason) {
  ++not_written_;
  Print(pieces_.WriteError(path, reason));
}

void ConsoleObserver::Merged(const std::string& path, const Patch& target,
                             std::string_view file_bytes) {
  pieces_.Merged(path, target, file_bytes);
}

void ConsoleObserver::Rewritten(const std::string& path, const BackupPlan& backup) {
  ++rewritten_;
  if (!backup.problem.empty()) ++backup_problems_;
  Print(pieces_.Rewritten(path, backup));
}

void ConsoleObserver::Unchanged(const std::string& path) {
  ++unchanged_;
  Print(pieces_.Unchanged(path));
}

bool ConsoleObserver::ShouldStop() { return StopSignal() != 0 || output_failed(); }

bool ConsoleObserver::output_failed() const { return out_.fail() || err_.fail(); }

std::string ConsoleObserver::SummaryLine() const {
  const std::string counts = std::to_string(rewritten_) +
                             ", unchanged: " + std::to_string(unchanged_) +
                             ", not valid patches: " + std::to_string(not_valid_) +
                             ", could not be written: " + std::to_string(not_written_);
  if (dry_run_) return "Dry run, no file changed. Targets that would be rewritten: " + counts;
  return "Targets rewritten: " + counts;
}

void ConsoleObserver::Print(const ReportPiece& piece) {
  if (piece.changes.empty() && piece.failure.empty()) return;
  bar_.Clear();
  out_ << piece.changes << std::flush;
  err_ << piece.failure << std::flush;
}

}  // namespace quillmere
