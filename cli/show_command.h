// `quillmere-cli show`: what a patch holds, as a table for people or tab-separated for scripts.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: --format table|tsv (default table); then at least one FILE. A file that is not a
// valid patch is reported and skipped; the result is then kFileFailed.
std::unique_ptr<Command> CreateShowCommand();

}  // namespace quillmere
