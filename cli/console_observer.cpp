#include "console_observer.h"

#include <ostream>

#include "change_report.h"
#include "change_report_text.h"
#include "file_system.h"
#include "messages.h"
#include "patch.h"
#include "progress_bar.h"

namespace quillmere {
namespace {

// The checks the rewrite makes before it touches anything: the file can be read and has a
// place for the new blocks, and the file behind any link can be opened for writing.
bool WouldRewrite(const std::string& path, bool can_rebuild) {
  FileSystem& file_system = SystemFileSystem();
  std::string file;
  return can_rebuild && file_system.ResolveLinks(path, &file) && file_system.CanWrite(file);
}

}  // namespace

ConsoleObserver::ConsoleObserver(bool report, bool dry_run, std::ostream& out, std::ostream& err,
                                 ProgressBar& bar)
    : report_(report), dry_run_(dry_run), out_(out), err_(err), bar_(bar) {}

void ConsoleObserver::Progress(int done, int total) { bar_.Update(done, total); }

void ConsoleObserver::ReadError(const std::string& path, const std::string& /*reason*/) {
  ++not_valid_;
  PrintError(kReadErrorText, path);
}

void ConsoleObserver::WriteError(const std::string& path, const std::string& /*reason*/) {
  ++not_written_;
  PrintError(kWriteErrorText, path);
}

void ConsoleObserver::Merged(const std::string& path, const Patch& target,
                             std::string_view file_bytes) {
  ++merged_;
  if (!report_ && !dry_run_) return;
  ChangeReport report;
  const bool built = BuildChangeReport(file_bytes, target, &report);
  if (dry_run_ && !WouldRewrite(path, built)) {
    WriteError(path, "");
    return;
  }
  // A real run reports a file it cannot rewrite right after this, without a report.
  if (!report_ || !built) return;
  bar_.Clear();
  out_ << FormatChangeReport(path, report, target) << std::flush;
}

std::string ConsoleObserver::SummaryLine() const {
  const std::string rewritten = std::to_string(merged_ - not_written_);
  const std::string counts = ", not valid patches: " + std::to_string(not_valid_) +
                             ", could not be written: " + std::to_string(not_written_);
  if (dry_run_) {
    return "Dry run, no file changed. Targets that would be rewritten: " + rewritten + counts;
  }
  return "Targets rewritten: " + rewritten + counts;
}

void ConsoleObserver::PrintError(const char* text, const std::string& path) {
  bar_.Clear();
  err_ << text << ' ' << path << std::endl;
}

}  // namespace quillmere
