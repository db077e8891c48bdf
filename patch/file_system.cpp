#include "file_system.h"

namespace quillmere {

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  path = std::move(other.path);
  handle = std::exchange(other.handle, -1);
  anonymous = other.anonymous;
  identity = other.identity;
  file_system_ = std::exchange(other.file_system_, nullptr);
  return *this;
}

void TemporaryFile::Discard() {
  if (file_system_ != nullptr) file_system_->Discard(this);
  file_system_ = nullptr;
}

std::string ReadFailureText(ReadResult result, FileSystem& file_system) {
  switch (result) {
    case ReadResult::kRead:
      return {};
    case ReadResult::kCannotOpen:
      return "the file cannot be opened: " + file_system.LastErrorText();
    case ReadResult::kReadError:
      return "reading the file failed: " + file_system.LastErrorText();
    case ReadResult::kNotRegular:
      return "not a regular file";
    case ReadResult::kTooLarge:
      return "larger than 16 MiB";
    case ReadResult::kUntrustedLink:
      return "a link owned by another user";
  }
  return {};
}

bool ReadForRewrite(FileSystem& file_system, const std::string& path, ReadTarget* target,
                    std::string* reason) {
  ReadResult result = file_system.ResolveLinks(path, &target->file);
  if (result != ReadResult::kRead) {
    *reason = ReadFailureText(result, file_system);
    return false;
  }
  result = file_system.ReadFile(target->file, &target->bytes, &target->identity);
  *reason = ReadFailureText(result, file_system);
  return result == ReadResult::kRead;
}

std::string RewriteRefusal(FileSystem& file_system, const ReadTarget& target) {
  return file_system.RewriteRefusal(target.file, target.identity);
}

bool PrepareReplacement(FileSystem& file_system, const ReadTarget& target, std::string_view bytes,
                        TemporaryFile* temporary, std::string* reason) {
  *reason = RewriteRefusal(file_system, target);
  if (!reason->empty()) return false;
  if (!file_system.CreateTemporary(target.file, temporary)) {
    *reason = "no new file can be made in the folder: " + file_system.LastErrorText();
    return false;
  }
  if (!file_system.Write(*temporary, bytes)) {
    *reason = "writing the new file failed: " + file_system.LastErrorText();
  } else if (!file_system.CopyAttributes(target.file, *temporary)) {
    *reason = "the owner, permissions or attributes cannot be kept: " +
              file_system.LastErrorText();
  } else {
    return true;
  }
  *temporary = TemporaryFile();
  return false;
}

bool CommitReplacement(FileSystem& file_system, const ReadTarget& target,
                       TemporaryFile* temporary, const std::string& backup,
                       std::string* reason) {
  if (!file_system.Close(temporary)) {
    *reason = "writing the new file failed: " + file_system.LastErrorText();
    *temporary = TemporaryFile();
    return false;
  }
  switch (file_system.ReplaceIfSame(temporary->path, target.file, target.identity,
                                    temporary->identity, backup)) {
    case ReplaceResult::kReplaced:
      temporary->Release();
      return true;
    case ReplaceResult::kChanged:
      // Another program saved it meanwhile: its change stays, and ours is not made.
      *reason = "the file changed after it was read";
      break;
    case ReplaceResult::kChangedOlderKept:
      *reason = "the file changed after it was read; an older version another program saved "
                "meanwhile was kept as " + temporary->path;
      temporary->Release();
      break;
    case ReplaceResult::kFailed:
      *reason = "the new file cannot take the old one's place: " + file_system.LastErrorText();
      break;
  }
  *temporary = TemporaryFile();
  return false;
}

bool ReplaceFileContent(FileSystem& file_system, const ReadTarget& target, std::string_view bytes,
                        const std::string& backup, std::string* reason) {
  TemporaryFile temporary;
  if (!PrepareReplacement(file_system, target, bytes, &temporary, reason)) return false;
  if (!file_system.Sync(temporary)) {
    *reason = "writing the new file to the disk failed: " + file_system.LastErrorText();
    return false;
  }
  return CommitReplacement(file_system, target, &temporary, backup, reason);
}

}  // namespace quillmere
