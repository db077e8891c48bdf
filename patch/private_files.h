// Folders and files that only the running user may have put there, as the undo history
// keeps them: a folder is taken only when no other user could have made or changed it, a
// file is read only when it is a regular file reached without a link, and locks keep two
// programs from changing the same history at once.
#pragma once

#include <cstdint>
#include <string>

#include "file_system.h"

namespace quillmere {

// Checks `top` and every folder below it down to `folder`: each must be a folder, not a
// link, owned by the running user and writable by no one else. With `make`, each missing
// one (`top` and those above it included) is made first, for the user alone (mode 0700);
// without, the check ends at the first missing one, as nothing is there to distrust. Empty
// when all of that holds; else why not, in words that name the folder ("the folder F
// belongs to another user"). `folder` must be `top` or below it.
std::string OwnFolderProblem(const std::string& top, const std::string& folder, bool make);

// Reads at most `length` bytes from `offset` of the file `path`, which must be a regular
// file that no link leads to; nothing here waits for another program or opens a device.
// kTooLarge when the file is longer than `limit` bytes.
ReadResult ReadOwnFile(const std::string& path, std::uint64_t offset, std::uint64_t length,
                       std::uint64_t limit, std::string* bytes, std::string* error);

// A lock on a folder, held through its file "lock" (made where missing, mode 0600, never
// through a link) until the object goes. Shared locks exclude only exclusive ones.
class FolderLock {
 public:
  enum class Wait { kUntilFree, kNot };

  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Unlock(); }

  // False, with the system's words in `error` (none when the lock is only held by another
  // and `wait` is kNot), when the lock is not taken.
  bool Lock(const std::string& folder, bool exclusive, Wait wait, std::string* error);
  void Unlock();
  // True after a Lock that failed only because another holds the lock.
  bool busy() const { return busy_; }

 private:
  std::intptr_t handle_ = -1;
  bool busy_ = false;
};

// The name of the lock file that FolderLock keeps in a folder.
inline constexpr const char* kLockFileName = "lock";

}  // namespace quillmere
