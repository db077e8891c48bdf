// The undo history: a run that rewrites targets first keeps each one's previous content in
// a folder of its own below one history folder that every front end shares. A batch's
// previous contents are on the disk before any target of the batch is replaced, so after a
// crash the history holds every target that changed. UndoRun puts a run's targets back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_system.h"
#include "translatable.h"

namespace quillmere {

// The folder every front end keeps its history in: $XDG_DATA_HOME/Quillmere/history
// (~/.local/share/Quillmere/history without it) on Linux, %APPDATA%\Quillmere\history on
// Windows. Empty when the system names no such place.
std::string DefaultHistoryFolder();
// Why a front end rewrites nothing when DefaultHistoryFolder is empty.
inline constexpr const char* kNoHistoryFolderText = QUILLMERE_TRANSLATE_NOOP(
    "Library",
    "no folder for the undo history can be found, as HOME (APPDATA on Windows) is not set");

// How much the history keeps: when a run starts, the oldest runs go until at most `runs - 1`
// are left, holding at most `bytes` together.
struct HistoryLimits {
  std::size_t runs = 20;
  std::uint64_t bytes = std::uint64_t{256} * 1024 * 1024;
};

// The reason given for each target of a run, or of a batch, whose history cannot be kept.
std::string HistoryFailureText(const std::string& error);

// One run as the history keeps it.
struct HistoryRun {
  std::string name;          // its folder's name, which UndoRun takes
  std::int64_t started = 0;  // seconds since 1970-01-01 UTC
  std::vector<std::string> templates;
  std::size_t targets = 0;  // rewritten targets kept
  bool undone = false;
};

// The runs kept below `folder`, oldest first; none when there is no history yet.
std::vector<HistoryRun> ListHistory(const std::string& folder);

struct UndoFailure {
  std::string path;
  std::string reason;
};

struct UndoReport {
  std::string run;    // the run undone
  std::string error;  // set when no run was undone at all: none left, none of that name
  std::size_t put_back = 0;
  std::vector<UndoFailure> failures;
};

// Puts back the previous content of every target of the run `run` (empty: the most recent
// run not undone), each through ReadForRewrite and ReplaceFileContent, and marks the run
// undone. A target changed in any way after the run (its own later runs undone aside) is
// refused unless `force`; one that is gone is refused; the others are still put back.
// Undoing an undone run again tries only the targets not yet put back.
UndoReport UndoRun(FileSystem& file_system, const std::string& folder, const std::string& run,
                   bool force);

// The history of one run as it is written: made at the start, a batch at a time, and
// removed again when the run kept nothing.
class RunHistory {
 public:
  RunHistory(FileSystem& file_system, std::string folder, HistoryLimits limits);
  RunHistory(const RunHistory&) = delete;
  RunHistory& operator=(const RunHistory&) = delete;
  ~RunHistory();

  // Prunes, then makes the run's folder, with the run's time and templates on the disk.
  // False, with the system's words, when that cannot be done.
  bool Begin(const std::vector<std::string>& templates, std::string* error);
  // Writes, unsynced, the previous content of each target that `replacements` will replace
  // (both in the same order, each replacement with its identity as CopyAttributes set it).
  // False, with the system's words, when it cannot be written.
  bool KeepBatch(const std::vector<const ReadTarget*>& targets,
                 const std::vector<const TemporaryFile*>& replacements, std::string* error);
  // The files KeepBatch wrote, to be made durable with the batch's own.
  std::vector<const TemporaryFile*> BatchFiles() const;
  // After the batch's renames: the `index`-th target kept took its new content, and stood
  // `after` just then (no links where that is not known).
  void Replaced(std::size_t index, const FileIdentity& after);
  // Records what the batch's renames left, and keeps its files when any target was
  // replaced; otherwise they go.
  void EndBatch();
  // A file of the run's folder, for SyncNames; empty when nothing was kept.
  std::string AnyFile() const;

 private:
  struct Batch;

  FileSystem& file_system_;
  const std::string folder_;
  const HistoryLimits limits_;
  std::string run_folder_;
  std::size_t batches_ = 0;
  std::size_t kept_ = 0;
  std::unique_ptr<Batch> batch_;
};

}  // namespace quillmere
