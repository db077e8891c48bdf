// `quillmere-cli assign`: the window's run over files named on the command line.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: -t TEMPLATE (repeatable, applied in order, the last winning), --mode
// controllers|knobs|both (default controllers), --remove-old (--keep-old, the default, still
// taken), --dry-run, --verbose, --backup, -r; then at least one TARGET (a folder with -r).
// Prints each failing file, then one summary line, after each folder's bank folders and the
// forecast's counts with --dry-run or --verbose; kFileFailed when any file failed or a
// folder held no patch file.
std::unique_ptr<Command> CreateAssignCommand();

}  // namespace quillmere
