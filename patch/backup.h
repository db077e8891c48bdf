// Backups of rewritten patches: the previous file itself, under the name NAME~ beside it,
// and the step that puts it back. A backup is never replaced, so it always holds what the
// patch was before the first run that kept one.
#pragma once

#include <string>

namespace quillmere {

class FileSystem;
struct ReadTarget;

// The name of the backup of `file`, a path with every link followed.
std::string BackupPath(const std::string& file);

// What a rewrite does about a target's backup, decided before anything is written.
struct BackupPlan {
  enum class Kind { kNone, kMake, kEarlierKept };
  Kind kind = Kind::kNone;
  std::string path;     // beside the file that the target's links name
  std::string problem;  // for an earlier "backup" that is not one: what it is, in words
};

// Plans the backup of `target` for a run that keeps backups: made where there is none, the
// earlier one kept where there is. False, with `reason`, when none could be made.
[[nodiscard]] bool PlanBackup(FileSystem& file_system, const ReadTarget& target,
                              BackupPlan* plan, std::string* reason);

// Puts the backup of the patch at `path` (trusted links followed) back in the patch's place,
// in one exchange in their folder that also removes the backup, so the patch has again its
// old bytes, inode, owner, mode and modification time. Only a backup proper is taken: a
// regular file, not a link, with one link and the patch's owner and group. Refused when the
// patch has other hard links, or was changed in any way after the backup was made unless
// `force`. On failure nothing changed and `reason` says why.
[[nodiscard]] bool RestoreBackup(FileSystem& file_system, const std::string& path, bool force,
                                 std::string* reason);

}  // namespace quillmere
