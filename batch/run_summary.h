// The closing line of a run, the same for quillmere-cli and the window's report.
#pragma once

#include <string>

namespace quillmere {

struct RunCounts;

// "Targets rewritten: 3, unchanged: 1, not valid patches: 0, could not be written: 0"; a
// run that writes nothing begins "Dry run, no file changed. Targets that would be
// rewritten: ".
std::string RunSummaryLine(const RunCounts& counts, bool dry_run);

}  // namespace quillmere
