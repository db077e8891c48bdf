#include "restore_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "backup.h"
#include "file_arguments.h"
#include "file_system.h"
#include "patch_files.h"
#include "printable.h"
#include "stop_signals.h"

namespace quillmere {
namespace {

constexpr const char* kRestoreErrorText = "Unable to restore the backup of file:";

bool HasBackup(const std::string& patch) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::filesystem::u8path(BackupPath(patch)), ignored);
}

class RestoreCommand : public Command {
 public:
  void AddOptions(CLI::App& app) override {
    app.add_flag("-r,--recursive", recursive_,
                 "A PATH that is a folder stands for every patch below it that has a backup");
    app.add_flag("--force", force_, "Restore a patch even if it was changed after its backup");
    app.add_option("PATH", paths_, "Patch files whose NAME~ backup goes back: at least one");
    app.footer(
        "Each backup replaces its patch in one rename and is gone afterwards. Exit status: 0 "
        "when every path was restored, 1 when any failed, 2 for a wrong command line.");
  }

  void AddFiles(const std::vector<std::string>& files) override {
    paths_.insert(paths_.end(), files.begin(), files.end());
  }

  ExitStatus Run() override {
    if (paths_.empty()) throw CLI::RequiredError("PATH");
    FileSystem& file_system = SystemFileSystem();
    for (const std::string& path : paths_) {
      if (StopSignal() != 0) break;
      if (!IsFolder(path)) {
        Restore(file_system, path);
      } else if (!recursive_) {
        Fail(path, "a folder: -r restores the backed-up patches below it");
      } else {
        RestoreBelow(file_system, path);
      }
    }
    std::cout << "Patches restored: " << restored_ << ", failed: " << failed_ << std::endl;
    if (std::cout.fail() || std::cerr.fail()) throw OutputFailure();
    if (StopSignal() != 0) return static_cast<ExitStatus>(StatusForSignal(StopSignal()));
    return failed_ > 0 || folder_failed_ ? ExitStatus::kFileFailed : ExitStatus::kSuccess;
  }

 private:
  void RestoreBelow(FileSystem& file_system, const std::string& folder) {
    // The files that `assign -r` would take, so a restore undoes exactly such a run.
    std::vector<std::string> patches;
    std::vector<UnreadableFolder> unreadable;
    if (!FindFilesBelow(folder, kPatchSuffix, &patches, &unreadable)) {
      PrintUnreadable(unreadable, std::cerr);
      folder_failed_ = true;
    }
    patches.erase(std::remove_if(patches.begin(), patches.end(),
                                 [](const std::string& patch) { return !HasBackup(patch); }),
                  patches.end());
    if (patches.empty()) Fail(folder, "no patch below it has a backup");
    for (const std::string& patch : patches) {
      if (StopSignal() != 0) return;
      Restore(file_system, patch);
    }
  }

  void Restore(FileSystem& file_system, const std::string& path) {
    std::string reason;
    if (RestoreBackup(file_system, path, force_, &reason)) {
      ++restored_;
    } else {
      Fail(path, reason);
    }
  }

  void Fail(const std::string& path, const std::string& reason) {
    ++failed_;
    std::cerr << kRestoreErrorText << ' ' << Printable(path) << "\n  " << Printable(reason)
              << std::endl;
  }

  std::vector<std::string> paths_;
  bool recursive_ = false;
  bool force_ = false;
  int restored_ = 0;
  int failed_ = 0;
  bool folder_failed_ = false;  // a folder left unread, named but not counted as a patch
};

}  // namespace

std::unique_ptr<Command> CreateRestoreCommand() { return std::make_unique<RestoreCommand>(); }

}  // namespace quillmere
