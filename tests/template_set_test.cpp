#include "template_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "patch.h"
#include "prepared_template.h"
#include "record_dump.h"

namespace quillmere {
namespace {

// A record of a few modules from a small stock of types and names, so that names repeat,
// collide across types and sections, and often differ where the types agree.
std::unique_ptr<Patch> RandomRecord(std::mt19937& random) {
  static const std::uint16_t kTypes[] = {92, 20, 7};
  static const char* const kNames[] = {"VCF", "LP", "Env", "A", ""};
  auto record = std::make_unique<Patch>();
  const int modules = static_cast<int>(random() % 12);
  for (int m = 0; m < modules; ++m) {
    const auto section = static_cast<int>(random() % kSections);
    const auto index = static_cast<int>(random() % 16);
    record->ModuleType[section][index] = kTypes[random() % 3];
    record->ModuleName[section][index] = kNames[random() % 5];
    for (int p = 0; p < 3; ++p) {
      if (random() % 2 == 0)
        record->CtrlMap[section][index][p] = static_cast<std::uint16_t>(random() % 120);
      if (random() % 2 == 0)
        record->KnobMap[section][index][p] = static_cast<std::uint16_t>(random() % 18);
    }
  }
  if (random() % 2 == 0) record->CtrlSection2[random() % kSection2Slots] = 7;
  return record;
}

std::string PairsText(const std::vector<TypePair>& pairs) {
  std::string text;
  for (const TypePair& p : pairs) {
    text += std::to_string(p.target_section) + ":" + std::to_string(p.target_index) + "<-" +
            std::to_string(p.template_section) + ":" + std::to_string(p.template_index) + " " +
            p.template_name + " " + std::to_string(p.type) + " " +
            std::to_string(static_cast<int>(p.role)) + "\n";
  }
  return text;
}

// The set looks each target module up once for all templates; what it gives must be what
// applying the templates one by one in their order gives, whichever rule and kinds.
TEST(TemplateSetTest, GivesWhatEachTemplateInTurnGives) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<Patch>> records;
    const unsigned count = random() % 4;
    for (unsigned t = 0; t < count; ++t) records.push_back(RandomRecord(random));
    const auto target_record = RandomRecord(random);
    // Roles at random, so that by role some modules find their like and some do not.
    std::vector<ModuleRoles> roles(records.size() + 1);
    for (ModuleRoles& record_roles : roles) {
      for (auto& section : record_roles.at) {
        for (ModuleRole& role : section) role = static_cast<ModuleRole>(random() % 3);
      }
    }
    const TargetRoles target_roles(roles.back());
    std::vector<PreparedTemplate> prepared;
    for (std::size_t t = 0; t < records.size(); ++t) prepared.emplace_back(*records[t], &roles[t]);
    // The answers made in advance, and a set too large for them.
    const TemplateSet set(prepared, seed % 2 == 0 ? TemplateSet::kMaxAnswers : 0);
    for (const MatchRule rule :
         {MatchRule::kNames, MatchRule::kNamesThenTypes, MatchRule::kNamesThenRoles}) {
      for (const auto& [ctrl, knobs] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
        Patch one_by_one;
        Patch together;
        for (Patch* patch : {&one_by_one, &together}) {
          for (int i = 0; i < kSections; ++i) {
            for (int j = 0; j < kModules; ++j) {
              patch->ModuleType[i][j] = target_record->ModuleType[i][j];
              patch->ModuleName[i][j] = target_record->ModuleName[i][j];
              for (int p = 0; p < kParameters; ++p) {
                patch->CtrlMap[i][j][p] = target_record->CtrlMap[i][j][p];
                patch->KnobMap[i][j][p] = target_record->KnobMap[i][j][p];
              }
            }
          }
        }
        std::vector<TypePair> expected_pairs;
        for (const PreparedTemplate& source : prepared) {
          one_by_one.AssignFrom(source, static_cast<std::uint8_t>(ctrl),
                                static_cast<std::uint8_t>(knobs), rule, &expected_pairs, nullptr,
                                &target_roles);
        }
        std::vector<TypePair> pairs;
        set.AssignTo(together, ctrl == 1, knobs == 1, rule, &pairs, nullptr, &target_roles);
        EXPECT_EQ(DumpRecord(one_by_one), DumpRecord(together));
        EXPECT_EQ(PairsText(expected_pairs), PairsText(pairs));
      }
    }
  }
}

// A module of type `type` at (section, index) named `name`, whose first parameter holds
// controller `ctrl` unless it is NotSet.
struct Placed {
  int section;
  int index;
  std::uint16_t type;
  const char* name;
  std::uint16_t ctrl = NotSet;
};

