#include "backup.h"

#include "file_system.h"

namespace quillmere {
namespace {

constexpr const char* kNotABackupText =
    "is not a regular file of the patch's owner and group with one link";

}  // namespace

std::string BackupPath(const std::string& file) { return file + "~"; }

bool PlanBackup(FileSystem& file_system, const ReadTarget& target, BackupPlan* plan,
                std::string* reason) {
  plan->path = BackupPath(target.file);
  BackupKind kind = BackupKind::kNone;
  FileIdentity found;
  std::string error;
  if (!file_system.InspectBackup(target.file, plan->path, &kind, &found, &error)) {
    *reason = "no backup can be kept beside it: " + error;
    return false;
  }
  plan->kind = kind == BackupKind::kNone ? BackupPlan::Kind::kMake : BackupPlan::Kind::kEarlierKept;
  // Left by a run stopped between making the backup and the rename: it is the patch itself.
  const bool is_the_patch = kind != BackupKind::kNone && found.SameFile(target.identity);
  if (kind == BackupKind::kOther && !is_the_patch) plan->problem = kNotABackupText;
  return true;
}

bool RestoreBackup(FileSystem& file_system, const std::string& path, bool force,
                   std::string* reason) {
  ReadTarget patch;
  if (!ReadForRewrite(file_system, path, &patch, reason)) return false;
  const std::string backup = BackupPath(patch.file);
  BackupKind kind = BackupKind::kNone;
  FileIdentity made;
  std::string error;
  if (!file_system.InspectBackup(patch.file, backup, &kind, &made, &error)) {
    *reason = "the backup cannot be examined: " + error;
    return false;
  }
  if (kind == BackupKind::kNone) {
    *reason = "the file has no backup beside it";
    return false;
  }
  // A run stopped just after linking the backup leaves it as a second name of the patch:
  // putting it back is removing that name.
  const bool is_the_patch = made.SameFile(patch.identity);
  if (!is_the_patch) {
    if (kind == BackupKind::kOther) {
      *reason = "the backup " + std::string(kNotABackupText);
      return false;
    }
    if (patch.identity.links > 1) {
      *reason = RefusalText(Refusal::kOtherHardLinks, {});
      return false;
    }
    // The run that kept the backup gave it the latest change time of the two; any later
    // change of the patch, whatever modification time it left, is someone's work.
    if (!force && patch.identity.ChangedAfter(made)) {
      *reason = "the file was changed after its backup was made";
      return false;
    }
  }
  switch (file_system.ReplaceIfSame(backup, patch.file, patch.identity, made, "", nullptr,
                                    &error)) {
    case ReplaceResult::kReplaced:
      return true;
    case ReplaceResult::kChanged:
    case ReplaceResult::kChangedOlderKept:
      *reason = "the file changed while its backup was put back";
      return false;
    case ReplaceResult::kNameTaken:
      *reason = "the backup changed while it was put back";
      return false;
    case ReplaceResult::kFailed:
      *reason = "the backup cannot take the file's place: " + error;
      return false;
  }
  return false;
}

}  // namespace quillmere
