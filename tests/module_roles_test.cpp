/*
 * Builds small patches as text and checks which role ReadRoles gives to their poly modules. Text
 * turns lists of modules, cables and parameters into a whole patch file; RolesText parses that
 * into a Patch, passes the patch and the same text to ReadRoles, and flattens the answer into one
 * string to compare. Most cases extend a shared voice through With, so their expected strings
 * repeat that voice's own roles and differ in what the added modules earn.
 */
#include "module_roles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cable_graph.h"
#include "patch.h"

namespace quillmere {
namespace {

// A poly section: `modules` as "index type name" lines, `cables` as "3.o1>5.i0" (output 1
// of module 3 to input 0 of module 5; "3.i0>5.i0" joins two inputs), `parameters` as the
// parameter dump's lines.
std::string Text(const std::vector<std::string>& modules, const std::vector<std::string>& cables,
                 const std::string& parameters = "") {
  // One pass over the modules fills two dumps that stand apart in the file, the module list and
  // the name list; the module index ties a line of one to its line in the other.
  std::string module_lines;
  std::string names;
  for (const std::string& module : modules) {
    std::istringstream fields(module);
    int index = 0;
    int type = 0;
    std::string name;
    fields >> index >> type;
    // The name is the rest of the line, so it may hold blanks: "5 86 Lfo filter" gives index 5,
    // type 86 and the name "Lfo filter". Skipping white space first keeps the blank after the type
    // out of it.
    std::getline(fields >> std::ws, name);
    module_lines += std::to_string(index) + " " + std::to_string(type) + " 0 0\r\n";
    names += std::to_string(index) + " " + name + "\r\n";
  }
  std::string cable_lines;
  for (const std::string& cable : cables) {
    int from = 0;
    char from_kind = 0;
    int from_number = 0;
    int to = 0;
    int to_number = 0;
    // A misspelt cable must fail here, not quietly build another patch: "3.o1>5.o0" stops at the
    // literal i after four conversions, and the cable is printed. ASSERT_EQ could not be used, as
    // it returns without a value.
    EXPECT_EQ(std::sscanf(cable.c_str(), "%d.%c%d>%d.i%d", &from, &from_kind, &from_number, &to,
                          &to_number),
              5)
        << cable;
    // The destination comes before the source, and the last number tells an output from an input:
    // "3.o1>5.i0" becomes "0 5 0 0 3 1 1", and "3.i0>5.i0" becomes "0 5 0 0 3 0 0".
    cable_lines += "0 " + std::to_string(to) + " " + std::to_string(to_number) + " 0 " +
                   std::to_string(from) + " " + std::to_string(from_number) +
                   (from_kind == 'o' ? " 1\r\n" : " 0\r\n");
  }
  // The line "1" after a dump's opening tag puts its entries in the poly section, the one
  // RolesText looks up.
  return "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n[ModuleDump]\r\n1\r\n" +
         module_lines + "[/ModuleDump]\r\n[CableDump]\r\n1\r\n" + cable_lines +
         "[/CableDump]\r\n[ParameterDump]\r\n1\r\n" + parameters +
         "[/ParameterDump]\r\n[NameDump]\r\n1\r\n" + names + "[/NameDump]\r\n";
}

// Every poly module's role, "3:amp envelope 5:main filter"; those without one left out.
std::string RolesText(const std::string& text) {
  Patch patch;
  patch.ReadModulesText(text);
  const ModuleRoles roles = ReadRoles(patch, text);
  std::string words;
  // Going by index puts the words in ascending module order whatever the order in the text, so
  // expected strings must be written that way too.
  for (int m = 0; m < kModules; ++m) {
    if (roles.at[1][m] == ModuleRole::kNone) continue;
    if (!words.empty()) words += ' ';
    words += std::to_string(m) + ":" + RoleWords(roles.at[1][m]);
  }
  return words;
}

// An oscillator (1) through a FilterF (2) and an ADSR-Env used as its amplifier (3) to a
// 2Output (4): the common voice, to which each case adds.
const std::vector<std::string> kVoice = {"1 7 Osc", "2 92 Filter", "3 20 Env1", "4 4 Out"};
// Output 1 of the envelope passes the sound on. Its output 0 and the filter's input 0 stay free,
// and cases plug modulation in there.
const std::vector<std::string> kVoiceCables = {"1.o0>2.i2", "2.o0>3.i0", "3.o1>4.i0"};

// The list is taken by value, so the shared voice stays as it is for the next case.
std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Modules without a role, such as oscillators, mixers and switches, do not show up in the expected
// strings.
TEST(ModuleRolesTest, RolesFollowTheCables) {
  const struct {
    const char* name;
    // Names decide where there are no cables. Even then "ADSR-Env1" and an oscillator called "Amp
    // osc" get no role, while the FilterF called "Anything" is the main filter by its type.
    std::vector<std::string> modules;
    std::vector<std::string> cables;
    // The fields are index, type, number of values, then the values; for the switches the first
    // value is the selection. With "3 79 6 1 ..." input 1 is passed, which carries the filter, so
    // the filter is main; with 0 the oscillator goes straight through and the filter becomes a
    // side one.
    std::string parameters;
    std::string roles;
  } kCases[] = {
      {"the amplifier envelope, and one sweeping the main filter", With(kVoice, {"5 20 Env2"}),
       With(kVoiceCables, {"5.o0>2.i0"}), "", "2:main filter 3:amp envelope 5:filter envelope"},
      {"an envelope on a gain control's level on the audio path",
       {"1 7 Osc", "2 44 Gain", "3 4 Out", "4 84 Env"},
       {"1.o0>2.i1", "2.o0>3.i0", "4.o0>2.i0"},
       "",
       "4:amp envelope"},
      {"an envelope on the level of the amplifier envelope", With(kVoice, {"5 46 Env2"}),
       With(kVoiceCables, {"5.o0>3.i3"}), "", "2:main filter 3:amp envelope 5:amp envelope"},
      {"shaping the loudness and sweeping the filter is amp", kVoice,
       With(kVoiceCables, {"3.o0>2.i0"}), "", "2:main filter 3:amp envelope"},
      {"an oscillator's pitch", With(kVoice, {"5 20 Env2"}), With(kVoiceCables, {"5.o0>1.i2"}), "",
       "2:main filter 3:amp envelope 5:pitch envelope"},
      {"an oscillator's FM input", With(kVoice, {"5 84 Env2"}), With(kVoiceCables, {"5.o0>1.i1"}),
       "", "2:main filter 3:amp envelope 5:pitch envelope"},
      {"anything else is mod", With(kVoice, {"5 20 Env2", "6 24 LFO"}),
       With(kVoiceCables, {"5.o0>6.i0"}), "", "2:main filter 3:amp envelope 5:mod envelope"},
      {"of two filters in series the one nearer the output is main; sweeping the other is mod",
       With(kVoice, {"5 51 Pre", "6 20 Env2"}),
       {"1.o0>5.i2", "5.o0>2.i2", "2.o0>3.i0", "3.o1>4.i0", "6.o0>5.i0"},
       "",
       "2:main filter 3:amp envelope 5:side filter 6:mod envelope"},
      {"a filter whose sound reaches no output is a side one", With(kVoice, {"5 86 Lfo filter"}),
       With(kVoiceCables, {"1.o0>5.i0"}), "", "2:main filter 3:amp envelope 5:side filter"},
      {"a filter no oscillator feeds is a side one",
       With(kVoice, {"5 86 Empty", "6 19 Mix"}),
       {"1.o0>2.i2", "2.o0>6.i0", "5.o0>6.i1", "6.o0>3.i0", "3.o1>4.i0"},
       "",
       "2:main filter 3:amp envelope 5:side filter"},
      {"an input-to-input chain gets its output", With(kVoice, {"5 20 Env2", "6 51 Side"}),
       With(kVoiceCables, {"5.o0>6.i0", "6.i0>2.i0"}), "",
       "2:main filter 3:amp envelope 5:filter envelope 6:side filter"},
      {"a modulating audio input is no audio path", With(kVoice, {"5 51 Mod", "6 7 Osc2"}),
       With(kVoiceCables, {"6.o0>5.i2", "5.o0>1.i1"}), "",
       "2:main filter 3:amp envelope 5:side filter"},
      {"a switch passes the input its setting selects",
       {"1 7 Osc", "2 92 Filter", "3 79 Switch", "4 4 Out"},
       {"1.o0>2.i2", "1.o0>3.i0", "2.o0>3.i1", "3.o0>4.i0"},
       "3 79 6 1 0 0 0 0 0\r\n",
       "2:main filter"},
      {"and not the others",
       {"1 7 Osc", "2 92 Filter", "3 79 Switch", "4 4 Out"},
       {"1.o0>2.i2", "1.o0>3.i0", "2.o0>3.i1", "3.o0>4.i0"},
       "3 79 6 0 0 0 0 0 0\r\n",
       "2:side filter"},
      {"a one-to-four switch passes to the output selected",
       {"1 7 Osc", "2 92 Filter", "3 88 Switch", "4 4 Out"},
       {"1.o0>3.i0", "3.o2>2.i2", "2.o0>4.i0"},
       "3 88 3 2 0 0\r\n",
       "2:main filter"},
      {"its other outputs carry nothing",
       {"1 7 Osc", "2 92 Filter", "3 88 Switch", "4 4 Out"},
       {"1.o0>3.i0", "3.o2>2.i2", "2.o0>4.i0"},
       "3 88 3 1 0 0\r\n",
       "2:side filter"},
      {"no cables: by name",
       {"1 20 Amp Env", "2 23 VCA", "3 46 volume", "4 52 LOUDNESS", "5 84 Filter env", "6 20 VCF",
        "7 20 Cutoff", "8 20 Pitch", "9 20 vco bend", "10 20 ADSR-Env1", "11 92 Anything",
        "12 7 Amp osc"},
       {},
       "",
       "1:amp envelope 2:amp envelope 3:amp envelope 4:amp envelope 5:filter envelope "
       "6:filter envelope 7:filter envelope 8:pitch envelope 9:pitch envelope 11:main filter"},
      {"with cables the name does not count", With(kVoice, {"5 20 Amp", "6 24 LFO"}),
       With(kVoiceCables, {"5.o0>6.i0"}), "", "2:main filter 3:amp envelope 5:mod envelope"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RolesText(Text(c.modules, c.cables, c.parameters)), c.roles);
  }
}

}  // namespace
}  // namespace quillmere
