// `quillmere-cli show` as a user runs it: the built program in a child process, its forms
// held against what the patch library reads from the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "module_set.h"
#include "patch.h"
#include "printable.h"
#include "scratch_folder.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

using Json = nlohmann::json;

// The trailing slash lets a file name be appended as it is. The resulting string is both the
// argument given to the program and the path expected back in its output.
const std::string kData = QUILLMERE_TEST_DATA "/cli/";
// The first line of standard error for a file that fails. The reason follows on a second line
// indented by two spaces, so a full expectation is this, the path, a newline, two spaces and the
// reason.
const std::string kReadError = "File is not a valid Nord Modular 3.0 patch: ";
// The reason given for not_a_patch.pch, a patch of an older version.
constexpr const char* kVersion2 =
    "a Nord Modular patch of version 2.0; only 3.0 patches can be read";

// Takes the vector by value because the program's own path goes in front of the arguments; a
// caller's list stays as it was.
CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), QUILLMERE_CLI);
  return RunProgram(std::move(args));
}

// Splits at newlines and drops them. Empty lines inside the text are kept, since the table puts
// one between files, but a newline at the very end adds no entry: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // Keeps a last line that has no newline. After a text that ends in one, `start` equals the size
  // and nothing is added.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The sizes are compared first because the subtraction is unsigned: with a shorter `text` it would
// wrap round and `compare` would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text of a JSON number field and its words, as one string: "7 Knob 8", or "null null".
std::string NumberAndText(const Json& object, const std::string& key) {
  // Both `key` and its "_text" companion must be in the object, as operator[] on a const Json has
  // no defined result for a missing key. A null number needs no case of its own, since dump()
  // already writes "null".
  return object[key].dump() + ' ' +
         (object[key + "_text"].is_null() ? "null" : object[key + "_text"].get<std::string>());
}

// What the library holds for a knob or controller, in the form of NumberAndText.
std::string Expected(std::uint16_t value, std::string (*words)(int)) {
  // `words` is called only for a value that is set, so NotSet never reaches a naming function.
  // Zero counts as set: controller 0 gives "0 CC 0".
  return value == NotSet ? "null null" : std::to_string(value) + ' ' + words(value);
}

// The reference to an array keeps its length in the type, which the range-based loop needs; a
// plain pointer would not compile here.
bool Assigned(const std::uint16_t (&map)[kParameters]) {
  for (const std::uint16_t value : map) {
    if (value != NotSet) return true;
  }
  return false;
}

// Every module, assignment and morph of `file` (one entry of show's JSON) is what the library
// reads into `patch`, and every slot that holds anything is listed.
void ExpectJsonHolds(const Patch& patch, const Json& file) {
  EXPECT_TRUE(file["error"].is_null());
  // Collects the slots the JSON lists. The first loop checks what is listed against the patch, and
  // the loop over all slots further down checks the other direction, so that a slot left out fails
  // too.
  std::set<std::pair<int, int>> listed;
  for (const Json& module : file["modules"]) {
    const int s = module["section"];
    const int i = module["index"];
    SCOPED_TRACE("module " + std::to_string(s) + " " + std::to_string(i));
    listed.emplace(s, i);
    EXPECT_EQ(SectionWords(s), module["section_text"]);
    EXPECT_EQ(Expected(patch.ModuleType[s][i], ModuleTypeName), NumberAndText(module, "type"));
    EXPECT_EQ(patch.ModuleName[s][i], module["name"]);
    std::set<int> parameters;
    for (const Json& assignment : module["assignments"]) {
      const int p = assignment["parameter"];
      parameters.insert(p);
      EXPECT_EQ(ParameterLabel(patch.ModuleType[s][i], p), assignment["parameter_text"]);
      EXPECT_EQ(Expected(patch.KnobMap[s][i][p], KnobWords), NumberAndText(assignment, "knob"));
      EXPECT_EQ(Expected(patch.CtrlMap[s][i][p], ControllerWords),
                NumberAndText(assignment, "controller"));
    }
    // Goes over all parameters, not just the listed ones: an assignment missing from the JSON
    // fails here, and so does one listed with neither a knob nor a controller.
    for (int p = 0; p < kParameters; ++p) {
      const bool assigned = patch.KnobMap[s][i][p] != NotSet || patch.CtrlMap[s][i][p] != NotSet;
      EXPECT_EQ(assigned, parameters.count(p) == 1) << "parameter " << p;
    }
  }
  for (int s = 0; s < kSections; ++s) {
    for (int i = 0; i < kModules; ++i) {
      // A type, a name or a single assignment is enough for a slot to be listed, so one with a
      // name but no type must appear as well, with a null type.
      const bool holds = patch.ModuleType[s][i] != NotSet || !patch.ModuleName[s][i].empty() ||
                         Assigned(patch.KnobMap[s][i]) || Assigned(patch.CtrlMap[s][i]);
      EXPECT_EQ(holds, listed.count({s, i}) == 1) << "module " << s << " " << i;
    }
  }
  std::set<int> morphs;
  for (const Json& morph : file["morphs"]) {
    const int m = morph["morph"];
    morphs.insert(m);
    EXPECT_EQ(MorphWords(m), morph["morph_text"]);
    EXPECT_EQ(Expected(patch.KnobSection2[m], KnobWords), NumberAndText(morph, "knob"));
    EXPECT_EQ(Expected(patch.CtrlSection2[m], ControllerWords), NumberAndText(morph, "controller"));
  }
  // Unlike the tsv form, which has rows for unassigned morphs, the JSON must list only morphs that
  // have a knob or a controller.
  for (int m = 0; m < kSection2Slots; ++m) {
    const bool assigned = patch.KnobSection2[m] != NotSet || patch.CtrlSection2[m] != NotSet;
    EXPECT_EQ(assigned, morphs.count(m) == 1) << "morph " << m;
  }
}

