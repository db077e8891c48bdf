// `quillmere-cli show`: what a patch holds, as a table for people or tab-separated for scripts.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: --format table|tsv (default table), -r; then at least one FILE (a folder with
// -r). A file that is not a valid patch is reported and skipped; the result is then
// kFileFailed, as when a folder holds no patch file.
std::unique_ptr<Command> CreateShowCommand();

}  // namespace quillmere
