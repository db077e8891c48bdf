#include "console_observer.h"

#include <ostream>

#include "change_report.h"
#include "change_report_text.h"
#include "messages.h"
#include "printable.h"
#include "progress_bar.h"
#include "stop_signals.h"

namespace quillmere {

ConsoleObserver::ConsoleObserver(bool report, bool dry_run, std::ostream& out, std::ostream& err,
                                 ProgressBar& bar)
    : report_(report), dry_run_(dry_run), out_(out), err_(err), bar_(bar) {}

void ConsoleObserver::Progress(int done, int total) { bar_.Update(done, total); }

void ConsoleObserver::ReadError(const std::string& path, const std::string& reason) {
  ++not_valid_;
  PrintError(kReadErrorText, path, reason);
}

void ConsoleObserver::WriteError(const std::string& path, const std::string& reason) {
  ++not_written_;
  // A real run has made its report before it found the file cannot be rewritten.
  if (!dry_run_) PrintReport();
  pending_report_.clear();
  PrintError(kWriteErrorText, path, reason);
}

void ConsoleObserver::Merged(const std::string& path, const Patch& target,
                             std::string_view file_bytes) {
  ChangeReport report;
  if (report_ && BuildChangeReport(file_bytes, target, &report)) {
    pending_report_ = FormatChangeReport(Printable(path), report, target);
  }
}

void ConsoleObserver::Rewritten(const std::string& /*path*/) {
  ++rewritten_;
  PrintReport();
}

void ConsoleObserver::Unchanged(const std::string& /*path*/) {
  ++unchanged_;
  PrintReport();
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

void ConsoleObserver::PrintReport() {
  if (pending_report_.empty()) return;
  bar_.Clear();
  out_ << pending_report_ << std::flush;
  pending_report_.clear();
}

void ConsoleObserver::PrintError(const char* text, const std::string& path,
                                 const std::string& reason) {
  bar_.Clear();
  out_ << std::flush;  // the report of an earlier file stays before this error
  err_ << text << ' ' << Printable(path) << '\n';
  if (!reason.empty()) err_ << "  " << Printable(reason) << '\n';
  err_ << std::flush;
}

}  // namespace quillmere
