// How one template's assignments reach a target record, by either match rule, written once
// for the two ways a template is looked up: a template of its own (transfer.cpp) and the
// templates of a run, whose lookups a target makes once for all of them (template_set.cpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "patch.h"
#include "prepared_template.h"

namespace quillmere::assign_rule {

// An occupied slot of the target, listed in record order (section 0 first, then by index).
struct TargetModule {
  int section;
  int index;
};

// A template's slots of one type, and the number of that type among the template's types
// (where its pairing cursor is kept); -1 and no slots when the template has no such type.
struct TypedSlots {
  int number;
  PreparedTemplate::SlotNumbers slots;
};

inline void CopyIfSet(std::uint16_t from, std::uint16_t& to, std::uint8_t& changed) {
  if (from == NotSet) return;
  to = from;
  changed = 1;
}

inline void CopyModule(const PreparedTemplate::Module& module, const TargetModule& target,
                       bool ctrl, bool knobs, Patch& record) {
  const int i = target.section;
  const int j = target.index;
  for (int p = 0; p < kParameters; ++p) {
    if (ctrl) CopyIfSet(module.ctrl[p], record.CtrlMap[i][j][p], record.CtrlChanged);
    if (knobs) CopyIfSet(module.knobs[p], record.KnobMap[i][j][p], record.KnobChanged);
  }
}

// The occupied slots of a target, at most all of them.
struct TargetModules {
  TargetModule at[kSections * kModules];
  std::size_t size = 0;
  const TargetModule& operator[](std::size_t k) const { return at[k]; }
  void push_back(const TargetModule& module) { at[size++] = module; }
};

// Applies `source` to `record`, whose occupied slots are `modules`. For the k-th of them,
// `matching(k)` gives the template's assigned modules of its type and name (as
// PreparedTemplate::Matching), `named(k)` its slots of that type and name (as Named), and
// `typed(k)` its slots of that type. Each target slot takes only its own matches, so the
// target loop may stand outside the lookup; the template's modules come in its own order,
// which decides what wins. By type, first the matches by name; a target module so matched
// is never paired, nor is a template slot whose name some target module of its type has;
// the others meet in record order, a cursor per type walking the template's slots.
template <typename Matching, typename Named, typename Typed>
void Apply(const PreparedTemplate& source, const TargetModules& modules, MatchRule rule, bool ctrl,
           bool knobs, Patch& record, std::vector<TypePair>* pairs, Matching matching, Named named,
           Typed typed) {
  if (rule == MatchRule::kNames) {
    for (std::size_t k = 0; k < modules.size; ++k) {
      for (const PreparedTemplate::Module& module : matching(k)) {
        CopyModule(module, modules[k], ctrl, knobs, record);
      }
    }
  } else {
    // Only as much of each as this template and target use is cleared.
    bool taken[kSections * kModules];
    bool matched[kSections * kModules];
    std::uint16_t cursor[kSections * kModules];
    std::fill_n(taken, source.slot_count(), false);
    std::fill_n(matched, modules.size, false);
    std::fill_n(cursor, source.type_count(), std::uint16_t{0});
    for (std::size_t k = 0; k < modules.size; ++k) {
      for (const std::uint16_t number : named(k)) {
        taken[number] = true;
        matched[k] = true;
        const PreparedTemplate::Slot& slot = source.slot(number);
        if (slot.assigned >= 0) {
          CopyModule(source.assigned(slot.assigned), modules[k], ctrl, knobs, record);
        }
      }
    }
    for (std::size_t k = 0; k < modules.size; ++k) {
      if (matched[k]) continue;
      const TypedSlots of_type = typed(k);
      if (of_type.number < 0) continue;
      const PreparedTemplate::SlotNumbers slots = of_type.slots;
      std::uint16_t& next = cursor[of_type.number];
      while (next < slots.size() && taken[slots.first[next]]) ++next;
      if (next == slots.size()) continue;
      const PreparedTemplate::Slot& slot = source.slot(slots.first[next++]);
      if (slot.assigned >= 0) {
        CopyModule(source.assigned(slot.assigned), modules[k], ctrl, knobs, record);
      }
      if (pairs != nullptr) {
        pairs->push_back(
            {modules[k].section, modules[k].index, slot.section, slot.index, slot.type, slot.name});
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    if (ctrl) CopyIfSet(source.ctrl_section2()[s], record.CtrlSection2[s], record.CtrlChanged);
    if (knobs) CopyIfSet(source.knob_section2()[s], record.KnobSection2[s], record.KnobChanged);
  }
}

}  // namespace quillmere::assign_rule
