#include "backup.h"

#include "file_system.h"
#include "content_digest.h"
#include "translatable.h"

namespace quillmere {
namespace {

constexpr const char* kNotABackupText = QUILLMERE_TRANSLATE_NOOP(
    "Reason", "is not a regular file of the patch's owner and group with one link");

// True when `patch` holds exactly what the run that kept `backup` wrote, by the digest kept
// with the backup or, where it keeps none, the one found elsewhere; else false with the
// reason.
bool StillAsWritten(FileSystem& file_system, const ReadTarget& patch, const std::string& backup,
                    const WrittenDigestSource& written_elsewhere, std::string* reason) {
  std::string digest;
  std::string error;
  const WrittenRecord record = file_system.ReadWrittenDigest(backup, &digest, &error);
  if (record == WrittenRecord::kFailed) {
    *reason = "the backup cannot be examined: " + error;
    return false;
  }
  if (record != WrittenRecord::kFound) {
    const std::optional<std::string> found =
        written_elsewhere ? written_elsewhere(patch.file) : std::nullopt;
    if (!found) {
      *reason = record == WrittenRecord::kNotKept
                    ? "no record of what the run wrote is kept (the file system has no "
                      "extended attributes and the run kept no history): --force restores it "
                      "anyway"
                    : "no record of what the run wrote is kept with the backup or in the "
                      "history: --force restores it anyway";
      return false;
    }
    digest = *found;
  }
  if (ContentDigest(patch.bytes) != digest) {
    *reason = "the file was changed after its backup was made";
    return false;
  }
  return true;
}

}  // namespace

std::string BackupPath(const std::string& file) { return file + "~"; }

bool PlanBackup(FileSystem& file_system, const ReadTarget& target, BackupPlan* plan,
                std::string* reason) {
  plan->path = BackupPath(target.file);
  BackupKind kind = BackupKind::kNone;
  FileIdentity found;
  std::string error;
  if (!file_system.InspectBackup(target.file, plan->path, &kind, &found, &error)) {
    *reason = QUILLMERE_TRANSLATE_NOOP("Reason", "no backup can be kept beside it: ") + error;
    return false;
  }
  plan->kind = kind == BackupKind::kNone ? BackupPlan::Kind::kMake : BackupPlan::Kind::kEarlierKept;
  // Left by a run stopped between making the backup and the rename: it is the patch itself.
  const bool is_the_patch = kind != BackupKind::kNone && found.SameFile(target.identity);
  if (kind == BackupKind::kOther && !is_the_patch) plan->problem = kNotABackupText;
  return true;
}

bool RecordWrittenContent(FileSystem& file_system, const ReadTarget& target, const BackupPlan& plan,
                          const std::string& written_digest) {
  if (plan.kind == BackupPlan::Kind::kNone || !plan.problem.empty()) return false;
  BackupKind kind = BackupKind::kNone;
  FileIdentity backup;
  if (!file_system.InspectBackup(target.file, plan.path, &kind, &backup, nullptr) ||
      kind != BackupKind::kBackup) {
    return false;
  }
  // The file displaced became the backup, as it does where a stopped run left the backup as
  // the target's second name; an earlier one vouches only for content its run wrote.
  if (!backup.SameVersionRenamed(target.identity)) {
    std::string recorded;
    if (file_system.ReadWrittenDigest(plan.path, &recorded, nullptr) != WrittenRecord::kFound ||
        recorded != ContentDigest(target.bytes)) {
      return false;
    }
  }
  return file_system.KeepWrittenDigest(plan.path, backup, written_digest, nullptr);
}

bool RestoreBackup(FileSystem& file_system, const std::string& path, bool force,
                   const WrittenDigestSource& written_elsewhere, std::string* reason) {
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
    // Content that the run did not write is someone's work, whatever its times say; a
    // change of mode, owner or ACL alone is no one's.
    if (!force && !StillAsWritten(file_system, patch, backup, written_elsewhere, reason)) {
      return false;
    }
  }
  switch (file_system.ReplaceIfSame(backup, patch.file, patch.identity, made, "", nullptr, nullptr,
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
    case ReplaceResult::kDisplacedKept:
      *reason =
          "the backup took the file's place, but what the file held stays at the "
          "backup's name: " +
          error;
      return false;
    case ReplaceResult::kFailed:
      *reason = "the backup cannot take the file's place: " + error;
      return false;
  }
  return false;
}

}  // namespace quillmere
