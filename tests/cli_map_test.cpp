// `quillmere-cli map` as a player runs it, over a small library whose counts, clashes and
// reserved numbers were worked out by hand from its four files (tests/data/map/library).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

using Json = nlohmann::json;

// QUILLMERE_TEST_DATA has to be a string literal, as it is joined to the one after it. kMap stands
// first because the two constants below are built from it, and they are initialized in the order
// written.
const std::string kMap = QUILLMERE_TEST_DATA "/map/";
const std::string kLibrary = kMap + "library";
const std::string kTemplate = kMap + "template.pch";

CliResult RunMap(std::vector<std::string> args) {
  // RunProgram takes the program's path as its first word, and execv does not search PATH for it;
  // `map` follows, then the caller's arguments.
  args.insert(args.begin(), {QUILLMERE_CLI, "map"});
  return RunProgram(std::move(args));
}

TEST(CliMapTest, CountsWhatEachNumberDrivesAcrossTheLibrary) {
  const CliResult result = RunMap({"-r", kLibrary});
  EXPECT_EQ(0, result.status) << result.err;
  // The lines count patches, not modules. For CC 74, 2 + 2 + 1 is one more than the 4 patches,
  // since b.pch has it on a filter of each type and counts under both; that patch is also the one
  // clash.
  EXPECT_EQ(
      "Knob 1: FilterE frequency in 1 patch, FilterF frequency in 1; none in 2\n"
      "knob 23: FilterF resonance in 1 patch; none in 3\n"
      "CC 7: Mixer3 in sense 1 in 1 patch; none in 3\n"
      "CC 32: FilterE resonance in 1 patch; none in 3\n"
      "CC 74: FilterE frequency in 2 patches, FilterF frequency in 2; none in 1\n"
      "CC 121: Morph 1 in 1 patch; none in 3\n"
      "Clashes: CC 74 in 1 patch\n"
      "Not offered for assignment: CC 32 in 1 patch, CC 121 in 1\n"
      "Not on the panel: knob 23 in 1 patch\n"
      "4 patches read.\n",
      result.out);
}