// The table of one patch: no line wider than a terminal of 100 columns, a line for each
// module with its type's name and its own, and one under it for each assignment and morph.
void ExpectTableHolds(const Patch& patch, const std::vector<std::string>& lines) {
  std::size_t assignment_lines = 0;
  for (const std::string& line : lines) {
    // size() counts bytes, so a name with multi-byte characters counts for more than the columns
    // it takes and the limit is strict for it.
    EXPECT_LE(line.size(), 100u) << line;
    // Six leading spaces mark an assignment or morph line. Module lines and the "  morphs" heading
    // start with two spaces and then a word, so they are not counted. rfind with position 0 is a
    // test of the prefix alone.
    if (line.rfind("      ", 0) == 0) ++assignment_lines;
  }
  std::size_t assignments = 0;
  for (int s = 0; s < kSections; ++s) {
    for (int i = 0; i < kModules; ++i) {
      for (int p = 0; p < kParameters; ++p) {
        // Adds one for a parameter with a knob, a controller or both, because both share a line:
        // "rate     Knob 2  CC 74" counts once.
        assignments += patch.KnobMap[s][i][p] != NotSet || patch.CtrlMap[s][i][p] != NotSet;
      }
      // Stands after the count, so that assignments in a slot without a type still enter the
      // total; only the search for a module line is skipped.
      if (patch.ModuleType[s][i] == NotSet) continue;
      const std::string start = "  " + SectionWords(s);
      // The spaces on both sides make the type's name match as a whole word and not as part of a
      // longer one.
      const std::string type = ' ' + ModuleTypeName(patch.ModuleType[s][i]) + ' ';
      const std::string& name = patch.ModuleName[s][i];
      // A module without a name shows a dash, and other names go through Printable, so the
      // expected text has the same escapes as the table.
      const std::string end = "  " + (name.empty() ? "-" : Printable(name));
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) {
                                return line.rfind(start, 0) == 0 &&
                                       line.find(type) != std::string::npos && EndsWith(line, end);
                              }))
          << start << type << end;
    }
  }
  // Morph lines have the same six-space indent, so they belong in the same total. For target.pch
  // that is two assignments and one morph, three lines.
  for (int m = 0; m < kSection2Slots; ++m) {
    assignments += patch.KnobSection2[m] != NotSet || patch.CtrlSection2[m] != NotSet;
  }
  EXPECT_EQ(assignments, assignment_lines);
}

