/*
 * Judges folders and files by what was opened: type, owner and mode come from fstat on the
 * descriptor, so they describe the very object used afterwards. OwnFolderProblem walks down from
 * `top`, reaching each folder through the descriptor of the one above it. ReadOwnFile tests the
 * open file before it reads by position. FolderLock parks the lock file's descriptor in handle_
 * while it holds the flock, and closing that descriptor gives the lock up.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "private_files.h"
#include "system_words.h"

namespace quillmere {
namespace {

// Owns one descriptor.
class Descriptor {
 public:
  explicit Descriptor(int value = -1) : value_(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (value_ >= 0) close(value_);
  }
  int get() const { return value_; }
  void Reset(int value) {
    if (value_ >= 0) close(value_);
    value_ = value;
  }
  // Gives the descriptor up without closing it; whoever takes it must close it.
  int Release() {
    const int value = value_;
    value_ = -1;
    return value;
  }

 private:
  int value_;
};

// The names of `folder` below `top`, in order; false when `folder` is not below it.
bool NamesBelow(const std::string& top, const std::string& folder,
                std::vector<std::string>* names) {
  if (folder == top) return true;
  // The closing slash keeps "/a/bc" from counting as below "/a/b".
  const std::string prefix = top.empty() || top.back() == '/' ? top : top + "/";
  if (folder.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t at = prefix.size();
  while (at < folder.size()) {
    const std::size_t slash = folder.find('/', at);
    const std::size_t end = slash == std::string::npos ? folder.size() : slash;
    // Empty names from doubled or trailing slashes are dropped: below "/h/q", "/h/q/a//b/" gives
    // "a" and "b".
    if (end > at) names->push_back(folder.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

// Why the folder open at `descriptor`, named `path`, is not the running user's alone.
std::string FolderProblem(int descriptor, const std::string& path) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0)
    return "the folder " + path + " cannot be read: " + SystemWords(errno);
  if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
  if (info.st_uid != geteuid()) return "the folder " + path + " belongs to another user";
  // Mode 0775 leaves 0020 here and is refused; 0755 leaves 0 and passes.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "the folder " + path + " can be written by other users";
  }
  return {};
}

// Opens the folder `name` in `parent` without following a link; why not, in words.
std::string OpenFolder(int parent, const std::string& name, const std::string& path,
                       Descriptor* folder) {
  // `folder` must come in empty: closing an old descriptor in Reset could overwrite the errno read
  // below.
  folder->Reset(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder->get() >= 0) return {};
  // With O_DIRECTORY and O_NOFOLLOW together, a link can fail with ENOTDIR just as a plain file
  // does, so a second look at the entry itself tells them apart.
  if (errno == ELOOP || errno == ENOTDIR) {
    struct stat info {};
    const bool link =
        fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    return link ? "the folder " + path + " is a link" : path + " is not a folder";
  }
  return "the folder " + path + " cannot be opened: " + SystemWords(errno);
}

// Makes `path` and every missing folder above it, for the user alone, as mkdir -p would.
void MakeFolders(const std::string& path) {
  // Starts at 1 to pass over the root's slash: "/h/u/q" makes "/h", "/h/u" and, after the loop,
  // "/h/u/q". Results are ignored, since a folder that exists also fails here; if `top` is still
  // missing, opening it reports that.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
  mkdir(path.c_str(), 0700);
}

}  // namespace

std::string OwnFolderProblem(const std::string& top, const std::string& folder, bool make) {
  std::vector<std::string> names;
  if (!NamesBelow(top, folder, &names)) return "the folder " + folder + " is not below " + top;
  if (make) MakeFolders(top);
  struct stat info {};
  // Only ENOENT ends the check well; other failures go on to OpenFolder, which puts them into
  // words.
  if (!make && lstat(top.c_str(), &info) != 0 && errno == ENOENT) return {};
  Descriptor current;
  std::string problem = OpenFolder(AT_FDCWD, top, top, &current);
  std::string path = top;
  if (problem.empty()) problem = FolderProblem(current.get(), path);
  for (const std::string& name : names) {
    if (!problem.empty()) return problem;
    path += "/" + name;
    if (!make && fstatat(current.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == ENOENT) {
      return {};
    }
    // EEXIST is no failure here: whatever already has the name is judged by the open and
    // FolderProblem below.
    if (make && mkdirat(current.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
      return "the folder " + path + " cannot be made: " + SystemWords(errno);
    }
    Descriptor next;
    problem = OpenFolder(current.get(), name, path, &next);
    if (problem.empty()) problem = FolderProblem(next.get(), path);
    // Moves one level down, closing the parent. After a failed open this is -1, but the next round
    // returns before using it.
    current.Reset(next.Release());
  }
  return problem;
}

ReadResult ReadOwnFile(const std::string& path, std::uint64_t offset, std::uint64_t length,
                       std::uint64_t limit, std::string* bytes, std::string* error) {
  bytes->clear();
  // O_NONBLOCK keeps the open from waiting for a writer when `path` is a FIFO, which the S_ISREG
  // test then refuses.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0) {
    if (error != nullptr) *error = SystemWords(errno);
    return errno == ELOOP ? ReadResult::kUntrustedLink : ReadResult::kCannotOpen;
  }
  if (!S_ISREG(info.st_mode)) return ReadResult::kNotRegular;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > limit) return ReadResult::kTooLarge;
  // An offset equal to the size is allowed and reads nothing. Past this test `size - offset`
  // cannot wrap: size 100, offset 90 and length 50 give 10 bytes.
  if (offset > size) return ReadResult::kReadError;
  bytes->resize(static_cast<std::size_t>(std::min(length, size - offset)));
  std::size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t got = pread(file.get(), bytes->data() + done, bytes->size() - done,
                              static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file has shrunk since fstat. `bytes` keeps its full size on failure, so its
    // content counts only with kRead.
    if (got <= 0) {
      if (error != nullptr) *error = got < 0 ? SystemWords(errno) : "the file ends early";
      return ReadResult::kReadError;
    }
    done += static_cast<std::size_t>(got);
  }
  return ReadResult::kRead;
}

bool FolderLock::Lock(const std::string& folder, bool exclusive, Wait wait, std::string* error) {
  // An earlier lock must go first: flock treats separate opens as rivals even within one process,
  // so waiting could block on this object's own lock.
  Unlock();
  busy_ = false;
  const std::string path = folder + "/" + kLockFileName;
  // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and holding the
  // lock on.
  Descriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0) {
    if (error != nullptr) *error = CallError(file.get() < 0 ? "open" : "fstat", path);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    if (error != nullptr) *error = path + " is not a regular file";
    return false;
  }
  const int operation = (exclusive ? LOCK_EX : LOCK_SH) | (wait == Wait::kNot ? LOCK_NB : 0);
  int locked = 0;
  while ((locked = flock(file.get(), operation)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    busy_ = errno == EWOULDBLOCK;
    if (error != nullptr) *error = busy_ ? std::string() : CallError("flock", path);
    return false;
  }
  handle_ = file.Release();
  return true;
}

// The lock file stays in place: were it removed, another program could lock a new file of that
// name while someone still held the old one.
void FolderLock::Unlock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace quillmere
