// `quillmere-cli restore`: puts the backups that `assign --backup` kept back in place.
#pragma once

#include <memory>

#include "command.h"

namespace quillmere {

// Options: -r (a PATH that is a folder stands for every patch below it that `assign -r`
// takes and that has a backup), --force (restore a patch whose content is not what the run
// that kept the backup wrote, or where no record of that is kept); then at least one PATH.
// Prints each failing path and each folder it could not read, then one summary line;
// kFileFailed when any of them failed.
std::unique_ptr<Command> CreateRestoreCommand();

}  // namespace quillmere
