// A run's summary line in the window's language, as the report window and the box at the end
// of a run show it. In English it is RunSummaryLine's (batch/run_summary.h), the command
// line's closing line.
#pragma once

#include <QString>

namespace quillmere {

struct RunCounts;

QString RunSummaryText(const RunCounts& counts, bool dry_run);

}  // namespace quillmere
