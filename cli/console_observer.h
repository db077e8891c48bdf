// What quillmere-cli shows of a run: its report on the two streams, the progress bar, and
// the summary line of the counts.
#pragma once

#include <iosfwd>
#include <string>

#include "run.h"
#include "run_report.h"

namespace quillmere {

class ProgressBar;

// The run's RunReport, with itself as the sink: each piece's changes on `out`, then its
// failure on `err`, so the two keep the run's order, the progress bar cleared first. Status
// texts are not shown: the bar and the summary say as much.
class ConsoleObserver : private ReportSink, public RunReport {
 public:
  // `report`: print each merged target's changes, and the backup it keeps, on `out`. In a
  // run that writes nothing, a target it would fail to write gets no report. `options` are
  // the run's own.
  ConsoleObserver(bool report, const RunOptions& options, std::ostream& out, std::ostream& err,
                  ProgressBar& bar);

  void Progress(int done, int total) override;
  // A stop signal, or output that can no longer be written.
  bool ShouldStop() override;

  // How many targets were (or in a dry run would be) rewritten or left unchanged, how many
  // files were not valid patches, how many targets could not be written; with the report,
  // the lines of what the templates' numbers do (TransferCountLines).
  std::string SummaryLine() const;
  bool any_failed() const { return counts().any_failed(); }
  // True once writing to `out` or `err` has failed.
  bool output_failed() const;

 private:
  void Add(const ReportPiece& piece) override;

  const bool report_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressBar& bar_;
};

}  // namespace quillmere
