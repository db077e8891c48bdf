// How one template's assignments reach a target record, by any match rule, written once
// for the two ways a template is looked up: a template of its own (transfer.cpp) and the
// templates of a run, whose lookups a target makes once for all of them (template_set.cpp).
#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "patch.h"
#include "prepared_template.h"
#include "transfer_trace.h"

namespace quillmere::assign_rule {

// An occupied slot of the target.
struct TargetModule {
  int section;
  int index;
  std::uint16_t type;
};

// The occupied slots of a target in record order (section 0 first, then by index), and
// those that may be paired by type grouped by type, each group in record order.
struct TargetModules {
  struct Group {
    std::uint16_t begin;
    std::uint16_t end;
  };
  TargetModule at[kSections * kModules];
  std::size_t size = 0;
  std::uint16_t by_type[kSections * kModules];  // numbers of `at`, each group's in a run
  Group groups[kSections * kModules];
  std::size_t group_count = 0;

  const TargetModule& operator[](std::size_t k) const { return at[k]; }
  void push_back(const TargetModule& module) { at[size++] = module; }
  // Cuts by_type's first `count` numbers, already in groups, where the type changes.
  void FindGroups(std::size_t count) {
    group_count = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (i == 0 || at[by_type[i]].type != at[by_type[i - 1]].type) {
        groups[group_count++] = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i)};
      }
      ++groups[group_count - 1].end;
    }
  }
};

// Places of one map, as a set and each once in the order added.
struct PlaceList {
  std::bitset<kMapPlaces> is;
  std::uint16_t order[kMapPlaces];
  std::size_t count = 0;

  void Add(int place) {
    const auto at = static_cast<std::size_t>(place);
    if (is.test(at)) return;
    is.set(at);
    order[count++] = static_cast<std::uint16_t>(place);
  }
};

// The places of each kind that one template has filled so far.
struct Filled {
  PlaceList knobs;
  PlaceList ctrl;
};

inline void CopyIfSet(std::uint16_t from, std::uint16_t& to, std::uint8_t& changed,
                      PlaceList& filled, int place) {
  if (from == NotSet) return;
  to = from;
  changed = 1;
  filled.Add(place);
}

inline void CopyModule(const PreparedTemplate::Module& module, const TargetModule& target,
                       bool ctrl, bool knobs, Patch& record, Filled& filled) {
  const int i = target.section;
  const int j = target.index;
  for (int p = 0; p < kParameters; ++p) {
    const int place = PlaceOf(i, j, p);
    if (ctrl) {
      CopyIfSet(module.ctrl[p], record.CtrlMap[i][j][p], record.CtrlChanged, filled.ctrl, place);
    }
    if (knobs) {
      CopyIfSet(module.knobs[p], record.KnobMap[i][j][p], record.KnobChanged, filled.knobs, place);
    }
  }
}

// One map's places by their number in writing order.
class MapPlaces {
 public:
  MapPlaces(std::uint16_t (&map)[kSections][kModules][kParameters],
            std::uint16_t (&section2)[kSection2Slots])
      : map_(&map[0][0][0]), section2_(section2) {}
  std::uint16_t& operator[](int place) {
    return place < kModulePlaces ? map_[place] : section2_[place - kModulePlaces];
  }

  // Calls `held(place)` for each place that holds a number, in writing order. Most places
  // hold none, so a block of them is looked at all at once first.
  template <typename Held>
  void ForEachHeld(Held held) const {
    constexpr int kBlock = 64;
    static_assert(kModulePlaces % kBlock == 0);
    for (int block = 0; block < kModulePlaces; block += kBlock) {
      std::uint16_t any = 0;
      for (int place = block; place < block + kBlock; ++place) {
        any = static_cast<std::uint16_t>(any | (map_[place] ^ NotSet));
      }
      if (any == 0) continue;
      for (int place = block; place < block + kBlock; ++place) {
        if (map_[place] != NotSet) held(place);
      }
    }
    for (int s = 0; s < kSection2Slots; ++s) {
      if (section2_[s] != NotSet) held(Section2PlaceOf(s));
    }
  }

 private:
  std::uint16_t* map_;
  std::uint16_t* section2_;
};

// The places of one kind of a target that may hold a number while templates are applied to
// it one after another: those that held one when first asked, and every one filled since.
struct HeldPlaces {
  bool found = false;
  PlaceList places;
};

// What the templates applied to one target in turn share, so that none looks over its maps
// again: the target must change only through them meanwhile.
struct Holders {
  HeldPlaces knobs;
  HeldPlaces ctrl;
  std::bitset<std::size_t{1} << 16> given;  // by number; empty between two templates
};

