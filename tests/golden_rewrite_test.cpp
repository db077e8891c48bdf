// Runs checked on every system against golden files: the Linux and the Windows build must
// give the very same bytes, whatever line ends the target came with, in every mode.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "error_log.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

// target.pch has LF lines, one CR LF, non-ASCII bytes and a closing Ctrl-Z (kept as it is);
// target_rewritten.pch is what the Linux build made of it with template.pch, both kinds
// copied and the target's own dropped. A deliberate change to the writer renews it.
const std::string kData = QUILLMERE_TEST_DATA "/windows/";

TEST(GoldenRewriteTest, EverySystemWritesTheSameBytes) {
  const std::string golden = ReadBytes(kData + "target_rewritten.pch");
  ASSERT_FALSE(golden.empty());
  ScratchFolder folder;
  WriteBytes(folder.File("template.pch"), ReadBytes(kData + "template.pch"));
  WriteBytes(folder.File("target.pch"), ReadBytes(kData + "target.pch"));
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  ErrorLog log;
  RunAssignment({folder.File("template.pch")}, {folder.File("target.pch")}, options, log);
  EXPECT_EQ(std::vector<std::string>{}, log.errors);
  EXPECT_EQ(golden, ReadBytes(folder.File("target.pch")));
  EXPECT_EQ((std::set<std::string>{"template.pch", "target.pch"}), folder.Entries());
}

// run/target.pch has LF and CR LF lines and CR bytes inside a number, a name and a kept line;
// run/MODE_OLD.expected is what a run made of it with cli/template_a.pch and then
// cli/template_b.pch, which both assign to its filter. A deliberate change renews them.
const std::string kRunData = QUILLMERE_TEST_DATA "/run/";
const std::string kTemplates = QUILLMERE_TEST_DATA "/cli/";

TEST(GoldenRewriteTest, EachModeTakesItsKindsFromTemplatesAndTarget) {
  const struct {
    const char* golden;
    AssignMode mode;
    bool remove_old;
  } kCases[] = {
      {"controllers_kept", AssignMode::kControllers, false},
      {"controllers_removed", AssignMode::kControllers, true},
      {"knobs_kept", AssignMode::kKnobs, false},
      {"knobs_removed", AssignMode::kKnobs, true},
      {"both_kept", AssignMode::kBoth, false},
      {"both_removed", AssignMode::kBoth, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = ReadBytes(kRunData + c.golden + ".expected");
    ASSERT_FALSE(golden.empty());
    ScratchFolder folder;
    WriteBytes(folder.File("a.pch"), ReadBytes(kTemplates + "template_a.pch"));
    WriteBytes(folder.File("b.pch"), ReadBytes(kTemplates + "template_b.pch"));
    WriteBytes(folder.File("target.pch"), ReadBytes(kRunData + "target.pch"));
    RunOptions options;
    options.assign_mode = c.mode;
    options.remove_old = c.remove_old;
    ErrorLog log;
    RunAssignment({folder.File("a.pch"), folder.File("b.pch")}, {folder.File("target.pch")},
                  options, log);
    EXPECT_EQ(std::vector<std::string>{}, log.errors);
    EXPECT_EQ(golden, ReadBytes(folder.File("target.pch")));
  }
}

}  // namespace
}  // namespace quillmere
