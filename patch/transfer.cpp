// The transfer of assignments from a template record into a target record.
#include <algorithm>
#include <string_view>

#include "patch.h"
#include "prepared_template.h"

namespace quillmere {
namespace {

// Copies `from` into `to` unless it is NotSet, and raises `changed` when it copies.
void CopyIfSet(std::uint16_t from, std::uint16_t& to, std::uint8_t& changed) {
  if (from == NotSet) return;
  to = from;
  changed = 1;
}

// A target module, as the pairing by type orders them.
struct TargetModule {
  std::uint16_t type;
  std::uint8_t section;
  std::uint8_t index;
};

void CopyModule(const PreparedTemplate::Module& module, int section, int index, bool ctrl,
                bool knobs, Patch& record) {
  for (int p = 0; p < kParameters; ++p) {
    if (ctrl) CopyIfSet(module.ctrl[p], record.CtrlMap[section][index][p], record.CtrlChanged);
    if (knobs) CopyIfSet(module.knobs[p], record.KnobMap[section][index][p], record.KnobChanged);
  }
}

// A target module with a name match took its assignments above and is never paired; so is
// a template module whose name some target module of its type has.
void AssignByType(const PreparedTemplate& source, bool ctrl, bool knobs, Patch& record,
                  std::vector<TypePair>* pairs) {
  TargetModule modules[kSections * kModules];
  std::size_t count = 0;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = record.ModuleType[i][j];
      if (type != NotSet) {
        modules[count++] = {type, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)};
      }
    }
  }
  std::stable_sort(modules, modules + count,
                   [](const TargetModule& a, const TargetModule& b) { return a.type < b.type; });
  std::string_view names[kSections * kModules];  // of one type, sorted, for the lookups
  for (std::size_t first = 0; first < count;) {
    const std::uint16_t type = modules[first].type;
    std::size_t last = first;
    while (last < count && modules[last].type == type) ++last;
    const PreparedTemplate::Slots slots = source.OfType(type);
    if (!slots.empty()) {
      const std::size_t size = last - first;
      for (std::size_t k = 0; k < size; ++k) {
        names[k] = record.ModuleName[modules[first + k].section][modules[first + k].index];
      }
      std::sort(names, names + size);
      const PreparedTemplate::Slot* slot = slots.begin();
      const auto next_unmatched_slot = [&] {
        while (slot != slots.end() && std::binary_search(names, names + size, slot->name)) {
          ++slot;
        }
      };
      next_unmatched_slot();
      for (std::size_t k = first; k < last && slot != slots.end(); ++k) {
        const TargetModule& target = modules[k];
        if (source.HasModule(type, record.ModuleName[target.section][target.index])) continue;
        if (slot->assigned >= 0) {
          CopyModule(source.assigned(slot->assigned), target.section, target.index, ctrl, knobs,
                     record);
        }
        if (pairs != nullptr) {
          pairs->push_back({target.section, target.index, slot->section, slot->index, type,
                            slot->name});
        }
        ++slot;
        next_unmatched_slot();
      }
    }
    first = last;
  }
}

}  // namespace

void Patch::AssignFrom(const Patch& source, std::uint8_t copy_ctrl, std::uint8_t copy_knobs) {
  AssignFrom(PreparedTemplate(source), copy_ctrl, copy_knobs);
}

void Patch::AssignFrom(const PreparedTemplate& source, std::uint8_t copy_ctrl,
                       std::uint8_t copy_knobs, MatchRule rule, std::vector<TypePair>* pairs) {
  const bool ctrl = copy_ctrl == 1;
  const bool knobs = copy_knobs == 1;
  // Each target slot takes only its own matches, so the target loop may stand outside the
  // lookup; the template's modules come in its own loop order, which decides what wins.
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = ModuleType[i][j];
      if (type == NotSet) continue;  // an empty target slot never matches
      for (const PreparedTemplate::Module& module : source.Matching(type, ModuleName[i][j])) {
        CopyModule(module, i, j, ctrl, knobs, *this);
      }
    }
  }
  if (rule == MatchRule::kNamesThenTypes) AssignByType(source, ctrl, knobs, *this, pairs);
  for (int s = 0; s < kSection2Slots; ++s) {
    if (ctrl) CopyIfSet(source.ctrl_section2()[s], CtrlSection2[s], CtrlChanged);
    if (knobs) CopyIfSet(source.knob_section2()[s], KnobSection2[s], KnobChanged);
  }
}

}  // namespace quillmere
