// What the window shows of a run while it goes: the progress bar, the status line, and a
// box for each failing file, until the user asks for no more in this run. The window keeps
// answering, and its Stop button ends the run between two batches.
#pragma once

#include <string>

#include "run.h"

namespace quillmere {

class TForm1;

class WindowRunObserver : public RunObserver {
 public:
  // `form` must outlive the observer.
  explicit WindowRunObserver(TForm1& form) : form_(form) {}

  void Progress(int done, int total) override;
  void StatusText(const std::string& text) override;
  void ReadError(const std::string& path, const std::string& reason) override;
  void WriteError(const std::string& path, const std::string& reason) override;
  bool ShouldStop() override;

  // True once the user checked "Do not show further errors in this run" in a box.
  bool quieted() const { return quieted_; }

 private:
  TForm1& form_;
  bool quieted_ = false;
};

}  // namespace quillmere
