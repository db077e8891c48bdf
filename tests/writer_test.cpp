#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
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
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

enum class Block { kKnob, kCtrl };

std::string WriteBlock(const Patch& patch, Block block) {
  std::string out;
  if (block == Block::kKnob) {
    patch.WriteKnobMap(&out);
  } else {
    patch.WriteCtrlMap(&out);
  }
  return out;
}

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
         p.CtrlSection2[1] = 7;
         p.CtrlMap[1][3][0] = 7;
       },
       {"[CtrlMapDump]", "1 3 0 7", "[/CtrlMapDump]"}},
      {"repeats among the section-2 slots",
       Block::kKnob,
       [](Patch& p) {
         p.KnobChanged = 1;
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
         p.KnobMap[0][0][0] = 65535;
         p.KnobMap[0][0][1] = 40000;
         p.KnobMap[0][0][2] = 40000;
         p.KnobSection2[0] = 32768;
       },
       {"[KnobMapDump]", "0 0 0 65535", "0 0 1 40000", "2 1 0 32768", "[/KnobMapDump]"}},
      {"the knob block reads only the knob fields",
       Block::kKnob,
       [](Patch& p) {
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
    auto patch = std::make_unique<Patch>();
    c.state(*patch);
    EXPECT_EQ(CrLfLines(c.lines), WriteBlock(*patch, c.block));
  }
}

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
    patch->CtrlMap[n % 2][n][n % 22] = static_cast<std::uint16_t>(100 + n);
  }
  for (int section = 0; section < 2; ++section) {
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
  p.KnobMap[0][2][1] = 3;
  p.KnobMap[1][0][4] = 3;
  p.KnobSection2[0] = 5;
  p.CtrlMap[0][2][1] = 7;
  p.CtrlSection2[2] = 64;
}

std::string Fixture(const std::string& name) {
  return std::string(QUILLMERE_TEST_DATA) + "/rewrite/" + name;
}

// Each tests/data/rewrite/NAME.pch, rewritten, gives NAME.expected byte for byte, both in
// memory and on disk.
TEST(RewriteTest, MatchesTheGoldenFiles) {
  const struct {
    const char* name;
    std::function<void(Patch&)> state;
  } kCases[] = {
      {"usual_order", AssignSome},         {"lf_only", AssignSome},
      {"no_final_line_break", AssignSome}, {"flags_off", [](Patch&) {}},
      {"name_dump_only", AssignSome},      {"several_anchors", AssignSome},
      {"custom_before_morph", AssignSome}, {"name_dump_trailing_blank", AssignSome},
      {"indented_anchor", AssignSome},     {"skipped_stretches", AssignSome},
  };
  ScratchFolder folder;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string input = ReadBytes(Fixture(std::string(c.name) + ".pch"));
    const std::string expected = ReadBytes(Fixture(std::string(c.name) + ".expected"));
    ASSERT_FALSE(input.empty());
    ASSERT_FALSE(expected.empty());
    auto patch = std::make_unique<Patch>();
    c.state(*patch);
    std::string out;
    EXPECT_TRUE(patch->RewriteText(input, &out));
    EXPECT_EQ(expected, out);

    const std::string path = folder.File(std::string(c.name) + ".pch");
    WriteBytes(path, input);
    EXPECT_TRUE(patch->WriteToFile(path));
    EXPECT_EQ(expected, ReadBytes(path));
  }
}

