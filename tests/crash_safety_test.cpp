// quillmere-cli killed with SIGKILL at random moments of a run, and once a random number of
// targets has been replaced: every target is afterwards either exactly what it was or exactly
// what an uninterrupted run makes of it, what a kill leaves behind is a temporary file whose
// name says what it is, and `undo` puts back every target that changed. The seed of the kill
// moments is printed; QUILLMERE_CRASH_SEED set to it draws the same moments again. Also `undo`
// and its history as a user sees them.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "generated_patch.h"
#include "history.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

constexpr int kTargets = 300;
constexpr int kTrials = 10;

// Starts quillmere-cli with `args`, its output going to the files named.
pid_t StartCli(std::vector<std::string> args, const std::string& out = "/dev/null",
               const std::string& err = "/dev/null") {
  args.insert(args.begin(), QUILLMERE_CLI);
  std::vector<char*> argv;
  for (std::string& word : args) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    freopen(out.c_str(), "w", stdout);
    freopen(err.c_str(), "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Starts `quillmere-cli assign` on the targets with its output thrown away.
pid_t StartAssign(const std::string& template_path, const std::vector<std::string>& targets) {
  std::vector<std::string> args = {"assign", "-t", template_path, "--mode", "both", "--"};
  args.insert(args.end(), targets.begin(), targets.end());
  return StartCli(args);
}

// QUILLMERE_CRASH_SEED when set, else a new seed; false when it is set to no such number.
// The moments drawn scale with how long a whole run takes, so they repeat only as closely
// as that does.
bool CrashSeed(unsigned* seed) {
  const char* given = std::getenv("QUILLMERE_CRASH_SEED");
  if (given == nullptr || *given == '\0') {
    *seed = std::random_device()();
    return true;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(given, &end, 10);
  *seed = static_cast<unsigned>(value);
  return errno == 0 && *end == '\0' && value <= std::numeric_limits<unsigned>::max();
}

int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Sees targets replaced in a folder: each replace puts a new file at a target's name.
class ReplaceWatch {
 public:
  explicit ReplaceWatch(const std::string& folder)
      : events_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (events_ < 0 || inotify_add_watch(events_, folder.c_str(), IN_MOVED_TO) < 0) {
      throw std::runtime_error("cannot watch " + folder);
    }
  }
  ~ReplaceWatch() { close(events_); }
  ReplaceWatch(const ReplaceWatch&) = delete;
  ReplaceWatch& operator=(const ReplaceWatch&) = delete;

  // Returns once `count` targets have been replaced, or `child` has ended before that.
  void AwaitReplaces(pid_t child, int count) {
    // Debian 12's C library declares pidfd_open without C linkage.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (ended < 0) throw std::runtime_error("cannot watch the run's process");
    const std::regex target_name(R"(target\d+\.pch)");
    int replaced = 0;
    pollfd waits[] = {{events_, POLLIN, 0}, {ended, POLLIN, 0}};
    while (replaced < count && poll(waits, 2, -1) >= 0 && (waits[1].revents & POLLIN) == 0) {
      alignas(inotify_event) char buffer[4096];
      const ssize_t size = read(events_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::regex_match(event->name, target_name)) ++replaced;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    close(ended);
  }

 private:
  int events_;
};

// Each test's runs keep their undo history in its own scratch folder.
class ScratchHistory {
 public:
  explicit ScratchHistory(const ScratchFolder& folder) {
    setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
  }
  ~ScratchHistory() { unsetenv("XDG_DATA_HOME"); }
  ScratchHistory(const ScratchHistory&) = delete;
  ScratchHistory& operator=(const ScratchHistory&) = delete;
};

class CrashSafetyTest : public testing::Test {
 protected:
  void SetUp() override {
    template_path_ = folder_.File("template.pch");
    WriteBytes(template_path_, GeneratedPatch(100, 1));
    for (int i = 0; i < kTargets; ++i) {
      targets_.push_back(folder_.File("targets/target" + std::to_string(i) + ".pch"));
    }
    std::filesystem::create_directory(folder_.File("targets"));
  }

  void ResetTargets() {
    for (const std::string& target : targets_) WriteBytes(target, original_);
  }

  // Runs `quillmere-cli undo` and waits for it.
  int Undo() const { return Wait(StartCli({"undo"})); }

  ScratchFolder folder_;
  const ScratchHistory history_{folder_};
  std::string template_path_;
  std::vector<std::string> targets_;
  const std::string original_ = GeneratedPatch();
};

TEST_F(CrashSafetyTest, EveryTargetIsOldOrNewAfterAKill) {
  unsigned seed = 0;
  ASSERT_TRUE(CrashSeed(&seed)) << "QUILLMERE_CRASH_SEED is no seed";
  std::cout << "kill moments from seed " << seed << " (QUILLMERE_CRASH_SEED=" << seed
            << " repeats them)" << std::endl;
  SCOPED_TRACE("seed " + std::to_string(seed));
  ResetTargets();
  const auto start = std::chrono::steady_clock::now();
  const int status = Wait(StartAssign(template_path_, targets_));
  const auto whole_run = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const std::string rewritten = ReadBytes(targets_.front());
  ASSERT_NE(original_, rewritten) << "the run must change the targets for this to test anything";
  for (const std::string& target : targets_) ASSERT_EQ(rewritten, ReadBytes(target)) << target;
  const int undone = Undo();
  ASSERT_TRUE(WIFEXITED(undone) && WEXITSTATUS(undone) == 0) << "status " << undone;
  for (const std::string& target : targets_) ASSERT_EQ(original_, ReadBytes(target)) << target;

  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole_run).count());
  // Half the kills come once this many targets are replaced, so some surely land mid-run
  // however long the first run took beside the others.
  std::uniform_int_distribution<int> replaces(1, kTargets / 2);
  const std::regex temporary_name(R"(\.target\d+\.pch\.quillmere-[A-Za-z0-9]{6})");
  int killed_midway = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    ResetTargets();
    ReplaceWatch watch(folder_.File("targets"));
    const pid_t child = StartAssign(template_path_, targets_);
    int replaced_before_kill = 0;
    if (trial % 2 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    } else {
      replaced_before_kill = replaces(random);
      watch.AwaitReplaces(child, replaced_before_kill);
    }
    kill(child, SIGKILL);
    Wait(child);
    int old_count = 0;
    for (const std::string& target : targets_) {
      const std::string bytes = ReadBytes(target);
      if (bytes == original_) ++old_count;
      EXPECT_TRUE(bytes == original_ || bytes == rewritten)
          << target << ": " << bytes.size() << " bytes";
    }
    EXPECT_LE(old_count, kTargets - replaced_before_kill) << "a kill undid a replace";
    if (old_count > 0 && old_count < kTargets) ++killed_midway;
    for (const std::string& name : folder_.Entries("targets")) {
      if (name.rfind("target", 0) == 0) continue;
      EXPECT_TRUE(std::regex_match(name, temporary_name)) << name;
      std::filesystem::remove(folder_.File("targets/" + name));
    }
    // The history of every target that changed was on the disk before its rename.
    Undo();
    for (const std::string& target : targets_) {
      EXPECT_EQ(original_, ReadBytes(target)) << target << " after undo";
    }
  }
  // Kills that all land before the first or after the last rewrite would prove nothing.
  EXPECT_GT(killed_midway, 0);
}

