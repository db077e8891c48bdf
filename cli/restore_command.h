// `quillmere-cli restore`: puts the backups that `assign --backup` kept back in place.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: -r (a PATH that is a folder stands for every backed-up patch below it), --force
// (restore a patch changed after its backup was made); then at least one PATH. Prints each
// failing path, then one summary line; kFileFailed when any path failed.
std::unique_ptr<Command> CreateRestoreCommand();

}  // namespace quillmere
