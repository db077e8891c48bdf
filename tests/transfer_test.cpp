/*
 * Checks how Patch::AssignFrom carries controller and knob numbers from a template record into a
 * target record, and how PreparedTemplate indexes a template for that job. The cases build small
 * records, fill parameter slots by hand, run the transfer, then compare whole DumpRecord results
 * or single slots and flags. The earlier tests rely on the default rule, matching by type and
 * name; the later ones pass a MatchRule that goes on to pair leftover modules by type, or by role
 * and then type. A record's slots must be filled before a PreparedTemplate is made from it, since
 * later changes don't reach the prepared copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "patch.h"
#include "prepared_template.h"
#include "record_dump.h"

namespace quillmere {
namespace {

using Fields = std::set<std::string>;

// One occupied slot for WithModules: its place, and the type and name that matching compares. It
// stays a plain aggregate so that tests can list modules in braces, as {0, 5, 7, "Osc"} for
// section 0, index 5, type 7.
struct Module {
  int section;
  int index;
  std::uint16_t type;
  std::string name;
};

// Fills in only the type and name of the listed slots; maps, section-two slots and flags keep the
// defaults of Patch, and a test sets what it needs on top. Places are not checked, so section and
// index must lie within the arrays. If a place is listed twice, the later entry stays.
std::unique_ptr<Patch> WithModules(std::initializer_list<Module> modules) {
  auto patch = std::make_unique<Patch>();
  for (const Module& m : modules) {
    patch->ModuleType[m.section][m.index] = m.type;
    patch->ModuleName[m.section][m.index] = m.name;
  }
  return patch;
}

// The target and what it must hold afterwards start out equal; each test then names the
// fields the transfer may change in `expected`.
struct TransferCase {
  std::unique_ptr<Patch> target;
  // The dump includes the change flags, so a test that enters a copied value here must also set
  // CtrlChanged or KnobChanged to match.
  std::unique_ptr<Patch> expected;
};

// Runs `build` once for each side instead of copying a record, so the two are separate objects and
// a transfer into one cannot touch the other. `build` must give equal records on both calls, or
// the comparison means nothing.
template <typename Build>
TransferCase Twice(Build build) {
  return {build(), build()};
}

// The template's module sits at 0/5. The target has a module in that same place, but of type 8,
// and one at 1/9 that agrees in type and name; only 1/9 may receive. Parameters 0 and 21 show that
// a value keeps its parameter number on the way.
TEST(AssignFromTest, MatchesTypeAndNameInAnySectionAndSlot) {
  auto source = WithModules({{0, 5, 7, "Osc"}});
  source->CtrlMap[0][5][0] = 20;
  source->KnobMap[0][5][21] = 3;
  auto c = Twice([] { return WithModules({{1, 9, 7, "Osc"}, {0, 5, 8, "Osc"}}); });
  c.expected->CtrlMap[1][9][0] = 20;
  c.expected->KnobMap[1][9][21] = 3;
  c.expected->CtrlChanged = 1;
  c.expected->KnobChanged = 1;
  c.target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(DumpRecord(*c.expected), DumpRecord(*c.target));
}

// Type and place are equal in each row, so the name alone decides. The rows rule out case folding,
// trimming and prefix matching, and show that two empty names count as equal.
TEST(AssignFromTest, NamesMustBeEqualByteForByte) {
  const struct {
    const char* name;
    std::string source_name;
    std::string target_name;
    bool match;
  } kCases[] = {
      {"equal", "Lead Osc", "Lead Osc", true},
      {"both empty", "", "", true},
      {"8-bit bytes", "\xF6l\xB4", "\xF6l\xB4", true},
      {"letter case", "lead osc", "Lead Osc", false},
      {"a trailing blank", "Lead Osc ", "Lead Osc", false},
      {"one empty", "", "Lead Osc", false},
      {"a prefix", "Lead", "Lead Osc", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto source = WithModules({{0, 1, 7, c.source_name}});
    source->CtrlMap[0][1][4] = 20;
    auto target = WithModules({{0, 1, 7, c.target_name}});
    target->AssignFrom(*source, 1, 1);
    // Without a match the slot must still read NotSet, as it does in a freshly built record.
    EXPECT_EQ(c.match ? 20 : NotSet, target->CtrlMap[0][1][4]);
    EXPECT_EQ(c.match ? 1 : 0, target->CtrlChanged);
  }
}

TEST(AssignFromTest, TypesMustBeEqualAndTheTargetSlotNotEmpty) {
  // Equal names and types 255 on both sides: an empty target slot still receives nothing.
  auto source = WithModules({{0, 1, 8, "Osc"}, {0, 2, NotSet, ""}});
  // 20 would arrive only if the types 8 and 7 were taken as equal; 21 and 22 only if two empty
  // slots were taken as a match. Nothing is entered in `expected`, so the flags must stay down
  // too.
  source->CtrlMap[0][1][0] = 20;
  source->CtrlMap[0][2][0] = 21;
  source->KnobMap[0][2][0] = 22;
  auto c = Twice([] { return WithModules({{0, 1, 7, "Osc"}}); });  // slot 0/2 is empty
  c.target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(DumpRecord(*c.expected), DumpRecord(*c.target));
}

// NotSet in a template means "no assignment", not "clear it". Parameter 0 therefore keeps 5 and 9
// while parameter 1 takes 6, and section-two slot 0 keeps 30 and 31 while slot 1 takes 40.
TEST(AssignFromTest, NotSetNeverErases) {
  auto source = WithModules({{0, 1, 7, "Osc"}});
  source->CtrlMap[0][1][1] = 6;
  source->CtrlSection2[1] = 40;
  auto c = Twice([] {
    auto target = WithModules({{0, 1, 7, "Osc"}});
    target->CtrlMap[0][1][0] = 5;
    target->KnobMap[0][1][0] = 9;
    target->CtrlSection2[0] = 30;
    target->KnobSection2[0] = 31;
    return target;
  });
  c.expected->CtrlMap[0][1][1] = 6;
  c.expected->CtrlSection2[1] = 40;
  c.expected->CtrlChanged = 1;
  c.target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(DumpRecord(*c.expected), DumpRecord(*c.target));  // KnobChanged stays 0
}

// Finding a matching module is not a change in itself: a flag goes up only when a value of its
// kind is copied, and here the template has none.
TEST(AssignFromTest, AMatchWithoutValuesRaisesNoFlag) {
  const auto source = WithModules({{0, 1, 7, "Osc"}});
  auto target = WithModules({{0, 1, 7, "Osc"}});
  target->CtrlMap[0][1][0] = 5;
  target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(5, target->CtrlMap[0][1][0]);
  EXPECT_EQ(0, target->CtrlChanged);
  EXPECT_EQ(0, target->KnobChanged);
}

// One target module matches both template modules, so both are copied into it, by section and then
// by index, and the later write stays. This holds per parameter: parameter 0 gets 7 and then 9,
// while parameter 1 gets 8 and keeps it, because the later module has NotSet there. In each row
// `first` must be the module that comes earlier in that order.
TEST(AssignFromTest, LaterMatchingTemplateModulesWinWithinACall) {
  const struct {
    const char* name;
    Module first;
    Module second;
  } kCases[] = {
      {"section 0 before section 1", {0, 3, 7, "Osc"}, {1, 2, 7, "Osc"}},
      {"section 0's last slot before section 1's first", {0, 127, 7, "Osc"}, {1, 0, 7, "Osc"}},
      {"lower index first", {0, 2, 7, "Osc"}, {0, 10, 7, "Osc"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto source = WithModules({c.first, c.second});
    source->CtrlMap[c.first.section][c.first.index][0] = 7;
    source->CtrlMap[c.second.section][c.second.index][0] = 9;
    source->CtrlMap[c.first.section][c.first.index][1] = 8;  // the later one has none here
    auto target = WithModules({{1, 50, 7, "Osc"}});
    target->AssignFrom(*source, 1, 1);
    EXPECT_EQ(9, target->CtrlMap[1][50][0]);
    EXPECT_EQ(8, target->CtrlMap[1][50][1]);
  }
}

// Between calls only the call order counts, not the section or index a template module sits at.
// With `first` then `second` the target ends with 9 and 2; the other way round it ends with 7 and
// 1. Section-two slots follow the same rule.
TEST(AssignFromTest, TheLastTemplateWinsAcrossCalls) {
  auto first = WithModules({{0, 1, 7, "Osc"}});
  first->CtrlMap[0][1][0] = 7;
  first->KnobSection2[3] = 1;
  auto second = WithModules({{1, 4, 7, "Osc"}});
  second->CtrlMap[1][4][0] = 9;
  second->KnobSection2[3] = 2;
  for (const bool in_order : {true, false}) {
    SCOPED_TRACE(in_order ? "first, second" : "second, first");
    auto target = WithModules({{0, 6, 7, "Osc"}});
    target->AssignFrom(in_order ? *first : *second, 1, 1);
    target->AssignFrom(in_order ? *second : *first, 1, 1);
    EXPECT_EQ(in_order ? 9 : 7, target->CtrlMap[0][6][0]);
    EXPECT_EQ(in_order ? 2 : 1, target->KnobSection2[3]);
  }
}

// A name match is not used up: one template module serves each target module of its type and name.
// Pairing by type differs, since there a template module goes to one target module at most.
TEST(AssignFromTest, EveryMatchingTargetModuleReceivesTheValues) {
  auto source = WithModules({{0, 1, 7, "Osc"}});
  source->KnobMap[0][1][2] = 4;
  auto c = Twice([] {
    return WithModules({{0, 3, 7, "Osc"}, {1, 3, 7, "Osc"}, {1, 9, 7, "Osc"}});
  });
  c.expected->KnobMap[0][3][2] = 4;
  c.expected->KnobMap[1][3][2] = 4;
  c.expected->KnobMap[1][9][2] = 4;
  c.expected->KnobChanged = 1;
  c.target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(DumpRecord(*c.expected), DumpRecord(*c.target));
}

// The template holds no module at all, yet its section-two value arrives and raises the flag, so
// these slots must be copied apart from module matching.
TEST(AssignFromTest, SectionTwoSlotsNeedNoModule) {
  auto source = std::make_unique<Patch>();
  source->KnobSection2[2] = 3;
  auto c = Twice([] { return WithModules({{0, 1, 7, "Osc"}}); });
  c.expected->KnobSection2[2] = 3;
  c.expected->KnobChanged = 1;
  c.target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(DumpRecord(*c.expected), DumpRecord(*c.target));
}

// A flag says that a value was copied, not that the target now differs: writing 5 over 5 and 6
// over 6 still raises both.
TEST(AssignFromTest, CopyingAnEqualValueStillRaisesTheFlag) {
  auto source = WithModules({{0, 1, 7, "Osc"}});
  source->CtrlMap[0][1][0] = 5;
  source->KnobSection2[0] = 6;
  auto target = WithModules({{0, 1, 7, "Osc"}});
  target->CtrlMap[0][1][0] = 5;
  target->KnobSection2[0] = 6;
  target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(1, target->CtrlChanged);
  EXPECT_EQ(1, target->KnobChanged);
}

// Only the value 1 turns a kind on; 2 and 255 count as off, just like 0. Flags 1, 255 thus copy
// controllers only, and 2, 2 copy nothing. A plain test for nonzero would break these rows. The
// switch covers module parameters and section-two slots alike.
TEST(AssignFromTest, ChangesOnlyTheKindsWhoseFlagIsOne) {
  const struct {
    std::uint8_t copy_ctrl;
    std::uint8_t copy_knobs;
    bool ctrl;
    bool knobs;
  } kCases[] = {
      {1, 0, true, false}, {0, 1, false, true},   {1, 1, true, true},   {0, 0, false, false},
      {2, 1, false, true}, {1, 255, true, false}, {2, 2, false, false}, {255, 0, false, false},
  };
  auto source = WithModules({{0, 1, 7, "Osc"}});
  source->CtrlMap[0][1][0] = 20;
  source->KnobMap[0][1][1] = 3;
  source->CtrlSection2[0] = 21;
  source->KnobSection2[1] = 4;
  for (const auto& c : kCases) {
    // The flags are widened to int because a std::uint8_t streams as a character, which would make
    // the trace unreadable.
    SCOPED_TRACE(testing::Message() << "flags " << int{c.copy_ctrl} << ", " << int{c.copy_knobs});
    auto t = Twice([] { return WithModules({{1, 2, 7, "Osc"}}); });
    if (c.ctrl) {
      t.expected->CtrlMap[1][2][0] = 20;
      t.expected->CtrlSection2[0] = 21;
      t.expected->CtrlChanged = 1;
    }
    if (c.knobs) {
      t.expected->KnobMap[1][2][1] = 3;
      t.expected->KnobSection2[1] = 4;
      t.expected->KnobChanged = 1;
    }
    t.target->AssignFrom(*source, c.copy_ctrl, c.copy_knobs);
    EXPECT_EQ(DumpRecord(*t.expected), DumpRecord(*t.target));
  }
}

TEST(AssignFromTest, FlagsSetOnlyByCopiesOfTheirKindAndNeverCleared) {
  auto ctrl_only = WithModules({{0, 1, 7, "Osc"}});
  ctrl_only->CtrlMap[0][1][0] = 20;
  auto target = WithModules({{0, 1, 7, "Osc"}});
  target->AssignFrom(*ctrl_only, 1, 1);
  EXPECT_EQ(1, target->CtrlChanged);
  EXPECT_EQ(0, target->KnobChanged);  // no knob value was copied

  const auto empty = std::make_unique<Patch>();
  target->KnobChanged = 1;  // as after reading the target's own knob section
  // Neither call copies anything, the first for want of values and the second because both kinds
  // are off. Neither may put a flag back to 0.
  target->AssignFrom(*empty, 1, 1);
  target->AssignFrom(*ctrl_only, 0, 0);
  EXPECT_EQ(1, target->CtrlChanged);
  EXPECT_EQ(1, target->KnobChanged);
}

// The template is compared with a second record from the same builder, so any write to it would
// show up.
TEST(AssignFromTest, LeavesTheTemplateAndTheTargetModulesAlone) {
  const auto build_source = [] {
    auto source = WithModules({{0, 1, 7, "Osc"}, {1, 2, 9, "Env"}});
    source->CtrlMap[0][1][0] = 20;
    source->KnobMap[1][2][3] = 4;
    source->CtrlSection2[0] = 1;
    return source;
  };
  const auto source = build_source();
  const auto target = WithModules({{0, 1, 7, "Osc"}, {1, 2, 9, "Env"}});
  target->AssignFrom(*source, 1, 1);
  EXPECT_EQ(DumpRecord(*build_source()), DumpRecord(*source));
  // The complete set is spelled out, so a changed type or name in the target would fail as well.
  // It also fixes the form of the dump: fields that were set appear as text, and untouched ones
  // are absent.
  EXPECT_EQ((Fields{"ModuleType[0][1]=7", "ModuleName[0][1]=\"Osc\"", "ModuleType[1][2]=9",
                    "ModuleName[1][2]=\"Env\"", "CtrlMap[0][1][0]=20", "KnobMap[1][2][3]=4",
                    "CtrlSection2[0]=1", "CtrlChanged=1", "KnobChanged=1"}),
            DumpRecord(*target));
}

// The index of a prepared template: each lookup finds exactly its own type and name, among
// neighbours that sort just before or after it, and keeps the record's order among equals.
TEST(PreparedTemplateTest, FindsEachTypeAndNameAmongItsNeighbours) {
  // Entry n gets the value 10 + n below, so a value tells which entry was found. Type 7 "Osc"
  // occurs as entries 7, 0 and 8, at 0/1, 1/0 and 1/2, which is why its lookup expects 17, 10, 18.
  const std::vector<Module> kModules = {
      {1, 0, 7, "Osc"}, {0, 9, 7, ""},     {0, 4, 7, "Osc1"},  {0, 2, 7, "Os"},
      {1, 5, 6, "Osc"}, {0, 7, 8, "Osc"},  {0, 3, 263, "Osc"}, {0, 1, 7, "Osc"},
      {1, 2, 7, "Osc"}, {0, 8, 7, "Osc "}, {1, 1, 7, "osc"},
  };
  auto source = std::make_unique<Patch>();
  for (std::size_t n = 0; n < kModules.size(); ++n) {
    const Module& m = kModules[n];
    source->ModuleType[m.section][m.index] = m.type;
    source->ModuleName[m.section][m.index] = m.name;
    source->CtrlMap[m.section][m.index][0] = static_cast<std::uint16_t>(10 + n);
  }
  const PreparedTemplate prepared(*source);
  // An empty `values` list means the lookup must find nothing. "O" and "Osc2" sort right beside
  // stored names, and 519 is 2 * 256 + 7, so it shares its low byte with 7 and 263 without being
  // stored.
  const struct {
    std::uint16_t type;
    std::string name;
    std::vector<std::uint16_t> values;  // in the order they are copied
  } kLookups[] = {
      // 0/1, 1/0 and 1/2 share type and name: section 0 first, then by index.
      {7, "Osc", {17, 10, 18}},
      {7, "", {11}},
      {7, "Osc1", {12}},
      {7, "Os", {13}},
      {7, "Osc ", {19}},
      {7, "osc", {20}},
      {6, "Osc", {14}},
      {8, "Osc", {15}},
      {263, "Osc", {16}},  // the same low byte as 7
      {7, "O", {}},
      {7, "Osc2", {}},
      {9, "Osc", {}},
      {519, "Osc", {}},
      {NotSet, "", {}},
  };
  for (const auto& lookup : kLookups) {
    SCOPED_TRACE(testing::Message() << lookup.type << " \"" << lookup.name << '"');
    std::vector<std::uint16_t> values;
    // Type and name are checked on each module as well as the values, so a range that runs one
    // entry too far is reported with the neighbour it took in.
    for (const auto& module : prepared.Matching(lookup.type, lookup.name)) {
      EXPECT_EQ(lookup.type, module.type);
      EXPECT_EQ(lookup.name, module.name);
      values.push_back(module.ctrl[0]);
    }
    EXPECT_EQ(lookup.values, values);
  }
}

// One value of either kind is enough to be found: "Osc" has just a knob at parameter 21. "Amp" has
// no value, and slot 0/3 has a value but no type, so a lookup finds neither. Modules without
// assignments still count when leftovers are paired by type, as the pairing cases further down
// show.
TEST(PreparedTemplateTest, LeavesOutModulesWithoutAssignmentsAndEmptySlots) {
  auto source = WithModules({{0, 1, 7, "Osc"}, {0, 2, 7, "Amp"}, {0, 3, NotSet, "Env"}});
  source->KnobMap[0][1][21] = 4;
  source->CtrlMap[0][3][0] = 5;
  const PreparedTemplate prepared(*source);
  int found = 0;
  for (const auto& module : prepared.Matching(7, "Osc")) found += module.knobs[21] == 4;
  EXPECT_EQ(1, found);
  const auto none = [&prepared](std::uint16_t type, const char* name) {
    const auto modules = prepared.Matching(type, name);
    return modules.begin() == modules.end();
  };
  EXPECT_TRUE(none(7, "Amp"));
  EXPECT_TRUE(none(NotSet, "Env"));
}

// A prepared template must not depend on its record once made. The record's value goes to 21 and
// its name to "Amp" afterwards, yet the transfer still matches "Osc" and delivers 20.
TEST(PreparedTemplateTest, KeepsWhatItCopiedWhenTheRecordChangesOrGoes) {
  auto source = WithModules({{0, 1, 7, "Osc"}});
  source->CtrlMap[0][1][0] = 20;
  source->KnobSection2[1] = 3;
  const PreparedTemplate prepared(*source);
  source->CtrlMap[0][1][0] = 21;
  source->ModuleName[0][1] = "Amp";
  // The record is destroyed before the prepared template is used, so anything that still referred
  // back into it would be dangling by the time of the transfer.
  source.reset();
  auto c = Twice([] { return WithModules({{1, 4, 7, "Osc"}}); });
  c.expected->CtrlMap[1][4][0] = 20;
  c.expected->KnobSection2[1] = 3;
  c.expected->CtrlChanged = 1;
  c.expected->KnobChanged = 1;
  c.target->AssignFrom(prepared, 1, 1);
  EXPECT_EQ(DumpRecord(*c.expected), DumpRecord(*c.target));
}

// A module of a pairing case: its place, type and name, and the controller its template
// gives parameter 0 (NotSet: the module has no assignment).
struct Placed {
  int section;
  int index;
  std::uint16_t type;
  std::string name;
  // Target modules are listed without a value, so any number found in them afterwards came from
  // the transfer.
  std::uint16_t value = NotSet;
};

// Like WithModules, but also writes each `value` to controller parameter 0. Knobs are left alone,
// so the pairing cases show up in CtrlMap only.
std::unique_ptr<Patch> PlacedModules(const std::vector<Placed>& modules) {
  auto patch = std::make_unique<Patch>();
  for (const Placed& m : modules) {
    patch->ModuleType[m.section][m.index] = m.type;
    patch->ModuleName[m.section][m.index] = m.name;
    patch->CtrlMap[m.section][m.index][0] = m.value;
  }
  return patch;
}

// What each target module holds at parameter 0 afterwards, in the order given.
std::vector<std::uint16_t> Received(const Patch& target, const std::vector<Placed>& modules) {
  std::vector<std::uint16_t> values;
  for (const Placed& m : modules) values.push_back(target.CtrlMap[m.section][m.index][0]);
  return values;
}

constexpr std::uint16_t kFilter = 92;
constexpr std::uint16_t kEnvelope = 20;
// A short name for NotSet in the expected columns, where it means that the module received
// nothing.
constexpr std::uint16_t kNone = NotSet;

// With kNamesThenTypes, names match first. Template and target modules that no name claims are
// then paired one to one within each type, in slot order on both sides, and any surplus goes
// without. In the "section 0 before 1" row, template 0/1 (11) comes before 0/3 (10) and target 0/9
// before 1/0, so 0/9 gets 11 and 1/0 gets 10; listed in the row's order that is {10, 11}. A
// template module without values still takes its turn, leaving its partner empty instead of moving
// the next one up.
TEST(AssignFromTest, PairsTheModulesLeftOverByNameInOrderOfType) {
  const struct {
    const char* name;
    std::vector<Placed> source;
    std::vector<Placed> target;
    std::vector<std::uint16_t> by_names;  // what the default rule gives each target module
    // What kNamesThenTypes gives. Like `by_names`, it follows the order in which `target` is
    // listed, which need not be slot order.
    std::vector<std::uint16_t> by_types;
  } kCases[] = {
      {"two of a type against one",
       {{0, 1, kFilter, "VCF", 10}},
       {{0, 2, kFilter, "Filter1"}, {1, 3, kFilter, "Filter2"}},
       {kNone, kNone},
       {10, kNone}},
      {"one against two",
       {{0, 1, kFilter, "A", 10}, {0, 4, kFilter, "B", 11}},
       {{1, 2, kFilter, "X"}},
       {kNone},
       {10}},
      {"a name match beside a type pair",
       {{0, 1, kFilter, "VCF", 10}, {0, 2, kFilter, "LP", 11}},
       {{0, 5, kFilter, "VCF"}, {0, 6, kFilter, "Filter"}},
       {10, kNone},
       {10, 11}},
      {"a template name that a target module has is never paired",
       {{0, 1, kFilter, "VCF", 10}},
       {{0, 2, kFilter, "VCF"}, {0, 3, kFilter, "Other"}},
       {10, kNone},
       {10, kNone}},
      {"the same name in both sections matches by name",
       {{1, 1, kFilter, "VCF", 10}},
       {{0, 1, kFilter, "VCF"}},
       {10},
       {10}},
      {"a type only the template has",
       {{0, 1, kEnvelope, "Env", 12}},
       {{0, 1, kFilter, "VCF"}},
       {kNone},
       {kNone}},
      {"section 0 before 1, lower index first, on both sides",
       {{0, 3, kFilter, "a", 10}, {0, 1, kFilter, "b", 11}},
       {{1, 0, kFilter, "x"}, {0, 9, kFilter, "y"}},
       {kNone, kNone},
       {10, 11}},
      {"a template module without assignments keeps its place",
       {{0, 1, kFilter, "a"}, {0, 2, kFilter, "b", 11}},
       {{0, 5, kFilter, "x"}, {0, 6, kFilter, "y"}},
       {kNone, kNone},
       {kNone, 11}},
      {"a name match with a module without assignments is a match",
       {{0, 1, kFilter, "x"}, {0, 2, kFilter, "b", 11}},
       {{0, 5, kFilter, "x"}, {0, 6, kFilter, "y"}},
       {kNone, kNone},
       {kNone, 11}},
      {"each type pairs on its own",
       {{0, 1, kFilter, "VCF", 10}, {0, 2, kEnvelope, "Env", 12}},
       {{0, 3, kEnvelope, "ADSR"}, {0, 4, kFilter, "LP"}},
       {kNone, kNone},
       {12, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The record is a temporary that goes away at the end of this statement; the prepared template
    // can outlive it because it keeps its own copies.
    const PreparedTemplate source(*PlacedModules(c.source));
    for (const MatchRule rule : {MatchRule::kNames, MatchRule::kNamesThenTypes}) {
      // Each rule gets a fresh target, since a transfer never erases and values from the first run
      // would otherwise still be there in the second.
      auto target = PlacedModules(c.target);
      target->AssignFrom(source, 1, 1, rule);
      EXPECT_EQ(rule == MatchRule::kNames ? c.by_names : c.by_types, Received(*target, c.target));
    }
  }
}

// Only pairs made by type are listed. "Keep" matches by name and so is missing from the list. That
// leaves template modules 0/1 and 1/7 for targets 0/3, 1/4 and 1/9, which makes two pairs in slot
// order and nothing for 1/9.
TEST(AssignFromTest, NamesEachPairMadeByType) {
  const PreparedTemplate source(
      *PlacedModules({{0, 1, kFilter, "VCF", 10}, {1, 7, kFilter, "LP"}, {0, 2, kFilter, "Keep", 9}}));
  auto target = PlacedModules({{1, 4, kFilter, "Filter2"}, {0, 8, kFilter, "Keep"},
                               {0, 3, kFilter, "Filter1"}, {1, 9, kFilter, "Filter3"}});
  std::vector<TypePair> pairs;
  target->AssignFrom(source, 1, 1, MatchRule::kNamesThenTypes, &pairs);
  // This has to be an ASSERT: the checks below index two elements, which must not be read if the
  // list is shorter.
  ASSERT_EQ(2u, pairs.size());
  const auto text = [](const TypePair& p) {
    return std::to_string(p.target_section) + ":" + std::to_string(p.target_index) + " <- " +
           std::to_string(p.template_section) + ":" + std::to_string(p.template_index) + " " +
           p.template_name + " " + std::to_string(p.type);
  };
  EXPECT_EQ("0:3 <- 0:1 VCF 92", text(pairs[0]));
  EXPECT_EQ("1:4 <- 1:7 LP 92", text(pairs[1]));  // a pair without values is still named
  std::vector<TypePair> none;
  // Filter1 has no namesake in the template, yet the list stays empty, because the rule kNames
  // makes no pairs by type.
  PlacedModules({{0, 3, kFilter, "Filter1"}})->AssignFrom(source, 1, 1, MatchRule::kNames, &none);
  EXPECT_TRUE(none.empty());
}

// Each template pairs on its own, and the last one still wins parameter by parameter.
TEST(AssignFromTest, SeveralTemplatesPairInTurnAndTheLastWins) {
  // Parameter 0 of X gets 10 and then 20; parameter 1 gets 30 from the first template and keeps
  // it, as the second has nothing there. Y stays empty both times: the first template's only
  // module goes to X as the earlier slot, and the second's is claimed by name.
  auto first = PlacedModules({{0, 1, kFilter, "A", 10}});
  first->CtrlMap[0][1][1] = 30;
  const PreparedTemplate second(*PlacedModules({{0, 5, kFilter, "X", 20}}));
  const std::vector<Placed> modules = {{0, 3, kFilter, "X"}, {0, 4, kFilter, "Y"}};
  auto target = PlacedModules(modules);
  target->AssignFrom(PreparedTemplate(*first), 1, 1, MatchRule::kNamesThenTypes);
  target->AssignFrom(second, 1, 1, MatchRule::kNamesThenTypes);
  // The first pairs A with X (the first module of the type); the second matches X by name.
  EXPECT_EQ((std::vector<std::uint16_t>{20, kNone}), Received(*target, modules));
  EXPECT_EQ(30, target->CtrlMap[0][3][1]);
}

// By role, a module pairs first with one of its type and role; names still come first and
// what no role pairs goes by type in slot order.
TEST(AssignFromTest, PairsByRoleThenByType) {
  // Keeps a role beside its module so that a row can be read as a whole. The two lambdas below
  // split a row again into the module list and the role table that the calls take.
  struct WithRole {
    Placed module;
    ModuleRole role;
  };
  const auto placed = [](const std::vector<WithRole>& modules) {
    std::vector<Placed> only;
    for (const WithRole& m : modules) only.push_back(m.module);
    return only;
  };
  const auto roles = [](const std::vector<WithRole>& modules) {
    ModuleRoles at;
    for (const WithRole& m : modules) at.at[m.module.section][m.module.index] = m.role;
    return at;
  };
  const ModuleRole amp = ModuleRole::kAmp;
  const ModuleRole filter = ModuleRole::kFilter;
  // Pairing by role must finish for all target modules before pairing by type starts. In the third
  // row E1 comes first in slot order but shares no role with the template; if it took its partner
  // by type at once, it would get A (10) and leave the amp envelope E2 with B. Instead E2 takes A
  // by role, and E1 then gets B (12) by type. The expected text lists pairs by target slot, not by
  // the step that made them, so E1's line still comes first.
  const struct {
    const char* name;
    std::vector<WithRole> source;
    std::vector<WithRole> target;
    std::vector<std::uint16_t> received;
    std::string pairs;
  } kCases[] = {
      {"each envelope finds its like, whatever the order",
       {{{0, 1, kEnvelope, "Loud", 10}, amp}, {{0, 2, kEnvelope, "Sweep", 11}, filter}},
       {{{0, 3, kEnvelope, "ENV1"}, filter}, {{0, 4, kEnvelope, "ENV2"}, amp}},
       {11, 10},
       "0:3<-0:2 by role: filter envelope\n0:4<-0:1 by role: amp envelope\n"},
      {"a name comes first",
       {{{0, 1, kEnvelope, "ENV2", 11}, filter}, {{0, 2, kEnvelope, "X", 10}, amp}},
       {{{0, 3, kEnvelope, "ENV1"}, amp}, {{0, 4, kEnvelope, "ENV2"}, amp}},
       {10, 11},
       "0:3<-0:2 by role: amp envelope\n"},
      {"what no role pairs goes by type in slot order",
       {{{0, 1, kEnvelope, "A", 10}, amp}, {{0, 2, kEnvelope, "B", 12}, ModuleRole::kPitch}},
       {{{0, 3, kEnvelope, "E1"}, ModuleRole::kMod}, {{0, 4, kEnvelope, "E2"}, amp}},
       {12, 10},
       "0:3<-0:2 by type\n0:4<-0:1 by role: amp envelope\n"},
      {"a role the target lacks pairs by type",
       {{{1, 1, kFilter, "Tone", 10}, ModuleRole::kMain}},
       {{{1, 3, kFilter, "F1"}, ModuleRole::kSide}, {{1, 4, kFilter, "F2"}, ModuleRole::kSide}},
       {10, kNone},
       "1:3<-1:1 by type\n"},
      {"a target module with a role and none left of it takes one by type",
       {{{0, 1, kEnvelope, "A", 10}, ModuleRole::kNone}},
       {{{0, 3, kEnvelope, "E1"}, amp}},
       {10},
       "0:3<-0:1 by type\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The roles need a named variable because the template is given their address.
    const ModuleRoles source_roles = roles(c.source);
    const PreparedTemplate source(*PlacedModules(placed(c.source)), &source_roles);
    auto target = PlacedModules(placed(c.target));
    const TargetRoles target_roles(roles(c.target));
    std::vector<TypePair> pairs;
    target->AssignFrom(source, 1, 1, MatchRule::kNamesThenRoles, &pairs, nullptr, &target_roles);
    EXPECT_EQ(c.received, Received(*target, placed(c.target)));
    std::string text;
    for (const TypePair& p : pairs) {
      // A pair whose role is kNone was made by type, even if its modules have roles of their own,
      // as in the row where kMain meets kSide.
      text += std::to_string(p.target_section) + ":" + std::to_string(p.target_index) + "<-" +
              std::to_string(p.template_section) + ":" + std::to_string(p.template_index) +
              (p.role == ModuleRole::kNone ? " by type" : " by role: " + RoleWords(p.role)) + "\n";
    }
    EXPECT_EQ(c.pairs, text);
  }
}

}  // namespace
}  // namespace quillmere
