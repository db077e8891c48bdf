/*
 * Fills a run's four counts into one translated sentence, worded differently for a dry run.
 */
#include "run_summary_text.h"

#include <QCoreApplication>

#include "run_report.h"

namespace quillmere {

// Whole sentences rather than RunSummaryLine's pieces, so that a language can order them.
QString RunSummaryText(const RunCounts& counts, bool dry_run) {
  const QString text =
      dry_run ? QCoreApplication::translate(
                    "RunSummary",
                    "Dry run, no file changed. Targets that would be rewritten: %1, unchanged: "
                    "%2, not valid patches: %3, could not be written: %4")
              : QCoreApplication::translate("RunSummary",
                                            "Targets rewritten: %1, unchanged: %2, not valid "
                                            "patches: %3, could not be written: %4");
  // Each arg fills the lowest marker left, so the order here must follow %1 to %4: counts of 3, 1,
  // 0 and 0 give "Targets rewritten: 3, unchanged: 1" and two zeros.
  return text.arg(counts.rewritten)
      .arg(counts.unchanged)
      .arg(counts.not_valid)
      .arg(counts.not_written);
}

}  // namespace quillmere
