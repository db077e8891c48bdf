// `quillmere-cli show`: what a patch holds, in a player's words for people, tab-separated for
// scripts, or as JSON for programs.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: --format table|tsv|json (default table), -r; then at least one FILE (a folder
// with -r). A file that is not a valid patch is reported on standard error and skipped (the
// JSON array gives it with its error); the result is then kFileFailed, as when a folder
// holds no patch file.
std::unique_ptr<Command> CreateShowCommand();

}  // namespace quillmere
