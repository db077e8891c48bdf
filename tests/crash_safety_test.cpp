// quillmere-cli killed with SIGKILL at random moments of a run: every target is afterwards
// either exactly what it was or exactly what an uninterrupted run makes of it, and what a
// kill leaves behind is a temporary file whose name says what it is. The seed of the kill
// moments is printed; QUILLMERE_CRASH_SEED set to it draws the same moments again.
#include <gtest/gtest.h>
#include <signal.h>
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
#include <string>
#include <thread>
#include <vector>

#include "generated_patch.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

constexpr int kTargets = 300;
constexpr int kTrials = 10;

// Starts `quillmere-cli assign` on the targets with its output thrown away.
pid_t StartAssign(const std::string& template_path, const std::vector<std::string>& targets) {
  std::vector<std::string> words = {QUILLMERE_CLI, "assign", "-t", template_path,
                                    "--mode",      "both",   "--"};
  words.insert(words.end(), targets.begin(), targets.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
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

  ScratchFolder folder_;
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

  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole_run).count());
  const std::regex temporary_name(R"(\.target\d+\.pch\.quillmere-[A-Za-z0-9]{6})");
  int killed_midway = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    ResetTargets();
    const pid_t child = StartAssign(template_path_, targets_);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    Wait(child);
    int old_count = 0;
    for (const std::string& target : targets_) {
      const std::string bytes = ReadBytes(target);
      if (bytes == original_) ++old_count;
      EXPECT_TRUE(bytes == original_ || bytes == rewritten)
          << target << ": " << bytes.size() << " bytes";
    }
    if (old_count > 0 && old_count < kTargets) ++killed_midway;
    for (const std::string& name : folder_.Entries("targets")) {
      if (name.rfind("target", 0) == 0) continue;
      EXPECT_TRUE(std::regex_match(name, temporary_name)) << name;
      std::filesystem::remove(folder_.File("targets/" + name));
    }
  }
  // Kills that all land before the first or after the last rewrite would prove nothing.
  EXPECT_GT(killed_midway, 0);
}

}  // namespace
}  // namespace quillmere
