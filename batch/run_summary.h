// The closing line of a run, the same for quillmere-cli and the window's report.
#pragma once

#include <string>

namespace quillmere {

struct RunCounts;

// "Targets rewritten: 3, unchanged: 1, not valid patches: 0, could not be written: 0"; a
// run that writes nothing begins "Dry run, no file changed. Targets that would be
// rewritten: ".
std::string RunSummaryLine(const RunCounts& counts, bool dry_run);

// The counts of what the templates' numbers do, a line each, as the window's forecast has
// them: the targets that share no module with any template, the own assignments dropped,
// "2 own assignments give way to the templates' numbers", then the template assignments
// that do not land, the places they address left with no number, and the targets whose
// only change is in their morph assignments.
std::string TransferCountLines(const RunCounts& counts);

// "Folder chosen: PATH; bank folders below it that hold targets: 11" (patch_files.h).
std::string ChosenFolderLine(const std::string& folder, int bank_folders);

}  // namespace quillmere
