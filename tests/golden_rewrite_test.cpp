// One rewrite, checked on every system against the same golden file: the Linux and the
// Windows build must give the very same bytes, whatever line ends the target came with.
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

}  // namespace
}  // namespace quillmere
