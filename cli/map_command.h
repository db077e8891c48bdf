// `quillmere-cli map`: what every knob and controller drives across a library of patches,
// its clashes and the numbers the instrument does not take, and what templates would reach.
// It reads and never writes a patch.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: -r; --by-patch; --json or --csv; --check (exit 1 when any patch has a problem);
// -t TEMPLATE... with --match names|types; then at least one PATH. A file that is not a
// valid patch is named on standard error and left out; the result is then kFileFailed.
std::unique_ptr<Command> CreateMapCommand();

}  // namespace quillmere