TEST(CliMapTest, ListsEachPatchsNumbersInThePanelsOrder) {
  // d.pch gives no number to anything, so its path stands alone. Within b.pch the knobs come
  // before the controllers, the one outside the panel after the one on it, and a blank line parts
  // the two patches.
  const CliResult result = RunMap({"--by-patch", kLibrary + "/b.pch", kLibrary + "/d.pch"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(kLibrary + "/b.pch\n" +
                "  Knob 1: LP (FilterE) frequency\n"
                "  knob 23: Filter (FilterF) resonance\n"
                "  CC 74: Filter (FilterF) frequency, LP (FilterE) frequency\n"
                "\n" +
                kLibrary + "/d.pch\n",
            result.out);
}

// Every problem --check names, as the JSON gives it: a table of the library's problems.
TEST(CliMapTest, NamesClashesAndTheNumbersTheInstrumentDoesNotTake) {
  struct Problem {
    std::string file;
    std::string problem;
    std::string number;
    std::vector<std::string> places;
  };
  // The order is checked as well: by file, and within a file the knob before the controllers, so
  // b.pch's knob 23 comes ahead of its clash on CC 74.
  const std::vector<Problem> expected = {
      {"b.pch", "not on the panel", "knob 23", {"Filter (FilterF) resonance"}},
      {"b.pch", "clash", "CC 74", {"Filter (FilterF) frequency", "LP (FilterE) frequency"}},
      {"c.pch", "bank select", "CC 32", {"VCF (FilterE) resonance"}},
      {"c.pch", "not offered", "CC 121", {"Morph 1"}},
  };
  // With --check the exit status tells whether a problem was found: 1 here, 0 for the two files at
  // the end of this test.
  const CliResult json = RunMap({"--json", "--check", "-r", kLibrary});
  EXPECT_EQ(1, json.status);
  const Json problems = Json::parse(json.out)["problems"];
  // The loop indexes `problems` by the expected count, so a different size has to stop the test
  // here.
  ASSERT_EQ(expected.size(), problems.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kLibrary + "/" + expected[k].file, problems[k]["path"]);
    EXPECT_EQ(expected[k].problem, problems[k]["problem"]);
    EXPECT_EQ(expected[k].number, problems[k]["text"]);
    EXPECT_EQ(expected[k].places, problems[k]["places"].get<std::vector<std::string>>());
  }

  // The closing line counts patches and not problems: b.pch and c.pch have two problems each,
  // which makes 2 of 4.
  const CliResult text = RunMap({"--check", "-r", kLibrary});
  EXPECT_EQ(1, text.status);
  EXPECT_EQ(kLibrary + "/b.pch: knob 23 is not a knob of the panel: Filter (FilterF) resonance\n" +
                kLibrary +
                "/b.pch: CC 74 drives Filter (FilterF) frequency and LP (FilterE) frequency\n" +
                kLibrary +
                "/c.pch: CC 32 is the bank select, not offered for assignment: VCF (FilterE) "
                "resonance\n" +
                kLibrary + "/c.pch: CC 121 is above 120, not offered for assignment: Morph 1\n" +
                "2 of 4 patches have a clash or a number the instrument does not take.\n",
            text.out);

  const CliResult clean = RunMap({"--check", kLibrary + "/a.pch", kLibrary + "/d.pch"});
  EXPECT_EQ(0, clean.status);
  EXPECT_EQ("No patch has a clash or a number the instrument does not take.\n", clean.out);
}

// What the template's CC 74 on "VCF" (FilterF) frequency reaches: a.pch by name; b.pch's
// FilterF is named "Filter", so only by type; c.pch and d.pch have no FilterF. The morph
// always lands.
TEST(CliMapTest, SaysWhatTheTemplateWouldReachByEachMatchRule) {
  // A patch falls in one group, so the numbers of a line add up to 4. By name, a.pch lands, c.pch
  // and d.pch have no FilterF and b.pch is unmatched: 1 + 2 + 1. By type b.pch lands too, 2 + 2,
  // and the group left empty is not printed.
  const struct {
    const char* match;
    const char* filter_line;
  } cases[] = {
      {"names", "CC 74 (VCF frequency): lands in 1 of 4; no FilterF in 2; FilterF unmatched in 1"},
      {"types", "CC 74 (VCF frequency): lands in 2 of 4; no FilterF in 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match);
    const CliResult result = RunMap({"-t", kTemplate, "--match", c.match, "-r", kLibrary});
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ(
        std::string("CC 1 (Morph 1): lands in 4 of 4\n") + c.filter_line + "\n4 patches read.\n",
        result.out);
  }
  // No --match is given, and the files missed are those missed under `names`. Both reasons for a
  // miss share the list: b.pch has a FilterF left unmatched, the other two have none. Index 1 is
  // CC 74, after the morph's CC 1.
  const Json coverage =
      Json::parse(RunMap({"--json", "-t", kTemplate, "-r", kLibrary}).out)["coverage"];
  ASSERT_EQ(2u, coverage.size());
  EXPECT_EQ(
      (std::vector<std::string>{kLibrary + "/b.pch", kLibrary + "/c.pch", kLibrary + "/d.pch"}),
      coverage[1]["missed"].get<std::vector<std::string>>());
}

// The template's AmpEnv gives CC 21 and its FilterEnv CC 20; no library module has their
// names. a.pch has a filter envelope, then an amp envelope; b.pch only a filter envelope;
// c.pch only an amp envelope (and CC 21 on its oscillator); d.pch no envelope. By type the
// first envelope of a patch takes AmpEnv's number; by role each takes the one of its role,
// as the cables say.
TEST(CliMapTest, SaysWhatTheTemplateWouldReachByRole) {
  const std::string roles = kMap + "roles/";
  // By type, the single envelope of b.pch or c.pch goes to AmpEnv, so CC 20 lands only in a.pch,
  // which has a second one left for it. There each number lands on the other's kind of envelope,
  // which these counts do not show. By role, CC 20 lands in a.pch and b.pch, and CC 21 in a.pch
  // and c.pch.
  const struct {
    const char* match;
    const char* lines;
  } cases[] = {
      {"names",
       "CC 20 (FilterEnv attack): lands in 0 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 3\n"
       "CC 21 (AmpEnv attack): lands in 0 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 3\n"},
      {"types",
       "CC 20 (FilterEnv attack): lands in 1 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 2\n"
       "CC 21 (AmpEnv attack): lands in 3 of 4; no ADSR-Env in 1\n"},
      {"roles",
       "CC 20 (FilterEnv attack): lands in 2 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 1\n"
       "CC 21 (AmpEnv attack): lands in 2 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match);
    const CliResult result =
        RunMap({"-t", roles + "template.pch", "--match", c.match, "-r", roles + "library"});
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ(std::string(c.lines) + "4 patches read.\n", result.out);
  }
}

// The keys and types the manual gives for every object of the document.
void ExpectShape(const Json& object,
                 const std::vector<std::pair<std::string, Json::value_t>>& keys) {
  ASSERT_TRUE(object.is_object()) << object.dump();
  // Equal counts, together with each listed key being present, leave no room for a key that the
  // list does not have.
  EXPECT_EQ(keys.size(), object.size()) << object.dump();
  for (const auto& [key, type] : keys) {
    // This has to come before the lookup, as nlohmann::json does not define indexing a const
    // object by a key it lacks. A failed ASSERT returns from this function only; the calling test
    // goes on.
    ASSERT_TRUE(object.contains(key)) << key << " in " << object.dump();
    const Json::value_t found = object[key].type();
    // nlohmann::json stores a whole number as signed or unsigned. Where a list says unsigned,
    // either is accepted, but a number such as 1.5, stored as a float, is not.
    const bool number =
        type == Json::value_t::number_unsigned &&
        (found == Json::value_t::number_integer || found == Json::value_t::number_unsigned);
    EXPECT_TRUE(found == type || number) << key << " in " << object.dump();
  }
}

using T = Json::value_t;
const std::vector<std::pair<std::string, T>> kNumberKeys = {
    {"kind", T::string}, {"value", T::number_unsigned}, {"text", T::string}};

std::vector<std::pair<std::string, T>> WithNumber(std::vector<std::pair<std::string, T>> keys) {
  // The order is of no matter, since ExpectShape looks keys up by name. `keys` must not repeat one
  // of these three, or the count would not fit the object.
  keys.insert(keys.begin(), kNumberKeys.begin(), kNumberKeys.end());
  return keys;
}

TEST(CliMapTest, JsonFollowsTheManualsSchema) {
  // The file that is not a patch is there to give `failed` an entry; `patches` still says 4, the
  // number that could be read.
  const Json library = Json::parse(
      RunMap({"--json", "-t", kTemplate, "-r", kLibrary, kMap + "../cli/not_a_patch.pch"}).out);
  ExpectShape(library, {{"patches", T::number_unsigned},
                        {"failed", T::array},
                        {"numbers", T::array},
                        {"problems", T::array},
                        {"coverage", T::array}});
  EXPECT_EQ(4, library["patches"]);
  EXPECT_EQ(1u, library["failed"].size());
  for (const Json& number : library["numbers"]) {
    // `reserved` is given its own value's type, so ExpectShape checks only that the key is there;
    // the check after it then allows null or a string. `type` and `type_text` in the coverage are
    // treated the same way.
    ExpectShape(number, WithNumber({{"patches", T::number_unsigned},
                                    {"none", T::number_unsigned},
                                    {"clashes", T::number_unsigned},
                                    {"reserved", number["reserved"].type()},
                                    {"drives", T::array}}));
    EXPECT_TRUE(number["reserved"].is_null() || number["reserved"].is_string());
    for (const Json& use : number["drives"]) {
      ExpectShape(use, {{"what", T::string}, {"patches", T::number_unsigned}});
    }
  }
  for (const Json& problem : library["problems"]) {
    ExpectShape(problem, {{"path", T::string},
                          {"problem", T::string},
                          {"kind", T::string},
                          {"value", T::number_unsigned},
                          {"text", T::string},
                          {"places", T::array},
                          {"message", T::string}});
  }
  for (const Json& given : library["coverage"]) {
    ExpectShape(given, WithNumber({{"place", T::string},
                                   {"type", given["type"].type()},
                                   {"type_text", given["type_text"].type()},
                                   {"lands", T::number_unsigned},
                                   {"no_module", T::number_unsigned},
                                   {"missed", T::array}}));
  }
  // Without -t there is no template to report on, and `coverage` reads as null, not as an empty
  // list.
  EXPECT_TRUE(Json::parse(RunMap({"--json", "-r", kLibrary}).out)["coverage"].is_null());

  const Json by_patch = Json::parse(RunMap({"--json", "--by-patch", "-r", kLibrary}).out);
  ExpectShape(by_patch, {{"patches", T::array}, {"failed", T::array}});
  // Here `patches` is a list, where the library's document has a count under the same key. d.pch
  // is among the four although it has no numbers.
  ASSERT_EQ(4u, by_patch["patches"].size());
  for (const Json& patch : by_patch["patches"]) {
    ExpectShape(patch, {{"path", T::string}, {"numbers", T::array}, {"problems", T::array}});
    for (const Json& number : patch["numbers"]) {
      ExpectShape(number, WithNumber({{"drives", T::array}}));
      for (const Json& place : number["drives"]) {
        ExpectShape(place, {{"module", T::string},
                            {"type", T::string},
                            {"parameter", T::string},
                            {"text", T::string}});
      }
    }
  }
}

TEST(CliMapTest, CsvHoldsTheTableAndNoCellASpreadsheetTakesForAFormula) {
  // A number has a row for each thing it drives and one for the patches where it drives nothing:
  // 1, 1 and 2 for Knob 1, as in the printed table. The value column holds the number as stored, 0
  // for Knob 1.
  const CliResult library = RunMap({"--csv", "-r", kLibrary});
  EXPECT_NE(std::string::npos, library.out.find("number,kind,value,drives,patches\r\n"
                                                "Knob 1,knob,0,FilterE frequency,1\r\n"
                                                "Knob 1,knob,0,FilterF frequency,1\r\n"
                                                "Knob 1,knob,0,none,2\r\n"))
      << library.out;
  EXPECT_NE(std::string::npos, library.out.find("CC 74,controller,74,none,1\r\n"));

  ScratchFolder folder;
  std::string bytes = ReadBytes(kLibrary + "/a.pch");
  // Renames module 1 in a copy, so the library stays as it is. The 5 is the length of "1 VCF"; if
  // a.pch did not hold that text, find would give npos and replace would throw.
  bytes.replace(bytes.find("1 VCF"), 5, "1 =HYPERLINK(\"x\")");
  WriteBytes(folder.File("formula.pch"), bytes);
  const CliResult by_patch = RunMap({"--csv", "--by-patch", folder.File("formula.pch")});
  // Two steps show in this cell: the ' put before the =, then the CSV quoting, which doubles the
  // quotes around x.
  EXPECT_NE(std::string::npos,
            by_patch.out.find(",\"'=HYPERLINK(\"\"x\"\")\",FilterF,frequency\r\n"))
      << by_patch.out;
}

// The sheet read back as a player's PDF viewer would search it: its pages and their text.
TEST(CliMapTest, WritesASheetWithTheLibraryFirstAndAPagePerPatch) {
#ifndef QUILLMERE_MAP_SHEET
  // GTEST_SKIP returns from the test, so in such a build the rest is compiled but does not run.
  GTEST_SKIP() << "a build without the window writes no sheet";
#endif
  const std::string pdftotext = "/usr/bin/pdftotext";
  if (!std::filesystem::exists(pdftotext)) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  ScratchFolder folder;
  const std::string sheet = folder.File("map.pdf");
  const CliResult result = RunMap({"--pdf", sheet, "-r", kLibrary});
  ASSERT_EQ(0, result.status) << result.err;
  const CliResult info = RunProgram({"/usr/bin/pdfinfo", sheet});
  EXPECT_NE(std::string::npos, info.out.find("Pages:           5\n")) << info.out;
  // 210 x 279.4 mm: the width of A4 and the height of Letter, so it prints on both.
  EXPECT_NE(std::string::npos, info.out.find("Page size:       595 x 792 pts")) << info.out;
  const CliResult text = RunProgram({pdftotext, "-layout", sheet, "-"});
  ASSERT_EQ(0, text.status) << text.err;
  std::vector<std::string> pages;
  // pdftotext ends each page with a form feed. The loop also runs for start == size, so text
  // ending in a form feed gives a last, empty piece: 5 pages make 6 entries, which is why the
  // check below asks for at least 5.
  for (std::size_t start = 0, end; start <= text.out.size(); start = end + 1) {
    end = text.out.find('\f', start);
    if (end == std::string::npos) end = text.out.size();
    pages.push_back(text.out.substr(start, end - start));
  }
  ASSERT_GE(pages.size(), 5u);
  EXPECT_NE(
      std::string::npos,
      pages[0].find("CC 74: FilterE frequency in 2 patches, FilterF frequency in 2; none in 1"));
  // The library has page 0, so the patches follow from 1 in file order: b.pch at 2 and c.pch, with
  // its CC 121, at 3.
  EXPECT_NE(std::string::npos, pages[2].find(kLibrary + "/b.pch"));
  EXPECT_NE(std::string::npos,
            pages[2].find("CC 74: Filter (FilterF) frequency, LP (FilterE) frequency"));
  EXPECT_NE(std::string::npos, pages[3].find("CC 121: Morph 1"));
}

TEST(CliMapTest, NamesAFileThatIsNotAPatchAndCountsTheRest) {
  const CliResult result = RunMap({kMap + "../cli/not_a_patch.pch", kLibrary + "/a.pch"});
  // One file that cannot be read makes the status 1, but the file after it is still read and
  // counted.
  EXPECT_EQ(1, result.status);
  EXPECT_NE(std::string::npos, result.err.find("File is not a valid Nord Modular 3.0 patch: "));
  EXPECT_NE(std::string::npos, result.out.find("1 patch read.\n"));
}

}  // namespace
}  // namespace quillmere