// The real patches, or none when the corpus is absent.
std::vector<std::string> RealPatches() {
  std::vector<std::string> paths;
  // A missing folder gives false here, while directory_iterator would throw on it. The empty list
  // then makes the tests skip.
  if (!std::filesystem::is_directory(QUILLMERE_REAL_CORPUS)) return paths;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLMERE_REAL_CORPUS)) {
    if (entry.path().extension() == ".pch") paths.push_back(entry.path().string());
  }
  // directory_iterator gives no fixed order; sorting makes runs repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(CliShowTest, ShowsModulesAssignmentsAndMorphs) {
  const std::string target = kData + "target.pch";
  const CliResult tsv = RunCli({"show", "--format", "tsv", target});
  EXPECT_EQ(0, tsv.status) << tsv.err;
  // The tsv form holds raw numbers, with assignments as parameter:value. "0:1" in the knobs column
  // is parameter 0 on knob 1, which the table below words as "rate" and "Knob 2". The four rows of
  // section 2 are the morph slots, and slot 3 with controller 99 becomes "Morph 4  -  CC 99".
  EXPECT_EQ((std::vector<std::string>{
                "file\tsection\tindex\ttype\tname\tknobs\tcontrollers",
                target + "\t0\t3\t23\tPitch Env\t\t",
                target + "\t1\t1\t7\tOsc A\t\t",
                target + "\t1\t2\t92\tFilter\t\t",
                target + "\t1\t4\t24\tVibrato\t0:1 1:5\t0:74 1:30",
                target + "\t2\t0\t\t\t\t",
                target + "\t2\t1\t\t\t\t",
                target + "\t2\t2\t\t\t\t",
                target + "\t2\t3\t\t\t\t99",
            }),
            Lines(tsv.out));

  const std::string invalid = kData + "not_a_patch.pch";
  // The invalid file comes first to show that a failure does not stop the rest, though the status
  // is still 1. The target is given twice to show what separates two files.
  const CliResult table = RunCli({"show", invalid, target, target});
  EXPECT_EQ(1, table.status);
  EXPECT_EQ(kReadError + invalid + "\n  " + kVersion2 + "\n", table.err);
  const std::vector<std::string> one_file = {
      target,
      "  common    3   23 Mod-Env  Pitch Env",
      "  poly      1    7 OscA     Osc A",
      "  poly      2   92 FilterF  Filter",
      "  poly      4   24 LFOA     Vibrato",
      "      rate     Knob 2  CC 74",
      "      range    Knob 6  CC 30",
      "  morphs",
      "      Morph 4  -       CC 99",
  };
  std::vector<std::string> two_files = one_file;
  // One empty line stands between two shown files. The failed file before them leaves neither a
  // line nor a gap.
  two_files.emplace_back();
  two_files.insert(two_files.end(), one_file.begin(), one_file.end());
  EXPECT_EQ(two_files, Lines(table.out));
}

TEST(CliShowTest, JsonHoldsWhatTheLibraryReadsFromRealPatches) {
  const std::vector<std::string> paths = RealPatches();
  if (paths.empty()) GTEST_SKIP() << "no real patches at " << QUILLMERE_REAL_CORPUS;
  std::vector<std::string> args = {"show", "--format", "json"};
  args.insert(args.end(), paths.begin(), paths.end());
  const CliResult result = RunCli(args);
  const Json files = Json::parse(result.out);
  // Must stop the test on a mismatch, because the loop indexes `files` by the position of each
  // path.
  ASSERT_EQ(paths.size(), files.size());
  bool any_failed = false;
  for (std::size_t f = 0; f < paths.size(); ++f) {
    SCOPED_TRACE(paths[f]);
    EXPECT_EQ(paths[f], files[f]["path"]);
    const std::string bytes = ReadBytes(paths[f]);
    if (!IsValidPatchText(bytes)) {
      // An older patch says its version; anything else is not a patch at all.
      const std::string version = NotValidPatchReason(bytes);
      EXPECT_EQ(version.empty() ? "not a Nord Modular 3.0 patch" : version, files[f]["error"]);
      EXPECT_FALSE(files[f].contains("modules"));
      // Standard error gathers the failures of the whole run, so this file's heading is searched
      // for rather than compared with the full text.
      EXPECT_NE(std::string::npos, result.err.find(kReadError + paths[f] + "\n"));
      any_failed = true;
      continue;
    }
    Patch patch;
    ReadWholePatch(bytes, &patch);
    ExpectJsonHolds(patch, files[f]);
  }
  // One run covers all paths, so a single failed file makes the status 1 even when the others are
  // shown.
  EXPECT_EQ(any_failed ? 1 : 0, result.status) << result.err;
}

