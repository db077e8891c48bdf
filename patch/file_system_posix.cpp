// The POSIX form of the file-system steps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "file_system.h"

namespace quillmere {
namespace {

int Descriptor(const TemporaryFile& temporary) { return static_cast<int>(temporary.handle); }

std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

std::string NameOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

class PosixFileSystem : public FileSystem {
 public:
  ReadResult ReadFile(const std::string& path, std::string* bytes) override {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadResult::kCannotOpen;
    bytes->clear();
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0) bytes->reserve(info.st_size);
    char buffer[1 << 16];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) != 0) {
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      bytes->append(buffer, count);
    }
    close(fd);
    return count == 0 ? ReadResult::kRead : ReadResult::kReadError;
  }

  bool ResolveLinks(const std::string& path, std::string* file) override {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) return false;
    file->assign(resolved.get());
    return true;
  }

  bool CanWrite(const std::string& file) override {
    const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    close(fd);
    return true;
  }

  bool CreateTemporary(const std::string& file, TemporaryFile* temporary) override {
    std::string name = FolderOf(file) + "." + NameOf(file) + ".quillmere-XXXXXX";
    // mkstemp opens with O_CREAT | O_EXCL, which never follows a link at the final name.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temporary->path = name;
    temporary->handle = fd;
    return true;
  }

  bool Write(const TemporaryFile& temporary, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = write(Descriptor(temporary), bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return false;
      bytes.remove_prefix(count);
    }
    return true;
  }

  bool Sync(const TemporaryFile& temporary) override {
    return fsync(Descriptor(temporary)) == 0;
  }

  bool CopyPermissions(const std::string& file, const TemporaryFile& temporary) override {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return false;
    // The owner follows where the system lets it (it does for root, and a user's own file
    // already has the user as owner); the mode is set after, as a change of owner may clear it.
    const int ignored = fchown(Descriptor(temporary), info.st_uid, info.st_gid);
    static_cast<void>(ignored);
    return fchmod(Descriptor(temporary), info.st_mode & 07777) == 0;
  }

  bool Close(TemporaryFile* temporary) override {
    const int result = close(Descriptor(*temporary));
    temporary->handle = -1;
    return result == 0;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    // The new content is on the disk before the rename, so whenever the rename itself
    // reaches the disk, the name holds either the old file or the new one, whole.
    return rename(from.c_str(), to.c_str()) == 0;
  }

  void Remove(const std::string& path) override { unlink(path.c_str()); }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

}  // namespace quillmere
