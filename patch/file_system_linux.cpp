// Linux's form of the file-system steps: anonymous files, the exchange of two names,
// syncfs and openat2 where the kernel has them.
#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "backup.h"
#include "file_system.h"
#include "system_words.h"

namespace quillmere {
namespace {

constexpr int kNameAttempts = 100;
// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// An undo that other programs' saves keep overtaking ends after this many exchanges.
constexpr int kUndoRounds = 16;

int FdOf(const TemporaryFile& temporary) { return static_cast<int>(temporary.handle); }

// Sets `error`, where one is asked for, to the system's words for the last error; gives
// `result` back for the caller to return.
template <typename Result>
Result Failed(Result result, std::string* error) {
  if (error != nullptr) *error = SystemWords(errno);
  return result;
}
bool Failed(std::string* error) { return Failed(false, error); }
// The same with `words` made for the step that failed.
template <typename Result>
Result Failed(Result result, std::string* error, const std::string& words) {
  if (error != nullptr) *error = words;
  return result;
}
// The same with the system's words for `code`, where a check, not a call, failed.
template <typename Result>
Result Failed(Result result, std::string* error, int code) {
  return Failed(result, error, SystemWords(code));
}
// The same naming the call that failed and the file it was about (see CallError).
template <typename Result>
Result CallFailed(Result result, std::string* error, const char* call, const std::string& path,
                  int code = errno) {
  if (error != nullptr) *error = CallError(call, path, code);
  return result;
}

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
  identity.changed_seconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
  identity.changed_nanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
  identity.links = static_cast<std::uint64_t>(info.st_nlink);
  identity.mode = static_cast<std::uint32_t>(info.st_mode);
  identity.owner = static_cast<std::uint32_t>(info.st_uid);
  identity.group = static_cast<std::uint32_t>(info.st_gid);
  return identity;
}

FileIdentity IdentityOf(const struct statx& info) {
  FileIdentity identity;
  identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  identity.inode = info.stx_ino;
  identity.size = info.stx_size;
  identity.modified_seconds = info.stx_mtime.tv_sec;
  identity.modified_nanoseconds = info.stx_mtime.tv_nsec;
  identity.changed_seconds = info.stx_ctime.tv_sec;
  identity.changed_nanoseconds = info.stx_ctime.tv_nsec;
  identity.links = info.stx_nlink;
  identity.mode = info.stx_mode;
  identity.owner = info.stx_uid;
  identity.group = info.stx_gid;
  identity.immutable = (info.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
  return identity;
}

// ".NAME.quillmere-XXXXXX" beside `file`, or a short form where that passes the longest
// name that Linux's file systems take; the X's are for the caller to fill.
std::string TemporaryPattern(const std::string& file) {
  const std::string name = "." + NameOf(file) + ".quillmere-XXXXXX";
  return FolderOf(file) + (name.size() <= NAME_MAX ? name : ".quillmere-XXXXXX");
}

// A draw of splitmix64 from one atomic state: two runs in one process may name files at
// once, and a copy made by fork may draw what the original does, which only costs a retry.
std::uint64_t NextRandom() {
  static std::atomic<std::uint64_t> state{std::random_device{}()};
  std::uint64_t z =
      state.fetch_add(0x9e3779b97f4a7c15ULL, std::memory_order_relaxed) + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

void FillRandom(std::string* pattern) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint64_t bits = NextRandom();
  for (auto letter = pattern->end() - 6; letter != pattern->end(); ++letter) {
    *letter = kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
}

// Fills the X's that end `name` until `take` makes the file of that name in its folder,
// exclusively: false when it fails but for a name taken, or finds no free name.
template <typename Take>
bool TakeFreeName(std::string* name, Take take) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    FillRandom(name);
    if (take(NameOf(*name))) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// The names of a file's extended attributes (an ACL among them); none where the file
// system keeps none. False on any other failure.
template <typename List>
bool AttributeNames(List list, std::vector<std::string>* names) {
  names->clear();
  // Most files have no attribute or a few, which one call into this buffer tells.
  std::string buffer(1024, '\0');
  ssize_t got = list(buffer.data(), buffer.size());
  while (got < 0 && errno == ERANGE) {  // larger, or grew meanwhile
    const ssize_t size = list(nullptr, 0);
    if (size < 0) break;
    buffer.assign(static_cast<std::size_t>(size), '\0');
    got = list(buffer.data(), buffer.size());
  }
  if (got < 0) return errno == ENOTSUP;
  for (std::size_t start = 0; start < static_cast<std::size_t>(got);) {
    const std::size_t end = buffer.find('\0', start);
    names->push_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

bool AttributeValue(int file, const std::string& name, std::string* value) {
  for (;;) {
    const ssize_t size = fgetxattr(file, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fgetxattr(file, name.c_str(), value->data(), value->size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value->resize(static_cast<std::size_t>(got));
    return true;
  }
}

// Makes the extended attributes of `fd` exactly `wanted`, those of `file` (open): one it was
// given as a new file (among `present`) that `file` lacks goes, every one of `file`'s is set.
// The name of the call that failed, with errno; null when all went well.
const char* CopyExtendedAttributes(int file, const std::vector<std::string>& wanted,
                                   const std::vector<std::string>& present, int fd) {
  for (const std::string& name : present) {
    // A name a folder's earlier new file was given may be missing from this one.
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) {
      return "fremovexattr";
    }
  }
  std::string value;
  for (const std::string& name : wanted) {
    if (!AttributeValue(file, name, &value)) return "fgetxattr";
    if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return "fsetxattr";
  }
  return nullptr;
}

// Opens `path` with none of its components a link (ELOOP when one is); ENOSYS or EPERM
// where the kernel cannot promise that.
int OpenWithoutLinks(const std::string& path, int flags) {
  open_how how{};
  how.flags = static_cast<unsigned>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
}

bool CannotOpenWithoutLinks() { return errno == ENOSYS || errno == EPERM; }

// The same for a path already resolved; where the kernel cannot keep every component from
// being a link, the last one at least.
int OpenResolved(const std::string& file, int flags) {
  const int fd = OpenWithoutLinks(file, flags);
  if (fd >= 0 || !CannotOpenWithoutLinks()) return fd;
  return open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
}

// A descriptor of the program's own, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Runs an action when it goes.
template <typename Action>
class OnExit {
 public:
  explicit OnExit(Action action) : action_(std::move(action)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { action_(); }

 private:
  Action action_;
};

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> components;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// An absolute path without "." and "..", as it names the same file when it holds no link.
std::string WithoutDots(const std::string& path) {
  std::string plain;
  for (const std::string& component : Components(path)) {
    if (component == ".") continue;
    if (component == "..") {
      plain.erase(plain.rfind('/') == std::string::npos ? 0 : plain.rfind('/'));
    } else {
      plain += "/" + component;
    }
  }
  return plain.empty() ? "/" : plain;
}

// What the link open at `link` (O_PATH | O_NOFOLLOW) names, read from that very link.
bool ReadLinkAt(int link, std::string* target) {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlinkat(link, "", buffer.data(), buffer.size());
  if (length < 0) return false;
  target->assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

// `path` as seen from the root: a relative one below the working folder.
bool FromRoot(const std::string& path, std::string* absolute) {
  if (!path.empty() && path.front() == '/') {
    *absolute = path;
    return true;
  }
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (!cwd) return false;
  *absolute = std::string(cwd.get()) + "/" + path;
  return true;
}

// Where a walk by descriptors stands: the place opened (O_PATH) and its path, "" for the root.
struct Place {
  Descriptor fd;
  std::string path;
};

bool OpenRoot(Place* place) {
  place->fd = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  place->path.clear();
  return place->fd.valid();
}

// Walks `components` on from `place` a component at a time, each opened from the one before
// and never followed by the system. A link is opened itself and followed from what that one
// open reads; it is followed only when it belongs to the running user or to root, or when the
// file it leads to, reached by that walk, belongs to the link's owner too (the kernel's rule
// for links in sticky folders, applied everywhere). A link changed meanwhile can thus lead
// nowhere but where the link that was judged leads.
ReadResult Walk(const std::vector<std::string>& components, Place* place, int* links,
                std::string* error) {
  for (std::size_t index = 0; index < components.size(); ++index) {
    const std::string& component = components[index];
    const bool last = index + 1 == components.size();
    if (component == ".") continue;
    if (component == "..") {
      place->fd = Descriptor(openat(place->fd.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!place->fd.valid()) return Failed(ReadResult::kCannotOpen, error);
      place->path.erase(place->path.rfind('/') == std::string::npos ? 0 : place->path.rfind('/'));
      continue;
    }
    Descriptor next(openat(place->fd.get(), component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!next.valid() || fstat(next.get(), &info) != 0) {
      return Failed(ReadResult::kCannotOpen, error);
    }
    if (S_ISLNK(info.st_mode)) {
      const uid_t link_owner = info.st_uid;
      if (++*links > kMaxLinks) return Failed(ReadResult::kCannotOpen, error, ELOOP);
      std::string target;
      if (!ReadLinkAt(next.get(), &target)) return Failed(ReadResult::kCannotOpen, error);
      if (!target.empty() && target.front() == '/' && !OpenRoot(place)) {
        return Failed(ReadResult::kCannotOpen, error);
      }
      const bool owner_trusted = link_owner == geteuid() || link_owner == 0;
      const ReadResult followed = Walk(Components(target), place, links, error);
      if (followed != ReadResult::kRead) {
        // What an untrusted link names cannot vouch for it when it cannot be reached.
        return owner_trusted ? followed : ReadResult::kUntrustedLink;
      }
      if (fstat(place->fd.get(), &info) != 0) return Failed(ReadResult::kCannotOpen, error);
      if (!owner_trusted && info.st_uid != link_owner) return ReadResult::kUntrustedLink;
    } else {
      place->fd = std::move(next);
      place->path += "/" + component;
    }
    if (!last && !S_ISDIR(info.st_mode)) return Failed(ReadResult::kCannotOpen, error, ENOTDIR);
  }
  return ReadResult::kRead;
}

// Follows `path` one component at a time, as realpath does, checking each link on the way;
// `opened`, where asked, is the file found, opened as O_PATH.
ReadResult ResolveTrusted(const std::string& path, std::string* file, std::string* error,
                          Descriptor* opened = nullptr) {
  std::string pending;
  if (!FromRoot(path, &pending)) return Failed(ReadResult::kCannotOpen, error);
  // Most paths hold no link at all, which one open tells; then the path is its own
  // resolution, once its "." and ".." are taken away.
  Descriptor plain(OpenWithoutLinks(pending, O_PATH));
  if (plain.valid()) {
    *file = WithoutDots(pending);
    if (opened != nullptr) *opened = std::move(plain);
    return ReadResult::kRead;
  }
  if (errno != ELOOP && !CannotOpenWithoutLinks()) return Failed(ReadResult::kCannotOpen, error);
  Place place;
  if (!OpenRoot(&place)) return Failed(ReadResult::kCannotOpen, error);
  int links = 0;
  const ReadResult walked = Walk(Components(pending), &place, &links, error);
  if (walked != ReadResult::kRead) return walked;
  *file = place.path.empty() ? "/" : place.path;
  if (opened != nullptr) *opened = std::move(place.fd);
  return ReadResult::kRead;
}

bool StatAt(int folder, const std::string& name, struct stat* info) {
  return fstatat(folder, name.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsVersion(int folder, const std::string& name, const FileIdentity& identity,
               bool renamed) {
  struct stat info {};
  if (!StatAt(folder, name, &info)) return false;
  return renamed ? IdentityOf(info).SameVersionRenamed(identity)
                 : IdentityOf(info).SameVersion(identity);
}

BackupKind KindOfBackup(const struct stat& backup, const struct stat& file) {
  return S_ISREG(backup.st_mode) && backup.st_nlink == 1 && backup.st_uid == file.st_uid &&
                 backup.st_gid == file.st_gid
             ? BackupKind::kBackup
             : BackupKind::kOther;
}

// An existing backup that the displaced file did not become stays; when it is a backup of
// the file's owner, a change of mode to its own mode gives it the latest change time, so
// that restore sees the file as unchanged since this run.
void RenewBackup(int folder, const std::string& backup_name, const std::string& file_name) {
  struct stat backup {};
  struct stat file {};
  if (StatAt(folder, backup_name, &backup) && StatAt(folder, file_name, &file) &&
      KindOfBackup(backup, file) == BackupKind::kBackup) {
    fchmodat(folder, backup_name.c_str(), backup.st_mode & 07777, AT_SYMLINK_NOFOLLOW);
  }
}

// The displaced file, the version read, now at `displaced`, is removed or becomes the
// backup, so that nothing stays at its temporary name. False, with nothing changed and
// `error` naming the call that failed, when neither can be done.
bool PutAside(int folder, const std::string& displaced, const std::string& file,
              const std::string& backup, std::string* error) {
  const std::string displaced_name = NameOf(displaced);
  const std::string backup_name = backup.empty() ? std::string() : NameOf(backup);
  if (backup_name.empty()) {
    return unlinkat(folder, displaced_name.c_str(), 0) == 0 ||
           CallFailed(false, error, "unlinkat", displaced);
  }
  if (renameat2(folder, displaced_name.c_str(), folder, backup_name.c_str(), RENAME_NOREPLACE) ==
      0) {
    return true;
  }
  if (errno == EINVAL) {  // no RENAME_NOREPLACE here: a new link fails on an existing name too
    if (linkat(folder, displaced_name.c_str(), folder, backup_name.c_str(), 0) == 0) {
      if (unlinkat(folder, displaced_name.c_str(), 0) == 0) return true;
      CallFailed(false, error, "unlinkat", displaced);
      // The link just made, which nothing else knows; one left is the original's second
      // name at its backup's, which a later run and restore take for what it is.
      static_cast<void>(unlinkat(folder, backup_name.c_str(), 0));
      return false;
    }
    if (errno != EEXIST) return CallFailed(false, error, "linkat", backup);
  } else if (errno != EEXIST) {
    return CallFailed(false, error, "renameat2", backup);
  }
  if (unlinkat(folder, displaced_name.c_str(), 0) != 0) {
    return CallFailed(false, error, "unlinkat", displaced);
  }
  RenewBackup(folder, backup_name, NameOf(file));
  return true;
}

// Undoes an exchange of `from` and `to` whose displaced file, now at `from`, is `displaced`.
// Each exchange puts back at `to` the newest version known; when what comes back to `from`
// is not `replacement`, another program saved at `to` meanwhile, so its version is put back
// in turn, until what comes back is the older one just put there.
ReplaceResult Undo(int folder, const std::string& from, const std::string& to,
                   FileIdentity displaced, const FileIdentity& replacement) {
  FileIdentity put_back_before;
  bool older_known = false;
  for (int round = 0; round < kUndoRounds; ++round) {
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_EXCHANGE) != 0) {
      return ReplaceResult::kFailed;
    }
    struct stat came_back {};
    if (!StatAt(folder, from, &came_back)) return ReplaceResult::kChanged;
    const FileIdentity came = IdentityOf(came_back);
    if (came.SameVersionRenamed(replacement)) return ReplaceResult::kChanged;
    if (older_known && came.SameVersionRenamed(put_back_before)) {
      return ReplaceResult::kChangedOlderKept;
    }
    put_back_before = displaced;
    older_known = true;
    displaced = came;
  }
  return ReplaceResult::kChangedOlderKept;
}

// Who the program runs as: its effective user and, as root needs none, for any other user
// its effective group and its other groups.
struct RunningUser {
  RunningUser() : user(geteuid()) {
    if (user == 0) return;
    group = getegid();
    const int count = getgroups(0, nullptr);
    if (count <= 0) return;
    groups.resize(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(std::max(0, getgroups(count, groups.data()))));
  }
  bool InGroups(gid_t wanted) const {
    return wanted == group || std::find(groups.begin(), groups.end(), wanted) != groups.end();
  }

  uid_t user;
  gid_t group = 0;
  std::vector<gid_t> groups;
};

// What a batch asked of one folder, each the first time it was needed.
struct FolderAnswers {
  bool opened = false;
  Descriptor handle;  // the folder opened without links
  int open_error = 0;
  bool access_asked = false;
  int access_error = 0;  // 0 when it takes new files
  bool new_names_known = false;
  std::vector<std::string> new_names;  // the extended attributes a new file there is given
};

}  // namespace

// A batch's answers, and the reads it keeps: each read's descriptor stays open until its
// file is replaced, so that the original is freed as the batch goes (which on some disks
// waits for a discard), not in the replace.
struct FileBatch::State {
  struct Read {
    Descriptor fd;
    bool carried = false;  // kept from the batch before
  };

  std::optional<RunningUser> running;  // asked when first needed
  std::map<std::string, FolderAnswers> folders;
  std::map<std::pair<std::uint64_t, std::uint64_t>, Read> reads;  // by device and inode
  std::vector<Descriptor> replaced;  // the reads whose file was replaced
};

FileBatch::FileBatch() : state_(std::make_unique<State>()) {}
FileBatch::FileBatch(FileBatch&& other) noexcept = default;
FileBatch& FileBatch::operator=(FileBatch&& other) noexcept = default;
FileBatch::~FileBatch() = default;

FileBatch FileBatch::Next() {
  FileBatch next;
  if (state_ == nullptr) return next;
  next.state_->running = std::move(state_->running);
  auto& reads = state_->reads;
  for (auto read = reads.begin(); read != reads.end();) {
    if (read->second.carried) {
      ++read;
      continue;
    }
    read->second.carried = true;
    next.state_->reads.insert(reads.extract(read++));
  }
  return next;
}

namespace {

using BatchState = FileBatch::State;

BatchState* StateOf(const FileBatch* batch) { return batch == nullptr ? nullptr : batch->state(); }

// Within a batch, keeps the descriptor of a read until its file is replaced; else closes it.
void KeepUntilReplaced(BatchState* batch, const FileIdentity& identity, Descriptor fd) {
  if (batch != nullptr) batch->reads[{identity.device, identity.inode}].fd = std::move(fd);
}

// The file read as `identity` was replaced, or will not be: its read goes with the batch.
void ReplaceDone(BatchState* batch, const FileIdentity& identity) {
  if (batch == nullptr) return;
  const auto read = batch->reads.find({identity.device, identity.inode});
  if (read == batch->reads.end()) return;
  batch->replaced.push_back(std::move(read->second.fd));
  batch->reads.erase(read);
}

// Closes the batch's reads now.
void CloseReadsNow(BatchState* batch) {
  if (batch == nullptr) return;
  batch->reads.clear();
  batch->replaced.clear();
}

FolderAnswers* AnswersFor(BatchState* batch, const std::string& folder) {
  return batch == nullptr ? nullptr : &batch->folders[folder];
}

// The running user, asked again outside a batch: a process may change who it is.
template <typename Use>
auto WithRunningUser(BatchState* batch, Use use) {
  if (batch == nullptr) return use(RunningUser());
  if (!batch->running) batch->running.emplace();
  return use(*batch->running);
}

// 0 when `folder` takes new files of the running user, else the system's reason.
int FolderRefusal(BatchState* batch, const std::string& folder) {
  const auto ask = [&] {
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
  };
  FolderAnswers* answers = AnswersFor(batch, folder);
  if (answers == nullptr) return ask();
  if (!answers->access_asked) {
    answers->access_error = ask();
    answers->access_asked = true;
  }
  return answers->access_error;
}

// A folder opened without links: the batch's, or one of its own outside a batch.
class OpenFolder {
 public:
  OpenFolder(BatchState* batch, const std::string& folder) : folder_(folder) {
    FolderAnswers* answers = AnswersFor(batch, folder);
    if (answers == nullptr) {
      owned_ = Descriptor(OpenResolved(folder, O_PATH | O_DIRECTORY));
      handle_ = owned_.get();
      open_error_ = owned_.valid() ? 0 : errno;
      return;
    }
    if (!answers->opened) {
      answers->handle = Descriptor(OpenResolved(folder, O_PATH | O_DIRECTORY));
      answers->open_error = answers->handle.valid() ? 0 : errno;
      answers->opened = true;
    }
    handle_ = answers->handle.get();
    open_error_ = answers->open_error;
  }
  int get() const { return handle_; }
  bool valid() const { return handle_ >= 0; }
  // Why it is not valid, the folder named.
  std::string Error() const { return CallError("open", folder_, open_error_); }

 private:
  std::string folder_;
  Descriptor owned_;
  int handle_ = -1;
  int open_error_ = 0;
};

// The extended attributes that `fd`, a new file just made in `folder`, was given there (an
// ACL the folder passes on, a security label): asked once for each folder of a batch.
bool NewFileAttributes(BatchState* batch, const std::string& folder, int fd,
                       std::vector<std::string>* names) {
  const auto list = [&](char* buffer, std::size_t size) { return flistxattr(fd, buffer, size); };
  FolderAnswers* answers = AnswersFor(batch, folder);
  if (answers == nullptr) return AttributeNames(list, names);
  if (!answers->new_names_known) {
    if (!AttributeNames(list, &answers->new_names)) return false;
    answers->new_names_known = true;
  }
  *names = answers->new_names;
  return true;
}

class LinuxFileSystem : public FileSystem {
 public:
  ReadResult ReadFile(const std::string& path, std::string* bytes, FileIdentity* identity,
                      std::string* error) override {
    return ReadThrough(path, nullptr, nullptr, bytes, identity, error);
  }

  ReadResult ReadResolved(const std::string& path, FileBatch* batch, std::string* file,
                          std::string* bytes, FileIdentity* identity, std::string* error) override {
    return ReadThrough(path, StateOf(batch), file, bytes, identity, error);
  }

  ReadResult ResolveLinks(const std::string& path, std::string* file,
                          std::string* error) override {
    return ResolveTrusted(path, file, error);
  }

  // Answers from the read: the status and the user are asked no more, the folder once in a
  // batch. Whether the file changed since is the replace's to see.
  Refusal RewriteRefusal(const std::string& file, const FileIdentity& identity, FileBatch* batch,
                         std::string* detail) override {
    if (!S_ISREG(identity.mode)) return Refusal::kNotRegular;
    // A rename would split the file from its other names, which would keep the old content;
    // a backup that a stopped run left as the second name is what the rename would make.
    if (identity.links > 1 && !(identity.links == 2 && IsOwnBackup(file, identity))) {
      return Refusal::kOtherHardLinks;
    }
    const Refusal refusal = WithRunningUser(StateOf(batch), [&](const RunningUser& running) {
      if (running.user == 0) return Refusal::kNone;
      if (identity.owner != running.user) return Refusal::kOtherOwner;
      if (!running.InGroups(identity.group)) return Refusal::kGroupNotTheUsers;
      // Its owner may write it by its owner's bits alone, which an ACL does not widen.
      if ((identity.mode & S_IWUSR) == 0) return Failed(Refusal::kNotWritable, detail, EACCES);
      return Refusal::kNone;
    });
    if (refusal != Refusal::kNone) return refusal;
    if (identity.immutable) return Failed(Refusal::kNotWritable, detail, EPERM);
    if (const int folder_error = FolderRefusal(StateOf(batch), FolderOf(file)); folder_error != 0) {
      return Failed(Refusal::kFolderTakesNoFile, detail, folder_error);
    }
    return Refusal::kNone;
  }

  bool CreateTemporary(const std::string& file, const FileIdentity& original, FileBatch* batch,
                       TemporaryFile* temporary, std::string* error) override {
    const OpenFolder folder(StateOf(batch), FolderOf(file));
    if (!folder.valid()) return Failed(false, error, folder.Error());
    // Anonymous, the new file is open to no one until it is complete, so it may have the
    // original's permission bits from the start and mostly needs no change of mode.
    const mode_t mode = (original.mode & 07000) == 0 && (original.mode & 0777) != 0
                            ? original.mode & 0777
                            : S_IRUSR | S_IWUSR;
    const int anonymous = openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (anonymous >= 0) {
      *temporary = TemporaryFile(*this, TemporaryPattern(file), anonymous, true, batch);
      return true;
    }
    // Only a system or file system without anonymous files gets a named one from the start.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Failed(error);
    // There (a network share, mostly) a file still open may not be renamed or removed as
    // others are, so nothing read is kept open to the batch's end.
    CloseReadsNow(StateOf(batch));
    // In the folder's handle, with O_CREAT | O_EXCL, which never follows a link at the name.
    std::string name = TemporaryPattern(file);
    int fd = -1;
    if (!TakeFreeName(&name, [&](const std::string& free) {
          fd = openat(folder.get(), free.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
          return fd >= 0;
        })) {
      return CallFailed(false, error, "openat", name);
    }
    *temporary = TemporaryFile(*this, name, fd, false, batch);
    return true;
  }

  bool Write(const TemporaryFile& temporary, std::string_view bytes,
             std::string* error) override {
    while (!bytes.empty()) {
      const ssize_t count = write(FdOf(temporary), bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) return Failed(false, error, ENOSPC);
      if (count < 0) return Failed(error);
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
  }

  bool WriteAll(const TemporaryFile& temporary, const std::vector<std::string_view>& pieces,
                std::string* error) override {
    std::vector<iovec> rest;
    for (const std::string_view piece : pieces) {
      if (!piece.empty()) rest.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    for (std::size_t first = 0; first < rest.size();) {
      const int count = static_cast<int>(std::min<std::size_t>(rest.size() - first, IOV_MAX));
      ssize_t written = writev(FdOf(temporary), rest.data() + first, count);
      if (written < 0 && errno == EINTR) continue;
      if (written == 0) return Failed(false, error, ENOSPC);
      if (written < 0) return Failed(error);
      // A write cut short goes on where it stopped.
      while (first < rest.size() && static_cast<std::size_t>(written) >= rest[first].iov_len) {
        written -= static_cast<ssize_t>(rest[first++].iov_len);
      }
      if (written > 0) {
        rest[first].iov_base = static_cast<char*>(rest[first].iov_base) + written;
        rest[first].iov_len -= static_cast<std::size_t>(written);
      }
    }
    return true;
  }

  bool CopyAttributes(const std::string& file, const FileIdentity& original,
                      TemporaryFile* temporary, std::string* error) override {
    const int fd = FdOf(*temporary);
    const uid_t owner = original.owner;
    const gid_t group = original.group;
    const mode_t mode = original.mode & 07777;
    // The attributes are read from the original itself, found in its folder as opened
    // before, never by a path that a folder swapped for a link since could redirect.
    // Each failure names the call and, as the new file has no name of its own yet, the file
    // it is for.
    BatchState* batch = StateOf(temporary->batch);
    Descriptor source(original.has_attributes ? OpenOriginal(batch, file, original, error) : -1);
    if (original.has_attributes && !source.valid()) return false;
    const auto list = [&](char* names, std::size_t size) {
      return flistxattr(source.get(), names, size);
    };
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if ((original.has_attributes && !AttributeNames(list, &wanted)) ||
        !NewFileAttributes(batch, FolderOf(file), fd, &present)) {
      return CallFailed(false, error, "flistxattr", file);
    }
    const auto exact = [&](const struct stat& copy) {
      return copy.st_uid == owner && copy.st_gid == group && (copy.st_mode & 07777) == mode;
    };
    struct stat copy {};
    const bool any_attribute = !wanted.empty() || !present.empty();
    // Made with the original's bits by the user who owns the original, it mostly is exact.
    if (!any_attribute && fstat(fd, &copy) == 0 && exact(copy)) {
      temporary->identity = IdentityOf(copy);
      return true;
    }
    // The owner first, as a change of owner clears the set-user and set-group bits; then
    // the attributes, as an ACL sets the group bits; then the mode, exactly.
    if (fchown(fd, owner, group) != 0) return CallFailed(false, error, "fchown", file);
    if (any_attribute) {
      if (const char* call = CopyExtendedAttributes(source.get(), wanted, present, fd)) {
        return CallFailed(false, error, call, file);
      }
    }
    if (fchmod(fd, mode) != 0) return CallFailed(false, error, "fchmod", file);
    if (fstat(fd, &copy) != 0) return CallFailed(false, error, "fstat", file);
    // The calls passed, yet the system kept other bits (a file system that maps owners).
    if (!exact(copy)) return CallFailed(false, error, "fchmod", file, EPERM);
    temporary->identity = IdentityOf(copy);
    return true;
  }

  // A share of the open-file limit, past a margin for what the program holds besides (its
  // streams, a folder being synced, a window's own connections): each new file of a batch
  // comes with its read, a run reads as many targets more while the batch syncs, and the
  // batch before may still be closing its reads on the sync thread: four in all.
  std::size_t MaxOpenTemporaries() override {
    constexpr rlim_t kMargin = 64;
    constexpr rlim_t kShare = 4;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return limit.rlim_cur >= kMargin + kShare
               ? static_cast<std::size_t>((limit.rlim_cur - kMargin) / kShare)
               : 1;
  }

  bool Sync(const TemporaryFile& temporary, std::string* error) override {
    return fsync(FdOf(temporary)) == 0 || Failed(error);
  }

  std::vector<std::string> SyncAll(const std::vector<const TemporaryFile*>& temporaries) override {
    // syncfs flushes a whole file system in one step, far faster than a flush per file;
    // since Linux 5.8 it also reports a write-back error of any file there.
    // The files of one folder lie on one file system, so one of them tells which.
    std::map<std::string, dev_t> folder_devices;
    std::map<dev_t, std::string> device_errors;
    std::vector<std::string> errors;
    for (const TemporaryFile* temporary : temporaries) {
      std::string error;
      const std::string folder = FolderOf(temporary->path);
      auto known = folder_devices.find(folder);
      if (known == folder_devices.end()) {
        struct stat info {};
        if (fstat(FdOf(*temporary), &info) != 0) {
          Failed(&error);
          errors.push_back(error);
          continue;
        }
        known = folder_devices.emplace(folder, info.st_dev).first;
      }
      auto device = device_errors.find(known->second);
      if (device == device_errors.end()) {
        if (syncfs(FdOf(*temporary)) != 0) Failed(&error);
        device = device_errors.emplace(known->second, error).first;
      }
      errors.push_back(device->second);
    }
    return errors;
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

  bool CreateFolder(const std::string& path, std::string* error) override {
    return mkdir(path.c_str(), S_IRWXU) == 0 || Failed(error);
  }

  bool CreateNew(const std::string& path, TemporaryFile* file, std::string* error) override {
    // O_EXCL with O_CREAT never follows a link at the final name.
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return Failed(error);
    *file = TemporaryFile(*this, path, fd, false);
    return true;
  }

  bool IdentifyPath(const std::string& path, FileIdentity* identity, std::string* error) override {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return Failed(error);
    *identity = IdentityOf(info);
    return true;
  }

  bool IdentifyFile(const std::string& path, FileIdentity* identity, std::string* error) override {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Failed(error);
    *identity = IdentityOf(info);
    return true;
  }

  // The name given changes only the change time and the links, which the replace's check of
  // its own new file leaves aside, so the identity CopyAttributes set stays.
  bool Close(TemporaryFile* temporary, std::string* error) override {
    if (temporary->anonymous && !GiveName(temporary, error)) return false;
    const int fd = FdOf(*temporary);
    temporary->handle = -1;
    return close(fd) == 0 || CallFailed(false, error, "close", temporary->path);
  }


  // The new content is on the disk before it takes the name, so whenever the rename itself
  // reaches the disk, the name holds either the old file or the new one, whole. Every name
  // is taken in the folder opened once, never through a link.
  ReplaceResult ReplaceIfSame(const std::string& from, const std::string& to,
                              const FileIdentity& expected, const FileIdentity& replacement,
                              const std::string& backup, FileBatch* batch, FileIdentity* placed,
                              std::string* error) override {
    // Once it is done, whatever came of it, the original's read may go.
    const OnExit read_done([&] { ReplaceDone(StateOf(batch), expected); });
    const OpenFolder folder(StateOf(batch), FolderOf(to));
    if (!folder.valid()) return Failed(ReplaceResult::kFailed, error, folder.Error());
    const std::string from_name = NameOf(from);
    const std::string to_name = NameOf(to);
    // Exactly, change time and all, as an edit in place that kept the modification time
    // shows only there, and the exchange below changes it.
    if (!IsVersion(folder.get(), to_name, expected, false)) return ReplaceResult::kChanged;
    // Another file that took the new file's name is never put in place.
    if (!IsVersion(folder.get(), from_name, replacement, true)) return ReplaceResult::kNameTaken;
    // The exchange tells exactly which file it displaced, so a save by another program at
    // any moment before it is seen, and undone.
    if (renameat2(folder.get(), from_name.c_str(), folder.get(), to_name.c_str(),
                  RENAME_EXCHANGE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) {
        return CallFailed(ReplaceResult::kFailed, error, "renameat2", to);
      }
      const ReplaceResult replaced = ReplaceWithoutExchange(folder.get(), from, to, backup, error);
      if (replaced == ReplaceResult::kFailed) return replaced;
      struct stat now {};
      if (placed != nullptr && StatAt(folder.get(), to_name, &now)) *placed = IdentityOf(now);
      return replaced;
    }
    // From here the temporary name holds what the exchange displaced; where it can be neither
    // put aside nor put back, it stays there (kDisplacedKept), as it is someone's work.
    struct stat displaced {};
    if (!StatAt(folder.get(), from_name, &displaced)) {
      return CallFailed(ReplaceResult::kDisplacedKept, error, "fstatat", from);
    }
    if (!IdentityOf(displaced).SameVersionRenamed(expected)) {
      const ReplaceResult undone =
          Undo(folder.get(), from_name, to_name, IdentityOf(displaced), replacement);
      if (undone != ReplaceResult::kFailed) return undone;
      return CallFailed(ReplaceResult::kDisplacedKept, error, "renameat2", to);
    }
    // What the exchange put in place is the new file, as checked just before. Another file
    // there now came after it (another program's save, another run's rewrite) and stays: put
    // back, the version read would go over it, and that run would keep its new file aside.
    struct stat put {};
    if (placed != nullptr) {
      const bool ours =
          StatAt(folder.get(), to_name, &put) && IdentityOf(put).SameVersionRenamed(replacement);
      *placed = ours ? IdentityOf(put) : replacement;
    }
    std::string put_aside_error;
    if (PutAside(folder.get(), from, to, backup, &put_aside_error)) return ReplaceResult::kReplaced;
    const ReplaceResult undone =
        Undo(folder.get(), from_name, to_name, IdentityOf(displaced), replacement);
    if (undone == ReplaceResult::kFailed) {
      if (error != nullptr) *error = put_aside_error;
      return ReplaceResult::kDisplacedKept;
    }
    if (undone != ReplaceResult::kChanged) return undone;
    if (error != nullptr) *error = put_aside_error;
    return ReplaceResult::kFailed;
  }

  bool InspectBackup(const std::string& file, const std::string& backup, BackupKind* kind,
                     FileIdentity* found, std::string* error) override {
    struct stat info {};
    if (lstat(backup.c_str(), &info) != 0) {
      *kind = BackupKind::kNone;
      return errno == ENOENT || Failed(error);
    }
    struct stat patch {};
    if (lstat(file.c_str(), &patch) != 0) return Failed(error);
    *kind = KindOfBackup(info, patch);
    *found = IdentityOf(info);
    return true;
  }

  bool KeepWrittenDigest(const std::string& backup, const FileIdentity& expected,
                         const std::string& digest, std::string* error) override {
    struct stat info {};
    Descriptor opened(OpenBackup(backup, &info, error));
    if (!opened.valid()) return false;
    if (!IdentityOf(info).SameVersionRenamed(expected)) {
      return Failed(false, error, backup + ": another file took the backup's name");
    }
    if (fsetxattr(opened.get(), kWrittenAttribute, digest.data(), digest.size(), 0) == 0) {
      return true;
    }
    CallFailed(false, error, "fsetxattr", backup);
    // The old file may carry the record of an earlier run's content.
    static_cast<void>(fremovexattr(opened.get(), kWrittenAttribute));
    return false;
  }

  WrittenRecord ReadWrittenDigest(const std::string& backup, std::string* digest,
                                  std::string* error) override {
    struct stat info {};
    Descriptor opened(OpenBackup(backup, &info, error));
    if (!opened.valid()) return WrittenRecord::kFailed;
    // A SHA-256 in hexadecimal, and room to see that a longer value is not one.
    std::string value(128, '\0');
    const ssize_t got = fgetxattr(opened.get(), kWrittenAttribute, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      *digest = value;
      return WrittenRecord::kFound;
    }
    if (errno == ENODATA) return WrittenRecord::kNone;
    if (errno == ENOTSUP) return WrittenRecord::kNotKept;
    if (errno != ERANGE) return Failed(WrittenRecord::kFailed, error);
    digest->clear();  // matches no content
    return WrittenRecord::kFound;
  }

 private:
  // A named one is removed in the folder's handle where the batch opened one, as it was
  // named there; else (a new file of CreateNew, whose path may hold links) by its path.
  void Discard(TemporaryFile* temporary) override {
    if (temporary->handle >= 0) close(FdOf(*temporary));
    temporary->handle = -1;
    if (!temporary->anonymous && !temporary->path.empty()) {
      const OpenFolder folder(StateOf(temporary->batch), FolderOf(temporary->path));
      if (folder.valid()) unlinkat(folder.get(), NameOf(temporary->path).c_str(), 0);
    }
    temporary->path.clear();
  }

  // A file system without the exchange: `to` was checked just before, then it is renamed
  // over. The backup is linked first; a stop between the two leaves it as the file's second
  // name, which a later run and restore take for what it is.
  static ReplaceResult ReplaceWithoutExchange(int folder, const std::string& from_path,
                                              const std::string& to_path,
                                              const std::string& backup_path, std::string* error) {
    const std::string from = NameOf(from_path);
    const std::string to = NameOf(to_path);
    const std::string backup = backup_path.empty() ? std::string() : NameOf(backup_path);
    constexpr ReplaceResult kFailed = ReplaceResult::kFailed;
    struct stat source {};
    struct stat target {};
    if (!StatAt(folder, from, &source)) return CallFailed(kFailed, error, "fstatat", from_path);
    if (!StatAt(folder, to, &target)) return CallFailed(kFailed, error, "fstatat", to_path);
    // Two names of one file: putting one in the other's place is removing it.
    if (source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
      return unlinkat(folder, from.c_str(), 0) == 0
                 ? ReplaceResult::kReplaced
                 : CallFailed(kFailed, error, "unlinkat", from_path);
    }
    bool linked = false;
    if (!backup.empty()) {
      linked = linkat(folder, to.c_str(), folder, backup.c_str(), 0) == 0;
      if (!linked && errno != EEXIST) return CallFailed(kFailed, error, "linkat", backup_path);
    }
    if (renameat(folder, from.c_str(), folder, to.c_str()) != 0) {
      CallFailed(kFailed, error, "renameat", to_path);
      // The link just made; one left is the original's second name at its backup's, which
      // a later run and restore take for what it is.
      if (linked) static_cast<void>(unlinkat(folder, backup.c_str(), 0));
      return kFailed;
    }
    if (!backup.empty() && !linked) RenewBackup(folder, backup, to);
    return ReplaceResult::kReplaced;
  }

  // Reads the file that `path` names, following trusted links only, and says in `file`,
  // where asked, the path resolved. The status comes from the place found, and whether the
  // file has extended attributes from the file opened, so that a rewrite asks neither again.
  static ReadResult ReadThrough(const std::string& path, BatchState* batch, std::string* file,
                                std::string* bytes, FileIdentity* identity, std::string* error) {
    // A path without links is opened as it is; any other is resolved by the rule for links.
    std::string resolved = path;
    int fd = OpenWithoutLinks(path, O_PATH);
    const bool has_links = fd < 0 && (errno == ELOOP || CannotOpenWithoutLinks());
    if (has_links) {
      // The file the walk found is the one read: nothing changed since can redirect it.
      Descriptor found;
      const ReadResult followed = ResolveTrusted(path, &resolved, error, &found);
      if (followed != ReadResult::kRead) return followed;
      fd = found.release();
    }
    Descriptor place(fd);
    if (!place.valid()) return Failed(ReadResult::kCannotOpen, error);
    // A path without links is its own resolution, once its "." and ".." are taken away.
    if (file != nullptr && !has_links) {
      if (!FromRoot(path, &resolved)) return Failed(ReadResult::kCannotOpen, error);
      resolved = WithoutDots(resolved);
    }
    if (file != nullptr) *file = resolved;
    struct statx info {};
    if (statx(place.get(), "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS,
              &info) != 0) {
      return Failed(ReadResult::kReadError, error);
    }
    if (!S_ISREG(info.stx_mode)) return ReadResult::kNotRegular;
    if (info.stx_size > kMaxPatchBytes) return ReadResult::kTooLarge;
    FileIdentity found = IdentityOf(info);
    Descriptor opened(OpenForReading(place.get(), resolved, found, error));
    if (!opened.valid()) return ReadResult::kCannotOpen;
    // Unsure (a failure other than a file system that keeps none) counts as having some,
    // so that the copy asks again and says what fails.
    const ssize_t names = flistxattr(opened.get(), nullptr, 0);
    found.has_attributes = names > 0 || (names < 0 && errno != ENOTSUP);
    // The file opened is the one the place holds, so its status is the one just taken.
    if (identity != nullptr) *identity = found;
    const ReadResult read = ReadOpened(opened.get(), static_cast<std::size_t>(info.stx_size), bytes);
    if (read == ReadResult::kRead) KeepUntilReplaced(batch, found, std::move(opened));
    return read == ReadResult::kReadError ? Failed(read, error) : read;
  }

  // Opened for reading only once it is known to be a regular file, through the place found,
  // so that no other file (a device put there meanwhile) is ever opened; else -1 and why in
  // `error`, in the system's words, as the caller's reason names the file.
  static int OpenForReading(int place, const std::string& file, const FileIdentity& found,
                            std::string* error) {
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const std::string own = "/proc/self/fd/" + std::to_string(place);
    const int fd = open(own.c_str(), kFlags);
    if (fd >= 0) return fd;
    if (errno != ENOENT) return Failed(-1, error);
    // No /proc: opened by name again, and kept only when it is the same file.
    Descriptor again(OpenResolved(file, kFlags));
    struct stat info {};
    if (!again.valid() || fstat(again.get(), &info) != 0) return Failed(-1, error);
    if (!IdentityOf(info).SameFile(found)) return Failed(-1, error, ESTALE);
    return again.release();
  }

  // Where a run keeps the digest of what it wrote, on the backup.
  static constexpr const char* kWrittenAttribute = "user.quillmere.written";

  // The regular file at `backup`, opened for reading within its folder without following a
  // link, through the place found so that nothing else (a FIFO, a device) is ever opened;
  // `info` its status. -1, with why in `error`, otherwise.
  static int OpenBackup(const std::string& backup, struct stat* info, std::string* error) {
    const OpenFolder folder(nullptr, FolderOf(backup));
    if (!folder.valid()) return Failed(-1, error, folder.Error());
    Descriptor place(openat(folder.get(), NameOf(backup).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!place.valid()) return CallFailed(-1, error, "openat", backup);
    if (fstat(place.get(), info) != 0) return CallFailed(-1, error, "fstat", backup);
    if (!S_ISREG(info->st_mode)) {
      return Failed(-1, error,
                    backup + (S_ISLNK(info->st_mode) ? ": a link" : ": not a regular file"));
    }
    std::string words;
    const int fd = OpenForReading(place.get(), backup, IdentityOf(*info), &words);
    return fd >= 0 ? fd : Failed(-1, error, "open(" + backup + "): " + words);
  }

  // The file read as `original`, opened for reading through its folder's handle; -1, with
  // why in `error`, when it cannot be or another file has its name now.
  static int OpenOriginal(BatchState* batch, const std::string& file, const FileIdentity& original,
                          std::string* error) {
    const OpenFolder folder(batch, FolderOf(file));
    if (!folder.valid()) return Failed(-1, error, folder.Error());
    Descriptor place(openat(folder.get(), NameOf(file).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!place.valid()) return CallFailed(-1, error, "openat", file);
    struct stat info {};
    if (fstat(place.get(), &info) != 0) return CallFailed(-1, error, "fstat", file);
    if (!IdentityOf(info).SameFile(original)) {
      return Failed(-1, error, file + ": another file took its name");
    }
    std::string words;
    const int fd = OpenForReading(place.get(), file, original, &words);
    return fd >= 0 ? fd : Failed(-1, error, "open(" + file + "): " + words);
  }

  static bool IsOwnBackup(const std::string& file, const FileIdentity& identity) {
    struct stat backup {};
    return lstat(BackupPath(file).c_str(), &backup) == 0 && IdentityOf(backup).SameFile(identity);
  }

  // Reads to the end a file of `size` bytes when it was opened: one read asks for a byte
  // more, so that a file still of that size is read in one call.
  static ReadResult ReadOpened(int fd, std::size_t size, std::string* bytes) {
    bytes->assign(std::min<std::size_t>(size + 1, kMaxPatchBytes + 1), '\0');
    std::size_t got = 0;
    for (;;) {
      const ssize_t count = read(fd, bytes->data() + got, bytes->size() - got);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return ReadResult::kReadError;
      got += static_cast<std::size_t>(count);
      if (count == 0 || (got == size && got < bytes->size())) {
        bytes->resize(got);
        return ReadResult::kRead;
      }
      // A file that grows while it is read is held to the same limit.
      if (got > kMaxPatchBytes) return ReadResult::kTooLarge;
      if (got == bytes->size()) bytes->resize(std::min<std::size_t>(2 * got, kMaxPatchBytes + 1));
    }
  }

  bool SetModified(TemporaryFile* temporary, std::int64_t seconds, std::int64_t nanoseconds,
                   std::string* error) override;

  // Links the complete anonymous file to a free temporary name; it has none until now, so
  // an interrupted run never leaves one behind. The name is made in the folder's handle, as
  // the replace takes it, never by a path that a folder swapped for a link would redirect.
  static bool GiveName(TemporaryFile* temporary, std::string* error) {
    const OpenFolder folder(StateOf(temporary->batch), FolderOf(temporary->path));
    if (!folder.valid()) return Failed(false, error, folder.Error());
    const std::string own = "/proc/self/fd/" + std::to_string(temporary->handle);
    std::string name = temporary->path;
    if (!TakeFreeName(&name, [&](const std::string& free) {
          int linked = linkat(AT_FDCWD, own.c_str(), folder.get(), free.c_str(), AT_SYMLINK_FOLLOW);
          if (linked != 0 && errno == ENOENT) {  // no /proc: the privileged form
            linked = linkat(FdOf(*temporary), "", folder.get(), free.c_str(), AT_EMPTY_PATH);
          }
          return linked == 0;
        })) {
      return CallFailed(false, error, "linkat", name);
    }
    temporary->path = name;
    temporary->anonymous = false;
    return true;
  }
};

// The access time is left as it is; only what tells a version apart is set.
bool LinuxFileSystem::SetModified(TemporaryFile* temporary, std::int64_t seconds,
                                  std::int64_t nanoseconds, std::string* error) {
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)}};
  struct stat info {};
  if (futimens(FdOf(*temporary), times) != 0 || fstat(FdOf(*temporary), &info) != 0) {
    return Failed(error);
  }
  const FileIdentity now = IdentityOf(info);
  temporary->identity.modified_seconds = now.modified_seconds;
  temporary->identity.modified_nanoseconds = now.modified_nanoseconds;
  temporary->identity.changed_seconds = now.changed_seconds;
  temporary->identity.changed_nanoseconds = now.changed_nanoseconds;
  return true;
}

}  // namespace

FileSystem& SystemFileSystem() {
  static LinuxFileSystem file_system;
  return file_system;
}

}  // namespace quillmere
