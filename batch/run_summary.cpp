/*
 * Formats the closing lines of a run from counts that are already complete; it reads the RunCounts
 * that RunReport gathers and changes nothing.
 */
#include "run_summary.h"

#include "printable.h"
#include "run_report.h"

namespace quillmere {

std::string RunSummaryLine(const RunCounts& counts, bool dry_run) {
  // Begins with the bare number of rewritten targets, so that either opening below can run
  // straight into it. Backup problems and renames that are not durable do not appear in this line.
  const std::string numbers = std::to_string(counts.rewritten) +
                              ", unchanged: " + std::to_string(counts.unchanged) +
                              ", not valid patches: " + std::to_string(counts.not_valid) +
                              ", could not be written: " + std::to_string(counts.not_written);
  if (dry_run) return "Dry run, no file changed. Targets that would be rewritten: " + numbers;
  return "Targets rewritten: " + numbers;
}

std::string TransferCountLines(const RunCounts& counts) {
  // The last line has no line feed, as with the other functions here, so the caller ends it. The
  // transfer counts stay zero in a report made without changes.
  return "Targets that share no module with any template: " +
         std::to_string(counts.sharing_no_module) + "\n" +
         "Own assignments dropped: " + std::to_string(counts.own_dropped) + "\n" +
         std::to_string(counts.own_taken) +
         " own assignments give way to the templates' numbers\n" +
         "Template assignments that do not land: " + std::to_string(counts.not_landing) + "\n" +
         "Parameters the templates address left with no number: " +
         std::to_string(counts.without_number) + "\n" +
         "Targets whose only change is in their morph assignments: " +
         std::to_string(counts.morph_only);
}

std::string ChosenFolderLine(const std::string& folder, int bank_folders) {
  return "Folder chosen: " + Printable(folder) +
         "; bank folders below it that hold targets: " + std::to_string(bank_folders);
}

}  // namespace quillmere
