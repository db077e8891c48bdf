// The system's file system, except where a test says otherwise: one call of one step fails
// the way a real one can, or something happens to the files just before a call.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "file_system.h"

namespace quillmere {

// Every step a rewrite takes, in the order it takes them.
enum class Step {
  kNone,
  kResolveLinks,
  kReadFile,
  kRewriteRefusal,
  kCreateTemporary,
  kWrite,
  kCopyAttributes,
  kSync,
  kSyncAll,
  kSyncNames,  // a run's renames, at its end
  kClose,
  kReplace,
  kInspectBackup,  // keeping or restoring a backup only
  kKeepWrittenDigest,
  kReadWrittenDigest,
  kCreateFolder,  // the undo history's steps
  kCreateNew,
  kIdentifyPath,
};

// A single rewrite syncs its file; a run syncs a batch of files in one step.
inline constexpr Step kRewriteSteps[] = {
    Step::kResolveLinks, Step::kReadFile,  Step::kRewriteRefusal, Step::kCreateTemporary,
    Step::kWrite,        Step::kCopyAttributes, Step::kSync,      Step::kClose,
    Step::kReplace};
inline constexpr Step kRunSteps[] = {
    Step::kResolveLinks, Step::kReadFile,  Step::kRewriteRefusal, Step::kCreateTemporary,
    Step::kWrite,        Step::kCopyAttributes, Step::kSyncAll,   Step::kClose,
    Step::kReplace};

class FailingFileSystem : public FileSystem {
 public:
  static constexpr const char* kInjectedError = "Input/output error";

  // Fails the `occurrence`-th call (counting from 1) of `failing`.
  explicit FailingFileSystem(Step failing = Step::kNone, int occurrence = 1)
      : failing_(failing), occurrence_(occurrence) {}

  // Syncs pass without reaching the disk, for tests of what is called rather than of what
  // survives a power cut; they still count and fail as told.
  void SkipFlushes() { flush_ = false; }
  // As a file system that keeps no extended attributes, so no digest on a backup either.
  void WithoutAttributes() { attributes_ = false; }

  // Runs `action` just before the `occurrence`-th call of `step` reaches the system.
  void Before(Step step, int occurrence, std::function<void()> action) {
    actions_[{step, occurrence}] = std::move(action);
  }

