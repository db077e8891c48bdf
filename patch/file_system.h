// The few file-system steps that reading and rewriting a patch need, behind one interface:
// the system's own form for each platform, and fakes in tests that make any step fail.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere {

// Patches are a few kilobytes; anything beyond this is not read at all.
inline constexpr std::uint64_t kMaxPatchBytes = 16 * 1024 * 1024;

enum class ReadResult { kRead, kCannotOpen, kReadError, kNotRegular, kTooLarge, kUntrustedLink };
// Why a file that was read cannot be rewritten; RefusalText words each.
enum class Refusal {
  kNone,
  kGone,
  kNotRegular,
  kChanged,
  kOtherHardLinks,
  kOtherOwner,
  kGroupNotTheUsers,
  kReadOnly,
  kNotWritable,
  kFolderTakesNoFile,
};
// kChangedOlderKept: as kChanged, and a still older version that another program saved
// meanwhile stays under the temporary name, as nothing another program wrote is removed.
// kNameTaken: by the time of the replace, another file had taken the name of the one to be
// put in place; the target is as it was, and that other file keeps the name.
// kDisplacedKept: the new file holds the target's name, whole, but the file it displaced
// could be neither put aside nor put back; that file stays under the temporary name.
enum class ReplaceResult {
  kReplaced,
  kChanged,
  kChangedOlderKept,
  kNameTaken,
  kDisplacedKept,
  kFailed
};
// What stands at a backup's name: nothing, a backup (a regular file with one link, of the
// patch's owner and group), or anything else.
enum class BackupKind { kNone, kBackup, kOther };
// What a backup holds of the digest of the content that the run which kept it wrote: that
// digest, none, none as the file system keeps no such record, or no answer.
enum class WrittenRecord { kFound, kNone, kNotKept, kFailed };

// What tells one file from another, and one version of it from the next.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  // Set by the system at every change of content, attributes or names; no program can set
  // it back, so an edit that kept the modification time still shows here.
  std::int64_t changed_seconds = 0;
  std::int64_t changed_nanoseconds = 0;
  std::uint64_t links = 0;
  // What a read for a rewrite found besides, so that its checks and copies ask no more;
  // never compared. A mode of 0 is not known (the system's form keeps none, or no read).
  std::uint32_t mode = 0;  // the file's type and permission bits
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  bool has_attributes = false;  // extended attributes, an ACL among them
  bool immutable = false;       // the system lets no one change it, root included

  // The same file, unchanged: links are not compared, as a backup adds one.
  bool SameVersion(const FileIdentity& other) const {
    return SameVersionRenamed(other) && changed_seconds == other.changed_seconds &&
           changed_nanoseconds == other.changed_nanoseconds;
  }
  // The same for a file that was renamed since, which sets its change time.
  bool SameVersionRenamed(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified_seconds == other.modified_seconds &&
           modified_nanoseconds == other.modified_nanoseconds;
  }
  bool SameFile(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  bool ChangedAfter(const FileIdentity& other) const {
    if (changed_seconds != other.changed_seconds) return changed_seconds > other.changed_seconds;
    return changed_nanoseconds > other.changed_nanoseconds;
  }
};

class FileSystem;

// What one batch of rewrites asks once and keeps, made by the caller for each batch and
// passed to the steps of its rewrites (null where a step stands alone): the answers about a
// folder (whether it takes new files, what a new file there is given, a handle on it) and
// about the running user, and what the batch's reads opened, kept until their file is
// replaced, so that a replaced original is freed when the batch goes rather than in the
// replace. Letting a batch go closes what it holds, which may wait for the disk, so a caller
// may let it go on another thread. Each system's form says what its batches hold.
class FileBatch {
 public:
  FileBatch();
  FileBatch(FileBatch&& other) noexcept;
  FileBatch& operator=(FileBatch&& other) noexcept;
  ~FileBatch();

  // The batch that follows this one: it takes over who the program runs as, which the
  // program changes nowhere, and the reads not yet replaced (those read while this batch
  // went to the disk), once; the folders' answers are asked again, as any may have changed.
  FileBatch Next();

