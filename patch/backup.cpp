#include "backup.h"

#include "file_system.h"

namespace quillmere {
namespace {

bool ModifiedAfter(const FileIdentity& file, const FileTime& moment) {
  if (file.modified_seconds != moment.seconds) return file.modified_seconds > moment.seconds;
  return file.modified_nanoseconds > moment.nanoseconds;
}

}  // namespace

std::string BackupPath(const std::string& file) { return file + "~"; }

bool RestoreBackup(FileSystem& file_system, const std::string& path, bool force,
                   std::string* reason) {
  ReadTarget patch;
  if (!ReadForRewrite(file_system, path, &patch, reason)) return false;
  const std::string backup = BackupPath(patch.file);
  // The backup was made by the rename that put the new content in place, after that
  // content was written: a later modification of the patch is someone else's change.
  FileTime made;
  if (!file_system.StatusChangeTime(backup, &made)) {
    *reason = "the file has no backup beside it";
    return false;
  }
  if (patch.identity.links > 1) {
    *reason = "the file has other hard links";
    return false;
  }
  if (!force && ModifiedAfter(patch.identity, made)) {
    *reason = "the file was changed after its backup was made";
    return false;
  }
  switch (file_system.ReplaceIfSame(backup, patch.file, patch.identity, "")) {
    case ReplaceResult::kReplaced:
      return true;
    case ReplaceResult::kChanged:
      *reason = "the file changed while its backup was put back";
      return false;
    case ReplaceResult::kFailed:
      *reason = "the backup cannot take the file's place: " + file_system.LastErrorText();
      return false;
  }
  return false;
}

}  // namespace quillmere
