/*
 * Puts backups back over their patches one at a time and counts how each path ended. Run hands a
 * file straight to Restore; a folder needs -r and goes through RestoreBelow, which picks the
 * patches that have a backup. Fail counts and prints a failure without ending the run, and the two
 * counts make the summary line and the exit status. A stop signal is looked at between patches, so
 * these loops do not abandon a restore halfway.
 */
#include "restore_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "backup.h"
#include "file_arguments.h"
#include "file_system.h"
#include "history.h"
#include "patch_files.h"
#include "printable.h"
#include "stop_signals.h"

namespace quillmere {
namespace {

constexpr const char* kRestoreErrorText = "Unable to restore the backup of file:";

bool HasBackup(const std::string& patch) {
  // With an error_code, is_regular_file returns false on trouble instead of throwing, so a backup
  // that cannot be examined counts as absent.
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::filesystem::u8path(BackupPath(patch)), ignored);
}

class RestoreCommand : public Command {
 public:
  void AddOptions(CLI::App& app) override {
    app.add_flag("-r,--recursive", recursive_,
                 "A PATH that is a folder stands for every patch below it that has a backup");
    app.add_flag("--force", force_,
                 "Restore a patch even if its content is not what the run wrote, or no record "
                 "of that is kept");
    AddFileOption(app, "PATH", "Patch files whose NAME~ backup goes back: at least one");
    app.footer(
        "Each backup replaces its patch in one rename and is gone afterwards. Exit status: 0 "
        "when every path was restored, 1 when any failed, 2 for a wrong command line.");
  }

  ExitStatus Run() override {
    FileSystem& file_system = SystemFileSystem();
    for (const std::string& path : Files()) {
      // Leaves the loop and not the method, so the summary still tells what was restored before
      // the signal.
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
    return Ending(failed_ > 0);
  }

 private:
  void RestoreBelow(FileSystem& file_system, const std::string& folder) {
    // The files that `assign -r` would take, so a restore undoes exactly such a run.
    const ExpandedFiles below = PatchFilesBelow(folder);
    ReportProblems(below.problems);  // a folder left unread fails the run, but is no patch
    std::vector<std::string> patches;
    std::copy_if(below.files.begin(), below.files.end(), std::back_inserter(patches), HasBackup);
    // A folder with nothing to restore counts as a failure, so a wrong folder name does not end as
    // a success.
    if (patches.empty()) Fail(folder, "no patch below it has a backup");
    for (const std::string& patch : patches) {
      // The signal stays noted after this return, so the loop in Run stops too before its next
      // path.
      if (StopSignal() != 0) return;
      Restore(file_system, patch);
    }
  }

  void Restore(FileSystem& file_system, const std::string& path) {
    std::string reason;
    if (RestoreBackup(file_system, path, force_, written_in_history_, &reason)) {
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

  bool recursive_ = false;
  bool force_ = false;
  // Where a backup keeps no record of what the run wrote (no extended attributes here).
  const WrittenDigestSource written_in_history_ = HistoryDigests(DefaultHistoryFolder());
  int restored_ = 0;
  // Also counts folders that were refused or held no backup, so the two counts need not add up to
  // the number of patches.
  int failed_ = 0;
};

}  // namespace

std::unique_ptr<Command> CreateRestoreCommand() { return std::make_unique<RestoreCommand>(); }

}  // namespace quillmere