  struct State;
  State* state() const { return state_.get(); }

 private:
  std::unique_ptr<State> state_;
};

// A new file that is open for writing, and owned: it is closed and removed when its owner
// goes, unless released. `path` is its name beside the file it will replace; an anonymous
// file gets that name only when it is closed. `identity` is what it was once complete (see
// CopyAttributes and Close). The fields are the file system's to set.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(FileSystem& file_system, std::string name, std::intptr_t open_handle,
                bool is_anonymous, FileBatch* made_in = nullptr)
      : path(std::move(name)),
        handle(open_handle),
        anonymous(is_anonymous),
        batch(made_in),
        file_system_(&file_system) {}
  TemporaryFile(TemporaryFile&& other) noexcept { *this = std::move(other); }
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  ~TemporaryFile() { Discard(); }

  // The file is no longer this program's to remove: it took the place it was made for, or
  // holds what another program saved.
  void Release() { file_system_ = nullptr; }

  std::string path;
  std::intptr_t handle = -1;
  bool anonymous = false;
  // The batch it was made in, which outlives it; null for one made alone.
  FileBatch* batch = nullptr;
  FileIdentity identity;

 private:
  void Discard();

  FileSystem* file_system_ = nullptr;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Every step that fails sets `error` to the system's own words for the cause ("No space
  // left on device", "Access is denied."); it may be null where the caller needs none.

  // Reads the whole file into `bytes`, following trusted links (see ResolveLinks), and says
  // what it was before the read. Only a regular file of at most kMaxPatchBytes is opened
  // for reading, so nothing here ever waits for another program or opens a device.
  [[nodiscard]] virtual ReadResult ReadFile(const std::string& path, std::string* bytes,
                                            FileIdentity* identity, std::string* error) = 0;

  // ReadFile of the file that `path` names once every link is followed, that path given in
  // `file`, the status and attributes asked as the rewrite's checks need them: ResolveLinks,
  // then ReadFile, where the system cannot do both in one pass. `batch` may keep what the
  // read opened until the file is replaced.
  [[nodiscard]] virtual ReadResult ReadResolved(const std::string& path, FileBatch* /*batch*/,
                                                std::string* file, std::string* bytes,
                                                FileIdentity* identity, std::string* error) {
    const ReadResult resolved = ResolveLinks(path, file, error);
    return resolved == ReadResult::kRead ? ReadFile(*file, bytes, identity, error) : resolved;
  }

  // The path of the file that `path` names once every link is followed: kRead, kCannotOpen
  // when there is no such file, or kUntrustedLink for a link on the way that belongs
  // neither to the running user, nor to root, nor to the owner of the file it names
  // (another user could have planted it), for root too.
  [[nodiscard]] virtual ReadResult ResolveLinks(const std::string& path, std::string* file,
                                                std::string* error) = 0;

  // kNone when `file`, read as `identity`, can be replaced by a new file that keeps its
  // owner, group and permissions; otherwise why not, `detail` the system's words where it
  // has some. Nothing changes.
  [[nodiscard]] virtual Refusal RewriteRefusal(const std::string& file,
                                               const FileIdentity& identity, FileBatch* batch,
                                               std::string* detail) = 0;

  // Creates, exclusively and never through a link, a new empty file beside `file`, which was
  // read as `original`: anonymous where the system can, else named ".NAME.quillmere-XXXXXX"
  // (".quillmere-XXXXXX" when that would be too long a name).
  [[nodiscard]] virtual bool CreateTemporary(const std::string& file, const FileIdentity& original,
                                             FileBatch* batch, TemporaryFile* temporary,
                                             std::string* error) = 0;
  // How many temporary files a caller may hold open at once, each with its batch's read, and
  // still leave the process room for the other files it opens.
  virtual std::size_t MaxOpenTemporaries() = 0;
  [[nodiscard]] virtual bool Write(const TemporaryFile& temporary, std::string_view bytes,
                                   std::string* error) = 0;
  // Writes the pieces one after the other, as Write would each; where it can, in one step.
  [[nodiscard]] virtual bool WriteAll(const TemporaryFile& temporary,
                                      const std::vector<std::string_view>& pieces,
                                      std::string* error) {
    return std::all_of(pieces.begin(), pieces.end(),
                       [&](std::string_view piece) { return Write(temporary, piece, error); });
  }
  // Gives `temporary` everything of `file`, read as `original`, that is not its content:
  // owner, group, permission bits, ACL and extended attributes, exactly, and sets its
  // identity to what it then is. False when any of it cannot be carried over.
  [[nodiscard]] virtual bool CopyAttributes(const std::string& file, const FileIdentity& original,
                                            TemporaryFile* temporary, std::string* error) = 0;
  // Sets the modification time of `temporary`, still open, to `seconds` and `nanoseconds` as
  // FileIdentity counts them, and the times of its identity to what they then are; an undo
  // gives a patch back the time it had before the run.
  [[nodiscard]] virtual bool SetModified(TemporaryFile* temporary, std::int64_t seconds,
                                         std::int64_t nanoseconds, std::string* error) = 0;
  // Forces the written bytes and the attributes to the disk.
  [[nodiscard]] virtual bool Sync(const TemporaryFile& temporary, std::string* error) = 0;
  // The same for many files at once: for each, empty when it is on the disk, else the
  // error. This form syncs each on its own; a system that can flush a whole file system in
  // one step does so once for each file system the files lie on, and a failure there fails
  // all of its files. It may run on another thread while the one that made the files goes
  // on with others, in another batch.
  virtual std::vector<std::string> SyncAll(const std::vector<const TemporaryFile*>& temporaries) {
    std::vector<std::string> errors;
    for (const TemporaryFile* temporary : temporaries) {
      std::string error;
      errors.push_back(Sync(*temporary, &error) ? std::string() : error);
    }
    return errors;
  }
  // Makes the renames done so far in the folders of `files` survive a power cut.
  [[nodiscard]] virtual bool SyncNames(const std::vector<std::string>& files) = 0;
  // Creates, exclusively and never through a link at its name, the folder `path`, open to its
  // owner only (mode 0700; on Windows with the ACL its parent passes on).
  [[nodiscard]] virtual bool CreateFolder(const std::string& path, std::string* error) = 0;
  // Creates, exclusively and never through a link at its name, the new empty file `path`,
  // open for writing, readable and writable by its owner only (mode 0600). Owned as a
  // temporary file is: removed unless released.
  [[nodiscard]] virtual bool CreateNew(const std::string& path, TemporaryFile* file,
                                       std::string* error) = 0;
  // What stands at `path` now, its last link not followed.
  [[nodiscard]] virtual bool IdentifyPath(const std::string& path, FileIdentity* identity,
                                          std::string* error) = 0;
  // What the file that `path` names is now, every link followed.
  [[nodiscard]] virtual bool IdentifyFile(const std::string& path, FileIdentity* identity,
                                          std::string* error) = 0;
  // Closes the file, an anonymous one given its name first, and sets its identity where the
  // close changes more than its change time and links.
  [[nodiscard]] virtual bool Close(TemporaryFile* temporary, std::string* error) = 0;
  // Puts `from` in the place of `to` (a name in the same folder) only while `to` is still
  // the version `expected` and `from` the file `replacement` with its content (a name given
  // since may have changed its change time): where the system can, in one atomic exchange
  // that is undone when the file it displaced, or the one it put in place, is another.
  // Nothing another program put at either name is ever removed: after an undo the newest
  // such version holds the name. The displaced file is removed, or becomes `backup` when
  // that is not empty and no file of that name exists; an existing backup stays, its change
  // time renewed when it is a backup of the file's owner, so that it counts as made now.
  // For kReplaced, `placed` (where not null) is what then stands at `to`, or `replacement`
  // when a later save already took its place; `error` is set for kFailed.
  // `batch`, where not null, is the one that read `to`.
  [[nodiscard]] virtual ReplaceResult ReplaceIfSame(const std::string& from, const std::string& to,
                                                    const FileIdentity& expected,
                                                    const FileIdentity& replacement,
                                                    const std::string& backup, FileBatch* batch,
                                                    FileIdentity* placed, std::string* error) = 0;

  // What stands at `backup`, the name beside `file` where its backup is kept, the last link
  // of neither followed: its kind and, when there is one, its identity. False when that
  // cannot be told (a name too long, a folder that cannot be searched).
  [[nodiscard]] virtual bool InspectBackup(const std::string& file, const std::string& backup,
                                           BackupKind* kind, FileIdentity* found,
                                           std::string* error) = 0;

  // Keeps `digest`, that of the content a run put at a patch, with the patch's backup at
  // `backup` (Linux: an extended attribute; Windows keeps none), only while that is a
  // regular file and still `expected` (a name given since may have changed its change time),
  // never through a link. False when it cannot be kept; a digest already there is then
  // removed where it can be, as it no longer tells what the patch got.
  [[nodiscard]] virtual bool KeepWrittenDigest(const std::string& backup,
                                               const FileIdentity& expected,
                                               const std::string& digest, std::string* error) = 0;
  // The digest KeepWrittenDigest kept with the regular file at `backup`, its last link not
  // followed; `error` is set for kFailed.
  [[nodiscard]] virtual WrittenRecord ReadWrittenDigest(const std::string& backup,
                                                        std::string* digest,
                                                        std::string* error) = 0;

 private:
  friend class TemporaryFile;
  // Closes and removes the temporary file, whatever state it is in.
  virtual void Discard(TemporaryFile* temporary) = 0;
};

