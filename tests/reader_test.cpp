/*
 * Checks the patch reader by feeding it short texts and comparing what it stored with a
 * hand-written set of fields. ExpectModules and ExpectMap read each text of a table into a fresh
 * Patch and compare the whole DumpRecord set, so a stray store fails a case as surely as a missing
 * one. The early tests cover the version check and FindSection, whose matching rules the section
 * tests meet again. The last ones read files from disk and hold ReadPatchText to the results of
 * the separate readers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generated_patch.h"
#include "hostile_patches.h"
#include "patch.h"
#include "patch_stream.h"
#include "record_dump.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

using Fields = std::set<std::string>;

std::string WithHeader(const std::string& body) {
  return "[Header]\nVersion=Nord Modular patch 3.0\n[/Header]\n" + body;
}

std::string DataFile(const std::string& name) {
  return std::string(QUILLMERE_TEST_DATA) + "/reader/" + name;
}

// Drops the token after the first module block's closing tag, as in a real file.
const std::string kBetween = "[CableDump]\n1\n[/CableDump]\n";

// Two ways lead to a valid text: the second non-blank line is the version line, or the line after
// the first [Header] line is. The [Info] cases show the second way; with two [Header] lines only
// the first counts, so a version line after the other does not help. White space before a line is
// ignored, but a blank or tab after it spoils the match, while the CR of a CR LF does not.
TEST(IsValidPatchTest, SecondNonBlankLineMustBeTheVersionLine) {
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
  } kCases[] = {
      {"header then version", "[Header]\nVersion=Nord Modular patch 3.0\n[/Header]\n", true},
      {"no final line feed", "[Header]\nVersion=Nord Modular patch 3.0", true},
      {"blank lines around", "\n\n[Header]\n\n \t\nVersion=Nord Modular patch 3.0\n", true},
      {"blanks and tabs before both lines", " \t[Header]\n\t  Version=Nord Modular patch 3.0\n",
       true},
      {"CR LF line ends", "[Header]\r\nVersion=Nord Modular patch 3.0\r\n", true},
      {"the first line is never examined", "anything at all\nVersion=Nord Modular patch 3.0\n",
       true},
      {"8-bit first line", "\xFF\xFE\nVersion=Nord Modular patch 3.0\n", true},
      {"version line first", "Version=Nord Modular patch 3.0\n[Header]\n", false},
      {"version line twice", "Version=Nord Modular patch 3.0\nVersion=Nord Modular patch 3.0\n",
       true},
      {"a single line", "Version=Nord Modular patch 3.0\n", false},
      {"other letter case", "[Header]\nversion=Nord Modular patch 3.0\n", false},
      {"trailing blank", "[Header]\nVersion=Nord Modular patch 3.0 \n", false},
      {"trailing tab", "[Header]\nVersion=Nord Modular patch 3.0\t\n", false},
      {"other version", "[Header]\nVersion=Nord Modular patch 2.0\n", false},
      {"another editor's info section before the header",
       "[Info]\nCreator=x\n[/Info]\n[Header]\nVersion=Nord Modular patch 3.0\n", true},
      {"the line after the first header line counts",
       "[Info]\n[Header]\nName=x\n[Header]\nVersion=Nord Modular patch 3.0\n", false},
      {"a header line with a trailing blank is no header line",
       "[Info]\n[/Info]\n[Header] \nVersion=Nord Modular patch 3.0\n", false},
      {"indented header and version lines",
       "[Info]\n[/Info]\n  [Header]\n\n\tVersion=Nord "
       "Modular patch 3.0\n",
       true},
      {"version on the third line, no header", "[Info]\nName=x\nVersion=Nord Modular patch 3.0\n",
       false},
      {"Ctrl-Z before the version line", "[Header]\n\x1AVersion=Nord Modular patch 3.0\n", false},
      {"Ctrl-Z right after the version line", "[Header]\nVersion=Nord Modular patch 3.0\x1Ax\n",
       true},
      {"empty", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valid, IsValidPatchText(c.bytes));
  }
}

// An empty reason stands for a valid patch. A version other than 3.0 is named, cut to 16
// characters: 1234567890123456789 comes out as 1234567890123456. A 2.0 line is still found as the
// third line but not as the ninth. A text of blank lines counts as lacking the version line, not
// as empty.
TEST(IsValidPatchTest, EveryRefusalHasItsReason) {
  const char* const kNoVersionLine =
      "the file holds no [Header] line followed by the line Version=Nord Modular patch 3.0";
  const struct {
    const char* name;
    const char* bytes;
    const char* reason;
  } kCases[] = {
      {"version 2.00, second line", "[Header]\r\nVersion=Nord Modular patch 2.00\r\n",
       "a Nord Modular patch of version 2.00; only 3.0 patches can be read"},
      {"version 2.0 after other header lines",
       "[Header]\nInfo=Clavia Nord Modular patch file\nVersion=Nord Modular patch 2.0\n",
       "a Nord Modular patch of version 2.0; only 3.0 patches can be read"},
      {"a version that runs on", "[Header]\nVersion=Nord Modular patch 1234567890123456789\n",
       "a Nord Modular patch of version 1234567890123456; only 3.0 patches can be read"},
      {"a valid patch", "[Header]\nVersion=Nord Modular patch 3.0\n", ""},
      {"another editor's patch", "[Info]\n[/Info]\n[Header]\nVersion=Nord Modular patch 3.0\n", ""},
      {"3.0, but not on the second line", "[Header]\nInfo=x\nVersion=Nord Modular patch 3.0\n",
       kNoVersionLine},
      {"no version line", "[Header]\nName=x\n", kNoVersionLine},
      {"a text file", "Dear diary,\ntoday I made a patch.\n", kNoVersionLine},
      {"nothing but blank lines", "\n \r\n\t\n", kNoVersionLine},
      {"a version past the header", "1\n2\n3\n4\n5\n6\n7\n8\nVersion=Nord Modular patch 2.0\n",
       kNoVersionLine},
      {"empty", "", "the file is empty"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.reason, NotValidPatchReason(c.bytes));
  }
}

TEST(IsValidPatchTest, OpensTheFileByPath) {
  EXPECT_TRUE(IsValidPatch(DataFile("assignments_lf.pch")));
  EXPECT_TRUE(IsValidPatch(DataFile("assignments_crlf.pch")));
  EXPECT_FALSE(IsValidPatch(DataFile("version_first.pch")));
  EXPECT_FALSE(IsValidPatch(DataFile("no_such_file.pch")));
  EXPECT_FALSE(IsValidPatch(std::string(QUILLMERE_TEST_DATA) + "/reader"));  // a folder
}

// Only leading white space is forgiven. The comparison is by line and not by token, so
// [CtrlMapDump] 1 is no match although the tag is its first token.
TEST(FindSectionTest, MatchesAWholeLineAfterItsLeadingWhiteSpace) {
  const struct {
    const char* name;
    std::string bytes;
    bool found;
    std::string next_token;
  } kCases[] = {
      {"tag alone on its line", "a\n[CtrlMapDump]\n1 2\n", true, "1"},
      {"leading blanks and tabs", "a\n \t [CtrlMapDump]\n1\n", true, "1"},
      {"CR LF", "a\r\n[CtrlMapDump]\r\n1\r\n", true, "1"},
      {"last line without a feed", "a\n[CtrlMapDump]", true, ""},
      {"the first of two", "[CtrlMapDump]\n1\n[CtrlMapDump]\n2\n", true, "1"},
      {"trailing blank", "[CtrlMapDump] \n1\n", false, ""},
      {"trailing tab", "[CtrlMapDump]\t\n1\n", false, ""},
      {"other letter case", "[ctrlmapdump]\n1\n", false, ""},
      {"more on the line", "[CtrlMapDump] 1\n", false, ""},
      {"a closing tag is another tag", "[/CtrlMapDump]\n1\n", false, ""},
      {"absent", "[KnobMapDump]\n1\n", false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PatchStream stream(c.bytes);
    EXPECT_EQ(c.found, Patch::FindSection("[CtrlMapDump]", stream));
    // A search that finds nothing leaves the stream failed; a tag on the last line does not,
    // although no token follows it.
    EXPECT_EQ(!c.found, stream.failed());
    std::string_view token;
    // The result is not needed: token starts empty, so a read that gives nothing equals the empty
    // next_token.
    stream.ReadToken(&token);
    EXPECT_EQ(c.next_token, token);
  }
}

// Reading [CableDump] leaves the blank and [NameDump] as the rest of the line, which the search
// takes as a line of its own. ReadModulesText shows the same behaviour after the token it drops
// behind the module blocks.
TEST(FindSectionTest, AfterATokenReadStartsWithTheRestOfThatLine) {
  PatchStream stream("[CableDump] [NameDump]\n1\n");
  std::string_view token;
  ASSERT_TRUE(stream.ReadToken(&token));
  EXPECT_TRUE(Patch::FindSection("[NameDump]", stream));
  ASSERT_TRUE(stream.ReadToken(&token));
  EXPECT_EQ("1", token);
}

struct ModulesCase {
  const char* name;
  std::string body;
  Fields fields;
};

void ExpectModules(const ModulesCase& c) {
  SCOPED_TRACE(c.name);
  const auto patch = std::make_unique<Patch>();
  patch->ReadModulesText(WithHeader(c.body));
  EXPECT_EQ(c.fields, DumpRecord(*patch));
}

// A block is its number and then entries of index, type, x and y, read as tokens, so line breaks
// between them carry no meaning. The index is decimal and gives 0 when it is no number; the type
// also takes octal and hexadecimal, so 010 010 stores type 8 at index 10. A type keeps 16 bits:
// 65543 - 65536 = 7 and -65530 + 65536 = 6. Without a closing tag, [CableDump] 1 2 3 is one more
// entry, index 0 with type 1.
TEST(ReadModulesTest, ReadsModuleAndNameBlocks) {
  // Where a digit follows \x1A the literal is closed and reopened, because a hexadecimal escape
  // takes in every hex digit after it.
  const ModulesCase kCases[] = {
      {"one block each; x and y never reach the record",
       "[ModuleDump]\n1 \n1 7 0 0 \n12 9 1 4 \n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n1 \n1 Keyboard\n12 Osc\n[/NameDump]\n",
       {"ModuleType[1][1]=7", "ModuleType[1][12]=9", "ModuleName[1][1]=\"Keyboard\"",
        "ModuleName[1][12]=\"Osc\""}},
      {"two blocks each",
       "[ModuleDump]\n1\n1 7 0 0\n[/ModuleDump]\n\n[ModuleDump]\n0\n1 127 0 0\n[/ModuleDump]\n" +
           kBetween +
           "[NameDump]\n1\n1 Keyboard\n[/NameDump]\n[NameDump]\n0\n1 PolyAreaIn1\n[/NameDump]\n",
       {"ModuleType[1][1]=7", "ModuleType[0][1]=127", "ModuleName[1][1]=\"Keyboard\"",
        "ModuleName[0][1]=\"PolyAreaIn1\""}},
      {"block numbers on the first data line",
       "[ModuleDump]\n1 1 7 0 0\n2 9 0 0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n1 1 Keyboard\n2 Osc\n[/NameDump]\n",
       {"ModuleType[1][1]=7", "ModuleType[1][2]=9", "ModuleName[1][1]=\"Keyboard\"",
        "ModuleName[1][2]=\"Osc\""}},
      {"leading white space before the tag lines, blanks after the closing tags",
       "  [ModuleDump]\n1\n1 7 0 0\n[/ModuleDump]  \n" + kBetween +
           "\t[NameDump]\n1\n1 Keyboard\n[/NameDump] \n",
       {"ModuleType[1][1]=7", "ModuleName[1][1]=\"Keyboard\""}},
      {"010 is octal as a number and decimal as a first field",
       "[ModuleDump]\n01\n010 010 0 0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n01\n010 Ten\n[/NameDump]\n",
       {"ModuleType[1][10]=8", "ModuleName[1][10]=\"Ten\""}},
      {"hexadecimal type", "[ModuleDump]\n0\n3 0x1F 0 0\n[/ModuleDump]\n", {"ModuleType[0][3]=31"}},
      {"a type keeps its low 16 bits; negatives as two's complement",
       "[ModuleDump]\n0\n1 65543 0 0\n2 -1 0 0\n3 -2147483648 0 0\n4 2147483647 0 0\n"
       "5 -65530 0 0\n[/ModuleDump]\n",
       {"ModuleType[0][1]=7", "ModuleType[0][2]=65535", "ModuleType[0][3]=0",
        "ModuleType[0][4]=65535", "ModuleType[0][5]=6"}},
      {"a first field that is not a number gives index 0",
       "[ModuleDump]\n0\nOsc 7 0 0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n1\nBergmuller\n2 2 outputs1\n3 DCO\n[/NameDump]\n",
       {"ModuleType[0][0]=7", "ModuleName[1][2]=\"2 outputs1\"", "ModuleName[1][3]=\"DCO\""}},
      {"nothing after Ctrl-Z is read",
       "[ModuleDump]\n1\n1 7 0 0\n\x1A"
       "2 9 0 0\n[/ModuleDump]\n" +
           kBetween + "[NameDump]\n1\n1 Keyboard\n[/NameDump]\n",
       {"ModuleType[1][1]=7"}},
      {"a module block without its closing tag runs on",
       "[ModuleDump]\n1\n1 7 0 0\n[CableDump] 1 2 3\n4\n",
       {"ModuleType[1][1]=7", "ModuleType[1][0]=1"}},
  };
  for (const auto& c : kCases) ExpectModules(c);
}

// The first [ModuleDump] is searched for as a whole line; without it neither types nor names are
// read. If the token after its block is [ModuleDump] again, a second block is read. Any other
// token is dropped, and the search for [NameDump], again by line, starts right behind it. So a
// [NameDump] directly after the modules is itself the dropped token, and the block holding Second
// is the first one found.
TEST(ReadModulesTest, FindsTheBlocksWhereTheReadingRulesPutThem) {
  const std::string kModuleBlock = "[ModuleDump]\n1\n1 7 0 0\n[/ModuleDump]\n";
  const std::string kNames = "[NameDump]\n1\n1 Keyboard\n[/NameDump]\n";
  const ModulesCase kCases[] = {
      {"no module tag: neither types nor names", kBetween + kNames, {}},
      {"no name tag: types only", kModuleBlock + kBetween, {"ModuleType[1][1]=7"}},
      {"names before the modules are not found", kNames + kModuleBlock, {"ModuleType[1][1]=7"}},
      {"opening module tag with a trailing blank",
       "[ModuleDump] \n1\n1 7 0 0\n" + kBetween + kNames,
       {}},
      {"opening module tag in other case", "[moduledump]\n1\n1 7 0 0\n" + kBetween + kNames, {}},
      {"first opening tag is compared as a line",
       "[ModuleDump] 1\n1 7 0 0\n[/ModuleDump]\n" + kBetween + kNames, {}},
      {"opening name tag with a trailing blank",
       kModuleBlock + kBetween + "[NameDump] \n1\n1 Keyboard\n[/NameDump]\n",
       {"ModuleType[1][1]=7"}},
      {"second module block is compared as a token",
       kModuleBlock + "[ModuleDump] 0 1 127 0 0 [/ModuleDump]\n" + kBetween + kNames,
       {"ModuleType[1][1]=7", "ModuleType[0][1]=127", "ModuleName[1][1]=\"Keyboard\""}},
      {"second module block only when it is the very next token",
       kModuleBlock + kBetween + "[ModuleDump]\n0\n1 127 0 0\n[/ModuleDump]\n" + kNames,
       {"ModuleType[1][1]=7", "ModuleName[1][1]=\"Keyboard\""}},
      {"a third module block is not read",
       kModuleBlock + "[ModuleDump]\n0\n1 127 0 0\n[/ModuleDump]\n[ModuleDump]\n1\n2 9 0 0\n"
                  "[/ModuleDump]\n" + kBetween + kNames,
       {"ModuleType[1][1]=7", "ModuleType[0][1]=127", "ModuleName[1][1]=\"Keyboard\""}},
      {"a name block right after the modules is dropped as their next token",
       kModuleBlock + "[NameDump]\n1\n1 First\n[/NameDump]\n[NameDump]\n0\n1 Second\n[/NameDump]\n",
       {"ModuleType[1][1]=7", "ModuleName[0][1]=\"Second\""}},
      {"the name search starts with the rest of the dropped token's line",
       kModuleBlock + "[CableDump] [NameDump]\n1\n1 Keyboard\n[/NameDump]\n",
       {"ModuleType[1][1]=7", "ModuleName[1][1]=\"Keyboard\""}},
      {"second name block only when it is the very next token",
       kModuleBlock + kBetween + kNames + "[Notes]\n[NameDump]\n0\n1 Late\n[/NameDump]\n",
       {"ModuleType[1][1]=7", "ModuleName[1][1]=\"Keyboard\""}},
  };
  for (const auto& c : kCases) ExpectModules(c);
}

// A name runs from the first byte after the index that is not a blank or tab to the end of the
// line. An index with nothing after it gives an empty name and does not take the next line: after
// 3 alone, 4 Env still names module 4. Empty names are not in the dump, so storing one shows only
// as an older name going away, as with Old. The closing tag counts only where an index could
// stand, so as a name it is kept.
TEST(ReadModulesTest, KeepsNamesByteForByte) {
  // An empty module block comes first because names are looked for only after a module block was
  // found, and kBetween supplies the token that is dropped after it.
  const std::string kModuleBlock = "[ModuleDump]\n0\n[/ModuleDump]\n" + kBetween;
  const ModulesCase kCases[] = {
      {"trailing blanks stay, blanks after the index go",
       kModuleBlock + "[NameDump]\n0\n12    Lead Osc  \n[/NameDump]\n",
       {"ModuleName[0][12]=\"Lead Osc  \""}},
      {"blanks and tabs inside",
       kModuleBlock + "[NameDump]\n0\n13 \t Filter\tBank 1\t\n[/NameDump]\n",
       {"ModuleName[0][13]=\"Filter\tBank 1\t\""}},
      {"8-bit bytes",
       kModuleBlock + "[NameDump]\n0\n14 \xF6l\xB4 \xFF\n[/NameDump]\n",
       {"ModuleName[0][14]=\"\xF6l\xB4 \xFF\""}},
      {"CR LF line ends",
       kModuleBlock + "[NameDump]\r\n0\r\n12 Lead Osc  \r\n[/NameDump]\r\n",
       {"ModuleName[0][12]=\"Lead Osc  \""}},
      {"a name line holding only its index names the module empty",
       kModuleBlock + "[NameDump]\n0\n3\n4 Env\n[/NameDump]\n",
       {"ModuleName[0][4]=\"Env\""}},
      {"an index and blanks: an empty name, the next line its own",
       kModuleBlock + "[NameDump]\n0\n1 \n2 Env \n[/NameDump]\n",
       {"ModuleName[0][2]=\"Env \""}},
      {"CR LF after an index and a blank",
       kModuleBlock + "[NameDump]\r\n0\r\n1 \r\n2 Env \r\n[/NameDump]\r\n",
       {"ModuleName[0][2]=\"Env \""}},
      {"an empty name puts out an older one",
       kModuleBlock + "[NameDump]\n0\n3 Old\n3\t\n[/NameDump]\n",
       {}},
      {"an index alone at the end of the file",
       kModuleBlock + "[NameDump]\n0\n3 Osc\n4",
       {"ModuleName[0][3]=\"Osc\""}},
      {"a later line for the same index wins",
       kModuleBlock + "[NameDump]\n0\n3 Old\n3 New\n[/NameDump]\n",
       {"ModuleName[0][3]=\"New\""}},
      {"a name that looks like a tag",
       kModuleBlock + "[NameDump]\n0\n3 [/NameDump]\n[/NameDump]\n",
       {"ModuleName[0][3]=\"[/NameDump]\""}},
  };
  for (const auto& c : kCases) ExpectModules(c);
}

// A number that cannot be read stops the whole call, so the intact names behind it are not read
// either. The type is stored before x and y are read, which is why 1 7 x 0 still leaves
// ModuleType[1][1]=7. The limit is a signed 32-bit value: 2147483648 fails, while 2147483647 is
// read and stored as 65535. An index is exempt, as text in its place gives 0.
TEST(ReadModulesTest, AFailedNumberEndsTheReadingAndKeepsWhatWasStored) {
  const std::string kNames = kBetween + "[NameDump]\n1\n1 Keyboard\n[/NameDump]\n";
  const ModulesCase kCases[] = {
      {"failed type", "[ModuleDump]\n1\n1 7 0 0\n2 x 0 0\n3 9 0 0\n[/ModuleDump]\n" + kNames,
       {"ModuleType[1][1]=7"}},
      {"failed x: the type is already stored",
       "[ModuleDump]\n1\n1 7 x 0\n3 9 0 0\n[/ModuleDump]\n" + kNames, {"ModuleType[1][1]=7"}},
      {"type beyond 32 bits",
       "[ModuleDump]\n1\n1 7 0 0\n2 2147483648 0 0\n3 9 0 0\n[/ModuleDump]\n" + kNames,
       {"ModuleType[1][1]=7"}},
      {"failed block number", "[ModuleDump]\nx\n1 7 0 0\n[/ModuleDump]\n" + kNames, {}},
      {"failed name block number",
       "[ModuleDump]\n1\n1 7 0 0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n-\n1 Keyboard\n[/NameDump]\n",
       {"ModuleType[1][1]=7"}},
  };
  for (const auto& c : kCases) ExpectModules(c);
}

// Unlike a failed number, an index out of range costs only its own entry or block, whose other
// numbers are still read to keep the place. Blocks run from 0 to 1 and indices from 0 to 127. Cut
// to 16 bits, 65537 would become index 1, and 4294967297 would do so in 32 bits, so the range has
// to be checked on the full number. The entry for 127 comes last and shows that the reading went
// on.
TEST(ReadModulesTest, SkipsEveryOutOfRangeIndexAndReadsOn) {
  const ModulesCase kCases[] = {
      {"module block 2 is read and not stored",
       "[ModuleDump]\n2\n1 7 0 0\n[/ModuleDump]\n[ModuleDump]\n0\n1 3 0 0\n[/ModuleDump]\n" +
           kBetween + "[NameDump]\n1\n1 Keyboard\n[/NameDump]\n",
       {"ModuleType[0][1]=3", "ModuleName[1][1]=\"Keyboard\""}},
      {"module blocks -1 and 65536",
       "[ModuleDump]\n-1\n1 7 0 0\n[/ModuleDump]\n[ModuleDump]\n65536\n2 3 0 0\n[/ModuleDump]\n" +
           kBetween + "[NameDump]\n1\n1 Keyboard\n[/NameDump]\n",
       {"ModuleName[1][1]=\"Keyboard\""}},
      {"name block -1",
       "[ModuleDump]\n0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n-1\n1 Bad\n[/NameDump]\n[NameDump]\n0\n1 Good\n[/NameDump]\n",
       {"ModuleName[0][1]=\"Good\""}},
      {"name block 65536",
       "[ModuleDump]\n0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n65536\n1 Bad\n[/NameDump]\n[NameDump]\n1\n1 Good\n[/NameDump]\n",
       {"ModuleName[1][1]=\"Good\""}},
      {"module indices 128, -1, 65537 and beyond 32 bits",
       "[ModuleDump]\n1\n128 7 0 0\n-1 7 0 0\n65537 7 0 0\n4294967297 7 0 0\n"
       "-2147483649 7 0 0\n127 9 0 0\n[/ModuleDump]\n" + kBetween +
           "[NameDump]\n1\n128 A\n-1 B\n65537 C\n4294967297 D\n-4294967295 E\n127 Osc\n"
           "[/NameDump]\n",
       {"ModuleType[1][127]=9", "ModuleName[1][127]=\"Osc\""}},
  };
  for (const auto& c : kCases) ExpectModules(c);
}

TEST(ReadModulesTest, StoresOnlyWhatTheFileNames) {
  const auto patch = std::make_unique<Patch>();
  // The first read fills modules 1 and 5. The second names only module 5, so its type goes from 9
  // to 3 and its name from Osc to empty, while module 1 keeps both: reading does not clear the
  // record first.
  patch->ReadModulesText(WithHeader("[ModuleDump]\n1\n1 7 0 0\n5 9 0 0\n[/ModuleDump]\n" +
                                    kBetween + "[NameDump]\n1\n1 Keyboard\n5 Osc\n[/NameDump]\n"));
  // A name index that is the file's last token gives that module an empty name.
  patch->ReadModulesText(
      WithHeader("[ModuleDump]\n1\n5 3 0 0\n[/ModuleDump]\n" + kBetween + "[NameDump]\n1\n5"));
  EXPECT_EQ((Fields{"ModuleType[1][1]=7", "ModuleType[1][5]=3", "ModuleName[1][1]=\"Keyboard\""}),
            DumpRecord(*patch));
}

enum class MapKind { kCtrl, kKnob };

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Going on behind the inserted text keeps a `to` that contains `from` from being replaced
    // again: a to ab turns aa into abab. `from` must not be empty, as find would then match at
    // every step and the loop would not end.
    at += to.size();
  }
  return text;
}

// The cases are written for the controller map; for the knob map every "Ctrl" and "Knob"
// trade places, so each case also shows that a reader ignores the other map's section.
std::string ForKind(MapKind kind, std::string text) {
  if (kind == MapKind::kCtrl) return text;
  // Both spellings are needed: tags and field names use the capitals, the cases about letter case
  // the small ones.
  for (const auto& [ctrl, knob] : {std::pair{"Ctrl", "Knob"}, std::pair{"ctrl", "knob"}}) {
    // The byte \x01, which no case uses, holds one word's place during the swap. For Ctrl Knob the
    // steps give \x01 Knob, then \x01 Ctrl, then Knob Ctrl; replacing directly would leave the
    // same word twice.
    text = Replace(Replace(Replace(text, ctrl, "\x01"), knob, ctrl), "\x01", knob);
  }
  return text;
}

struct MapCase {
  const char* name;
  std::string body;
  Fields fields;
};

// Runs a case once for each map, with a fresh record each time. As the dump covers both maps, a
// reader that writes into the other one's fields or flag fails here too.
void ExpectMap(const MapCase& c) {
  for (const MapKind kind : {MapKind::kCtrl, MapKind::kKnob}) {
    SCOPED_TRACE(std::string(c.name) + (kind == MapKind::kCtrl ? " (ctrl)" : " (knob)"));
    const auto patch = std::make_unique<Patch>();
    const std::string bytes = WithHeader(ForKind(kind, c.body));
    if (kind == MapKind::kCtrl) {
      patch->ReadCtrlMapText(bytes);
    } else {
      patch->ReadKnobMapText(bytes);
    }
    Fields expected;
    for (const std::string& field : c.fields) expected.insert(ForKind(kind, field));
    EXPECT_EQ(expected, DumpRecord(*patch));
  }
}

// An entry is section, module, parameter and value, four tokens wherever the lines break. Section
// 2 uses the parameter alone as its slot, so 2 99 0 5 gives slot 0 the value 5. Values keep 16
// bits: 65600 - 65536 = 64, and -0x7fffffc0 ends in the bits 0x0040, also 64. In 0 1 2 08 the
// octal value stops before the 8 and is 0; the 8 then opens the entry 8 1 2 3, which is skipped
// for its section, and the reading goes on at 0 5 5 5.
TEST(ReadMapTest, ReadsEntries) {
  // A stored 0 appears in the dump because an untouched field holds NotSet, which is 255. A stored
  // 255 would not appear, and no case here stores one.
  const MapCase kCases[] = {
      {"one entry per line", "[CtrlMapDump]\n0 1 2 3 \n1 127 21 64 \n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlMap[1][127][21]=64", "CtrlChanged=1"}},
      {"entries spread over lines and any white space",
       "[CtrlMapDump]\n0\n1\n\n2 3 1\t127\v21\f64 \n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlMap[1][127][21]=64", "CtrlChanged=1"}},
      {"section 2 addresses a slot by its parameter; the module is not looked at",
       "[CtrlMapDump]\n2 1 3 64\n2 99 0 5\n2 -7 1 6\n2 65537 2 7\n[/CtrlMapDump]\n",
       {"CtrlSection2[3]=64", "CtrlSection2[0]=5", "CtrlSection2[1]=6", "CtrlSection2[2]=7",
        "CtrlChanged=1"}},
      {"a section without entries sets only the flag", "[CtrlMapDump]\n[/CtrlMapDump]\n",
       {"CtrlChanged=1"}},
      {"an opening tag as the file's last line sets the flag", "[CtrlMapDump]", {"CtrlChanged=1"}},
      {"a later entry overwrites an earlier one",
       "[CtrlMapDump]\n0 1 2 3\n0 1 2 9\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=9", "CtrlChanged=1"}},
      {"octal and hexadecimal fields",
       "[CtrlMapDump]\n1 010 010 010\n0 0x10 0X3 0x7f\n[/CtrlMapDump]\n",
       {"CtrlMap[1][8][8]=8", "CtrlMap[0][16][3]=127", "CtrlChanged=1"}},
      {"the first field is decimal with an optional sign, else 0",
       "[CtrlMapDump]\nx 1 2 3\n+1 1 2 4\n-0 1 3 5\n01 1 4 6\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlMap[1][1][2]=4", "CtrlMap[0][1][3]=5", "CtrlMap[1][1][4]=6",
        "CtrlChanged=1"}},
      {"values keep their low 16 bits; negatives as two's complement",
       "[CtrlMapDump]\n0 0 0 65600\n0 0 1 -1\n0 0 2 -2147483648\n0 0 3 2147483647\n"
       "0 0 4 0x1FFFF\n0 0 5 -0x7fffffc0\n[/CtrlMapDump]\n",
       {"CtrlMap[0][0][0]=64", "CtrlMap[0][0][1]=65535", "CtrlMap[0][0][2]=0",
        "CtrlMap[0][0][3]=65535", "CtrlMap[0][0][4]=65535", "CtrlMap[0][0][5]=64",
        "CtrlChanged=1"}},
      {"a 0 as the file's last byte reads as 0", "[CtrlMapDump]\n0 1 2 0",
       {"CtrlMap[0][1][2]=0", "CtrlChanged=1"}},
      {"0 then 8 gives 0 and leaves the 8 as the next first field",
       "[CtrlMapDump]\n0 1 2 08 1 2 3\n0 5 5 5\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=0", "CtrlMap[0][5][5]=5", "CtrlChanged=1"}},
      {"a CR inside a number is dropped", "[CtrlMapDump]\r\n0 1 2 1\r2\r\n[/CtrlMapDump]\r\n",
       {"CtrlMap[0][1][2]=12", "CtrlChanged=1"}},
      {"nothing after Ctrl-Z is read", "[CtrlMapDump]\n0 1 2 3\n0 1 3 4\x1A" "5\n0 1 4 5\n",
       {"CtrlMap[0][1][2]=3", "CtrlMap[0][1][3]=4", "CtrlChanged=1"}},
      {"the other map's section is not read",
       "[KnobMapDump]\n0 1 2 3\n[/KnobMapDump]\n[CtrlMapDump]\n0 1 2 4\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=4", "CtrlChanged=1"}},
  };
  for (const auto& c : kCases) ExpectMap(c);
}

// The opening tag is matched as a line, so a blank behind it hides the section and even the flag
// stays 0. The closing tag is matched as a token in the place of a section number, so blanks
// behind it do no harm. Other text there reads as section 0: [/ctrlmapdump] 5 6 7 stores 7 at
// module 5, parameter 6, and [CustomDump] 1 4 5 gives CtrlMap[0][1][4]=5 in the same way.
TEST(ReadMapTest, FindsOnlyTheFirstExactOpeningTag) {
  const MapCase kCases[] = {
      {"no section: nothing, not even the flag", "[Notes]\n0 1 2 3\n[/Notes]\n", {}},
      {"opening tag with a trailing blank", "[CtrlMapDump] \n0 1 2 3\n[/CtrlMapDump]\n", {}},
      {"opening tag in other case", "[ctrlmapdump]\n0 1 2 3\n[/ctrlmapdump]\n", {}},
      {"closing tag with trailing blanks is recognised",
       "[CtrlMapDump]\n0 1 2 3\n[/CtrlMapDump]  \n0 5 6 7\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"closing tag in other case is read as an entry",
       "[CtrlMapDump]\n0 1 2 3\n[/ctrlmapdump] 5 6 7\n",
       {"CtrlMap[0][1][2]=3", "CtrlMap[0][5][6]=7", "CtrlChanged=1"}},
      {"only the first section is read",
       "[CtrlMapDump]\n0 1 2 3\n[/CtrlMapDump]\n[CtrlMapDump]\n0 1 2 9\n0 4 4 4\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"a section without its closing tag runs on into the next lines",
       "[CtrlMapDump]\n0 1 2 3\n[CustomDump] 1 4 5\n",
       {"CtrlMap[0][1][2]=3", "CtrlMap[0][1][4]=5", "CtrlChanged=1"}},
  };
  for (const auto& c : kCases) ExpectMap(c);
}

// An entry is stored only once all four numbers are read, so the failing one leaves nothing. Those
// before it stay, and so does the flag, which depends only on the opening tag being found. The
// closing tag ends the section only as a first field: after 0 1 3 it stands where the value
// belongs and fails as a number.
TEST(ReadMapTest, AFailedNumberEndsTheReadingAndKeepsWhatWasStored) {
  const MapCase kCases[] = {
      {"failed module", "[CtrlMapDump]\n0 1 2 3\n0 x 3 4\n0 1 4 5\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"failed parameter", "[CtrlMapDump]\n0 1 2 3\n0 1 x 4\n0 1 4 5\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"failed value", "[CtrlMapDump]\n0 1 2 3\n0 1 3 x\n0 1 4 5\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"failed section-2 value", "[CtrlMapDump]\n2 1 0 3\n2 1 1 -\n2 1 2 5\n[/CtrlMapDump]\n",
       {"CtrlSection2[0]=3", "CtrlChanged=1"}},
      {"value beyond 32 bits", "[CtrlMapDump]\n0 1 2 3\n0 1 3 2147483648\n0 1 4 5\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"a sign followed by a blank", "[CtrlMapDump]\n0 1 2 - 5\n0 1 4 5\n", {"CtrlChanged=1"}},
      {"an entry cut short by the closing tag", "[CtrlMapDump]\n0 1 2 3\n0 1 3\n[/CtrlMapDump]\n",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
      {"an entry cut short by the end of the file", "[CtrlMapDump]\n0 1 2 3\n0 1",
       {"CtrlMap[0][1][2]=3", "CtrlChanged=1"}},
  };
  for (const auto& c : kCases) ExpectMap(c);
}

// An entry with an index out of range is read to its end and dropped, so 1 5 6 7 behind it is
// still stored. Sections run from 0 to 2, modules to 127, parameters to 21 and section-2 slots to
// 3. Cut to 16 or 32 bits, 65538 would pass as parameter 2, -65533 as slot 3 and 4294967298 as
// section 2, so only the value may be narrowed unchecked.
TEST(ReadMapTest, SkipsEveryOutOfRangeIndexAndReadsOn) {
  const MapCase kCases[] = {
      {"sections 3, -1 and beyond 32 bits",
       "[CtrlMapDump]\n3 1 2 3\n-1 1 2 3\n65536 1 2 3\n4294967296 1 2 3\n4294967298 1 2 3\n"
       "-4294967294 1 2 3\n1 5 6 7\n[/CtrlMapDump]\n",
       {"CtrlMap[1][5][6]=7", "CtrlChanged=1"}},
      {"modules 128, -1 and 65537",
       "[CtrlMapDump]\n0 128 2 3\n0 -1 2 3\n1 65537 2 3\n1 5 6 7\n[/CtrlMapDump]\n",
       {"CtrlMap[1][5][6]=7", "CtrlChanged=1"}},
      {"parameters 22, -1 and 65538",
       "[CtrlMapDump]\n0 1 22 3\n0 1 -1 3\n1 1 65538 3\n1 5 6 7\n[/CtrlMapDump]\n",
       {"CtrlMap[1][5][6]=7", "CtrlChanged=1"}},
      {"section-2 slots 4, -1 and 65539",
       "[CtrlMapDump]\n2 1 4 3\n2 1 -1 3\n2 1 65539 3\n2 1 -65533 3\n1 5 6 7\n[/CtrlMapDump]\n",
       {"CtrlMap[1][5][6]=7", "CtrlChanged=1"}},
  };
  for (const auto& c : kCases) ExpectMap(c);
}

// Both sections lie in one text, the knob section first although it is read second: each reader
// searches the text from its start and passes over the other's section.
TEST(ReadMapTest, EachReaderFillsOnlyItsOwnMap) {
  const std::string bytes = WithHeader(
      "[KnobMapDump]\n1 12 0 5\n2 1 2 3\n[/KnobMapDump]\n"
      "[CtrlMapDump]\n1 1 3 64\n2 1 0 1\n[/CtrlMapDump]\n");
  const auto patch = std::make_unique<Patch>();
  patch->ReadCtrlMapText(bytes);
  EXPECT_EQ((Fields{"CtrlMap[1][1][3]=64", "CtrlSection2[0]=1", "CtrlChanged=1"}),
            DumpRecord(*patch));
  patch->ReadKnobMapText(bytes);
  EXPECT_EQ((Fields{"CtrlMap[1][1][3]=64", "CtrlSection2[0]=1", "CtrlChanged=1",
                    "KnobMap[1][12][0]=5", "KnobSection2[2]=3", "KnobChanged=1"}),
            DumpRecord(*patch));
}

// Everything assignments_lf.pch holds, read by all three readers.
const Fields kAssignmentsFields = {
    "ModuleType[1][1]=7",
    "ModuleType[1][12]=9",
    "ModuleType[0][3]=26",
    "ModuleName[1][1]=\"Keyboard\"",
    "ModuleName[1][12]=\"Lead Osc  \"",
    "ModuleName[0][3]=\"\xF6l\xB4 LFO\"",
    "KnobMap[1][12][0]=5",
    "KnobSection2[2]=3",
    "KnobChanged=1",
    "CtrlMap[1][1][3]=64",
    "CtrlMap[0][3][21]=7",
    "CtrlSection2[0]=1",
    "CtrlChanged=1",
};

// The LF record is checked against the written set first, so that the comparison with CR LF cannot
// pass by both files being read wrongly in the same way.
TEST(ReadFileTest, CrLfAndLfGiveIdenticalRecords) {
  const auto lf = std::make_unique<Patch>();
  const auto crlf = std::make_unique<Patch>();
  ReadWholePatchFile(DataFile("assignments_lf.pch"), lf.get());
  ReadWholePatchFile(DataFile("assignments_crlf.pch"), crlf.get());
  EXPECT_EQ(kAssignmentsFields, DumpRecord(*lf));
  EXPECT_EQ(DumpRecord(*lf), DumpRecord(*crlf));
}

TEST(ReadFileTest, NothingAfterCtrlZIsRead) {
  const std::string path = DataFile("ctrl_z.pch");
  EXPECT_TRUE(IsValidPatch(path));
  const auto patch = std::make_unique<Patch>();
  ReadWholePatchFile(path, patch.get());
  // The whole set is compared, so a field stored from behind the Ctrl-Z would show up as an extra
  // one.
  EXPECT_EQ((Fields{"ModuleType[1][3]=7", "ModuleType[1][4]=9", "ModuleName[1][3]=\"Osc\""}),
            DumpRecord(*patch));
}

TEST(ReadFileTest, AFileThatCannotBeOpenedLeavesTheRecordUnchanged) {
  const auto patch = std::make_unique<Patch>();
  ReadWholePatchFile(DataFile("assignments_lf.pch"), patch.get());
  for (const std::string& path :
       {DataFile("no_such_file.pch"), std::string(QUILLMERE_TEST_DATA) + "/reader"}) {
    SCOPED_TRACE(path);
    ReadWholePatchFile(path, patch.get());
    EXPECT_EQ(kAssignmentsFields, DumpRecord(*patch));
    // A fresh record is tried too, because in the filled one both flags are already 1 and setting
    // them again would not show.
    const auto fresh = std::make_unique<Patch>();
    ReadWholePatchFile(path, fresh.get());
    EXPECT_EQ(Fields{}, DumpRecord(*fresh));  // the flags stay 0 as well
  }
}

std::string Bytes(const std::filesystem::path& path) {
  // Binary mode keeps CR, LF and Ctrl-Z as they are on platforms that would translate them, and
  // the streambuf iterators do not skip white space. A file that cannot be opened gives an empty
  // string.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every patch file the tests have, the real ones when they are there, and the hostile ones.
std::vector<std::pair<std::string, std::string>> ManyFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& folder :
       {std::string(QUILLMERE_TEST_DATA) + "/reader", std::string(QUILLMERE_TEST_DATA) + "/rewrite",
        std::string(QUILLMERE_TEST_DATA) + "/cli", std::string(QUILLMERE_REAL_CORPUS)}) {
    // With an error code, a folder that is not there gives an empty loop instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".pch") {
        files.emplace_back(entry.path().string(), Bytes(entry.path()));
      }
    }
  }
  for (HostilePatch& hostile : HostilePatches()) {
    files.emplace_back(hostile.name, std::move(hostile.bytes));
  }
  files.emplace_back("generated", GeneratedPatch());
  return files;
}

// Takes each text through the four combinations of the two map switches; the modules are read in
// all of them. The separate readers each start from the full text, so a failed number in a module
// block must not keep ReadPatchText from filling the maps, and a map whose switch is off must stay
// untouched along with its flag.
TEST(ReadPatchTextTest, GivesWhatTheSeparateReadersGive) {
  for (const auto& [name, bytes] : ManyFiles()) {
    for (const bool ctrl : {false, true}) {
      for (const bool knobs : {false, true}) {
        SCOPED_TRACE(testing::Message() << name << " ctrl " << ctrl << " knobs " << knobs);
        const auto separate = std::make_unique<Patch>();
        separate->ReadModulesText(bytes);
        if (ctrl) separate->ReadCtrlMapText(bytes);
        if (knobs) separate->ReadKnobMapText(bytes);
        const auto together = std::make_unique<Patch>();
        together->ReadPatchText(bytes, ctrl, knobs);
        EXPECT_EQ(DumpRecord(*separate), DumpRecord(*together));
      }
    }
  }
}

TEST(ReadPatchTextTest, StoresOverWhatTheRecordHeld) {
  const auto separate = std::make_unique<Patch>();
  const auto together = std::make_unique<Patch>();
  for (Patch* patch : {separate.get(), together.get()}) {
    ReadWholePatchFile(DataFile("assignments_lf.pch"), patch);
  }
  // The new text adds ModuleType[1][3]=9 and CtrlMap[1][3][0]=7 to what the file gave. It has no
  // knob section and the knob switch is off below, so the old knob fields must stay.
  const std::string bytes = WithHeader(
      "[ModuleDump]\n1\n3 9 0 0\n[/ModuleDump]\n[NameDump]\n1\n3 Amp\n[/NameDump]\n"
      "[CtrlMapDump]\n1 3 0 7\n[/CtrlMapDump]\n");
  separate->ReadModulesText(bytes);
  separate->ReadCtrlMapText(bytes);
  together->ReadPatchText(bytes, true, false);
  // Without this the last check would also pass if neither record had taken in the new text.
  EXPECT_NE(kAssignmentsFields, DumpRecord(*together));
  EXPECT_EQ(DumpRecord(*separate), DumpRecord(*together));
}

}  // namespace
}  // namespace quillmere
