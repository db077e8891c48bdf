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
  kClose,
  kReplace,
  kInspectBackup,  // keeping or restoring a backup only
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
  // Fails the `occurrence`-th call (counting from 1) of `failing`.
  explicit FailingFileSystem(Step failing = Step::kNone, int occurrence = 1)
      : failing_(failing), occurrence_(occurrence) {}

  // Syncs pass without reaching the disk, for tests of what is called rather than of what
  // survives a power cut; they still count and fail as told.
  void SkipFlushes() { flush_ = false; }

  // Runs `action` just before the `occurrence`-th call of `step` reaches the system.
  void Before(Step step, int occurrence, std::function<void()> action) {
    actions_[{step, occurrence}] = std::move(action);
  }

  ReadResult ReadFile(const std::string& path, std::string* bytes,
                      FileIdentity* identity) override {
    if (Fails(Step::kReadFile)) return ReadResult::kReadError;
    return real_.ReadFile(path, bytes, identity);
  }
  ReadResult ResolveLinks(const std::string& path, std::string* file) override {
    if (Fails(Step::kResolveLinks)) return ReadResult::kCannotOpen;
    return real_.ResolveLinks(path, file);
  }
  std::string RewriteRefusal(const std::string& file, const FileIdentity& identity) override {
    if (Fails(Step::kRewriteRefusal)) return "refused by the test";
    return real_.RewriteRefusal(file, identity);
  }
  bool CreateTemporary(const std::string& file, TemporaryFile* temporary) override {
    return !Fails(Step::kCreateTemporary) && real_.CreateTemporary(file, temporary);
  }
  std::size_t MaxOpenTemporaries() override { return real_.MaxOpenTemporaries(); }
  // A failing write stops half-way, as on a full disk.
  bool Write(const TemporaryFile& temporary, std::string_view bytes) override {
    if (!Fails(Step::kWrite)) return real_.Write(temporary, bytes);
    static_cast<void>(real_.Write(temporary, bytes.substr(0, bytes.size() / 2)));
    return false;
  }
  bool CopyAttributes(const std::string& file, const TemporaryFile& temporary) override {
    return !Fails(Step::kCopyAttributes) && real_.CopyAttributes(file, temporary);
  }
  bool Sync(const TemporaryFile& temporary) override {
    return !Fails(Step::kSync) && (!flush_ || real_.Sync(temporary));
  }
  // A failing batch sync fails every file of the batch, as a write-back error would.
  std::vector<bool> SyncAll(const std::vector<const TemporaryFile*>& temporaries) override {
    if (Fails(Step::kSyncAll)) return std::vector<bool>(temporaries.size(), false);
    return flush_ ? real_.SyncAll(temporaries) : std::vector<bool>(temporaries.size(), true);
  }
  bool SyncNames(const std::vector<std::string>& files) override {
    return !flush_ || real_.SyncNames(files);
  }
  // A failing close reports its error after closing, as the system's does.
  bool Close(TemporaryFile* temporary) override {
    const bool fails = Fails(Step::kClose);
    const bool closed = real_.Close(temporary);
    if (!temporary->path.empty()) temporary_path_ = temporary->path;
    return !fails && closed;
  }
  ReplaceResult ReplaceIfSame(const std::string& from, const std::string& to,
                              const FileIdentity& expected, const FileIdentity& replacement,
                              const std::string& backup) override {
    if (Fails(Step::kReplace)) return ReplaceResult::kFailed;
    return real_.ReplaceIfSame(from, to, expected, replacement, backup);
  }
  bool InspectBackup(const std::string& file, const std::string& backup, BackupKind* kind,
                     FileIdentity* found) override {
    return !Fails(Step::kInspectBackup) && real_.InspectBackup(file, backup, kind, found);
  }
  std::string LastErrorText() override { return real_.LastErrorText(); }

  int Calls(Step step) const {
    const auto found = calls_.find(step);
    return found == calls_.end() ? 0 : found->second;
  }
  // The name the last new file had once it was complete.
  const std::string& temporary_path() const { return temporary_path_; }

 private:
  // Every temporary file is made, and so discarded, by the system's file system.
  void Discard(TemporaryFile* /*temporary*/) override {}

  bool Fails(Step step) {
    const int call = ++calls_[step];
    const auto action = actions_.find({step, call});
    if (action != actions_.end()) action->second();
    return step == failing_ && call == occurrence_;
  }

  FileSystem& real_ = SystemFileSystem();
  const Step failing_;
  const int occurrence_;
  bool flush_ = true;
  std::map<Step, int> calls_;
  std::map<std::pair<Step, int>, std::function<void()>> actions_;
  std::string temporary_path_;
};

}  // namespace quillmere
