#include "console_observer.h"

#include <ostream>

#include "progress_bar.h"
#include "run_summary.h"
#include "stop_signals.h"

namespace quillmere {

// The sink base is whole before the report that is given it; nothing is printed until the
// run starts.
ConsoleObserver::ConsoleObserver(bool report, const RunOptions& options, std::ostream& out,
                                 std::ostream& err, ProgressBar& bar)
    : RunReport(report, options, *this, nullptr),
      report_(report),
      out_(out),
      err_(err),
      bar_(bar) {}

void ConsoleObserver::Progress(int done, int total) { bar_.Update(done, total); }

bool ConsoleObserver::ShouldStop() { return StopSignal() != 0 || output_failed(); }

bool ConsoleObserver::output_failed() const { return out_.fail() || err_.fail(); }

std::string ConsoleObserver::SummaryLine() const {
  const std::string line = RunSummaryLine(counts(), dry_run());
  // The counts first, so that the summary stays the last line.
  return report_ ? TransferCountLines(counts()) + '\n' + line : line;
}

void ConsoleObserver::Add(const ReportPiece& piece) {
  bar_.Clear();
  out_ << piece.changes << std::flush;
  err_ << piece.failure << std::flush;
}

}  // namespace quillmere