TEST(CliShowTest, TableListsEachModuleAndAssignmentOfRealPatches) {
  const std::vector<std::string> paths = RealPatches();
  if (paths.empty()) GTEST_SKIP() << "no real patches at " << QUILLMERE_REAL_CORPUS;
  int shown = 0;
  for (const std::string& path : paths) {
    const std::string bytes = ReadBytes(path);
    if (!IsValidPatchText(bytes)) continue;
    SCOPED_TRACE(path);
    // One run for each file, so that the first line is its path and the line counts belong to one
    // patch.
    const CliResult result = RunCli({"show", path});
    EXPECT_EQ(0, result.status) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(path, lines.front());
    Patch patch;
    ReadWholePatch(bytes, &patch);
    ExpectTableHolds(patch, lines);
    ++shown;
  }
  // Fails when the folder has .pch files but none is valid, where the loop would otherwise pass
  // without checking anything.
  EXPECT_GT(shown, 0);
}

// Names are the patch's own bytes: JSON escapes what it must and puts U+FFFD for bytes that
// are not UTF-8; the table writes control characters and such bytes as \xNN.
TEST(CliShowTest, NamesComeBackWhateverBytesTheyHold) {
  const struct {
    const char* name;
    std::string bytes;
    std::string json;
    std::string terminal;
  } kCases[] = {
      {"quotes", "say \"hi\"", "say \"hi\"", "say \"hi\""},
      {"backslashes", "C:\\temp\\", "C:\\temp\\", "C:\\temp\\"},
      {"a tab and a bell", "a\tb\x07", "a\tb\x07", "a\\x09b\\x07"},
      {"an escape sequence", "\x1B[31mred", "\x1B[31mred", "\\x1B[31mred"},
      {"Latin-1", "caf\xE9!", "caf\xEF\xBF\xBD!", "caf\\xE9!"},
      {"UTF-8", "B\xC3\xA4ss", "B\xC3\xA4ss", "B\xC3\xA4ss"},
      {"cut short", "end \xC3", "end \xEF\xBF\xBD", "end \\xC3"},
  };
  std::string modules = "[ModuleDump]\r\n1\r\n";
  std::string names = "[NameDump]\r\n1\r\n";
  int index = 1;
  for (const auto& c : kCases) {
    modules += std::to_string(index) + " 92 0 0\r\n";
    // `index` moves on only here, after both lines are built, so a module and its name share the
    // same number.
    names += std::to_string(index++) + ' ' + c.bytes + "\r\n";
  }
  ScratchFolder folder;
  const std::string path = folder.File("names.pch");
  WriteBytes(path, "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n" + modules +
                       "[/ModuleDump]\r\n[CustomDump]\r\n[/CustomDump]\r\n" + names +
                       "[/NameDump]\r\n");

  const CliResult json = RunCli({"show", "--format", "json", path});
  EXPECT_EQ(0, json.status) << json.err;
  const CliResult flag = RunCli({"show", "--json", path});
  EXPECT_EQ(0, flag.status) << flag.err;
  EXPECT_EQ(json.out, flag.out);
  // --json and --format together are refused with status 2, that of a wrong command line, not the
  // 1 of a failed file.
  EXPECT_EQ(2, RunCli({"show", "--json", "--format", "tsv", path}).status);
  const Json files = Json::parse(json.out);
  ASSERT_EQ(1u, files.size());
  const Json& shown = files[0]["modules"];
  ASSERT_EQ(std::size(kCases), shown.size());
  const CliResult table = RunCli({"show", path});
  EXPECT_EQ(0, table.status) << table.err;
  const std::vector<std::string> lines = Lines(table.out);
  // One line for the path and one for each module. A control character written raw could not hide
  // here, as the endings below are compared with the escaped form.
  ASSERT_EQ(std::size(kCases) + 1, lines.size());
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].json, shown[i]["name"]);
    EXPECT_TRUE(EndsWith(lines[i + 1], "FilterF  " + kCases[i].terminal)) << lines[i + 1];
  }
}