struct CliOutput {
  int status = -1;
  std::string out;
  std::string err;
};

class CliUndoTest : public testing::Test {
 protected:
  CliOutput Cli(const std::vector<std::string>& args) const {
    const std::string out = folder_.File("out");
    const std::string err = folder_.File("err");
    const int status = Wait(StartCli(args, out, err));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  }

  ScratchFolder folder_;
  const ScratchHistory history_{folder_};
};

TEST_F(CliUndoTest, UndoListsAndPutsBackTheRunsKept) {
  const std::string template_path = folder_.File("template.pch");
  const std::string edited = folder_.File("edited.pch");
  const std::string kept = folder_.File("kept.pch");
  const std::string original = GeneratedPatch();
  WriteBytes(template_path, GeneratedPatch(100, 1));
  WriteBytes(edited, original);
  WriteBytes(kept, original);
  const std::vector<std::string> assign = {"assign", "-t", template_path, edited, kept};
  ASSERT_EQ(0, Cli(assign).status);
  const std::string rewritten = ReadBytes(kept);
  ASSERT_NE(original, rewritten);
  const std::vector<HistoryRun> runs = ListHistory(DefaultHistoryFolder());
  ASSERT_EQ(1u, runs.size());
  const std::string run = runs[0].name;
  const std::string listed = run + R"(  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d  2 patches)";
  const std::string templates = "\n  template " + template_path + "\n";
  const CliOutput list = Cli({"undo", "--list"});
  EXPECT_EQ(0, list.status);
  EXPECT_TRUE(std::regex_match(list.out, std::regex(listed + templates))) << list.out;

  AwaitLaterChangeTime(edited);
  WriteBytes(edited, "edited after the run");
  const CliOutput refused = Cli({"undo"});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ("Unable to undo the run for file: " + edited +
                "\n  the file was changed after the run\n",
            refused.err);
  EXPECT_EQ("Patches put back: 1, failed: 1\n", refused.out);
  EXPECT_EQ(original, ReadBytes(kept));
  EXPECT_EQ("edited after the run", ReadBytes(edited));

  // Partly undone, the run is still the one a plain undo takes, for what is left of it.
  const CliOutput again = Cli({"undo"});
  EXPECT_EQ(1, again.status);
  EXPECT_EQ(refused.err, again.err);
  EXPECT_EQ("Patches put back: 0, failed: 1\n", again.out);

  // A run without history leaves the list as it was.
  ASSERT_EQ(0, Cli({"assign", "--no-history", "-t", template_path, kept}).status);
  EXPECT_EQ(rewritten, ReadBytes(kept));
  const CliOutput undone_list = Cli({"undo", "--list"});
  EXPECT_TRUE(std::regex_match(undone_list.out,
                               std::regex(listed + ", partly undone: 1 patch left" + templates)))
      << undone_list.out;

  const CliOutput forced = Cli({"undo", "--force", run});
  EXPECT_EQ(0, forced.status) << forced.err;
  EXPECT_EQ("", forced.err);
  EXPECT_EQ("Patches put back: 1, failed: 0\n", forced.out);
  EXPECT_EQ(original, ReadBytes(edited));
  EXPECT_EQ(rewritten, ReadBytes(kept));
}

}  // namespace
}  // namespace quillmere
