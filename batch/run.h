// The batch run: every target gets the assignments of every template and is rewritten.
// The window and the command line drive this one piece, so both give the same files.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

class Patch;

// Receives everything a run wants the user to see, in order, on the caller's thread.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // `done` of `total` steps: first (0, total), then one step before each template and target.
  virtual void Progress(int done, int total) = 0;
  virtual void StatusText(const std::string& text) = 0;
  // A template or target that is not a valid patch; a target so reported is left untouched.
  virtual void ReadError(const std::string& path) = 0;
  // A target whose rewrite failed; the file is as it was.
  virtual void WriteError(const std::string& path) = 0;
  // A target's record after every template was applied, just before it is (or, in a run
  // that writes nothing, would be) written.
  virtual void Merged(const std::string& /*path*/, const Patch& /*target*/) {}
};

// The index of the selected assign item: 0 controllers, 1 knobs, 2 both, -1 none.
// Controllers are transferred unless the mode is 1, knobs unless it is 0.
struct RunOptions {
  int assign_mode = 0;
  // Drops the targets' own assignments of the transferred kinds before the templates apply.
  bool remove_old = true;
  // False: every step but the rewrite, so a caller can show what a run would change.
  bool write_targets = true;
};

// Loads every template, then merges them in list order (the last wins) into each target and
// rewrites it. Failing files are reported and the run goes on. Every record is released on
// every way out, exceptions included.
void RunAssignment(const std::vector<std::string>& templates,
                   const std::vector<std::string>& targets, const RunOptions& options,
                   RunObserver& observer);

// The run's status texts, in the order it shows them.
inline constexpr const char* kLoadingTemplatesText = "Loading template patch files...";
inline constexpr const char* kAssigningText = "Assigning to patch files...";
inline constexpr const char* kDoneText = "Done.";

}  // namespace quillmere
