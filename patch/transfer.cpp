// The transfer of assignments from one template record into a target record.
#include <algorithm>

#include "assign_rule.h"
#include "patch.h"
#include "prepared_template.h"

namespace quillmere {

// The prepared form is a temporary that lasts for this one call, so calling this for many targets
// prepares the template again each time.
void Patch::AssignFrom(const Patch& source, std::uint8_t copy_ctrl, std::uint8_t copy_knobs) {
  AssignFrom(PreparedTemplate(source), copy_ctrl, copy_knobs);
}

void Patch::AssignFrom(const PreparedTemplate& source, std::uint8_t copy_ctrl,
                       std::uint8_t copy_knobs, MatchRule rule, std::vector<TypePair>* pairs,
                       TransferTrace* trace, const TargetRoles* roles,
                       const std::vector<PairChoice>* choices) {
  // Filled in section, then index order; k below is a position in this list, not a slot number:
  // with slot (0,0) empty and (0,1) set, k = 0 means (0,1).
  assign_rule::TargetModules modules;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      // An empty slot never matches.
      if (ModuleType[i][j] != NotSet) modules.push_back({i, j, ModuleType[i][j]});
    }
  }
  const auto name = [&](std::size_t k) -> const std::string& {
    return ModuleName[modules[k].section][modules[k].index];
  };
  // By type: which target modules have a name match, and which slots some target module
  // names; the target's modules grouped by type.
  bool matched[kSections * kModules] = {};
  // Indexed by the template's slot number, whereas matched goes by the target's k.
  bool taken[kSections * kModules] = {};
  if (rule != MatchRule::kNames) {
    for (std::size_t k = 0; k < modules.size; ++k) {
      for (const std::uint16_t number : source.Named(modules[k].type, name(k))) {
        matched[k] = true;
        taken[number] = true;
      }
      modules.by_type[k] = static_cast<std::uint16_t>(k);
    }
    // Stable, so modules of equal type stay in list order: types 7, 3, 7 give by_type 1, 0, 2.
    std::stable_sort(
        modules.by_type, modules.by_type + modules.size,
        [&](std::uint16_t a, std::uint16_t b) { return modules[a].type < modules[b].type; });
    modules.FindGroups(modules.size);
  }
  assign_rule::Holders holders;
  // Only a flag of exactly 1 turns its kind of map on; 2 counts as off.
  assign_rule::Apply(
      source, modules, rule, copy_ctrl == 1, copy_knobs == 1, *this, holders, pairs, trace, roles,
      choices, [&](std::size_t k) { return source.Matching(modules[k].type, name(k)); },
      [&](std::size_t k) { return matched[k]; },
      [&](std::size_t k) {
        // A negative number must not reach OfType, so it yields an empty pair of null pointers
        // instead.
        const int number = source.TypeNumber(modules[k].type);
        return number < 0 ? PreparedTemplate::SlotNumbers{nullptr, nullptr} : source.OfType(number);
      },
      [&](std::uint16_t number) { return taken[number]; });
}

}  // namespace quillmere