// A knob, controller or type the module set does not know shows as its number, and each
// file that is not a patch stands in the array with the reason standard error gives.
TEST(CliShowTest, JsonSaysEachNumberAndEachFailure) {
  ScratchFolder folder;
  const std::string path = folder.File("numbers.pch");
  // Map lines give section, module, parameter and value: "1 1 0 7" puts parameter 0 of module 1 on
  // knob 7. "1 2 3 19" and "1 2 3 0" name the same parameter in the two maps and must merge into
  // one assignment. "2 1 0 18" lies in section 2 and comes out as morph 0.
  WriteBytes(
      path,
      "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n"
      "[ModuleDump]\r\n1\r\n1 92 0 0\r\n2 200 0 0\r\n[/ModuleDump]\r\n"
      "[KnobMapDump]\r\n1 1 0 7\r\n1 2 3 19\r\n1 1 21 22\r\n2 1 0 18\r\n[/KnobMapDump]\r\n"
      "[CtrlMapDump]\r\n1 1 2 74\r\n1 2 3 0\r\n[/CtrlMapDump]\r\n"
      "[CustomDump]\r\n[/CustomDump]\r\n[NameDump]\r\n1\r\n1 VCF\r\n2 Odd\r\n[/NameDump]\r\n");
  const std::string missing = folder.File("missing.pch");
  const std::string invalid = kData + "not_a_patch.pch";
  // Failures stand on both sides of the good file, so the array must keep the order of the
  // arguments.
  const CliResult result = RunCli({"show", "--format", "json", invalid, path, missing});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ((std::vector<std::string>{kReadError + invalid, std::string("  ") + kVersion2,
                                      kReadError + missing,
                                      "  the file cannot be opened: No such file or directory"}),
            Lines(result.err));
  const Json files = Json::parse(result.out);
  ASSERT_EQ(3u, files.size());
  // Compares the whole object: a failed file has a path and an error and no other key.
  EXPECT_EQ((Json{{"path", invalid}, {"error", kVersion2}}), files[0]);
  EXPECT_EQ(
      (Json{{"path", missing}, {"error", "the file cannot be opened: No such file or directory"}}),
      files[2]);

  const auto words = [](const Json& assignment) {
    return assignment["parameter_text"].get<std::string>() + ": " +
           NumberAndText(assignment, "knob") + ", " + NumberAndText(assignment, "controller");
  };
  const Json& modules = files[1]["modules"];
  ASSERT_EQ(2u, modules.size());
  EXPECT_EQ("92 FilterF", NumberAndText(modules[0], "type"));
  EXPECT_EQ("200 200", NumberAndText(modules[1], "type"));
  std::vector<std::string> said;
  for (const Json& module : modules) {
    for (const Json& assignment : module["assignments"]) said.push_back(words(assignment));
  }
  // The order is by module, then by parameter, with knobs and controllers mixed: parameter 2,
  // which has only a controller, comes between 0 and 21.
  EXPECT_EQ((std::vector<std::string>{
                "frequency: 7 Knob 8, null null", "resonance: null null, 74 CC 74",
                "parameter 21: 22 On/off switch, null null", "parameter 3: 19 Pedal, 0 CC 0"}),
            said);
  ASSERT_EQ(1u, files[1]["morphs"].size());
  const Json& morph = files[1]["morphs"][0];
  EXPECT_EQ("0 Morph 1", NumberAndText(morph, "morph"));
  // Knob 18 has no name of its own and falls back to its number, while 19 and 22 above have words.
  EXPECT_EQ("18 knob 18", NumberAndText(morph, "knob"));
  EXPECT_EQ("null null", NumberAndText(morph, "controller"));
}

TEST(CliShowTest, JsonOfNoPatchIsAnEmptyArray) {
  ScratchFolder folder;
  const CliResult result = RunCli({"show", "-r", "--format", "json", folder.path()});
  // Finding no patch is a failure, yet standard output must still parse as JSON, so a reader gets
  // an empty array and not empty text.
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(Json::array(), Json::parse(result.out));
  EXPECT_NE(std::string::npos, result.err.find("No patch files (*.pch) below folder"));
}

}  // namespace
}  // namespace quillmere
