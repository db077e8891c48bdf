// A run keeps nothing of its own beyond its lifetime, so runs on two threads of one process
// do not meet, and a copy of the program made by fork while another thread runs has all it
// needs to run its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "error_log.h"
#include "run.h"
#include "run_library.h"

namespace quillmere {
namespace {

// Waits up to `seconds` for `child` to end: its exit status, or -1 when it did not end.
int AwaitChild(pid_t child, int seconds) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (pidfd >= 0) {
    pollfd ended{pidfd, POLLIN, 0};
    const int ready = poll(&ended, 1, seconds * 1000);
    close(pidfd);
    if (ready != 1) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return -1;
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::vector<std::string> Targets(Library& library, const std::string& prefix, int count) {
  std::vector<std::string> targets;
  for (int i = 0; i < count; ++i) targets.push_back(library.Target(prefix + std::to_string(i)));
  return targets;
}

std::size_t Rewrites(const std::vector<std::string>& outcomes) {
  return static_cast<std::size_t>(std::count_if(
      outcomes.begin(), outcomes.end(),
      [](const std::string& outcome) { return outcome.rfind("rewritten ", 0) == 0; }));
}

// Every target rewritten, and each as a run of it alone rewrites it.
void ExpectRewritten(const Library& library, const std::vector<std::string>& targets,
                     const std::string& alone) {
  for (const std::string& target : targets) {
    EXPECT_NE(library.original, ReadBytes(target)) << target;
    EXPECT_EQ(alone, ReadBytes(target)) << target;
  }
}

TEST(RunThreadsTest, TwoRunsAtOnceInOneProcessEachRewriteTheirOwn) {
  Library library;
  const std::string alone_target = library.Target("alone.pch");
  library.Run({alone_target});
  const std::string alone = ReadBytes(alone_target);
  std::vector<std::string> first = Targets(library, "a", 40);
  std::vector<std::string> second = Targets(library, "b", 40);
  std::vector<std::string> first_outcomes;
  std::vector<std::string> second_outcomes;
  std::thread other([&] { first_outcomes = library.Run(first, nullptr, 3); });
  second_outcomes = library.Run(second, nullptr, 5);
  other.join();
  EXPECT_EQ(first.size(), Rewrites(first_outcomes));
  EXPECT_EQ(second.size(), Rewrites(second_outcomes));
  ExpectRewritten(library, first, alone);
  ExpectRewritten(library, second, alone);
  EXPECT_EQ(std::size_t{1 + 1 + 40 + 40}, library.folder.Entries().size())
      << "a temporary file is left";
}

// Each fork lands at some moment of the other thread's batches: none may leave the copy
// waiting for what only the original's threads could give.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMERE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLMERE_ADDRESS_SANITIZER 1
#endif

TEST(RunThreadsTest, ACopyForkedWhileAnotherThreadEndsBatchesRunsToItsEnd) {
#ifdef QUILLMERE_ADDRESS_SANITIZER
  // Seen: the copy's first new thread waits for ever in AddressSanitizer's own allocator,
  // whose lock another thread held at the fork; the library takes no part in that.
  GTEST_SKIP() << "AddressSanitizer's allocator is not safe across a fork of threads";
#endif
  Library library;
  // A run that writes nothing ends a batch for each target, and files that are no patch
  // cost least to read: such runs on a few threads end batches most often.
  std::vector<std::string> busy;
  for (int i = 0; i < 8; ++i) {
    busy.push_back(library.folder.File("junk" + std::to_string(i)));
    WriteBytes(busy.back(), "no patch at all\n");
  }
  const std::vector<std::string> own = Targets(library, "own", 3);
  std::atomic<bool> stop{false};
  std::vector<std::thread> others;
  for (int thread = 0; thread < 4; ++thread) {
    others.emplace_back([&] {
      while (!stop) library.Run(busy, nullptr, 1, false);
    });
  }
  constexpr int kForks = 100;
  int hung = 0;
  int failed = 0;
  for (int fork_number = 0; fork_number < kForks; ++fork_number) {
    const pid_t child = fork();
    if (child == 0) {
      // The copy's own run, of batches of one, ends as every run does.
      for (const std::string& target : own) WriteBytes(target, library.original);
      _exit(Rewrites(library.Run(own, nullptr, 1)) == own.size() ? 0 : 1);
    }
    ASSERT_LT(0, child);
    const int status = AwaitChild(child, 20);
    hung += status == -1 ? 1 : 0;
    failed += status > 0 ? 1 : 0;
    if (hung > 0) break;  // one is enough to tell
  }
  stop = true;
  for (std::thread& other : others) other.join();
  EXPECT_EQ(0, hung) << "of " << kForks << " forks";
  EXPECT_EQ(0, failed) << "of " << kForks << " forks";
}

}  // namespace
}  // namespace quillmere
