#include "run_summary.h"

#include "run_report.h"

namespace quillmere {

std::string RunSummaryLine(const RunCounts& counts, bool dry_run) {
  const std::string numbers = std::to_string(counts.rewritten) +
                              ", unchanged: " + std::to_string(counts.unchanged) +
                              ", not valid patches: " + std::to_string(counts.not_valid) +
                              ", could not be written: " + std::to_string(counts.not_written);
  if (dry_run) return "Dry run, no file changed. Targets that would be rewritten: " + numbers;
  return "Targets rewritten: " + numbers;
}

}  // namespace quillmere
