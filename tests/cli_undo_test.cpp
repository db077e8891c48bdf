// `quillmere-cli undo` as a user would need it: a run with the wrong template over a whole
// library, another after it, and the way back, run by run, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Runs the command-line program as a child process over scratch folders and compares what it
// leaves on disk with bytes read before. The fixture points XDG_DATA_HOME at a folder of its own,
// so an undo sees just the runs that earlier calls in the same test recorded. Each test therefore
// depends on its order of calls: assign runs build the history, and undo then works back through
// it from the newest. Tests over the real patches skip when those are absent.
const std::string kData = QUILLMERE_TEST_DATA "/cli/";

CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), QUILLMERE_CLI);
  return RunProgram(std::move(args));
}

// A final newline adds no empty line: "a\nb\n" gives "b". Empty text gives an empty string.
std::string LastLine(const std::string& text) {
  std::string line;
  std::istringstream lines(text);
  for (std::string next; std::getline(lines, next);) line = next;
  return line;
}

// Every file below `folder` with its bytes.
using Library = std::map<std::string, std::string>;
// Keys are full paths, so two snapshots are equal only when the same files exist with the same
// bytes; a stray file left in the library shows as a difference. Permissions are not recorded and
// need their own check.
Library Snapshot(const std::string& folder) {
  Library files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  }
  return files;
}

// A test's own history folder, which every program it runs shares, as a user's runs do.
class CliUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* earlier = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (earlier != nullptr) earlier_ = earlier;
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset and one that was empty both end up unset here; the XDG convention
    // treats the two alike.
    if (earlier_.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", earlier_.c_str(), 1);
    }
  }

  // The real patches in bank folders below `folder`, some of them private (mode 0600).
  static bool CopyRealLibrary(const std::string& folder) {
    const fs::path corpus = QUILLMERE_REAL_CORPUS;
    if (!fs::is_directory(corpus)) return false;
    int n = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
      if (entry.path().extension() != ".pch") continue;
      // n counts copied patches only, so the folders fill in turn: patches 0, 1, 2, 3 go to banks
      // 0, 1, 2, 0. Private modes alternate, so patch 0 is 0600 and patch 3, in the same bank, is
      // 0644.
      const fs::path bank = fs::path(folder) / ("bank " + std::to_string(n % 3));
      fs::create_directories(bank);
      const std::string copy = (bank / entry.path().filename()).string();
      WriteBytes(copy, ReadBytes(entry.path().string()));
      chmod(copy.c_str(), n % 2 == 0 ? 0600 : 0644);
      ++n;
    }
    // Fewer than three patches would leave a bank folder missing.
    return n >= 3;
  }

  // Kept apart from folder_, so history files never appear in a snapshot of the library.
  ScratchFolder data_;
  ScratchFolder folder_;

 private:
  std::string earlier_;
};

TEST_F(CliUndoTest, EachUndoTakesTheLibraryOneRunFurtherBack) {
  const std::string library = folder_.File("library");
  if (!CopyRealLibrary(library)) GTEST_SKIP() << "no real patches";
  // Taken before the first run, since a rewrite could change a file's mode without a snapshot
  // showing it.
  std::map<std::string, fs::perms> modes;
  for (const auto& [path, bytes] : Snapshot(library)) modes[path] = fs::status(path).permissions();
  std::vector<Library> states = {Snapshot(library)};
  // The wrong template first: a patch of the library's own, and then another over it.
  std::vector<std::string> templates;
  for (const auto& [path, bytes] : states[0]) {
    if (path.find("Juno6") != std::string::npos || path.find("CS40M") != std::string::npos) {
      templates.push_back(path);
    }
  }
  // Two runs need two templates, and the undo loop below counts on exactly three states.
  if (templates.size() != 2) GTEST_SKIP() << "the real patches are not those expected";
  for (const std::string& chosen : templates) {
    // Copied out of the library because the run rewrites the files there. The second template is
    // read after the first run, so it carries that run's changes.
    WriteBytes(folder_.File("template.pch"), ReadBytes(chosen));
    const CliResult run =
        RunCli({"assign", "--mode", "both", "-t", folder_.File("template.pch"), "-r", library});
    ASSERT_LE(run.status, 1) << run.err;  // a few of the real files are not 3.0 patches
    // Status 1 also stands for a rejected template, so the last line of output tells the two
    // apart.
    ASSERT_NE(kTemplateNotValidText, LastLine(run.out));
    states.push_back(Snapshot(library));
    // Had a run changed nothing, the undo check for it would prove nothing.
    ASSERT_NE(states[states.size() - 2], states.back());
  }

  const CliResult list = RunCli({"undo", "--list"});
  EXPECT_EQ(0, list.status) << list.err;
  EXPECT_NE(std::string::npos, list.out.find("  template " + folder_.File("template.pch")));
  EXPECT_EQ(std::string::npos, list.out.find("undone"));

  for (std::size_t back = 1; back <= 2; ++back) {
    SCOPED_TRACE(back);
    const CliResult undo = RunCli({"undo"});
    EXPECT_EQ(0, undo.status) << undo.err;
    // With three states, the first undo must give states[1], the library between the runs, and the
    // second states[0].
    EXPECT_EQ(states[2 - back], Snapshot(library));
  }
  for (const auto& [path, mode] : modes) EXPECT_EQ(mode, fs::status(path).permissions()) << path;
  // An undone run stays in the list, marked as such, but a further undo passes over it.
  EXPECT_NE(std::string::npos, RunCli({"undo", "--list"}).out.find(", undone"));
  const CliResult none = RunCli({"undo"});
  EXPECT_EQ(1, none.status);
  EXPECT_EQ("quillmere-cli: no run is left to undo\n", none.err);
  EXPECT_EQ(states[0], Snapshot(library));
}

