// The POSIX form of the file-system steps, with Linux's anonymous files where they exist.
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "file_system.h"

namespace quillmere {
namespace {

constexpr int kNameAttempts = 100;

int Descriptor(const TemporaryFile& temporary) { return static_cast<int>(temporary.handle); }

std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

std::string NameOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.modified_seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  identity.modified_nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  identity.links = static_cast<std::uint64_t>(info.st_nlink);
  return identity;
}

// ".NAME.quillmere-XXXXXX" beside `file`, or a short form where that passes the longest
// name that Linux's file systems take; the X's are for the caller to fill.
std::string TemporaryPattern(const std::string& file) {
  const std::string name = "." + NameOf(file) + ".quillmere-XXXXXX";
  return FolderOf(file) + (name.size() <= NAME_MAX ? name : ".quillmere-XXXXXX");
}

void FillRandom(std::string* pattern) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 source{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::generate(pattern->end() - 6, pattern->end(), [&] { return kLetters[pick(source)]; });
}

// The names of a file's extended attributes (an ACL among them); none where the file
// system keeps none. False on any other failure.
template <typename List>
bool AttributeNames(List list, std::vector<std::string>* names) {
  names->clear();
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const ssize_t got = list(buffer.data(), buffer.size());
    if (got < 0 && errno == ERANGE) continue;  // grew meanwhile
    if (got < 0) return false;
    for (std::size_t start = 0; start < static_cast<std::size_t>(got);) {
      const std::size_t end = buffer.find('\0', start);
      names->push_back(buffer.substr(start, end - start));
      start = end + 1;
    }
    return true;
  }
}

