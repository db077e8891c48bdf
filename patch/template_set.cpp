/*
 * Applies a list of prepared templates to one target patch, sharing the lookups between them. The
 * constructor numbers the distinct (type, name) keys and the distinct types of all template slots,
 * then stores every template's answer for each number, provided the total stays within
 * `max_answers`. AssignTo looks each target module up once and from then on only indexes those
 * tables by template and number. Over the limit, it hands each template to Patch::AssignFrom
 * instead. Both ways run the templates in list order on the same target and stamp the pairs each
 * one adds with its number.
 */
#include "template_set.h"

#include <algorithm>
#include <utility>

#include "assign_rule.h"

namespace quillmere {

TemplateSet::TemplateSet(std::vector<PreparedTemplate> templates, std::size_t max_answers)
    : templates_(std::move(templates)) {
  std::size_t slots = 0;
  for (const PreparedTemplate& source : templates_) slots += source.slot_count();
  // A power of two, so that a mask can replace the remainder, and at least twice the slots, so
  // that half the places stay empty and probing ends. 20 slots need 40 and get 64.
  std::size_t table_size = 16;
  while (table_size < 2 * slots) table_size *= 2;
  key_table_.assign(table_size, 0);
  for (const PreparedTemplate& source : templates_) {
    // Template t's slots begin at slot_starts_[t] in slot_keys_; slots with the same type and name
    // share one key number, across templates too.
    slot_starts_.push_back(slot_keys_.size());
    for (std::size_t n = 0; n < source.slot_count(); ++n) {
      const PreparedTemplate::Slot& slot = source.slot(n);
      slot_keys_.push_back(KeyOf(slot.type, slot.name));
    }
  }
  for (const Key& key : keys_) types_.push_back(key.type);
  std::sort(types_.begin(), types_.end());
  types_.erase(std::unique(types_.begin(), types_.end()), types_.end());
  // A direct table from type to its place in the sorted list: types 4 and 7 give 8 entries, with 0
  // at 4, 1 at 7 and -1 elsewhere.
  type_numbers_.assign(types_.empty() ? 0 : types_.back() + 1u, -1);
  for (std::size_t g = 0; g < types_.size(); ++g) type_numbers_[types_[g]] = static_cast<int>(g);
  // One answer per template for each key and each type: 3 templates, 100 keys and 20 types make
  // 360.
  answered_ = templates_.size() * (keys_.size() + types_.size()) <= max_answers;
  if (!answered_) return;

  // Rows are laid out template by template, so the answer of template t for key k is at t *
  // keys_.size() + k, and typed_ works alike with types. AssignTo relies on this order.
  for (const PreparedTemplate& source : templates_) {
    for (const Key& key : keys_) {
      matching_.push_back(source.Matching(key.type, key.name));
      has_name_.push_back(source.Named(key.type, key.name).size() > 0 ? 1 : 0);
    }
    for (const std::uint16_t type : types_) {
      const int number = source.TypeNumber(type);
      typed_.push_back(number < 0 ? PreparedTemplate::SlotNumbers{nullptr, nullptr}
                                  : source.OfType(number));
    }
  }
}

// Linear probing: returns the place that holds the key or, if it is absent, the empty place where
// KeyOf may put it.
std::size_t TemplateSet::PlaceOf(std::uint16_t type, std::string_view name) const {
  const std::size_t mask = key_table_.size() - 1;
  std::size_t place = ModuleKeyHash(type, name) & mask;
  for (; key_table_[place] != 0; place = (place + 1) & mask) {
    const Key& key = keys_[key_table_[place] - 1u];
    if (key.type == type && key.name == name) break;
  }
  return place;
}

int TemplateSet::FindKey(std::uint16_t type, std::string_view name) const {
  // Places hold the key number plus one, and 0 means empty, so an absent key comes out as -1.
  return static_cast<int>(key_table_[PlaceOf(type, name)]) - 1;
}

std::uint32_t TemplateSet::KeyOf(std::uint16_t type, std::string_view name) {
  const std::size_t place = PlaceOf(type, name);
  if (key_table_[place] == 0) {
    keys_.push_back({type, std::string(name)});
    // Stored after the push, so the new size is the number plus one: the first key stores 1 and
    // returns 0.
    key_table_[place] = static_cast<std::uint32_t>(keys_.size());
  }
  return key_table_[place] - 1u;
}

int TemplateSet::TypeNumber(std::uint16_t type) const {
  return type < type_numbers_.size() ? type_numbers_[type] : -1;
}

namespace {

// The choices of the template numbered `number`, in `chosen`; null when it has none.
const std::vector<PairChoice>* ChoicesOf(const std::vector<PairChoice>* choices, std::size_t number,
                                         std::vector<PairChoice>& chosen) {
  // The result points into `chosen`, so it holds only until the next call with the same vector.
  chosen.clear();
  if (choices == nullptr) return nullptr;
  for (const PairChoice& choice : *choices) {
    if (static_cast<std::size_t>(choice.template_number) == number) chosen.push_back(choice);
  }
  return chosen.empty() ? nullptr : &chosen;
}

// Numbers the pairs from `first` on as the template numbered `number`'s.
void NumberPairs(std::vector<TypePair>* pairs, std::size_t first, std::size_t number) {
  if (pairs == nullptr) return;
  for (std::size_t p = first; p < pairs->size(); ++p) {
    (*pairs)[p].template_number = static_cast<int>(number);
  }
}

}  // namespace

void TemplateSet::AssignTo(Patch& target, bool ctrl, bool knobs, MatchRule rule,
                           std::vector<TypePair>* pairs, TransferTrace* trace,
                           const TargetRoles* roles, const std::vector<PairChoice>* choices) const {
  std::vector<PairChoice> chosen;
  if (!answered_) {
    for (std::size_t t = 0; t < templates_.size(); ++t) {
      // The pairs already in the list belong to earlier templates or to the caller; NumberPairs
      // must leave them as they are.
      const std::size_t first = pairs == nullptr ? 0 : pairs->size();
      target.AssignFrom(templates_[t], ctrl ? 1 : 0, knobs ? 1 : 0, rule, pairs, trace, roles,
                        ChoicesOf(choices, t, chosen));
      NumberPairs(pairs, first, t);
    }
    return;
  }
  // The target's modules with their key and type number, found once for every template.
  assign_rule::TargetModules modules;
  // Entry k belongs to modules entry k, as {key number, type number}, with -1 where no template
  // has it.
  std::pair<int, int> lookups[kSections * kModules];
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = target.ModuleType[i][j];
      if (type == NotSet) continue;  // an empty slot never matches
      // A type no template has needs no look at the name.
      const int type_number = TypeNumber(type);
      const int key = type_number < 0 ? -1 : FindKey(type, target.ModuleName[i][j]);
      // Must come before the push, while modules.size is still the index of the module being
      // added.
      lookups[modules.size] = {key, type_number};
      modules.push_back({i, j, type});
    }
  }
  // By type: the keys the target has, so that a template slot of one of them is never
  // paired; the target's modules grouped by type, in record order within each (a count sort
  // over the type numbers). A module of a type no template has is never paired.
  std::vector<std::uint8_t> target_has(rule != MatchRule::kNames ? keys_.size() : 0);
  // Under kNames target_has stays empty and no grouping is made, so the last callable given to
  // Apply must not be asked under that rule.
  if (rule != MatchRule::kNames) {
    std::vector<std::uint16_t> starts(types_.size() + 1, 0);  // by type number + 1
    for (std::size_t k = 0; k < modules.size; ++k) {
      if (lookups[k].first >= 0) target_has[static_cast<std::size_t>(lookups[k].first)] = 1;
      if (lookups[k].second >= 0) ++starts[static_cast<std::size_t>(lookups[k].second) + 1];
    }
    // Turns the counts into each type's first position. Modules with type numbers 1, 0, 1 count as
    // {0, 1, 2} and become {0, 1, 3}, so by_type is filled as 1, 0, 2.
    for (std::size_t g = 1; g < starts.size(); ++g) starts[g] += starts[g - 1];
    for (std::size_t k = 0; k < modules.size; ++k) {
      if (lookups[k].second < 0) continue;
      modules.by_type[starts[static_cast<std::size_t>(lookups[k].second)]++] =
          static_cast<std::uint16_t>(k);
    }
    // No type has the last index, so the filling loop never moves that entry and it still holds
    // the number of modules grouped.
    modules.FindGroups(starts.back());
  }
  assign_rule::Holders holders;
  for (std::size_t t = 0; t < templates_.size(); ++t) {
    // Where this template's rows start in matching_ and has_name_, and below in typed_.
    const std::size_t keys = t * keys_.size();
    const std::size_t types = t * types_.size();
    const std::uint32_t* const slot_keys = slot_keys_.data() + slot_starts_[t];
    const std::size_t first = pairs == nullptr ? 0 : pairs->size();
    // The callables answer from the tables: three take a target module's index, the last a slot
    // number within this template. The typed_ one has no test for -1, so it may be asked only
    // about modules whose type some template has, as those in by_type are.
    assign_rule::Apply(
        templates_[t], modules, rule, ctrl, knobs, target, holders, pairs, trace, roles,
        ChoicesOf(choices, t, chosen),
        [&](std::size_t k) {
          const int key = lookups[k].first;
          // A target module whose key no template has gets an empty range.
          return key < 0 ? PreparedTemplate::Modules{nullptr, nullptr}
                         : matching_[keys + static_cast<std::size_t>(key)];
        },
        [&](std::size_t k) {
          const int key = lookups[k].first;
          return key >= 0 && has_name_[keys + static_cast<std::size_t>(key)] != 0;
        },
        [&](std::size_t k) { return typed_[types + static_cast<std::size_t>(lookups[k].second)]; },
        [&](std::uint16_t number) { return target_has[slot_keys[number]] != 0; });
    NumberPairs(pairs, first, t);
  }
}

}  // namespace quillmere