// Tells `trace` the numbers lost, in writing order, each taken by the first place in
// writing order that the template gave it to.
inline void Tell(MapPlaces map, bool knob, const PlaceList& filled, std::uint32_t* lost,
                 std::size_t lost_count, TransferTrace& trace) {
  std::bitset<kMapPlaces>& given_places = knob ? trace.given_knobs : trace.given_ctrl;
  std::sort(lost, lost + lost_count);
  for (std::size_t l = 0; l < lost_count; ++l) {
    const auto place = static_cast<int>(lost[l] >> 16U);
    const auto value = static_cast<std::uint16_t>(lost[l] & 0xFFFFU);
    int by = kMapPlaces;
    for (std::size_t f = 0; f < filled.count; ++f) {
      const int candidate = filled.order[f];
      if (candidate < by && map[candidate] == value) by = candidate;
    }
    const auto at = static_cast<std::size_t>(place);
    trace.taken.push_back({knob, place, value, by, !given_places.test(at)});
    given_places.reset(at);
  }
  given_places |= filled.is;
}

// A template's number wins over the target's other uses of it: every place that holds a
// number the template gave and that the template did not fill itself loses it.
inline void GiveWay(MapPlaces map, bool knob, const PlaceList& filled, HeldPlaces& held,
                    std::bitset<std::size_t{1} << 16>& given, TransferTrace* trace) {
  if (filled.count == 0) return;
  if (!held.found) {
    map.ForEachHeld([&held](int place) { held.places.Add(place); });
    held.found = true;
  }
  for (std::size_t f = 0; f < filled.count; ++f) given.set(map[filled.order[f]]);
  std::uint32_t lost[kMapPlaces];  // each place and the number it lost, place above
  std::size_t lost_count = 0;
  for (std::size_t h = 0; h < held.places.count; ++h) {
    const int place = held.places.order[h];
    const std::uint16_t value = map[place];
    if (value == NotSet || !given[value] || filled.is[static_cast<std::size_t>(place)]) continue;
    map[place] = NotSet;
    lost[lost_count++] = static_cast<std::uint32_t>(place) << 16U | value;
  }
  if (trace != nullptr) Tell(map, knob, filled, lost, lost_count, *trace);
  for (std::size_t f = 0; f < filled.count; ++f) {
    given.reset(map[filled.order[f]]);
    held.places.Add(filled.order[f]);
  }
}

// The player's choice for the pair of template slot `slot` with target module `module`
// among `choices` (one template's), or null.
inline const PairChoice* ChoiceFor(const std::vector<PairChoice>* choices,
                                   const PreparedTemplate::Slot& slot, const TargetModule& module) {
  if (choices == nullptr) return nullptr;
  for (const PairChoice& choice : *choices) {
    if (choice.template_section == slot.section && choice.template_index == slot.index &&
        choice.target_section == module.section && choice.target_index == module.index) {
      return &choice;
    }
  }
  return nullptr;
}

// Where a pair's assignments go: `module` without a choice; the chosen module when it has
// the slot's type; false when none takes them.
inline bool PairDestination(const PairChoice* choice, const TargetModule& module,
                            const Patch& record, TargetModule* destination) {
  if (choice == nullptr) {
    *destination = module;
    return true;
  }
  const int i = choice->chosen_section;
  const int j = choice->chosen_index;
  if (i < 0 || i >= kSections || j < 0 || j >= kModules || record.ModuleType[i][j] != module.type) {
    return false;
  }
  *destination = {i, j, module.type};
  return true;
}