// The running system's file system. Lives for the whole program.
FileSystem& SystemFileSystem();

// A target as read for a rewrite: resolved once, with what it was when read.
struct ReadTarget {
  std::string file;  // the path with every link followed
  FileIdentity identity;
  std::string bytes;
};

// Resolves `path` and reads the file behind it, for `batch` where not null. On failure
// `reason` says why.
[[nodiscard]] bool ReadForRewrite(FileSystem& file_system, const std::string& path,
                                  ReadTarget* target, std::string* reason,
                                  FileBatch* batch = nullptr);

// The one answer to whether `target` can be rewritten: empty when it can, else the reason.
std::string RewriteRefusal(FileSystem& file_system, const ReadTarget& target,
                           FileBatch* batch = nullptr);

// Replaces `target.file` by a file holding `bytes`: checked as RewriteRefusal does, written
// to a temporary file beside it, given every attribute of the original, synced, and renamed
// over it only while the file is still the version that was read. The original itself
// becomes `backup` unless that is empty or exists (see ReplaceIfSame). On any failure
// nothing remains of the new file, the target is as it was, and `reason` says why.
[[nodiscard]] bool ReplaceFileContent(FileSystem& file_system, const ReadTarget& target,
                                      std::string_view bytes, const std::string& backup,
                                      std::string* reason);

// The steps of ReplaceFileContent, for a caller that makes many new files durable at once:
// PrepareReplacement checks, writes and dresses the new file (left open and unsynced);
// once its data is on the disk, CommitReplacement names it and renames it over the target
// while that is still the version read, the original becoming `backup` unless that is
// empty, and sets `temporary->identity` to the new file as it then stands in the target's
// place. On failure the new file goes with `temporary`. Both within `batch`, that of the
// read; the new file goes before the batch does.
[[nodiscard]] bool PrepareReplacement(FileSystem& file_system, const ReadTarget& target,
                                      std::string_view bytes, FileBatch* batch,
                                      TemporaryFile* temporary, std::string* reason);
[[nodiscard]] bool CommitReplacement(FileSystem& file_system, const ReadTarget& target,
                                     TemporaryFile* temporary, const std::string& backup,
                                     std::string* reason);

// Why a read failed, in words, with the system's `error` where it has one; empty for a
// file that was read.
std::string ReadFailureText(ReadResult result, const std::string& error);
// Why a file cannot be rewritten, in words, with the system's `detail` where it has one.
std::string RefusalText(Refusal refusal, const std::string& detail);
// A new file that could not be made durable.
std::string SyncFailureText(const std::string& error);

}  // namespace quillmere