bool AttributeValue(const std::string& file, const std::string& name, std::string* value) {
  for (;;) {
    const ssize_t size = lgetxattr(file.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = lgetxattr(file.c_str(), name.c_str(), value->data(), value->size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value->resize(static_cast<std::size_t>(got));
    return true;
  }
}

// Makes the extended attributes of `fd` exactly those of `file`: an ACL or label that the
// new file took from its folder goes, every one of the original's is set.
bool CopyExtendedAttributes(const std::string& file, int fd) {
  std::vector<std::string> wanted;
  std::vector<std::string> present;
  if (!AttributeNames([&](char* list, std::size_t size) {
        return llistxattr(file.c_str(), list, size);
      }, &wanted) ||
      !AttributeNames([&](char* list, std::size_t size) { return flistxattr(fd, list, size); },
                      &present)) {
    return false;
  }
  for (const std::string& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        fremovexattr(fd, name.c_str()) != 0) {
      return false;
    }
  }
  std::string value;
  for (const std::string& name : wanted) {
    if (!AttributeValue(file, name, &value) ||
        fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
      return false;
    }
  }
  return true;
}

bool InOwnGroups(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

class PosixFileSystem : public FileSystem {
 public:
  ReadResult ReadFile(const std::string& path, std::string* bytes,
                      FileIdentity* identity) override {
    // Non-blocking, so that opening a FIFO never waits for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadResult::kCannotOpen;
    const ReadResult result = ReadOpened(fd, bytes, identity);
    close(fd);
    return result;
  }

  bool ResolveLinks(const std::string& path, std::string* file) override {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) return false;
    file->assign(resolved.get());
    return true;
  }

  std::string RewriteRefusal(const std::string& file, const FileIdentity& identity) override {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return "the file is gone: " + LastErrorText();
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (!IdentityOf(info).SameVersion(identity)) return "the file changed after it was read";
    // A rename would split the file from its other names, which would keep the old content.
    if (info.st_nlink > 1) return "the file has other hard links";
    if (geteuid() != 0 && info.st_uid != geteuid()) return "the file belongs to another user";
    if (geteuid() != 0 && !InOwnGroups(info.st_gid)) {
      return "the file's group is not one of the user's groups";
    }
    // Asked with the effective user, as an open for writing would be.
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
      return "the file cannot be opened for writing: " + LastErrorText();
    }
    if (faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      return "the folder does not take new files: " + LastErrorText();
    }
    return {};
  }

  bool CreateTemporary(const std::string& file, TemporaryFile* temporary) override {
    const int anonymous =
        open(FolderOf(file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (anonymous >= 0) {
      temporary->path = TemporaryPattern(file);
      temporary->handle = anonymous;
      temporary->anonymous = true;
      return true;
    }
    // Only a system or file system without anonymous files gets a named one from the start.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    std::string name = TemporaryPattern(file);
    // mkostemp opens with O_CREAT | O_EXCL, which never follows a link at the final name.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temporary->path = name;
    temporary->handle = fd;
    temporary->anonymous = false;
    return true;
  }

  bool Write(const TemporaryFile& temporary, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = write(Descriptor(temporary), bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) errno = ENOSPC;
      if (count <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
  }

  bool CopyAttributes(const std::string& file, const TemporaryFile& temporary) override {
    const int fd = Descriptor(temporary);
    struct stat original {};
    if (lstat(file.c_str(), &original) != 0) return false;
    // The owner first, as a change of owner clears the set-user and set-group bits; then
    // the attributes, as an ACL sets the group bits; then the mode, exactly.
    if (fchown(fd, original.st_uid, original.st_gid) != 0) return false;
    if (!CopyExtendedAttributes(file, fd)) return false;
    if (fchmod(fd, original.st_mode & 07777) != 0) return false;
    struct stat copy {};
    if (fstat(fd, &copy) != 0) return false;
    if (copy.st_uid != original.st_uid || copy.st_gid != original.st_gid ||
        (copy.st_mode & 07777) != (original.st_mode & 07777)) {
      errno = EPERM;
      return false;
    }
    return true;
  }

  // Half of the open-file limit, past a margin for what the program holds besides (its
  // streams, a file being read, a folder being synced, a window's own connections).
  std::size_t MaxOpenTemporaries() override {
    constexpr rlim_t kMargin = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return limit.rlim_cur > kMargin + 2 ? static_cast<std::size_t>((limit.rlim_cur - kMargin) / 2)
                                        : 1;
  }

  bool Sync(const TemporaryFile& temporary) override {
    return fsync(Descriptor(temporary)) == 0;
  }

  std::vector<bool> SyncAll(const std::vector<const TemporaryFile*>& temporaries) override {
    // syncfs flushes a whole file system in one step, far faster than a flush per file;
    // since Linux 5.8 it also reports a write-back error of any file there.
    std::map<dev_t, bool> synced_devices;
    std::vector<bool> synced;
    for (const TemporaryFile* temporary : temporaries) {
      struct stat info {};
      if (fstat(Descriptor(*temporary), &info) != 0) {
        synced.push_back(false);
        continue;
      }
      auto device = synced_devices.find(info.st_dev);
      if (device == synced_devices.end()) {
        device = synced_devices.emplace(info.st_dev, syncfs(Descriptor(*temporary)) == 0).first;
      }
      synced.push_back(device->second);
    }
    return synced;
  }

  bool SyncNames(const std::vector<std::string>& files) override {
    std::map<dev_t, std::string> folders;
    for (const std::string& file : files) {
      struct stat info {};
      if (lstat(file.c_str(), &info) == 0) folders.emplace(info.st_dev, FolderOf(file));
    }
    bool synced = true;
    for (const auto& [device, folder] : folders) {
      const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      synced = fd >= 0 && syncfs(fd) == 0 && synced;
      if (fd >= 0) close(fd);
    }
    return synced;
  }

  bool Close(TemporaryFile* temporary) override {
    if (temporary->anonymous && !GiveName(temporary)) return false;
    const int result = close(Descriptor(*temporary));
    temporary->handle = -1;
    return result == 0;
  }

  void Discard(TemporaryFile* temporary) override {
    if (temporary->handle >= 0) close(Descriptor(*temporary));
    temporary->handle = -1;
    if (!temporary->anonymous && !temporary->path.empty()) unlink(temporary->path.c_str());
    temporary->path.clear();
  }

  // The new content is on the disk before it takes the name, so whenever the rename itself
  // reaches the disk, the name holds either the old file or the new one, whole.
  ReplaceResult ReplaceIfSame(const std::string& from, const std::string& to,
                              const FileIdentity& expected, const std::string& backup) override {
    // The exchange tells exactly which file it displaced, so a save by another program at
    // any moment before it is seen, and undone.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      const bool same = Unchanged(from, expected);
      if (same && backup.empty()) {
        unlink(from.c_str());
        return ReplaceResult::kReplaced;
      }
      if (same && rename(from.c_str(), backup.c_str()) == 0) return ReplaceResult::kReplaced;
      const int error = errno;
      // Undone: the displaced file takes its name back, and the new one is the temporary.
      if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) {
        return ReplaceResult::kFailed;
      }
      errno = error;
      return same ? ReplaceResult::kFailed : ReplaceResult::kChanged;
    }
    if (errno != EINVAL && errno != ENOSYS) return ReplaceResult::kFailed;
    // A file system without the exchange: checked just before, then renamed.
    if (!Unchanged(to, expected)) return ReplaceResult::kChanged;
    if (!backup.empty() && (unlink(backup.c_str()) != 0 && errno != ENOENT)) {
      return ReplaceResult::kFailed;
    }
    if (!backup.empty() && link(to.c_str(), backup.c_str()) != 0) return ReplaceResult::kFailed;
    if (rename(from.c_str(), to.c_str()) == 0) return ReplaceResult::kReplaced;
    // A backup left as a second link would make the next run refuse the file.
    const int error = errno;
    if (!backup.empty()) unlink(backup.c_str());
    errno = error;
    return ReplaceResult::kFailed;
  }

  bool StatusChangeTime(const std::string& file, FileTime* changed) override {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
      errno = EINVAL;
      return false;
    }
    changed->seconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    changed->nanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return true;
  }

  std::string LastErrorText() override { return std::strerror(errno); }

 private:
  static bool Unchanged(const std::string& file, const FileIdentity& expected) {
    struct stat info {};
    return lstat(file.c_str(), &info) == 0 && IdentityOf(info).SameVersion(expected);
  }

  static ReadResult ReadOpened(int fd, std::string* bytes, FileIdentity* identity) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return ReadResult::kReadError;
    if (!S_ISREG(info.st_mode)) return ReadResult::kNotRegular;
    if (static_cast<std::uint64_t>(info.st_size) > kMaxPatchBytes) return ReadResult::kTooLarge;
    if (identity != nullptr) *identity = IdentityOf(info);
    bytes->clear();
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return ReadResult::kReadError;
      if (count == 0) return ReadResult::kRead;
      // A file that grows while it is read is held to the same limit.
      if (bytes->size() + static_cast<std::size_t>(count) > kMaxPatchBytes) {
        return ReadResult::kTooLarge;
      }
      bytes->append(buffer, static_cast<std::size_t>(count));
    }
  }

  // Links the complete anonymous file to a free temporary name; it has none until now, so
  // an interrupted run never leaves one behind.
  static bool GiveName(TemporaryFile* temporary) {
    const std::string own = "/proc/self/fd/" + std::to_string(temporary->handle);
    std::string name = temporary->path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      FillRandom(&name);
      int linked = linkat(AT_FDCWD, own.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
      if (linked != 0 && errno == ENOENT) {  // no /proc: the privileged form
        linked = linkat(Descriptor(*temporary), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
      }
      if (linked == 0) {
        temporary->path = name;
        temporary->anonymous = false;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

}  // namespace quillmere
