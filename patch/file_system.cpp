/*
 * Carries out the system-independent part of replacing a patch by a new file, and words each way
 * it can fail. A target is read, checked, and written anew to a temporary file, which then takes
 * the target's place through the FileSystem interface. The temporary file owns what it made until
 * it is released, so an early return cleans up by itself. Reasons travel as strings, where an
 * empty one means success, and the caller must sync the new file between preparing and committing
 * it.
 */
#include "file_system.h"

#include "translatable.h"

namespace quillmere {

// What this object already owns is discarded first, while its path and handle are still there to
// find it by. The source then loses its file system and handle, so that only one of the two
// objects removes the file. The move constructor comes through here too, with a null file_system_,
// so it discards nothing.
TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  path = std::move(other.path);
  handle = std::exchange(other.handle, -1);
  anonymous = other.anonymous;
  batch = other.batch;
  identity = other.identity;
  file_system_ = std::exchange(other.file_system_, nullptr);
  return *this;
}

void TemporaryFile::Discard() {
  // A null file_system_ marks an object that owns nothing: default-made, released, or moved from.
  if (file_system_ != nullptr) file_system_->Discard(this);
  file_system_ = nullptr;
}

namespace {

// "TEXT: DETAIL", or TEXT alone where the system said nothing.
std::string WithDetail(const char* text, const std::string& detail) {
  return detail.empty() ? std::string(text) : std::string(text) + ": " + detail;
}

}  // namespace

std::string ReadFailureText(ReadResult result, const std::string& error) {
  switch (result) {
    case ReadResult::kRead:
      return {};
    case ReadResult::kCannotOpen:
      return WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "the file cannot be opened"), error);
    case ReadResult::kReadError:
      return WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "reading the file failed"), error);
    case ReadResult::kNotRegular:
      return RefusalText(Refusal::kNotRegular, {});
    case ReadResult::kTooLarge:
      // With the limit of 16 * 1024 * 1024 bytes the division gives 16, so the text reads "larger
      // than 16 MiB".
      return QUILLMERE_TRANSLATE_NOOP("Reason", "larger than ") +
             std::to_string(kMaxPatchBytes / (1024 * 1024)) + " MiB";
    case ReadResult::kUntrustedLink:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "a link owned by another user");
  }
  return {};
}

// Only kNone may give an empty text, because RewriteRefusal's callers take an empty string as
// leave to go on. A new refusal without a case here would fall through to the empty return and
// pass as permission.
std::string RefusalText(Refusal refusal, const std::string& detail) {
  switch (refusal) {
    case Refusal::kNone:
      return {};
    case Refusal::kGone:
      return WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "the file is gone"), detail);
    case Refusal::kNotRegular:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "not a regular file");
    case Refusal::kChanged:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "the file changed after it was read");
    case Refusal::kOtherHardLinks:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "the file has other hard links");
    case Refusal::kOtherOwner:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "the file belongs to another user");
    case Refusal::kGroupNotTheUsers:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "the file's group is not one of the user's groups");
    case Refusal::kReadOnly:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "the file is read-only");
    case Refusal::kNotWritable:
      return WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "the file cannot be opened for writing"),
                        detail);
    case Refusal::kFolderTakesNoFile:
      return WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "the folder does not take new files"),
                        detail);
  }
  return {};
}

std::string SyncFailureText(const std::string& error) {
  return WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "writing the new file to the disk failed"),
                    error);
}

bool ReadForRewrite(FileSystem& file_system, const std::string& path, ReadTarget* target,
                    std::string* reason, FileBatch* batch) {
  std::string error;
  // The identity filled in here is what later steps compare the file with, so it must stay paired
  // with these bytes until the replacement is committed.
  const ReadResult result = file_system.ReadResolved(path, batch, &target->file, &target->bytes,
                                                     &target->identity, &error);
  *reason = ReadFailureText(result, error);
  return result == ReadResult::kRead;
}

std::string RewriteRefusal(FileSystem& file_system, const ReadTarget& target, FileBatch* batch) {
  std::string detail;
  const Refusal refusal = file_system.RewriteRefusal(target.file, target.identity, batch, &detail);
  return RefusalText(refusal, detail);
}

