// Hostile patch files: every reader gets through them, and a run never touches one that is
// not a valid patch. How long each read takes is measured in bench/, not here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "error_log.h"
#include "file_system.h"
#include "hostile_patches.h"
#include "patch.h"
#include "record_dump.h"
#include "run.h"
#include "scratch_folder.h"
#include "template_file.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

struct Expected {
  bool valid;
  bool stores_anything;
};

// What each hostile file is: a patch or not, and whether the readers find anything in it.
const std::map<std::string, Expected>& Expectations() {
  static const std::map<std::string, Expected> kExpected = {
      {"a name of 1 MB", {true, true}},
      {"a number of 1 MB", {true, true}},
      {"a line of 1 MB in the notes", {true, true}},
      {"100,000 lines", {true, true}},
      {"NUL bytes at every line start", {true, false}},  // no tag line matches
      {"NUL bytes inside lines", {true, true}},
      {"only NUL bytes", {false, false}},
      {"only white space", {false, false}},
      {"numbers of 40 digits", {true, false}},
      {"every index negative", {true, false}},
      {"every section unterminated", {true, true}},
      {"2,000 [ModuleDump] lines", {true, false}},
      {"2,000 [CtrlMapDump] lines", {true, false}},
      {"an empty file", {false, false}},
  };
  return kExpected;
}

RunOptions EveryMapKept() {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.remove_old = false;
  return options;
}

TEST(BadInputTest, ReadersGetThroughHostileFiles) {
  ScratchFolder folder;
  for (const HostilePatch& hostile : HostilePatches()) {
    SCOPED_TRACE(hostile.name);
    const auto expected = Expectations().find(hostile.name);
    ASSERT_NE(expected, Expectations().end()) << "no expectation for this file";
    const std::string path = folder.File("hostile.pch");
    WriteBytes(path, hostile.bytes);
    EXPECT_EQ(expected->second.valid, IsValidPatch(path));
    Patch record;
    ReadWholePatchFile(path, &record);
    std::set<std::string> stored = DumpRecord(record);
    stored.erase("CtrlChanged=1");  // a map section found, even an empty one, stores no number
    stored.erase("KnobChanged=1");
    EXPECT_EQ(expected->second.stores_anything, !stored.empty());
  }
}

TEST(BadInputTest, InvalidTargetIsNeverModified) {
  ScratchFolder folder;
  const std::string template_path = folder.File("template.pch");
  WriteBytes(template_path, HostilePatches().front().bytes);
  for (const HostilePatch& hostile : HostilePatches()) {
    SCOPED_TRACE(hostile.name);
    const std::string target = folder.File("target.pch");
    const std::string bytes = WithoutVersionLine(hostile.bytes);
    WriteBytes(target, bytes);
    ErrorLog observer;
    RunAssignment({template_path}, {target}, EveryMapKept(), observer);
    EXPECT_EQ(std::vector<std::string>{"read " + target}, observer.errors);
    EXPECT_EQ(bytes, ReadBytes(target));
    EXPECT_EQ((std::set<std::string>{"target.pch", "template.pch"}), folder.Entries());
  }
}

// A valid hostile target goes through a run like any other: rewritten as a patch that
// still reads as one, or refused as a whole when it has no place for the new blocks.
TEST(BadInputTest, ValidHostileTargetIsRewrittenOrLeftWhole) {
  ScratchFolder folder;
  for (const HostilePatch& hostile : HostilePatches()) {
    if (!Expectations().at(hostile.name).valid) continue;
    SCOPED_TRACE(hostile.name);
    const std::string target = folder.File("target.pch");
    WriteBytes(target, hostile.bytes);
    ErrorLog observer;
    RunAssignment({}, {target}, EveryMapKept(), observer);
    if (observer.errors.empty()) {
      EXPECT_TRUE(IsValidPatch(target));
    } else {
      EXPECT_EQ(std::vector<std::string>{"write " + target}, observer.errors);
      EXPECT_EQ(hostile.bytes, ReadBytes(target));
    }
    EXPECT_EQ(std::set<std::string>{"target.pch"}, folder.Entries());
  }
}

// The check the window makes of a chosen template turns away exactly what a run does, with
// the same reason: every hostile file, a file that is not there and a folder.
TEST(BadInputTest, TheTemplateCheckTurnsAwayWhatTheRunDoes) {
  ScratchFolder folder;
  std::vector<std::string> paths = {folder.File("missing.pch"), folder.File("folder.pch")};
  fs::create_directory(paths.back());
  for (std::size_t i = 0; i < HostilePatches().size(); ++i) {
    paths.push_back(folder.File("hostile" + std::to_string(i) + ".pch"));
    WriteBytes(paths.back(), HostilePatches()[i].bytes);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    RunLog run;
    RunOptions options;
    options.write_targets = false;
    RunAssignment({path}, {}, options, run);
    std::string bytes;
    std::string reason;
    const bool valid = ReadTemplateFile(SystemFileSystem(), path, &bytes, &reason);
    const bool run_refused = std::find(run.calls.begin(), run.calls.end(),
                                       "read error " + path + ": " + reason) != run.calls.end();
    EXPECT_EQ(!valid, run_refused);
    EXPECT_EQ(valid, reason.empty());
  }
}

}  // namespace
}  // namespace quillmere
