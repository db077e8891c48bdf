// What the window shows of a run while it goes: the progress bar, the status line, and a
// box for each failing file, until the user asks for no more in this run. The window keeps
// answering, and its Stop button ends the run between two batches.
#pragma once

#include <set>
#include <string>

#include "run.h"

namespace quillmere {

class TForm1;

class WindowRunObserver : public RunObserver {
 public:
  // `form` must outlive the observer, and `known_invalid` too: files a forecast already
  // named as not valid, which get no box, only a count.
  explicit WindowRunObserver(TForm1& form, const std::set<std::string>& known_invalid = {})
      : form_(form), known_invalid_(known_invalid) {}

  void Progress(int done, int total) override;
  void StatusText(const std::string& text) override;
  void ReadError(const std::string& path, const std::string& reason) override;
  void WriteError(const std::string& path, const std::string& reason) override;
  bool ShouldStop() override;

  // True once the user checked "Do not show further errors in this run" in a box.
  bool quieted() const { return quieted_; }
  // The files of `known_invalid` that the run found not valid, their boxes not shown.
  int known_invalid_found() const { return known_invalid_found_; }

 private:
  TForm1& form_;
  const std::set<std::string>& known_invalid_;
  bool quieted_ = false;
  int known_invalid_found_ = 0;
};

}  // namespace quillmere
