/*
 * Passes a run's events on to the form and the form's stop request back to the run. Read and write
 * errors share one flag, so quieting either kind silences both.
 */
#include "window_run_observer.h"

#include <QLabel>

#include "library_text.h"
#include "main_window.h"

namespace quillmere {

void WindowRunObserver::Progress(int done, int total) { form_.ShowProgress(done, total); }

void WindowRunObserver::StatusText(const std::string& text) {
  form_.StatusLabel->setText(TranslateLibraryText(text.c_str()));
}

// The run goes on either way; the report names every failure, shown or not.
void WindowRunObserver::ReadError(const std::string& path, const std::string& reason) {
  // Tested before quieted_, so these files are still counted after the user has asked for no more
  // boxes.
  if (known_invalid_.count(path) != 0) {
    ++known_invalid_found_;
    return;
  }
  if (quieted_) return;
  // The box's answer is kept: once true, no later call reaches this line to reset it.
  quieted_ = form_.ShowRunError(TForm1::FileError::kRead, FromLibraryText(path),
                                FromLibraryText(reason));
}

void WindowRunObserver::WriteError(const std::string& path, const std::string& reason) {
  if (quieted_) return;
  quieted_ = form_.ShowRunError(TForm1::FileError::kWrite, FromLibraryText(path),
                                FromLibraryText(reason));
}

bool WindowRunObserver::ShouldStop() { return form_.StopRequested(); }

}  // namespace quillmere