std::unique_ptr<Patch> PlacedRecord(const std::vector<Placed>& modules) {
  auto record = std::make_unique<Patch>();
  for (const Placed& m : modules) {
    record->ModuleType[m.section][m.index] = m.type;
    record->ModuleName[m.section][m.index] = m.name;
    record->CtrlMap[m.section][m.index][0] = m.ctrl;
  }
  return record;
}

// A pair the player corrected gives its template module's numbers where the choice says, or
// to none; every other pair stays as the pairing made it, whether the set answers in advance
// or looks each template up on its own.
TEST(TemplateSetTest, PairChoicesMoveOrLeaveOutOnePair) {
  constexpr std::uint16_t kFilter = 92;
  constexpr std::uint16_t kEnvelope = 20;
  constexpr std::uint16_t kNone = NotSet;
  // Two templates; the second names E1, so its other envelope pairs with E2.
  const auto first = PlacedRecord({{0, 1, kFilter, "VCF", 10}, {0, 2, kEnvelope, "Amp", 11}});
  const auto second = PlacedRecord({{0, 4, kEnvelope, "E1"}, {0, 5, kEnvelope, "Mod", 12}});
  const std::vector<Placed> target_modules = {{0, 3, kFilter, "F1"},
                                              {0, 4, kEnvelope, "E1"},
                                              {0, 6, kEnvelope, "E2"},
                                              {0, 7, kEnvelope, "E3"},
                                              {1, 0, kFilter, "F2"}};
  const struct {
    const char* name;
    std::vector<PairChoice> choices;
    std::vector<std::uint16_t> received;  // by each target module, on its first parameter
    std::string pairs;
  } kCases[] = {
      {"no choice", {}, {10, 11, 12, kNone, kNone}, "0:3<-0:1 t0\n0:4<-0:2 t0\n0:6<-0:5 t1\n"},
      {"left out",
       {{0, 0, 1, 0, 3, -1, -1}},
       {kNone, 11, 12, kNone, kNone},
       "0:4<-0:2 t0\n0:6<-0:5 t1\n"},
      {"pointed at another filter, in the other section",
       {{0, 0, 1, 0, 3, 1, 0}},
       {kNone, 11, 12, kNone, 10},
       "1:0<-0:1 t0 chosen\n0:4<-0:2 t0\n0:6<-0:5 t1\n"},
      {"the second template's pair moved, the first's left alone",
       {{1, 0, 5, 0, 6, 0, 7}},
       {10, 11, kNone, 12, kNone},
       "0:3<-0:1 t0\n0:4<-0:2 t0\n0:7<-0:5 t1 chosen\n"},
      {"a choice for another template's slot changes nothing",
       {{1, 0, 1, 0, 3, -1, -1}},
       {10, 11, 12, kNone, kNone},
       "0:3<-0:1 t0\n0:4<-0:2 t0\n0:6<-0:5 t1\n"},
      {"a module of another type takes nothing",
       {{0, 0, 1, 0, 3, 0, 7}},
       {kNone, 11, 12, kNone, kNone},
       "0:4<-0:2 t0\n0:6<-0:5 t1\n"},
      {"pointed at a module already paired: it takes both, the later wins",
       {{0, 0, 2, 0, 4, 0, 6}},
       {10, kNone, 12, kNone, kNone},
       "0:3<-0:1 t0\n0:6<-0:2 t0 chosen\n0:6<-0:5 t1\n"},
  };
  std::vector<PreparedTemplate> prepared;
  prepared.emplace_back(*first);
  prepared.emplace_back(*second);
  for (const std::size_t max_answers : {TemplateSet::kMaxAnswers, std::size_t{0}}) {
    const TemplateSet set(prepared, max_answers);
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (max_answers == 0 ? ", looked up one by one" : ""));
      const auto target = PlacedRecord(target_modules);
      std::vector<TypePair> pairs;
      set.AssignTo(*target, true, false, MatchRule::kNamesThenTypes, &pairs, nullptr, nullptr,
                   &c.choices);
      std::vector<std::uint16_t> received;
      for (const Placed& m : target_modules)
        received.push_back(target->CtrlMap[m.section][m.index][0]);
      EXPECT_EQ(c.received, received);
      std::string text;
      for (const TypePair& p : pairs) {
        text += std::to_string(p.target_section) + ":" + std::to_string(p.target_index) + "<-" +
                std::to_string(p.template_section) + ":" + std::to_string(p.template_index) + " t" +
                std::to_string(p.template_number) + (p.chosen ? " chosen" : "") + "\n";
      }
      EXPECT_EQ(c.pairs, text);
    }
  }
}

}  // namespace
}  // namespace quillmere