bool PrepareReplacement(FileSystem& file_system, const ReadTarget& target, std::string_view bytes,
                        FileBatch* batch, TemporaryFile* temporary, std::string* reason) {
  *reason = RewriteRefusal(file_system, target, batch);
  // Nothing has been created yet at this point, so there is nothing to remove.
  if (!reason->empty()) return false;
  std::string error;
  if (!file_system.CreateTemporary(target.file, target.identity, batch, temporary, &error)) {
    *reason = WithDetail(
        QUILLMERE_TRANSLATE_NOOP("Reason", "no new file can be made in the folder"), error);
    return false;
  }
  // The content goes in before the attributes, because CopyAttributes also records the new file's
  // identity, and a write after it would change the size and modification time just recorded. When
  // either step fails, assigning an empty TemporaryFile below removes the new file at once instead
  // of leaving it until the caller's object goes.
  if (!file_system.Write(*temporary, bytes, &error)) {
    *reason = WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "writing the new file failed"), error);
  } else if (!file_system.CopyAttributes(target.file, target.identity, temporary, &error)) {
    *reason = WithDetail(
        QUILLMERE_TRANSLATE_NOOP("Reason", "the owner, permissions or attributes cannot be kept"),
        error);
  } else {
    return true;
  }
  *temporary = TemporaryFile();
  return false;
}

// Turns the outcome of the exchange into a result and a reason, and decides who owns what then
// stands at the temporary name. Where that is still our own new file, it is left owned and the
// reset after the switch removes it. Where it may be another program's file or the displaced
// original, it is released first, so that the same reset leaves it alone.
bool CommitReplacement(FileSystem& file_system, const ReadTarget& target,
                       TemporaryFile* temporary, const std::string& backup,
                       std::string* reason) {
  std::string error;
  // Closing comes before the replace because an anonymous file has no name until then, and the
  // replace works by name.
  if (!file_system.Close(temporary, &error)) {
    *reason = WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason", "writing the new file failed"), error);
    *temporary = TemporaryFile();
    return false;
  }
  FileIdentity placed;
  switch (file_system.ReplaceIfSame(temporary->path, target.file, target.identity,
                                    temporary->identity, backup, temporary->batch, &placed,
                                    &error)) {
    case ReplaceResult::kReplaced:
      temporary->identity = placed;
      // The new file now stands at the target's name, so it must no longer be removed when
      // `temporary` goes.
      temporary->Release();
      return true;
    case ReplaceResult::kChanged:
      // Another program saved it meanwhile: its change stays, and ours is not made.
      *reason = RefusalText(Refusal::kChanged, {});
      // No release here: the temporary name still belongs to our unused file, which the reset
      // below removes.
      break;
    case ReplaceResult::kChangedOlderKept:
      *reason = RefusalText(Refusal::kChanged, {}) +
                QUILLMERE_TRANSLATE_NOOP(
                    "Reason", "; an older version another program saved meanwhile was kept as ") +
                temporary->path;
      // The reason has already copied the path, which the reset below clears; the release keeps
      // the other program's version from being removed with it.
      temporary->Release();
      break;
    case ReplaceResult::kNameTaken:
      *reason = QUILLMERE_TRANSLATE_NOOP(
                    "Reason", "another file took the new file's name meanwhile and was kept as ") +
                temporary->path;
      // The name now belongs to a file this program did not make, so discarding it would delete
      // someone else's data.
      temporary->Release();
      break;
    case ReplaceResult::kDisplacedKept:
      // The original is all that is left of the version read: it must not go with the name.
      *reason =
          WithDetail(QUILLMERE_TRANSLATE_NOOP("Reason",
                                              "the new file took the old one's place, but the old "
                                              "one could be neither put aside nor put back"),
                     error) +
          QUILLMERE_TRANSLATE_NOOP("Reason", "; it was kept as ") + temporary->path;
      temporary->Release();
      break;
    case ReplaceResult::kFailed:
      *reason = WithDetail(
          QUILLMERE_TRANSLATE_NOOP("Reason", "the new file cannot take the old one's place"),
          error);
      // Still owned, so the new file is removed below.
      break;
  }
  *temporary = TemporaryFile();
  return false;
}

bool ReplaceFileContent(FileSystem& file_system, const ReadTarget& target, std::string_view bytes,
                        const std::string& backup, std::string* reason) {
  // Local, so that each early return below removes the new file through its destructor; after a
  // successful commit it has been released and the destructor does nothing.
  TemporaryFile temporary;
  if (!PrepareReplacement(file_system, target, bytes, nullptr, &temporary, reason)) return false;
  std::string error;
  // The data must be on the disk before the rename. Otherwise a power cut could leave the target's
  // name on a file whose content never got there, with the old one already gone.
  if (!file_system.Sync(temporary, &error)) {
    *reason = SyncFailureText(error);
    return false;
  }
  return CommitReplacement(file_system, target, &temporary, backup, reason);
}

}  // namespace quillmere
