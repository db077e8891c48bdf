/*
 * Checks the text a Patch record produces, first one map block at a time and then as a rewrite of
 * a whole patch. The block tests fill a fresh record and compare exact bytes, which pins the
 * writing order, the dropping of repeated numbers and the part the changed flags play. The rewrite
 * tests pass template text to RewriteText, or a file to WritePatchFile, and check which lines
 * stay, where the new blocks go and when the call refuses. The last test reads real patches,
 * rewrites them and reads the result again, using the helpers above it to predict which
 * assignments survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "patch.h"
#include "patch_stream.h"
#include "scratch_folder.h"
#include "set.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

// The lines of a block or file as the writer must produce them: each one ends with CR LF.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  // An empty list gives an empty string, so a case without lines demands that nothing at all is
  // written, not even a line break.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

enum class Block { kKnob, kCtrl };

// Starts from an empty string, so the result is exactly what the one chosen writer appended and
// can be compared byte for byte.
std::string WriteBlock(const Patch& patch, Block block) {
  std::string out;
  if (block == Block::kKnob) {
    patch.WriteKnobMap(&out);
  } else {
    patch.WriteCtrlMap(&out);
  }
  return out;
}

// Each case changes a new record through its state function and lists the lines it expects,
// without line ends. Fields a case leaves alone must come up as NotSet with the flags off; the
// cases that expect no lines, or only the two tags, depend on that.
TEST(WriteBlockTest, WritesTheBlockOfTheRecordState) {
  const struct {
    const char* name;
    Block block;
    std::function<void(Patch&)> state;
    std::vector<std::string> lines;
  } kCases[] = {
      {"unchanged controller map: not even the tag lines",
       Block::kCtrl,
       [](Patch& p) { p.CtrlMap[0][1][2] = 7; },
       {}},
      {"unchanged knob map with values",
       Block::kKnob,
       [](Patch& p) {
         // KnobChanged stays off here. The flag alone decides whether the block appears, so these
         // two values must leave no trace.
         p.KnobMap[0][1][2] = 7;
         p.KnobSection2[0] = 3;
       },
       {}},
      {"changed knob map, all NotSet: the two tag lines",
       Block::kKnob,
       [](Patch& p) { p.KnobChanged = 1; },
       {"[KnobMapDump]", "[/KnobMapDump]"}},
      {"one controller",
       Block::kCtrl,
       [](Patch& p) {
         p.CtrlChanged = 1;
         p.CtrlMap[0][12][3] = 7;
       },
       {"[CtrlMapDump]", "0 12 3 7", "[/CtrlMapDump]"}},
      {"0 is written like any other value",
       Block::kKnob,
       [](Patch& p) {
         p.KnobChanged = 1;
         // Both places hold 0, and the map is walked before the slots. The result is "1 0 0 0"
         // alone; a line "2 1 2 0" would mean that 0 was not remembered as a number already
         // written.
         p.KnobMap[1][0][0] = 0;
         p.KnobSection2[2] = 0;
       },
       {"[KnobMapDump]", "1 0 0 0", "[/KnobMapDump]"}},
      {"255 is NotSet and never written",
       Block::kCtrl,
       [](Patch& p) {
         p.CtrlChanged = 1;
         p.CtrlMap[0][0][0] = 255;
         p.CtrlSection2[0] = 255;
       },
       {"[CtrlMapDump]", "[/CtrlMapDump]"}},
      {"section, then module, then parameter, then the section-2 slots",
       Block::kCtrl,
       [](Patch& p) {
         p.CtrlChanged = 1;
         // The assignments run in scrambled order, so the expected order can come only from the
         // indexes. A slot is written as "2 1 slot number", which is why slot 0 with 9 comes last
         // as "2 1 0 9".
         p.CtrlSection2[0] = 9;
         p.CtrlMap[1][0][0] = 1;
         p.CtrlMap[0][127][21] = 2;
         p.CtrlMap[0][1][0] = 4;
         p.CtrlMap[0][0][21] = 3;
       },
       {"[CtrlMapDump]", "0 0 21 3", "0 1 0 4", "0 127 21 2", "1 0 0 1", "2 1 0 9",
        "[/CtrlMapDump]"}},
      {"a repeated number keeps its first place only",
       Block::kCtrl,
       [](Patch& p) {
         p.CtrlChanged = 1;
         p.CtrlMap[0][5][2] = 7;
         p.CtrlMap[1][0][0] = 7;
       },
       {"[CtrlMapDump]", "0 5 2 7", "[/CtrlMapDump]"}},
      {"the main map wins over a section-2 slot",
       Block::kCtrl,
       [](Patch& p) {
         p.CtrlChanged = 1;
         // The slot is filled first, yet it loses: what counts is the writing order, in which both
         // sections of the main map come before the slots.
         p.CtrlSection2[1] = 7;
         p.CtrlMap[1][3][0] = 7;
       },
       {"[CtrlMapDump]", "1 3 0 7", "[/CtrlMapDump]"}},
      {"repeats among the section-2 slots",
       Block::kKnob,
       [](Patch& p) {
         p.KnobChanged = 1;
         // The slots hold 5, 6, 5, 6. Slots 0 and 1 are written, and slots 2 and 3 are dropped as
         // repeats, though neither repeat directly follows its first place.
         p.KnobSection2[0] = 5;
         p.KnobSection2[1] = 6;
         p.KnobSection2[2] = 5;
         p.KnobSection2[3] = 6;
       },
       {"[KnobMapDump]", "2 1 0 5", "2 1 1 6", "[/KnobMapDump]"}},
      {"only section-2 slot 3",
       Block::kCtrl,
       [](Patch& p) {
         p.CtrlChanged = 1;
         p.CtrlSection2[3] = 11;
       },
       {"[CtrlMapDump]", "2 1 3 11", "[/CtrlMapDump]"}},
      {"values are unsigned 16-bit numbers",
       Block::kKnob,
       [](Patch& p) {
         p.KnobChanged = 1;
         // As signed 16-bit numbers these would print as -1, -25536 and -32768. The second 40000
         // also shows that repeats are still recognised above 32767, so parameter 2 gets no line.
         p.KnobMap[0][0][0] = 65535;
         p.KnobMap[0][0][1] = 40000;
         p.KnobMap[0][0][2] = 40000;
         p.KnobSection2[0] = 32768;
       },
       {"[KnobMapDump]", "0 0 0 65535", "0 0 1 40000", "2 1 0 32768", "[/KnobMapDump]"}},
      {"the knob block reads only the knob fields",
       Block::kKnob,
       [](Patch& p) {
         // Both flags are on, so a writer that looked at the controller fields would add lines for
         // 1 and 2. With the other flag off, such a mix-up could stay hidden.
         p.KnobChanged = 1;
         p.CtrlChanged = 1;
         p.CtrlMap[0][0][0] = 1;
         p.CtrlSection2[0] = 2;
         p.KnobMap[0][0][1] = 3;
       },
       {"[KnobMapDump]", "0 0 1 3", "[/KnobMapDump]"}},
      {"the controller block reads only the controller fields",
       Block::kCtrl,
       [](Patch& p) {
         p.KnobChanged = 1;
         p.CtrlChanged = 1;
         p.KnobMap[0][0][0] = 1;
         p.KnobSection2[0] = 2;
         p.CtrlSection2[1] = 3;
       },
       {"[CtrlMapDump]", "2 1 1 3", "[/CtrlMapDump]"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new record for each case keeps the flags and numbers of one case from leaking into the
    // next.
    auto patch = std::make_unique<Patch>();
    c.state(*patch);
    EXPECT_EQ(CrLfLines(c.lines), WriteBlock(*patch, c.block));
  }
}

// Number 4 is assigned once in each map. If the two writers shared one memory of the numbers seen,
// the controller block, written second from the same record, would lose its only line.
TEST(WriteBlockTest, TheTwoBlocksRememberTheirNumbersApart) {
  auto patch = std::make_unique<Patch>();
  patch->KnobChanged = 1;
  patch->CtrlChanged = 1;
  patch->KnobMap[0][2][0] = 4;
  patch->CtrlMap[0][2][1] = 4;
  EXPECT_EQ(CrLfLines({"[KnobMapDump]", "0 2 0 4", "[/KnobMapDump]"}),
            WriteBlock(*patch, Block::kKnob));
  EXPECT_EQ(CrLfLines({"[CtrlMapDump]", "0 2 1 4", "[/CtrlMapDump]"}),
            WriteBlock(*patch, Block::kCtrl));
}

TEST(WriteBlockTest, WritesFortyDistinctNumbers) {
  auto patch = std::make_unique<Patch>();
  patch->CtrlChanged = 1;
  std::vector<std::string> lines = {"[CtrlMapDump]"};
  for (int n = 0; n < 40; ++n) {
    // Spreads the numbers over both sections: n = 23 goes to section 1, module 23, parameter 1
    // with number 123. Since 100 + n differs for each n, no line may be dropped as a repeat.
    patch->CtrlMap[n % 2][n][n % 22] = static_cast<std::uint16_t>(100 + n);
  }
  for (int section = 0; section < 2; ++section) {
    // The writer finishes section 0 before section 1, so the even n come first and then the odd
    // ones. Starting at n = section and stepping by 2 picks exactly the n with n % 2 == section.
    for (int n = section; n < 40; n += 2) {
      lines.push_back(std::to_string(section) + " " + std::to_string(n) + " " +
                      std::to_string(n % 22) + " " + std::to_string(100 + n));
    }
  }
  lines.push_back("[/CtrlMapDump]");
  EXPECT_EQ(CrLfLines(lines), WriteBlock(*patch, Block::kCtrl));
}

// The record every golden rewrite uses: both maps changed, one knob number twice.
void AssignSome(Patch& p) {
  p.KnobChanged = 1;
  p.CtrlChanged = 1;
  // The 3 is written at its first place, "0 2 1 3", and dropped at 1 0 4. The knob block then ends
  // with "2 1 0 5", and the controller block holds "0 2 1 7" and "2 1 2 64". The .expected files
  // depend on these values, so a change here means changing them too.
  p.KnobMap[0][2][1] = 3;
  p.KnobMap[1][0][4] = 3;
  p.KnobSection2[0] = 5;
  p.CtrlMap[0][2][1] = 7;
  p.CtrlSection2[2] = 64;
}

// Looks at the pair from both sides: a CR must be followed by LF, and an LF must follow a CR. The
// last byte must be LF as well, so "a\r\nb" fails although its one pair is whole. Empty text
// passes, so a caller that needs content must check for it separately.
bool EveryLineEndsWithCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return text.empty() || text.back() == '\n';
}

std::string Fixture(const std::string& name) {
  return std::string(QUILLMERE_TEST_DATA) + "/rewrite/" + name;
}

// The name is the file stem shared by the .pch and .expected files. The state is a plain function
// pointer, so a lambda used here cannot capture anything.
struct GoldenCase {
  const char* name;
  void (*state)(Patch&);
};

// Each tests/data/rewrite/NAME.pch rewritten from a record in this state is NAME.expected.
const GoldenCase kGoldenCases[] = {
    {"usual_order", AssignSome},         {"lf_only", AssignSome},
    {"no_final_line_break", AssignSome}, {"flags_off", [](Patch&) {}},
    {"name_dump_only", AssignSome},      {"several_anchors", AssignSome},
    {"custom_before_morph", AssignSome}, {"name_dump_trailing_blank", AssignSome},
    {"indented_anchor", AssignSome},     {"skipped_stretches", AssignSome},
};

// Each tests/data/rewrite/NAME.pch, rewritten, gives NAME.expected byte for byte, both in
// memory and on disk.
TEST(RewriteTest, MatchesTheGoldenFiles) {
  ScratchFolder folder;
  for (const auto& c : kGoldenCases) {
    SCOPED_TRACE(c.name);
    const std::string input = ReadBytes(Fixture(std::string(c.name) + ".pch"));
    const std::string expected = ReadBytes(Fixture(std::string(c.name) + ".expected"));
    // Stops at an empty fixture, because an empty expected text could match an empty result and
    // prove nothing.
    ASSERT_FALSE(input.empty());
    ASSERT_FALSE(expected.empty());
    auto patch = std::make_unique<Patch>();
    c.state(*patch);
    std::string out;
    EXPECT_TRUE(patch->RewriteText(input, &out));
    EXPECT_EQ(expected, out);

    const std::string path = folder.File(std::string(c.name) + ".pch");
    // WritePatchFile takes its template from the file it replaces, so the input has to be at that
    // path before the call.
    WriteBytes(path, input);
    EXPECT_TRUE(WritePatchFile(*patch, path));
    EXPECT_EQ(expected, ReadBytes(path));
  }
}

// Takes the stored .expected text as input, not the result of the test above, so it can fail on
// its own. The blocks already in that text must be replaced by identical ones in the same place,
// not added a second time.
TEST(RewriteTest, RewritingItsOwnOutputChangesNothing) {
  for (const auto& c : kGoldenCases) {
    SCOPED_TRACE(c.name);
    const std::string once = ReadBytes(Fixture(std::string(c.name) + ".expected"));
    ASSERT_FALSE(once.empty());
    auto patch = std::make_unique<Patch>();
    c.state(*patch);
    std::string twice;
    EXPECT_TRUE(patch->RewriteText(once, &twice));
    EXPECT_EQ(once, twice);
  }
}

// A record without changed maps writes no block, so only the kept lines show.
std::string RewriteWithoutBlocks(const std::string& bytes) {
  std::string out;
  // The bytes must contain an anchor, or RewriteText returns false and this reports a failure.
  // EXPECT is used because ASSERT works only in functions that return void; the text is therefore
  // returned even after a failure.
  EXPECT_TRUE(std::make_unique<Patch>()->RewriteText(bytes, &out));
  return out;
}

// Only line ends and CR bytes may change within a kept line: "\r 1\r2\r\n" becomes " 12\r\n".
// White space at the end of the text counts as a line and gains a CR LF, unless it belongs to a
// dropped section, as after the unclosed [KnobMapDump]. From a Ctrl-Z on, bytes are copied
// unchanged, so the bare LF behind it stays bare.
TEST(RewriteTest, KeepsEveryLineItKeepsAsItStands) {
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } kCases[] = {
      {"the blank and indented lines of the notes",
       "[NameDump]\n[/NameDump]\n[Notes]\nfirst\n\n  indented\n\t\n\n   last \n[/Notes]\n",
       "[NameDump]\r\n[/NameDump]\r\n[Notes]\r\nfirst\r\n\r\n  indented\r\n\t\r\n\r\n"
       "   last \r\n[/Notes]\r\n"},
      {"blank lines at the start", "\n \n[NameDump]\n", "\r\n \r\n[NameDump]\r\n"},
      {"vertical tab and form feed", "[NameDump]\n\v\f1\n", "[NameDump]\r\n\v\f1\r\n"},
      {"CR bytes go, as in reading", "[NameDump]\r\n \r\r\n\r 1\r2\r\n",
       "[NameDump]\r\n \r\n 12\r\n"},
      {"an indented last line without a line feed", "[NameDump]\n\n  1",
       "[NameDump]\r\n\r\n  1\r\n"},
      {"white space after the last line", "[NameDump]\n\n \t", "[NameDump]\r\n\r\n \t\r\n"},
      {"blank lines after the last line", "[NameDump]\r\n\r\n\r\n", "[NameDump]\r\n\r\n\r\n"},
      {"white space before a Ctrl-Z", "[NameDump]\n  \x1A \n", "[NameDump]\r\n  \r\n\x1A \n"},
      {"white space after the last line of a dropped section",
       "[NameDump]\n[/KeyboardAssignment]\n[KnobMapDump]\n\n  ",
       "[NameDump]\r\n[/KeyboardAssignment]\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, RewriteWithoutBlocks(c.bytes));
    EXPECT_EQ(c.expected, RewriteWithoutBlocks(c.expected)) << "rewritten twice";
  }
}

// A blank line shares the fate of the next line that is not blank. Before a line of an old map
// section it disappears; before the anchor it stays, and the new block goes in above it. In the
// last case the blank line stays with [MorphMapDump], while the block moves down to [NameDump].
TEST(RewriteTest, BlankLinesGoWithTheLinesTheyStandBefore) {
  const std::string knob_block = "[KnobMapDump]\r\n0 2 1 3\r\n[/KnobMapDump]\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } kCases[] = {
      {"inside a dropped old map section",
       "[/KeyboardAssignment]\n\n[KnobMapDump]\n\n0 1 0 18\n[/KnobMapDump]\n \n"
       "[CtrlMapDump]\n[/CtrlMapDump]\n[NameDump]\n",
       "[/KeyboardAssignment]\r\n" + knob_block + "[NameDump]\r\n"},
      {"ahead of the anchor, after the new blocks",
       "[/KeyboardAssignment]\n[KnobMapDump]\n[/KnobMapDump]\n\n\n  [CustomDump]\n",
       "[/KeyboardAssignment]\r\n" + knob_block + "\r\n\r\n  [CustomDump]\r\n"},
      {"ahead of the line that ends the dropping",
       "[/ParameterDump]\n[KnobMapDump]\n[/KnobMapDump]\n\n[MorphMapDump]\n[/MorphMapDump]\n"
       "[NameDump]\n",
       "[/ParameterDump]\r\n\r\n[MorphMapDump]\r\n[/MorphMapDump]\r\n" + knob_block +
           "[NameDump]\r\n"},
  };
  auto patch = std::make_unique<Patch>();
  // CtrlChanged stays off, so an old controller section is removed and nothing takes its place.
  // One record serves all the cases, so a rewrite must leave nothing behind that alters the next.
  patch->KnobChanged = 1;
  patch->KnobMap[0][2][1] = 3;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string once;
    std::string twice;
    EXPECT_TRUE(patch->RewriteText(c.bytes, &once));
    EXPECT_EQ(c.expected, once);
    EXPECT_TRUE(patch->RewriteText(once, &twice));
    EXPECT_EQ(c.expected, twice) << "rewritten twice";
  }
}

// Its maps are written just as a rewrite writes them, so a patch that is its own template
// stays as it is, blank lines and indentation included.
TEST(RewriteTest, ACrLfPatchWithItsOwnAssignmentsIsItsOwnRewrite) {
  const std::string bytes = ReadBytes(Fixture("own_assignments_crlf.pch"));
  // These three checks make sure the fixture has CR LF throughout, a blank line and an indented
  // line. Without them the final comparison could pass on a file that does not test those
  // features.
  ASSERT_TRUE(EveryLineEndsWithCrLf(bytes));
  ASSERT_NE(std::string::npos, bytes.find("\r\n\r\n"));
  ASSERT_NE(std::string::npos, bytes.find("\r\n  "));
  auto patch = std::make_unique<Patch>();
  ReadWholePatch(bytes, patch.get());
  // Reading must have set both flags. With either one off, the rewrite would drop that map's
  // section, and the comparison below would fail for a less obvious reason.
  ASSERT_EQ(1, patch->KnobChanged);
  ASSERT_EQ(1, patch->CtrlChanged);
  std::string out;
  EXPECT_TRUE(patch->RewriteText(bytes, &out));
  EXPECT_EQ(bytes, out);
}

// The fixtures must hold the line ends their names promise, or the cases above prove less.
TEST(RewriteTest, FixturesKeepTheirLineEnds) {
  const std::string lf_only = ReadBytes(Fixture("lf_only.pch"));
  EXPECT_EQ(std::string::npos, lf_only.find('\r'));
  EXPECT_NE(std::string::npos, lf_only.find('\n'));
  const std::string no_break = ReadBytes(Fixture("no_final_line_break.pch"));
  // Must stop the test here, since back() on an empty string is undefined.
  ASSERT_FALSE(no_break.empty());
  EXPECT_NE('\n', no_break.back());
}

// An anchor is a whole line, [NameDump] or [CustomDump], in exactly this letter case and with
// nothing after it. Blanks in front are allowed, as the indented [CustomDump] in the blank-line
// test shows. Only the return value is checked, so nothing is promised about the text in out after
// a refusal.
TEST(RewriteTest, WithoutAnAnchorRefuses) {
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"empty file", ""},
      {"no anchor at all",
       "[Header]\r\n[/KeyboardAssignment]\r\n[KnobMapDump]\r\n"
       "0 1 1 3\r\n[/KnobMapDump]\r\n[Notes]\r\n[/Notes]\r\n"},
      {"the only anchor has a trailing blank", "[/KeyboardAssignment]\n[NameDump] \n1\n"},
      {"the only anchor has a trailing tab", "[CustomDump]\t\n1\n"},
      {"an anchor in other letter case", "[namedump]\n[CUSTOMDUMP]\n"},
      {"an anchor inside a longer line", "x [CustomDump]\n[NameDump]x\n"},
  };
  auto patch = std::make_unique<Patch>();
  AssignSome(*patch);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_FALSE(patch->RewriteText(c.bytes, &out));
  }
}

TEST(RewriteTest, BytesFromACtrlZOnFollowAsTheyWere) {
  const struct {
    const char* name;
    std::string text;
    // The explicit length 19 in the second case is needed because the bytes contain a NUL, where a
    // plain conversion from a literal would stop. It counts the Ctrl-Z, CR, LF, the 13 bytes of
    // [KnobMapDump], LF, NUL and 0xFF. The tag in there must not be treated as an old section.
    std::string after_text;
  } kCases[] = {
      {"a closing Ctrl-Z", "[CustomDump]\n[/CustomDump]\n", "\x1A"},
      {"Ctrl-Z then more bytes",
       "[CustomDump]\n[/CustomDump]\n", std::string("\x1A\r\n[KnobMapDump]\n\0\xFF", 19)},
      {"a Ctrl-Z right after the anchor", "[NameDump]\n", "\x1A\x1A"},
  };
  auto patch = std::make_unique<Patch>();
  AssignSome(*patch);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string without_tail;
    std::string with_tail;
    ASSERT_TRUE(patch->RewriteText(c.text, &without_tail));
    ASSERT_TRUE(patch->RewriteText(c.text + c.after_text, &with_tail));
    EXPECT_EQ(without_tail + c.after_text, with_tail);
  }
}

TEST(RewriteTest, WithoutAnAnchorLeavesTheFileUntouched) {
  ScratchFolder folder;
  const std::string path = folder.File("plain.pch");
  // Bare LF line ends, an old knob section and no final line break: a rewrite would alter each of
  // these, so even a partly written file would show in the comparison.
  const std::string bytes =
      "[Header]\nVersion=Nord Modular patch 3.0\n[/Header]\n[/KeyboardAssignment]\n"
      "[KnobMapDump]\n0 1 1 3\n[/KnobMapDump]\n[Notes]\n  old\n\n[/Notes]";
  WriteBytes(path, bytes);
  auto patch = std::make_unique<Patch>();
  AssignSome(*patch);
  EXPECT_FALSE(WritePatchFile(*patch, path));
  EXPECT_EQ(bytes, ReadBytes(path));
  // The folder must hold this one file and nothing else, so a refused write may not leave a helper
  // file behind.
  EXPECT_EQ((std::set<std::string>{"plain.pch"}), folder.Entries());
}

TEST(RewriteTest, RewritesAFileOfFiveThousandLines) {
  std::vector<std::string> head = {"[Header]", "Version=Nord Modular patch 3.0", "[/Header]",
                                   "[ParameterDump]"};
  // Each line ends with a blank, which must still be there after the rewrite.
  for (int i = 0; i < 4990; ++i) head.push_back(std::to_string(i) + " 1 2 3 ");
  head.push_back("[/ParameterDump]");
  const std::vector<std::string> old_maps = {"[KnobMapDump]", "0 1 1 9", "[/KnobMapDump]"};
  const std::vector<std::string> tail = {"[CustomDump]", "[/CustomDump]"};
  std::string input;
  for (const auto& lines : {head, old_maps, tail}) {
    for (const auto& line : lines) input += line + "\n";
  }
  // The head has 4 + 4990 + 1 = 4995 lines, the old maps 3 and the tail 2. A change to any of them
  // has to keep this sum.
  ASSERT_EQ(5000u, head.size() + old_maps.size() + tail.size());

  auto patch = std::make_unique<Patch>();
  patch->KnobChanged = 1;
  patch->KnobMap[1][127][21] = 42;
  std::vector<std::string> expected = head;
  // The new block lands between head and tail because it goes directly ahead of the [CustomDump]
  // anchor, which here is also where the old section stood.
  for (const char* line : {"[KnobMapDump]", "1 127 21 42", "[/KnobMapDump]"}) {
    expected.push_back(line);
  }
  expected.insert(expected.end(), tail.begin(), tail.end());

  ScratchFolder folder;
  const std::string path = folder.File("long.pch");
  WriteBytes(path, input);
  EXPECT_TRUE(WritePatchFile(*patch, path));
  EXPECT_EQ(CrLfLines(expected), ReadBytes(path));
}

using Map = std::uint16_t[kSections][kModules][kParameters];
using Section2 = std::uint16_t[kSection2Slots];

// A map as a block can hold it: every number only at its first place in writing order.
void DropRepeats(Map& map, Section2& section2) {
  // One set covers both the map and the slots, so a slot loses to the map just as in the writer.
  // With 3 at 0 2 1 and again at 1 0 4, the second becomes NotSet. The cast to short turns numbers
  // above 32767 negative but keeps them distinct, so 65535 and 32767 do not collide.
  Set<short> seen;
  const auto keep_first = [&seen](std::uint16_t& value) {
    if (value == NotSet) return;
    if (seen.Contains(static_cast<short>(value))) {
      value = NotSet;
    } else {
      seen.Add(static_cast<short>(value));
    }
  };
  for (auto& module : map) {
    for (auto& parameters : module) {
      for (auto& value : parameters) keep_first(value);
    }
  }
  for (auto& value : section2) keep_first(value);
}

void ExpectSameMap(const Map& expected, const Section2& expected2, const Map& actual,
                   const Section2& actual2) {
  int differences = 0;
  for (int s = 0; s < kSections; ++s) {
    for (int m = 0; m < kModules; ++m) {
      for (int p = 0; p < kParameters; ++p) {
        if (expected[s][m][p] != actual[s][m][p]) {
          // Reports only the places that differ, each with its indexes and both numbers. The count
          // is checked once more at the end as a summary.
          ++differences;
          ADD_FAILURE() << "at " << s << " " << m << " " << p << ": " << expected[s][m][p]
                        << " became " << actual[s][m][p];
        }
      }
    }
  }
  for (int i = 0; i < kSection2Slots; ++i) {
    EXPECT_EQ(expected2[i], actual2[i]) << "section-2 slot " << i;
  }
  EXPECT_EQ(0, differences);
}

// The file's lines as the line reader gives them, less the knob and controller sections.
std::vector<std::string> LinesOutsideMaps(std::string_view bytes) {
  PatchStream stream(bytes);
  std::vector<std::string> lines;
  // Empty while outside a map section; inside one it holds the tag that ends it. An opening tag
  // sets it before the line could be added, so the tag itself is left out. A section that is not
  // closed swallows the rest of the lines.
  std::string_view closing;
  for (std::string_view line; stream.ReadLine(&line);) {
    if (closing.empty() && line == "[KnobMapDump]") closing = "[/KnobMapDump]";
    if (closing.empty() && line == "[CtrlMapDump]") closing = "[/CtrlMapDump]";
    if (closing.empty()) lines.emplace_back(line);
    // Has to come after the line that collects, or the closing tag would be taken for an outside
    // line.
    if (line == closing) closing = {};
  }
  return lines;
}

TEST(RewriteRoundTripTest, RealPatchesKeepAllButRepeatedNumbers) {
  const std::filesystem::path corpus = QUILLMERE_REAL_CORPUS;
  if (!std::filesystem::is_directory(corpus)) {
    GTEST_SKIP() << "no real patches at " << corpus;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() == ".pch") files.push_back(entry.path());
  }
  // A directory iterator has no set order; sorting makes each run visit the files, and report
  // failures, in the same order.
  std::sort(files.begin(), files.end());
  ScratchFolder folder;
  int checked = 0;
  for (const auto& file : files) {
    const std::string bytes = ReadBytes(file.string());
    if (!IsValidPatchText(bytes)) continue;  // a run never rewrites these
    SCOPED_TRACE(file.filename().string());
    auto before = std::make_unique<Patch>();
    ReadWholePatch(bytes, before.get());
    std::string out;
    // A failed ASSERT ends the whole test, so the files after this one are not checked.
    ASSERT_TRUE(before->RewriteText(bytes, &out));
    EXPECT_TRUE(EveryLineEndsWithCrLf(out));
    auto after = std::make_unique<Patch>();
    ReadWholePatch(out, after.get());

    for (int s = 0; s < kSections; ++s) {
      for (int m = 0; m < kModules; ++m) {
        EXPECT_EQ(before->ModuleType[s][m], after->ModuleType[s][m]) << s << " " << m;
        EXPECT_EQ(before->ModuleName[s][m], after->ModuleName[s][m]) << s << " " << m;
      }
    }
    // The flags must survive too: a section that was present has to be written again, even if it
    // holds no assignments.
    EXPECT_EQ(before->KnobChanged, after->KnobChanged);
    EXPECT_EQ(before->CtrlChanged, after->CtrlChanged);
    // This changes the earlier record, so it must come after its rewrite; done sooner, it would
    // remove the repeats the writer is meant to drop. The reread record is left as it is, so a
    // repeat that got through shows up as a difference.
    DropRepeats(before->KnobMap, before->KnobSection2);
    DropRepeats(before->CtrlMap, before->CtrlSection2);
    ExpectSameMap(before->KnobMap, before->KnobSection2, after->KnobMap, after->KnobSection2);
    ExpectSameMap(before->CtrlMap, before->CtrlSection2, after->CtrlMap, after->CtrlSection2);
    // Compares only lines outside the map sections, so it holds even if a block has moved to stand
    // before the anchor.
    EXPECT_EQ(LinesOutsideMaps(bytes), LinesOutsideMaps(out));

    const std::string copy = folder.File(file.filename().string());
    WriteBytes(copy, bytes);
    EXPECT_TRUE(WritePatchFile(*after, copy));
    EXPECT_EQ(out, ReadBytes(copy));  // the reread record writes the very same blocks
    std::string twice;
    ASSERT_TRUE(after->RewriteText(out, &twice));
    EXPECT_EQ(out, twice);
    ++checked;
  }
  // Without this, a folder with no valid patch would pass with nothing compared.
  EXPECT_GT(checked, 0) << "no valid patch among " << files.size() << " files";
}

}  // namespace
}  // namespace quillmere
