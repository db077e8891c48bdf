// The transfer of assignments from one template record into a target record.
#include "assign_rule.h"
#include "patch.h"
#include "prepared_template.h"

namespace quillmere {

void Patch::AssignFrom(const Patch& source, std::uint8_t copy_ctrl, std::uint8_t copy_knobs) {
  AssignFrom(PreparedTemplate(source), copy_ctrl, copy_knobs);
}

void Patch::AssignFrom(const PreparedTemplate& source, std::uint8_t copy_ctrl,
                       std::uint8_t copy_knobs, MatchRule rule, std::vector<TypePair>* pairs) {
  assign_rule::TargetModules modules;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      if (ModuleType[i][j] != NotSet) modules.push_back({i, j});  // an empty slot never matches
    }
  }
  const auto type = [&](std::size_t k) { return ModuleType[modules[k].section][modules[k].index]; };
  const auto name = [&](std::size_t k) -> const std::string& {
    return ModuleName[modules[k].section][modules[k].index];
  };
  assign_rule::Apply(
      source, modules, rule, copy_ctrl == 1, copy_knobs == 1, *this, pairs,
      [&](std::size_t k) { return source.Matching(type(k), name(k)); },
      [&](std::size_t k) { return source.Named(type(k), name(k)); },
      [&](std::size_t k) {
        const int number = source.TypeNumber(type(k));
        return assign_rule::TypedSlots{number, number < 0
                                                   ? PreparedTemplate::SlotNumbers{nullptr, nullptr}
                                                   : source.OfType(number)};
      });
}

}  // namespace quillmere
