// Runs rewriting patches while other programs save the same patches, many times a second,
// by rename and in place: no save may be lost, whenever it lands. The test lasts a few
// seconds; QUILLMERE_SAVE_SECONDS makes it a soak.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "error_log.h"
#include "failing_file_system.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";
constexpr int kFiles = 4;

std::chrono::seconds SaveDuration() {
  const char* seconds = std::getenv("QUILLMERE_SAVE_SECONDS");
  return std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 3);
}

// The patch with a save number of fixed width in its notes, which every rewrite keeps.
std::string Saved(const std::string& patch, long number) {
  char mark[32];
  std::snprintf(mark, sizeof mark, "save %010ld", number);
  return patch + "[Notes]\r\n" + mark + "\r\n[/Notes]\r\n";
}

long SaveNumber(const std::string& bytes) {
  const std::size_t at = bytes.find("save ");
  return at == std::string::npos ? -1 : std::atol(bytes.c_str() + at + 5);
}

// Saves file after file until told to stop; `last` keeps each file's latest save.
class Saver {
 public:
  Saver(std::vector<std::string> files, std::string patch, bool in_place)
      : files_(std::move(files)), patch_(std::move(patch)), in_place_(in_place),
        last_(files_.size(), 0) {}

  void Run(const std::atomic<bool>& stop) {
    for (long number = 1; !stop; ++number) {
      const std::size_t index = static_cast<std::size_t>(number) % files_.size();
      const std::string bytes = Saved(patch_, number);
      if (in_place_ ? WriteInPlace(files_[index], bytes) : WriteAndRename(files_[index], bytes)) {
        last_[index] = number;
        ++saves_;
      }
    }
  }

  const std::vector<long>& last() const { return last_; }
  long saves() const { return saves_; }

 private:
  // Over the old content, then cut to its size, as editors that save in place do.
  static bool WriteInPlace(const std::string& file, const std::string& bytes) {
    const int fd = open(file.c_str(), O_WRONLY);
    if (fd < 0) return false;
    const bool written =
        pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
        ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    close(fd);
    return written;
  }

  static bool WriteAndRename(const std::string& file, const std::string& bytes) {
    const std::string temporary = file.substr(0, file.rfind('/') + 1) + ".saver-temporary";
    WriteBytes(temporary, bytes);
    return std::rename(temporary.c_str(), file.c_str()) == 0;
  }

  const std::vector<std::string> files_;
  const std::string patch_;
  const bool in_place_;
  std::vector<long> last_;
  long saves_ = 0;
};

TEST(ConcurrentSaveTest, NoSaveByAnotherProgramIsLost) {
  ScratchFolder folder;
  const std::string patch = ReadBytes(kData + "target.pch");
  const std::string body = patch.substr(0, patch.find("[Notes]"));
  std::vector<std::string> renamed;
  std::vector<std::string> in_place;
  for (int i = 0; i < kFiles; ++i) {
    std::vector<std::string>& files = i % 2 == 0 ? renamed : in_place;
    const std::string folder_name = folder.File(i % 2 == 0 ? "renamed" : "in place");
    std::filesystem::create_directories(folder_name);
    files.push_back(folder_name + "/patch " + std::to_string(i) + ".pch");
    WriteBytes(files.back(), Saved(body, 0));
  }
  std::vector<std::string> targets = renamed;
  targets.insert(targets.end(), in_place.begin(), in_place.end());

  Saver by_rename(renamed, body, false);
  Saver by_writing(in_place, body, true);
  std::atomic<bool> stop{false};
  std::thread first([&] { by_rename.Run(stop); });
  std::thread second([&] { by_writing.Run(stop); });
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  int runs = 0;
  for (const auto end = std::chrono::steady_clock::now() + SaveDuration();
       std::chrono::steady_clock::now() < end; ++runs) {
    RunLog log;
    RunAssignment({kData + "template_a.pch"}, targets, options, log);
  }
  stop = true;
  first.join();
  second.join();

  std::cout << runs << " runs beside " << by_rename.saves() << " saves by rename and "
            << by_writing.saves() << " in place\n";
  for (const auto* saver : {&by_rename, &by_writing}) {
    const std::vector<std::string>& files = saver == &by_rename ? renamed : in_place;
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(saver->last()[i], SaveNumber(ReadBytes(files[i]))) << files[i];
    }
  }
}

// Two runs at once over one folder, as two `assign -r` would be, each rewriting every target
// with its own template: a run rewrites a target or sees it changed by the other, and no
// temporary file of either is left beside the targets.
TEST(ConcurrentSaveTest, TwoRunsAtOnceLeaveNoTemporaryFile) {
  ScratchFolder folder;
  std::vector<std::string> targets;
  for (int i = 0; i < 32; ++i) {
    targets.push_back(folder.File("patch " + std::to_string(i) + ".pch"));
    WriteBytes(targets.back(), ReadBytes(kData + "target.pch"));
  }
  std::set<std::string> reasons;
  std::mutex reasons_lock;
  const auto end = std::chrono::steady_clock::now() + SaveDuration();
  const auto runs = [&](const std::string& template_path) {
    // What is on the disk does not matter here, only what the runs leave at the names.
    FailingFileSystem file_system;
    file_system.SkipFlushes();
    RunOptions options;
    options.file_system = &file_system;
    while (std::chrono::steady_clock::now() < end) {
      RunLog log;
      RunAssignment({template_path}, targets, options, log);
      const std::lock_guard<std::mutex> lock(reasons_lock);
      for (const std::string& outcome : log.Outcomes()) {
        const std::size_t colon = outcome.find(": ");
        reasons.insert(colon == std::string::npos ? outcome.substr(0, outcome.find(' '))
                                                  : outcome.substr(colon + 2));
      }
    }
  };
  std::thread first(runs, kData + "template_a.pch");
  std::thread second(runs, kData + "template_b.pch");
  first.join();
  second.join();
  std::set<std::string> names;
  for (const std::string& target : targets) names.insert(target.substr(target.rfind('/') + 1));
  EXPECT_EQ(names, folder.Entries());
  for (const std::string& reason : reasons) {
    EXPECT_TRUE(reason == "rewritten" || reason == "unchanged" ||
                reason == "the file changed after it was read")
        << reason;
  }
}

}  // namespace
}  // namespace quillmere
