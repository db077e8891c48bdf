// What only Windows has: file attributes, files locked by an open handle, and file names
// outside the ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "error_log.h"
#include "file_system.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/windows/";

// The helpers below go through std::filesystem with wide paths, not through the code
// under test, so a name the library mangles cannot be read back by the same mistake.
std::filesystem::path Wide(const std::string& utf8) { return std::filesystem::u8path(utf8); }

std::string ReadWide(const std::string& utf8_path) {
  std::ifstream in(Wide(utf8_path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWide(const std::string& utf8_path, const std::string& bytes) {
  std::ofstream out(Wide(utf8_path), std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.flush()) << utf8_path;
}

std::set<std::string> Utf8Entries(const ScratchFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Wide(folder.path()))) {
    names.insert(entry.path().filename().u8string());
  }
  return names;
}

DWORD Attributes(const std::string& utf8_path) {
  return GetFileAttributesW(Wide(utf8_path).c_str());
}

// Copies the template and target fixtures under the given names and runs an assignment of
// both kinds; returns the errors the run reported. The result must be the golden rewrite
// that golden_rewrite_test.cpp checks on every system.
std::vector<std::string> AssignFixtures(const std::string& template_path,
                                        const std::string& target_path) {
  WriteWide(template_path, ReadBytes(kData + "template.pch"));
  WriteWide(target_path, ReadBytes(kData + "target.pch"));
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  ErrorLog log;
  RunAssignment({template_path}, {target_path}, options, log);
  return log.errors;
}

TEST(WindowsFileSystemTest, NamesOutsideTheAnsiCodePageWork) {
  const std::string golden = ReadBytes(kData + "target_rewritten.pch");
  const char* const kNames[] = {
      "B\xC3\xA4ss \xE2\x80\x93 01.pch",                                // Bäss – 01.pch
      "\xD0\xA1\xD0\xB8\xD0\xBD\xD1\x82\xD0\xB5\xD0\xB7.pch",           // Синтез.pch
      "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB9.pch",                  // 日本 🎹.pch
  };
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    const std::string template_name = std::string("template ") + name;
    EXPECT_TRUE(AssignFixtures(folder.File(template_name), folder.File(name)).empty());
    EXPECT_EQ(golden, ReadWide(folder.File(name)));
    EXPECT_EQ((std::set<std::string>{template_name, name}), Utf8Entries(folder));
  }
}

TEST(WindowsFileSystemTest, TemporaryFileSitsBesideItsFile) {
  ScratchFolder folder;
  const std::string name = "B\xC3\xA4ss.pch";
  std::set<std::string> entries;
  {
    TemporaryFile temporary;
    ASSERT_TRUE(SystemFileSystem().CreateTemporary(folder.File(name), FileIdentity(), nullptr,
                                                   &temporary, nullptr));
    entries = Utf8Entries(folder);
  }  // and gone with its owner
  ASSERT_EQ(1u, entries.size());
  const std::string entry = *entries.begin();
  EXPECT_EQ("." + name + ".quillmere-", entry.substr(0, entry.size() - 6));
  EXPECT_TRUE(Utf8Entries(folder).empty());
}

// Reads `file` as the run does and replaces its content by `bytes`.
bool Replace(const std::string& file, const std::string& bytes) {
  ReadTarget target;
  std::string reason;
  return ReadForRewrite(SystemFileSystem(), file, &target, &reason) &&
         ReplaceFileContent(SystemFileSystem(), target, bytes, "", &reason);
}

TEST(WindowsFileSystemTest, AttributesDecideAndSurvive) {
  const struct {
    const char* name;
    DWORD attributes;
    bool rewritten;
  } kCases[] = {
      {"a plain file is rewritten", FILE_ATTRIBUTE_NORMAL, true},
      {"a read-only file is refused", FILE_ATTRIBUTE_READONLY, false},
      {"a hidden file is rewritten and stays hidden", FILE_ATTRIBUTE_HIDDEN, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string file = folder.File("target.pch");
    WriteWide(file, "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), c.attributes));
    EXPECT_EQ(c.rewritten, Replace(file, "new\r\n"));
    EXPECT_EQ(c.rewritten ? "new\r\n" : "old\r\n", ReadWide(file));
    EXPECT_EQ(c.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              Attributes(file) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(std::set<std::string>{"target.pch"}, Utf8Entries(folder));
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);  // so the folder can go
  }
}

// Windows checks sharing per open handle, so a handle without sharing locks the file out
// exactly as another program's would.
TEST(WindowsFileSystemTest, FileHeldWithoutSharingIsLeftAlone) {
  ScratchFolder folder;
  const std::string file = folder.File("target.pch");
  WriteWide(file, "old\r\n");
  const HANDLE holder = CreateFileW(Wide(file).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, holder);
  EXPECT_FALSE(Replace(file, "new\r\n"));
  CloseHandle(holder);
  EXPECT_EQ("old\r\n", ReadWide(file));
  EXPECT_EQ(std::set<std::string>{"target.pch"}, Utf8Entries(folder));
  // Released, the same file is rewritten: the lock was the only obstacle.
  EXPECT_TRUE(Replace(file, "new\r\n"));
  EXPECT_EQ("new\r\n", ReadWide(file));
}

}  // namespace
}  // namespace quillmere
