// The undo history: a run that rewrites targets first keeps each one's previous content in
// a folder of its own below one history folder that every front end shares. A batch's
// previous contents are on the disk before any target of the batch is replaced, so after a
// crash the history holds every target that changed. UndoRun puts a run's targets back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backup.h"
#include "file_system.h"
#include "private_files.h"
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

// How much the history keeps: when a run that kept something ends, the oldest runs go until
// at most `runs` are left, holding at most `bytes` together; the run just made always stays.
struct HistoryLimits {
  std::size_t runs = 20;
  std::uint64_t bytes = std::uint64_t{256} * 1024 * 1024;
};

// The reason given for each target of a run, or of a batch, whose history cannot be kept.
std::string HistoryFailureText(const std::string& error);

// Why the history cannot be kept in `folder`, or empty when it can: the folder and every
// folder above it down from the data home ($XDG_DATA_HOME, ~/.local/share) -- or, for a
// folder elsewhere, from the folder holding it -- must be a real folder, not a link, of the
// running user, that no one else can write. A run makes those missing, for the user alone.
std::string HistoryFolderProblem(const std::string& folder);

// One run as the history keeps it.
struct HistoryRun {
  std::string name;           // its folder's name, which UndoRun takes
  std::uint64_t sequence = 0;  // runs are ordered by it, not by their time; 0 in older histories
  std::int64_t started = 0;   // seconds since 1970-01-01 UTC, as the clock said
  std::vector<std::string> templates;
  std::size_t targets = 0;  // rewritten targets kept
  std::size_t left = 0;     // of those, how many no undo has put back yet
  bool undone = false;      // an undo put every one of them back
  std::string damaged;      // why the entry cannot be read as a run; it is then never undone
};

// The runs kept below `folder`, oldest first; none when there is no history yet or the
// folder is not the user's own (HistoryFolderProblem). Nothing in it is followed through a
// link or opened unless it is a regular file.
std::vector<HistoryRun> ListHistory(const std::string& folder);

// What the history says each file last held from a run: the digest of what its newest run
// wrote there, or of what an undo of that run put back; for restore, where the backup keeps
// no such record. The history is read once, at the first question.
WrittenDigestSource HistoryDigests(const std::string& folder);

struct UndoFailure {
  std::string path;
  std::string reason;
  bool changed = false;  // refused as changed after the run, and so kept as it is
};

struct UndoReport {
  std::string run;    // the run undone
  std::string error;  // set when no run was undone at all: none left, none of that name
  std::size_t put_back = 0;
  std::vector<std::string> put_back_files;  // in the order they were put back
  std::vector<UndoFailure> failures;
  std::size_t left = 0;  // the run's targets still not put back after this undo
  bool stopped = false;  // should_stop ended it before every target was tried
};

// What an undo tells as it goes: `progress` after each target tried, of all it will try;
// `should_stop` between two of the run's batches, true ending the undo there, what was put
// back so far recorded. Either may be empty.
struct UndoWatch {
  std::function<void(std::size_t done, std::size_t total)> progress;
  std::function<bool()> should_stop;
};

// Puts back the previous content of every target of the run `run` (empty: the most recent
// run not undone), each through ReadForRewrite and ReplaceIfSame, and records what it put
// back, each with the modification time it had when the run read it. A target changed in
// any way after the run (its own later runs undone aside) is refused unless `force`; one
// that is gone is refused; the others are still put back. A target that already holds its
// previous content counts as put back. Undoing a run again tries only the targets not yet
// put back; the run is undone once none is left.
UndoReport UndoRun(FileSystem& file_system, const std::string& folder, const std::string& run,
                   bool force, const UndoWatch& watch = {});

// A target a batch is about to replace, as the history keeps it.
struct KeptTarget {
  const ReadTarget* read = nullptr;
  const TemporaryFile* replacement = nullptr;  // with its identity as CopyAttributes set it
  std::string written_digest;                  // ContentDigest of the replacement's content
};

// The history of one run as it is written: made at the start, a batch at a time, and
// removed again when the run kept nothing. While it lives, no other run prunes it; when it
// goes having kept something, it prunes the oldest runs to the limits.
class RunHistory {
 public:
  RunHistory(FileSystem& file_system, std::string folder, HistoryLimits limits);
  RunHistory(const RunHistory&) = delete;
  RunHistory& operator=(const RunHistory&) = delete;
  ~RunHistory();

  // Makes the run's folder, with the run's sequence number, time and templates on the disk.
  // False, with the reason, when that cannot be done (HistoryFolderProblem among them).
  [[nodiscard]] bool Begin(const std::vector<std::string>& templates, std::string* error);
  // Writes, unsynced, the previous content of each target and what will replace it.
  // False, with the system's words, when it cannot be written.
  [[nodiscard]] bool KeepBatch(const std::vector<KeptTarget>& targets, std::string* error);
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
  FolderLock run_lock_;  // held while the run lives, so that no other run prunes it
};

}  // namespace quillmere
