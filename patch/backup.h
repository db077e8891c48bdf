// Backups of rewritten patches: the previous file itself, under the name NAME~ beside it,
// and the step that puts it back. A backup is never replaced, so it always holds what the
// patch was before the first run that kept one.
#pragma once

#include <functional>
#include <optional>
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

// After a rewrite of `target` that kept `plan`'s backup, keeps with that backup
// `written_digest`, the digest of what the rewrite put in the target's place: on a backup the
// rewrite made, or on an earlier one whose own record says the target held just what that
// earlier run wrote, so that no change made between the two runs is vouched for. False where
// none is kept (an earlier backup without such a record, a file system that keeps none).
bool RecordWrittenContent(FileSystem& file_system, const ReadTarget& target, const BackupPlan& plan,
                          const std::string& written_digest);

// Where else the digest of what the newest run wrote to a file may be found (the run's
// history), given the file's path with every link followed; nullopt when nowhere.
using WrittenDigestSource = std::function<std::optional<std::string>(const std::string& file)>;

// Puts the backup of the patch at `path` (trusted links followed) back in the patch's place,
// in one exchange in their folder that also removes the backup, so the patch has again its
// old bytes, inode, owner, mode and modification time. Only a backup proper is taken: a
// regular file, not a link, with one link and the patch's owner and group. Refused when the
// patch has other hard links, or unless `force` when its content is not exactly what the run
// that kept the backup wrote, by the digest kept with the backup or else by `written_elsewhere`
// (may be empty); times, modes, owners and ACLs never count. On failure nothing changed and
// `reason` says why.
[[nodiscard]] bool RestoreBackup(FileSystem& file_system, const std::string& path, bool force,
                                 const WrittenDigestSource& written_elsewhere, std::string* reason);

}  // namespace quillmere
