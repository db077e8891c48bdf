// `quillmere-cli undo`: puts back what a run rewrote, from the undo history.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: --list (print the runs kept, newest first, and change nothing), --force (put back
// a patch changed after the run); then at most one RUN, as --list names it (default: the
// most recent run not undone). Prints each patch that could not be put back, then one
// summary line; kFileFailed when any failed or no run could be undone.
std::unique_ptr<Command> CreateUndoCommand();

}  // namespace quillmere
