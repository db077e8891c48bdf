// A rewrite whose steps after the exchange of names fail: the file the exchange displaced,
// the version that was read, stays beside the target under its temporary name and is named
// in the reason, never removed with that name. The two system calls fail once each, on cue,
// by standing in for the C library's own in this test program.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_system.h"

namespace {

// After the first exchange once armed, the next unlinkat and the next renameat2 fail.
bool armed = false;
bool exchanged = false;
int failures_left = 0;

bool FailsNow() {
  if (!exchanged || failures_left == 0) return false;
  --failures_left;
  errno = EIO;
  return true;
}

}  // namespace

extern "C" int renameat2(int old_folder, const char* old_name, int new_folder, const char* new_name,
                         unsigned int flags) {
  using Real = int (*)(int, const char*, int, const char*, unsigned int);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat2"));
  if (FailsNow()) return -1;
  const int result = real(old_folder, old_name, new_folder, new_name, flags);
  if (result == 0 && armed && (flags & RENAME_EXCHANGE) != 0 && !exchanged) {
    exchanged = true;
    failures_left = 2;
  }
  return result;
}

extern "C" int unlinkat(int folder, const char* name, int flags) {
  using Real = int (*)(int, const char*, int);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "unlinkat"));
  if (FailsNow()) return -1;
  return real(folder, name, flags);
}

namespace quillmere {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DisplacedKeptTest, AnOriginalThatCanBeNeitherPutAsideNorBackStaysBesideTheTarget) {
  std::string folder_name = (fs::temp_directory_path() / "quillmere-displaced-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder_name.data()), nullptr);
  const fs::path folder(folder_name);
  const fs::path patch = folder / "Bass 01.pch";
  std::ofstream(patch, std::ios::binary) << "what the player had\r\n";

  FileSystem& file_system = SystemFileSystem();
  ReadTarget target;
  std::string reason;
  ASSERT_TRUE(ReadForRewrite(file_system, patch.string(), &target, &reason)) << reason;
  armed = true;
  const bool replaced = ReplaceFileContent(file_system, target, "new content\r\n", "", &reason);
  armed = false;
  ASSERT_TRUE(exchanged) << "the exchange was not reached: " << reason;
  EXPECT_EQ(failures_left, 0);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(Contents(patch), "new content\r\n");
  fs::path kept;
  int others = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path() == patch) continue;
    kept = entry.path();
    ++others;
  }
  ASSERT_EQ(others, 1) << reason;
  EXPECT_EQ(Contents(kept), "what the player had\r\n");
  EXPECT_NE(reason.find(kept.string()), std::string::npos) << reason;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace quillmere
