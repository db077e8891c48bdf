/*
 * Draws a progress bar by overwriting one terminal line, and erases it before other text is
 * written there. Update and Clear share shown_, so Clear writes nothing unless a bar is on the
 * line.
 */
#include "progress_bar.h"

#include <ostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quillmere {
namespace {

constexpr int kBarWidth = 40;

// "[########........] 12/40", as wide as the widest count it can show.
std::string BarText(int done, int total) {
  // Rounded down: 10 of 30 steps fill 10 * 40 / 30 = 13 cells, and a total of 0 fills the bar.
  // `done` must stay within 0 to `total`, since both string lengths below are cast to an unsigned
  // size.
  const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  const std::string widest = std::to_string(total) + "/" + std::to_string(total);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + count +
         std::string(widest.size() - count.size(), ' ');
}

}  // namespace

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(2) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

void ProgressBar::Update(int done, int total) {
  if (!terminal_ || total < kLongRunSteps) return;
  out_ << '\r' << BarText(done, total) << std::flush;
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  out_ << "\r\x1b[K" << std::flush;  // carriage return, then erase to the end of the line
  shown_ = false;
}

}  // namespace quillmere