  ReadResult ReadFile(const std::string& path, std::string* bytes, FileIdentity* identity,
                      std::string* error) override {
    if (Fails(Step::kReadFile, error)) return ReadResult::kReadError;
    return real_.ReadFile(path, bytes, identity, error);
  }
  // The system's own ReadResolved, with both of its steps counted and either made to fail.
  ReadResult ReadResolved(const std::string& path, FileBatch* batch, std::string* file,
                          std::string* bytes, FileIdentity* identity, std::string* error) override {
    if (Fails(Step::kResolveLinks, error)) return ReadResult::kCannotOpen;
    if (Fails(Step::kReadFile, error)) return ReadResult::kReadError;
    return real_.ReadResolved(path, batch, file, bytes, identity, error);
  }
  ReadResult ResolveLinks(const std::string& path, std::string* file,
                          std::string* error) override {
    if (Fails(Step::kResolveLinks, error)) return ReadResult::kCannotOpen;
    return real_.ResolveLinks(path, file, error);
  }
  Refusal RewriteRefusal(const std::string& file, const FileIdentity& identity, FileBatch* batch,
                         std::string* detail) override {
    if (Fails(Step::kRewriteRefusal, detail)) return Refusal::kNotWritable;
    return real_.RewriteRefusal(file, identity, batch, detail);
  }
  bool CreateTemporary(const std::string& file, const FileIdentity& original, FileBatch* batch,
                       TemporaryFile* temporary, std::string* error) override {
    return !Fails(Step::kCreateTemporary, error) &&
           real_.CreateTemporary(file, original, batch, temporary, error);
  }
  std::size_t MaxOpenTemporaries() override { return real_.MaxOpenTemporaries(); }
  // A failing write stops half-way, as on a full disk.
  bool Write(const TemporaryFile& temporary, std::string_view bytes,
             std::string* error) override {
    if (!Fails(Step::kWrite, error)) return real_.Write(temporary, bytes, error);
    static_cast<void>(real_.Write(temporary, bytes.substr(0, bytes.size() / 2), nullptr));
    return false;
  }
  // One write counted for each piece; the system's own WriteAll unless one is to fail.
  bool WriteAll(const TemporaryFile& temporary, const std::vector<std::string_view>& pieces,
                std::string* error) override {
    const int first = calls_[Step::kWrite] + 1;
    const int last = first + static_cast<int>(pieces.size()) - 1;
    if (failing_ == Step::kWrite && occurrence_ >= first && occurrence_ <= last) {
      return FileSystem::WriteAll(temporary, pieces, error);
    }
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) Fails(Step::kWrite, nullptr);
    return real_.WriteAll(temporary, pieces, error);
  }
  bool CopyAttributes(const std::string& file, const FileIdentity& original,
                      TemporaryFile* temporary, std::string* error) override {
    return !Fails(Step::kCopyAttributes, error) &&
           real_.CopyAttributes(file, original, temporary, error);
  }
  bool SetModified(TemporaryFile* temporary, std::int64_t seconds, std::int64_t nanoseconds,
                   std::string* error) override {
    return real_.SetModified(temporary, seconds, nanoseconds, error);
  }
  bool Sync(const TemporaryFile& temporary, std::string* error) override {
    return !Fails(Step::kSync, error) && (!flush_ || real_.Sync(temporary, error));
  }
  // A failing batch sync fails every file of the batch, as a write-back error would.
  std::vector<std::string> SyncAll(const std::vector<const TemporaryFile*>& temporaries) override {
    std::string error;
    if (Fails(Step::kSyncAll, &error)) return std::vector<std::string>(temporaries.size(), error);
    return flush_ ? real_.SyncAll(temporaries) : std::vector<std::string>(temporaries.size());
  }
  bool SyncNames(const std::vector<std::string>& files) override {
    return !Fails(Step::kSyncNames, nullptr) && (!flush_ || real_.SyncNames(files));
  }
  bool CreateFolder(const std::string& path, std::string* error) override {
    return !Fails(Step::kCreateFolder, error) && real_.CreateFolder(path, error);
  }
  bool CreateNew(const std::string& path, TemporaryFile* file, std::string* error) override {
    return !Fails(Step::kCreateNew, error) && real_.CreateNew(path, file, error);
  }
  bool IdentifyPath(const std::string& path, FileIdentity* identity, std::string* error) override {
    return !Fails(Step::kIdentifyPath, error) && real_.IdentifyPath(path, identity, error);
  }
  bool IdentifyFile(const std::string& path, FileIdentity* identity, std::string* error) override {
    return real_.IdentifyFile(path, identity, error);
  }
  // A failing close reports its error after closing, as the system's does.
  bool Close(TemporaryFile* temporary, std::string* error) override {
    const bool fails = Fails(Step::kClose, error);
    const bool closed = real_.Close(temporary, fails ? nullptr : error);
    if (!temporary->path.empty()) temporary_path_ = temporary->path;
    return !fails && closed;
  }
  ReplaceResult ReplaceIfSame(const std::string& from, const std::string& to,
                              const FileIdentity& expected, const FileIdentity& replacement,
                              const std::string& backup, FileBatch* batch, FileIdentity* placed,
                              std::string* error) override {
    if (Fails(Step::kReplace, error)) return ReplaceResult::kFailed;
    return real_.ReplaceIfSame(from, to, expected, replacement, backup, batch, placed, error);
  }
  bool InspectBackup(const std::string& file, const std::string& backup, BackupKind* kind,
                     FileIdentity* found, std::string* error) override {
    return !Fails(Step::kInspectBackup, error) &&
           real_.InspectBackup(file, backup, kind, found, error);
  }

  bool KeepWrittenDigest(const std::string& backup, const FileIdentity& expected,
                         const std::string& digest, std::string* error) override {
    if (Fails(Step::kKeepWrittenDigest, error)) return false;
    if (attributes_) return real_.KeepWrittenDigest(backup, expected, digest, error);
    if (error != nullptr) *error = "Operation not supported";
    return false;
  }
  WrittenRecord ReadWrittenDigest(const std::string& backup, std::string* digest,
                                  std::string* error) override {
    if (Fails(Step::kReadWrittenDigest, error)) return WrittenRecord::kFailed;
    if (!attributes_) return WrittenRecord::kNotKept;
    return real_.ReadWrittenDigest(backup, digest, error);
  }

  int Calls(Step step) const {
    const auto found = calls_.find(step);
    return found == calls_.end() ? 0 : found->second;
  }
  // The name the last new file had once it was complete.
  const std::string& temporary_path() const { return temporary_path_; }

 private:
  // Every temporary file is made, and so discarded, by the system's file system.
  void Discard(TemporaryFile* /*temporary*/) override {}

  // A failing step says so in the words the system gives an I/O error.
  bool Fails(Step step, std::string* error) {
    const int call = ++calls_[step];
    const auto action = actions_.find({step, call});
    if (action != actions_.end()) action->second();
    const bool fails = step == failing_ && call == occurrence_;
    if (fails && error != nullptr) *error = kInjectedError;
    return fails;
  }

  FileSystem& real_ = SystemFileSystem();
  const Step failing_;
  const int occurrence_;
  bool flush_ = true;
  bool attributes_ = true;
  std::map<Step, int> calls_;
  std::map<std::pair<Step, int>, std::function<void()>> actions_;
  std::string temporary_path_;
};

}  // namespace quillmere