TEST_F(CliUndoTest, AnInvalidTemplateLeavesTheLibraryAndTheHistoryAlone) {
  const std::string library = folder_.File("library");
  if (!CopyRealLibrary(library)) GTEST_SKIP() << "no real patches";
  const Library before = Snapshot(library);
  // The first file exists but is no patch; the second was never created. The bad template follows
  // another one, so the whole list must be checked before any target is rewritten.
  for (const std::string& invalid : {kData + "not_a_patch.pch", folder_.File("mistyped.pch")}) {
    SCOPED_TRACE(invalid);
    const CliResult run = RunCli(
        {"assign", "-t", before.begin()->first, "-t", invalid, "--backup", "-r", library});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(kTemplateNotValidText, LastLine(run.out));
    EXPECT_EQ(0u, run.err.find("File is not a valid Nord Modular 3.0 patch: " + invalid));
    EXPECT_EQ(before, Snapshot(library));
  }
  EXPECT_EQ("No run is kept.\n", RunCli({"undo", "--list"}).out);
}

TEST_F(CliUndoTest, APatchChangedAfterTheRunIsPutBackOnlyWhenForced) {
  const std::string changed = folder_.File("changed.pch");
  const std::string other = folder_.File("other.pch");
  WriteBytes(changed, ReadBytes(kData + "target.pch"));
  WriteBytes(other, ReadBytes(kData + "template_b.pch"));
  const std::string original = ReadBytes(changed);
  const std::string other_before = ReadBytes(other);
  ASSERT_EQ(0, RunCli({"assign", "-t", kData + "template_a.pch", changed, other}).status);
  const std::string listed = RunCli({"undo", "--list"}).out;
  // Only one run is listed, so the text before the first blank is its name.
  const std::string run_name = listed.substr(0, listed.find(' '));
  // File times can be coarse: a write straight after the run might otherwise carry the same change
  // time and look like the run's own.
  AwaitLaterChangeTime(changed);
  WriteBytes(changed, "saved by another program");

  const CliResult refused = RunCli({"undo"});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ("Unable to undo the run for file: " + changed + "\n  the file was changed after the run\n",
            refused.err);
  // Files are judged one by one: the untouched one is put back although the other is refused, and
  // the single failure makes the status 1.
  EXPECT_EQ("Patches put back: 1, failed: 1", LastLine(refused.out));
  EXPECT_EQ("saved by another program", ReadBytes(changed));
  EXPECT_EQ(other_before, ReadBytes(other));

  // The partly undone run can still be named, and the file already put back does not make it fail.
  const CliResult forced = RunCli({"undo", "--force", run_name});
  EXPECT_EQ(0, forced.status) << forced.err;
  EXPECT_EQ(original, ReadBytes(changed));
}

TEST_F(CliUndoTest, ARunWithoutHistoryKeepsNothingToUndo) {
  const std::string target = folder_.File("target.pch");
  WriteBytes(target, ReadBytes(kData + "target.pch"));
  ASSERT_EQ(0, RunCli({"assign", "--no-history", "-t", kData + "template_a.pch", target}).status);
  ASSERT_EQ(0, RunCli({"assign", "--dry-run", "-t", kData + "template_b.pch", target}).status);
  EXPECT_EQ("No run is kept.\n", RunCli({"undo", "--list"}).out);
  // Neither run may even create the folder.
  EXPECT_FALSE(fs::exists(data_.File("Quillmere")));
}

// A history folder that others can write is never used: the run rewrites nothing and says
// how to run without it; undo uses none of what such a folder holds.
TEST_F(CliUndoTest, AHistoryFolderOthersCanWriteIsRefused) {
  const std::string target = folder_.File("target.pch");
  const std::string original = ReadBytes(kData + "target.pch");
  WriteBytes(target, original);
  fs::permissions(data_.path(), fs::perms::all);
  const CliResult refused = RunCli({"assign", "-t", kData + "template_a.pch", target});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ("quillmere-cli: the undo history folder " + data_.File("Quillmere/history") +
                " is not the user's own (the folder " + data_.path() +
                " can be written by other users): use --no-history to run without it\n",
            refused.err);
  EXPECT_EQ(original, ReadBytes(target));
  EXPECT_EQ(1, RunCli({"undo", "--list"}).status);
  EXPECT_FALSE(fs::exists(data_.File("Quillmere")));
  // The same command succeeds with the folder still open to others, so the history alone caused
  // the refusal.
  EXPECT_EQ(0, RunCli({"assign", "--no-history", "-t", kData + "template_a.pch", target}).status);
  EXPECT_NE(original, ReadBytes(target));
}

}  // namespace
}  // namespace quillmere
