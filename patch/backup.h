// Backups of rewritten patches: the previous file itself, under the name NAME~ beside it,
// and the step that puts it back.
#pragma once

#include <string>

namespace quillmere {

class FileSystem;

// The name of the backup of `file`, a path with every link followed.
std::string BackupPath(const std::string& file);

// Puts the backup of the patch at `path` (links followed) back in the patch's place, in one
// rename that also removes the backup, so the patch has again its old bytes, inode, owner,
// mode and modification time. Refused when the patch has other hard links, or was modified
// after the backup was made unless `force`. On failure nothing changed and `reason` says why.
[[nodiscard]] bool RestoreBackup(FileSystem& file_system, const std::string& path, bool force,
                                 std::string* reason);

}  // namespace quillmere