// The fixtures must hold the line ends their names promise, or the cases above prove less.
TEST(RewriteTest, FixturesKeepTheirLineEnds) {
  const std::string lf_only = ReadBytes(Fixture("lf_only.pch"));
  EXPECT_EQ(std::string::npos, lf_only.find('\r'));
  EXPECT_NE(std::string::npos, lf_only.find('\n'));
  const std::string no_break = ReadBytes(Fixture("no_final_line_break.pch"));
  ASSERT_FALSE(no_break.empty());
  EXPECT_NE('\n', no_break.back());
}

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
  const std::string bytes =
      "[Header]\nVersion=Nord Modular patch 3.0\n[/Header]\n[/KeyboardAssignment]\n"
      "[KnobMapDump]\n0 1 1 3\n[/KnobMapDump]\n[Notes]\n  old\n\n[/Notes]";
  WriteBytes(path, bytes);
  auto patch = std::make_unique<Patch>();
  AssignSome(*patch);
  EXPECT_FALSE(patch->WriteToFile(path));
  EXPECT_EQ(bytes, ReadBytes(path));
  EXPECT_EQ((std::set<std::string>{"plain.pch"}), folder.Entries());
}

TEST(RewriteTest, RewritesAFileOfFiveThousandLines) {
  std::vector<std::string> head = {"[Header]", "Version=Nord Modular patch 3.0", "[/Header]",
                                   "[ParameterDump]"};
  for (int i = 0; i < 4990; ++i) head.push_back(std::to_string(i) + " 1 2 3 ");
  head.push_back("[/ParameterDump]");
  const std::vector<std::string> old_maps = {"[KnobMapDump]", "0 1 1 9", "[/KnobMapDump]"};
  const std::vector<std::string> tail = {"[CustomDump]", "[/CustomDump]"};
  std::string input;
  for (const auto& lines : {head, old_maps, tail}) {
    for (const auto& line : lines) input += line + "\n";
  }
  ASSERT_EQ(5000u, head.size() + old_maps.size() + tail.size());

  auto patch = std::make_unique<Patch>();
  patch->KnobChanged = 1;
  patch->KnobMap[1][127][21] = 42;
  std::vector<std::string> expected = head;
  for (const char* line : {"[KnobMapDump]", "1 127 21 42", "[/KnobMapDump]"}) {
    expected.push_back(line);
  }
  expected.insert(expected.end(), tail.begin(), tail.end());

  ScratchFolder folder;
  const std::string path = folder.File("long.pch");
  WriteBytes(path, input);
  EXPECT_TRUE(patch->WriteToFile(path));
  EXPECT_EQ(CrLfLines(expected), ReadBytes(path));
}

using Map = std::uint16_t[kSections][kModules][kParameters];
using Section2 = std::uint16_t[kSection2Slots];

// A map as a block can hold it: every number only at its first place in writing order.
void DropRepeats(Map& map, Section2& section2) {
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
  std::string_view closing;
  for (std::string line; stream.ReadLine(&line);) {
    if (closing.empty() && line == "[KnobMapDump]") closing = "[/KnobMapDump]";
    if (closing.empty() && line == "[CtrlMapDump]") closing = "[/CtrlMapDump]";
    if (closing.empty()) lines.push_back(line);
    if (line == closing) closing = {};
  }
  return lines;
}

bool EveryLineEndsWithCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return text.empty() || text.back() == '\n';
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
    EXPECT_EQ(before->KnobChanged, after->KnobChanged);
    EXPECT_EQ(before->CtrlChanged, after->CtrlChanged);
    DropRepeats(before->KnobMap, before->KnobSection2);
    DropRepeats(before->CtrlMap, before->CtrlSection2);
    ExpectSameMap(before->KnobMap, before->KnobSection2, after->KnobMap, after->KnobSection2);
    ExpectSameMap(before->CtrlMap, before->CtrlSection2, after->CtrlMap, after->CtrlSection2);
    EXPECT_EQ(LinesOutsideMaps(bytes), LinesOutsideMaps(out));

    const std::string copy = folder.File(file.filename().string());
    WriteBytes(copy, bytes);
    EXPECT_TRUE(after->WriteToFile(copy));
    EXPECT_EQ(out, ReadBytes(copy));  // the reread record writes the very same blocks
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no valid patch among " << files.size() << " files";
}

}  // namespace
}  // namespace quillmere
