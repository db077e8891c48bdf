#include "stop_signals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace quillmere {
namespace {

// A run has threads besides the one that asks, and the signal may arrive on any of them.
std::atomic<int> received_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only store lock-free");

extern "C" void NoteSignal(int signal) { received_signal = signal; }

}  // namespace

#ifdef _WIN32
// Windows has no SIGHUP and no signal masks; Ctrl-C arrives as SIGINT.
void InstallStopSignals() {
  std::signal(SIGINT, NoteSignal);
  std::signal(SIGTERM, NoteSignal);
}
#else
void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a write in hand finishes
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}
#endif

int StopSignal() { return received_signal; }

int StatusForSignal(int signal) { return 128 + signal; }

}  // namespace quillmere