// Applies `source` to `record`, whose occupied slots are `modules`. For the k-th of them,
// `matching(k)` gives the template's assigned modules of its type and name (as
// PreparedTemplate::Matching), `name_matched(k)` whether the template has a module of that
// type and name at all, and `typed(k)` its slots of that type (as OfType; none when it has
// no such type); `taken(n)` whether some target module has the type and name of slot n.
// Each target slot takes only its own matches, so the target loop may stand outside the
// lookup; the template's modules come in its own order, which decides what wins. By role or
// type, the matches by name come first; a target module so matched is never paired, nor is
// a taken template slot; by role, the others of one type and role (`roles` gives the
// target's) meet in record order; then what is left meets in record order, type by type.
// The pairs are told in the target's record order. A pair among `choices` (this template's,
// when not null) gives its assignments where the choice says, and is told so, or to none,
// and is not told. Then the template's numbers win over the target's other uses of them
// (GiveWay), told to `trace` when not null; `holders` is shared by the templates applied to
// `record` in turn.
template <typename Matching, typename NameMatched, typename Typed, typename Taken>
void Apply(const PreparedTemplate& source, const TargetModules& modules, MatchRule rule, bool ctrl,
           bool knobs, Patch& record, Holders& holders, std::vector<TypePair>* pairs,
           TransferTrace* trace, const TargetRoles* roles, const std::vector<PairChoice>* choices,
           Matching matching, NameMatched name_matched, Typed typed, Taken taken) {
  Filled filled;
  for (std::size_t k = 0; k < modules.size; ++k) {
    for (const PreparedTemplate::Module& module : matching(k)) {
      CopyModule(module, modules[k], ctrl, knobs, record, filled);
    }
  }
  if (rule != MatchRule::kNames) {
    int paired[kSections * kModules];  // the slot each target module was paired with
    ModuleRole paired_by[kSections * kModules];
    const PairChoice* chosen[kSections * kModules];
    std::fill_n(paired, modules.size, -1);
    const bool by_role = rule == MatchRule::kNamesThenRoles && roles != nullptr;
    const auto pair = [&](std::uint16_t k, std::uint16_t number, ModuleRole role) {
      const PreparedTemplate::Slot& slot = source.slot(number);
      chosen[k] = ChoiceFor(choices, slot, modules[k]);
      TargetModule destination{};
      if (slot.assigned >= 0 && PairDestination(chosen[k], modules[k], record, &destination)) {
        CopyModule(source.assigned(slot.assigned), destination, ctrl, knobs, record, filled);
      }
      paired[k] = number;
      paired_by[k] = role;
    };
    bool used[kSections * kModules];  // by place among the group's slots
    for (std::size_t g = 0; g < modules.group_count; ++g) {
      const TargetModules::Group group = modules.groups[g];
      const PreparedTemplate::SlotNumbers slots = typed(modules.by_type[group.begin]);
      std::fill_n(used, slots.size(), false);
      // The target's roles are asked for only where a template slot has one to pair.
      const bool roles_to_pair =
          by_role && std::any_of(slots.begin(), slots.end(), [&](std::uint16_t number) {
            return source.slot(number).role != ModuleRole::kNone && !taken(number);
          });
      for (std::size_t i = group.begin; roles_to_pair && i < group.end; ++i) {
        const std::uint16_t k = modules.by_type[i];
        if (name_matched(k)) continue;
        const ModuleRole role = roles->Of(modules[k].section, modules[k].index);
        if (role == ModuleRole::kNone) continue;
        for (std::size_t n = 0; n < slots.size(); ++n) {
          const std::uint16_t number = slots.first[n];
          if (used[n] || source.slot(number).role != role || taken(number)) continue;
          used[n] = true;
          pair(k, number, role);
          break;
        }
      }
      std::size_t next = 0;
      for (std::size_t i = group.begin; i < group.end; ++i) {
        const std::uint16_t k = modules.by_type[i];
        if (paired[k] >= 0 || name_matched(k)) continue;
        while (next < slots.size() && (used[next] || taken(slots.first[next]))) ++next;
        if (next == slots.size()) break;
        used[next] = true;
        pair(k, slots.first[next++], ModuleRole::kNone);
      }
    }
    if (pairs != nullptr) {
      for (std::size_t k = 0; k < modules.size; ++k) {
        if (paired[k] < 0) continue;
        const PreparedTemplate::Slot& slot = source.slot(static_cast<std::size_t>(paired[k]));
        TargetModule destination{};
        if (!PairDestination(chosen[k], modules[k], record, &destination)) continue;
        pairs->push_back({destination.section, destination.index, slot.section, slot.index,
                          slot.type, slot.name, paired_by[k], 0, chosen[k] != nullptr});
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    const int place = Section2PlaceOf(s);
    if (ctrl) {
      CopyIfSet(source.ctrl_section2()[s], record.CtrlSection2[s], record.CtrlChanged, filled.ctrl,
                place);
    }
    if (knobs) {
      CopyIfSet(source.knob_section2()[s], record.KnobSection2[s], record.KnobChanged, filled.knobs,
                place);
    }
  }
  GiveWay({record.KnobMap, record.KnobSection2}, true, filled.knobs, holders.knobs, holders.given,
          trace);
  GiveWay({record.CtrlMap, record.CtrlSection2}, false, filled.ctrl, holders.ctrl, holders.given,
          trace);
}

}  // namespace quillmere::assign_rule
