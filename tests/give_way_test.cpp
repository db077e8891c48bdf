// A template's number wins over the target's other uses of it, as one template or as the
// templates of a run, with what it took told.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "patch.h"
#include "prepared_template.h"
#include "record_dump.h"
#include "template_set.h"
#include "transfer_trace.h"

namespace quillmere {
namespace {

using Fields = std::set<std::string>;
using Fill = std::function<void(Patch&)>;

constexpr std::uint16_t kMixer = 19;
constexpr std::uint16_t kFilter = 92;

// Module 0 a mixer, modules 1 and 2 filters; every template and target has them.
std::unique_ptr<Patch> Record(const Fill& fill) {
  auto patch = std::make_unique<Patch>();
  patch->ModuleType[0][0] = kMixer;
  patch->ModuleName[0][0] = "Source Mixer";
  patch->ModuleType[0][1] = kFilter;
  patch->ModuleName[0][1] = "VCF";
  patch->ModuleType[0][2] = kFilter;
  // Both filters share a type but not a name, so matching by names pairs each with one target
  // module. A case that wants one template module to reach both renames this one.
  patch->ModuleName[0][2] = "VCF 2";
  // A case may give {} for its fill, which makes an empty std::function. Calling that would throw
  // std::bad_function_call, so the record then keeps just its three modules.
  if (fill) fill(*patch);
  return patch;
}

// The maps only: what a case names.
Fields Maps(const Patch& patch) {
  Fields maps;
  for (const std::string& line : DumpRecord(patch)) {
    // "Map" finds the KnobMap and CtrlMap lines; KnobSection2 lines lack that word and need the
    // second search. The result is a set, so the order of the dump does not matter, but a number
    // left behind anywhere in the maps still fails the comparison.
    if (line.find("Map") != std::string::npos || line.find("Section2") != std::string::npos) {
      maps.insert(line);
    }
  }
  return maps;
}

struct GiveWayCase {
  const char* name;
  Fill own;
  // Applied in this order, so where two of them use one number the later one keeps it.
  std::vector<Fill> templates;
  Fields expected;
  // Numbers one template takes from an earlier one are not counted, so the cases with two or three
  // templates expect 0 although a number does move.
  int taken_own;  // how many of the target's own numbers the trace tells taken
};

const GiveWayCase kCases[] = {
    {"a template's knob takes the target's own use of it",
     [](Patch& p) { p.KnobMap[0][0][0] = 7; },
     {[](Patch& p) { p.KnobMap[0][1][2] = 7; }},
     {"KnobMap[0][1][2]=7"},
     1},
    {"a morph knob takes it from a module's parameter",
     [](Patch& p) { p.KnobMap[0][0][3] = 5; },
     {[](Patch& p) { p.KnobSection2[1] = 5; }},
     {"KnobSection2[1]=5"},
     1},
    {"a module's knob takes it from a morph",
     [](Patch& p) { p.KnobSection2[0] = 5; },
     {[](Patch& p) { p.KnobMap[0][0][3] = 5; }},
     {"KnobMap[0][0][3]=5"},
     1},
    {"the second template's controller wins over the first's",
     {},
     {[](Patch& p) { p.CtrlMap[0][0][1] = 20; }, [](Patch& p) { p.CtrlMap[0][1][4] = 20; }},
     {"CtrlMap[0][1][4]=20"},
     0},
    {"a later template's number takes it from a place an earlier one filled first",
     {},
     {[](Patch& p) { p.KnobMap[0][0][5] = 1; }, [](Patch& p) { p.KnobMap[0][1][0] = 5; },
      [](Patch& p) { p.KnobMap[0][2][0] = 5; }},
     {"KnobMap[0][0][5]=1", "KnobMap[0][2][0]=5"},
     0},
    {"a number of the other kind stays",
     [](Patch& p) { p.CtrlMap[0][0][0] = 7; },
     {[](Patch& p) { p.KnobMap[0][1][2] = 7; }},
     {"CtrlMap[0][0][0]=7", "KnobMap[0][1][2]=7"},
     0},
    {"the template's own duplicates stay for the writer",
     [](Patch& p) { p.KnobMap[0][2][1] = 9; },
     {[](Patch& p) {
       p.KnobMap[0][0][0] = 9;
       // Both places keep 9 and only module 2's own 9 goes, counted once although two template
       // places claim it.
       p.KnobMap[0][1][0] = 9;
     }},
     {"KnobMap[0][0][0]=9", "KnobMap[0][1][0]=9"},
     1},
    {"one template module matched to two target modules of its name",
     [](Patch& p) {
       // Now the template's module 1 matches target modules 1 and 2, so its 4 lands in both. The
       // mixer's 4 is still told as taken once, not once for each place.
       p.ModuleName[0][2] = "VCF";
       p.KnobMap[0][0][0] = 4;
     },
     {[](Patch& p) { p.KnobMap[0][1][0] = 4; }},
     {"KnobMap[0][1][0]=4", "KnobMap[0][2][0]=4"},
     1},
    {"an own number the template gives the same place stays",
     [](Patch& p) {
       // Of the two 74s only the one at [0][0][5] is taken; this one already sits where the
       // template puts it, hence 1 and not 2.
       p.CtrlMap[0][1][0] = 74;
       p.CtrlMap[0][0][5] = 74;
     },
     {[](Patch& p) { p.CtrlMap[0][1][0] = 74; }},
     {"CtrlMap[0][1][0]=74"},
     1},
    {"other numbers of the target stay",
     [](Patch& p) {
       p.KnobMap[0][0][0] = 1;
       // A place whose module Record never sets: its 2 must survive as well, since the template
       // brings only a 3.
       p.KnobMap[1][9][0] = 2;
     },
     {[](Patch& p) { p.KnobMap[0][1][0] = 3; }},
     {"KnobMap[0][0][0]=1", "KnobMap[1][9][0]=2", "KnobMap[0][1][0]=3"},
     0},
};

TEST(GiveWayTest, TheTemplatesNumberWinsOverTheTargetsOtherUses) {
  for (const GiveWayCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<PreparedTemplate> prepared;
    for (const Fill& fill : c.templates) prepared.emplace_back(*Record(fill));
    // One template after another, and the templates of a run together, both ways of looking
    // them up.
    auto alone = Record(c.own);
    for (const PreparedTemplate& source : prepared) alone->AssignFrom(source, 1, 1);
    EXPECT_EQ(c.expected, Maps(*alone));
    // std::size_t{0} rather than 0, because the elements of a braced list in a range-for must
    // deduce to one type.
    for (const std::size_t max_answers : {TemplateSet::kMaxAnswers, std::size_t{0}}) {
      const TemplateSet set(prepared, max_answers);
      // AssignTo changes its target, so each lookup way starts from a fresh record; a reused one
      // would already hold the templates' numbers and have nothing of its own left to take.
      auto together = Record(c.own);
      TransferTrace trace;
      set.AssignTo(*together, true, true, MatchRule::kNames, nullptr, &trace);
      EXPECT_EQ(c.expected, Maps(*together));
      int taken_own = 0;
      for (const TakenNumber& taken : trace.taken) taken_own += taken.own ? 1 : 0;
      EXPECT_EQ(c.taken_own, taken_own);
    }
  }
}

TEST(GiveWayTest, TheTraceNamesWhatWasTakenForWhichPlace) {
  auto target = Record([](Patch& p) { p.KnobMap[0][0][0] = 7; });
  // The 7 moves twice: from (0, 0, 0) to (0, 1, 2) by the first template, then on to morph knob 3
  // by the second.
  const TemplateSet set({PreparedTemplate(*Record([](Patch& p) { p.KnobMap[0][1][2] = 7; })),
                         PreparedTemplate(*Record([](Patch& p) { p.KnobSection2[3] = 7; }))});
  TransferTrace trace;
  set.AssignTo(*target, true, true, MatchRule::kNames, nullptr, &trace);
  ASSERT_EQ(2u, trace.taken.size());
  // The first template takes the target's own; the second the first's.
  EXPECT_TRUE(trace.taken[0].knob);
  EXPECT_EQ(PlaceOf(0, 0, 0), trace.taken[0].from);
  EXPECT_EQ(PlaceOf(0, 1, 2), trace.taken[0].by);
  EXPECT_TRUE(trace.taken[0].own);
  EXPECT_EQ(PlaceOf(0, 1, 2), trace.taken[1].from);
  EXPECT_EQ(Section2PlaceOf(3), trace.taken[1].by);
  EXPECT_FALSE(trace.taken[1].own);
  // Only the last template's place holds a number a template gave.
  EXPECT_EQ(1u, trace.given_knobs.count());
  // With the count of 1 this shows that (0, 1, 2) lost its mark when the second template took its
  // number.
  EXPECT_TRUE(trace.given_knobs.test(static_cast<std::size_t>(Section2PlaceOf(3))));
  EXPECT_TRUE(trace.given_ctrl.none());
}

TEST(GiveWayTest, TheTraceTellsWhatWasTakenInWritingOrder) {
  // Place (0, 2, 0) holds a number before any template, (0, 0, 0) only from the second.
  auto target = Record([](Patch& p) { p.KnobMap[0][2][0] = 3; });
  const TemplateSet set({PreparedTemplate(*Record([](Patch& p) { p.KnobMap[0][1][3] = 1; })),
                         PreparedTemplate(*Record([](Patch& p) {
                           // These two 7s are what the third template takes. The 3 that the second
                           // one overwrites at (0, 2, 0) makes no entry, nor does the first
                           // template's 1, so two entries are expected.
                           p.KnobMap[0][0][0] = 7;
                           p.KnobMap[0][2][0] = 7;
                         })),
                         PreparedTemplate(*Record([](Patch& p) { p.KnobMap[0][1][0] = 7; }))});
  TransferTrace trace;
  set.AssignTo(*target, true, true, MatchRule::kNames, nullptr, &trace);
  ASSERT_EQ(2u, trace.taken.size());
  // Sorted by when a place was first filled, (0, 2, 0) would come first; the trace must follow the
  // places' own order instead.
  EXPECT_EQ(PlaceOf(0, 0, 0), trace.taken[0].from);
  EXPECT_EQ(PlaceOf(0, 2, 0), trace.taken[1].from);
  EXPECT_EQ(PlaceOf(0, 1, 0), trace.taken[1].by);
}

}  // namespace
}  // namespace quillmere
