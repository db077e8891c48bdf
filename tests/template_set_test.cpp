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

}  // namespace
}  // namespace quillmere
