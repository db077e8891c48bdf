// The batch run: every target gets the assignments of every template and is rewritten.
// The window and the command line drive this one piece, so both give the same files.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "history.h"
#include "patch.h"
#include "prepared_template.h"
#include "translatable.h"

namespace quillmere {

class FileSystem;
class Patch;
struct BackupPlan;
struct ChangeReport;
struct TransferTrace;

// Which assignments a run transfers. The values are the window's radio-group indices and
// the stored setting; kNone is a group with nothing selected, which transfers both.
enum class AssignMode { kNone = -1, kControllers = 0, kKnobs = 1, kBoth = 2 };

// Every mode a user can pick, by the name the command line gives it, in the window's order.
struct AssignModeName {
  std::string_view name;
  AssignMode mode;
};
inline constexpr AssignModeName kAssignModeNames[] = {
    {"controllers", AssignMode::kControllers},
    {"knobs", AssignMode::kKnobs},
    {"both", AssignMode::kBoth},
};

constexpr bool TransfersCtrl(AssignMode mode) { return mode != AssignMode::kKnobs; }
constexpr bool TransfersKnobs(AssignMode mode) { return mode != AssignMode::kControllers; }

// Receives everything a run wants the user to see, in order, on the caller's thread.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // `done` of `total` steps: first (0, total), then one step before each template and target.
  virtual void Progress(int done, int total) = 0;
  virtual void StatusText(const std::string& text) = 0;
  // A template or target that is not a valid patch; a target so reported is left untouched.
  // `reason` says why in a few words, or is empty when the content itself is not a patch.
  virtual void ReadError(const std::string& path, const std::string& reason) = 0;
  // A target whose rewrite failed (or, in a run that writes nothing, would fail); the file
  // is as it was. `reason` says why in a few words.
  virtual void WriteError(const std::string& path, const std::string& reason) = 0;
  // A template read as valid, with the record the run takes its assignments from.
  virtual void TemplateLoaded(const std::string& /*path*/, const Patch& /*record*/) {}
  // In a run that pairs modules by role or type, just before Merged: each pair a template
  // made in the target, in the order of the templates; never called with none.
  virtual void PairedByType(const std::string& /*path*/, const Patch& /*target*/,
                            const std::vector<TypePair>& /*pairs*/) {}
  // Just before Merged: the places whose numbers the templates gave, and what they took.
  virtual void NumbersGiven(const std::string& /*path*/, const Patch& /*target*/,
                            const TransferTrace& /*trace*/) {}
  // True: Merged is given what each target's rewrite changes. Asked once, before the targets.
  virtual bool WantsChanges() { return false; }
  // A target's record after every template was applied, with the bytes it was read from,
  // just before it is (or, in a run that writes nothing, would be) written. `changes`: what
  // the run's rewrite of it changes, when WantsChanges and the file can be rewritten; else null.
  virtual void Merged(const std::string& /*path*/, const Patch& /*target*/,
                      std::string_view /*file_bytes*/, const ChangeReport* /*changes*/) {}
  // A target that was (or would be) rewritten with new content; `backup` is what became (or
  // would become) of its previous content, kNone in a run that keeps no backups.
  virtual void Rewritten(const std::string& /*path*/, const BackupPlan& /*backup*/) {}
  // A target whose new content equals its old: it is left as it is and counts as done.
  virtual void Unchanged(const std::string& /*path*/) {}
  // At the run's end, or a stop: the targets reported rewritten hold their new content, but
  // the system could not make their new names survive a power cut.
  virtual void RenamesNotDurable() {}
  // Asked between two targets; true ends the run there, with nothing left half done.
  virtual bool ShouldStop() { return false; }
};

struct RunOptions {
  AssignMode assign_mode = AssignMode::kControllers;
  // Drops the targets' own assignments of the transferred kinds before the templates apply.
  // Kept, a template's number still wins over the target's other uses of it (patch.h).
  bool remove_old = true;
  // Which template modules give a target module their assignments (patch.h).
  MatchRule match_rule = MatchRule::kNames;
  // The player's corrections of the pairs made by role or type, by target path as the run
  // is given it (PairChoice in prepared_template.h).
  std::map<std::string, std::vector<PairChoice>> pair_choices;
  // False: every step but the rewrite, so a caller can show what a run would change.
  bool write_targets = true;
  // Keeps each rewritten target's previous content beside it as NAME~, unless an earlier
  // run's backup is there.
  bool keep_backups = false;
  // The files read and written; the running system's when null.
  FileSystem* file_system = nullptr;
  // At most this many targets' new files are made durable in one step, and no more than
  // the file system lets a run hold open; 1 rewrites them one at a time. Files and observer
  // calls are the same either way.
  std::size_t batch_targets = 256;
  // A run that writes keeps each rewritten target's previous content below this folder
  // (history.h) for UndoRun; empty keeps none. A history that cannot be written rewrites
  // nothing: each target that would have been rewritten is a write error saying why.
  std::string history_folder;
  HistoryLimits history_limits;
};

// How a run ended.
enum class RunEnd {
  kFinished,
  kStopped,           // the observer stopped it before its end
  kTemplateNotValid,  // a template is not a valid patch: no target was read or touched
};

// Loads every template, then merges them in list order (the last wins) into each target and
// rewrites it. A template that is not valid is reported, every template is still checked,
// and then the run ends at once: the progress back to 0, the status kDoneText. A failing
// target is reported and the run goes on. Every record is released on every way out.
RunEnd RunAssignment(const std::vector<std::string>& templates,
                     const std::vector<std::string>& targets, const RunOptions& options,
                     RunObserver& observer);

// The summary of a run that found an invalid template.
inline constexpr const char* kTemplateNotValidText =
    "No target was handled, as a template is not a valid patch.";

// The run's status texts, in the order it shows them.
inline constexpr const char* kLoadingTemplatesText =
    QUILLMERE_TRANSLATE_NOOP("Library", "Loading template patch files…");
inline constexpr const char* kAssigningText =
    QUILLMERE_TRANSLATE_NOOP("Library", "Assigning to patch files…");
inline constexpr const char* kDoneText = QUILLMERE_TRANSLATE_NOOP("Library", "Done.");

}  // namespace quillmere
