// A one-line progress bar for a run on a terminal. Redirected output never gets any of it,
// and short runs neither, where it would only flicker.
#pragma once

#include <iosfwd>

namespace quillmere {

// True when the process's standard error is a terminal.
bool StandardErrorIsTerminal();

class ProgressBar {
 public:
  // Runs of at least this many steps are long enough for a bar.
  static constexpr int kLongRunSteps = 25;

  // Draws on `out` only when `terminal` is true.
  ProgressBar(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Redraws the bar at `done` of `total` steps when the run is long.
  void Update(int done, int total);

  // Takes the bar off its line so that other text can be written there; the next Update
  // draws it again. Does nothing when no bar is shown.
  void Clear();

 private:
  std::ostream& out_;
  const bool terminal_;
  bool shown_ = false;
};

}  // namespace quillmere
