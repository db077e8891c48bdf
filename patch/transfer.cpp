// The transfer of assignments from a template record into a target record.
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

void CopyModule(const PreparedTemplate::Module& module, int section, int index, bool ctrl,
                bool knobs, Patch& record) {
  for (int p = 0; p < kParameters; ++p) {
    if (ctrl) CopyIfSet(module.ctrl[p], record.CtrlMap[section][index][p], record.CtrlChanged);
    if (knobs) CopyIfSet(module.knobs[p], record.KnobMap[section][index][p], record.KnobChanged);
  }
}

// First the matches by name, from every slot of the template in its order, which copies
// what Matching's modules would. A target module so matched is never paired; neither is a
// template slot whose name some target module of its type has. The others meet in record
// order, a cursor per type walking the template's slots of that type.
void AssignNamesThenTypes(const PreparedTemplate& source, bool ctrl, bool knobs, Patch& record,
                          std::vector<TypePair>* pairs) {
  bool taken[kSections * kModules] = {};
  bool matched[kSections][kModules] = {};
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = record.ModuleType[i][j];
      if (type == NotSet) continue;
      for (const std::uint16_t number : source.Named(type, record.ModuleName[i][j])) {
        taken[number] = true;
        matched[i][j] = true;
        const PreparedTemplate::Slot& slot = source.slot(number);
        if (slot.assigned >= 0) CopyModule(source.assigned(slot.assigned), i, j, ctrl, knobs, record);
      }
    }
  }
  std::size_t cursor[kSections * kModules] = {};
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = record.ModuleType[i][j];
      if (type == NotSet || matched[i][j]) continue;
      const int type_number = source.TypeNumber(type);
      if (type_number < 0) continue;
      const PreparedTemplate::SlotNumbers slots = source.OfType(type_number);
      std::size_t& next = cursor[type_number];
      while (next < slots.size() && taken[slots.first[next]]) ++next;
      if (next == slots.size()) continue;
      const PreparedTemplate::Slot& slot = source.slot(slots.first[next++]);
      if (slot.assigned >= 0) CopyModule(source.assigned(slot.assigned), i, j, ctrl, knobs, record);
      if (pairs != nullptr) pairs->push_back({i, j, slot.section, slot.index, type, slot.name});
    }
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
  if (rule == MatchRule::kNamesThenTypes) {
    AssignNamesThenTypes(source, ctrl, knobs, *this, pairs);
  } else {
    for (int i = 0; i < kSections; ++i) {
      for (int j = 0; j < kModules; ++j) {
        const std::uint16_t type = ModuleType[i][j];
        if (type == NotSet) continue;  // an empty target slot never matches
        for (const PreparedTemplate::Module& module : source.Matching(type, ModuleName[i][j])) {
          CopyModule(module, i, j, ctrl, knobs, *this);
        }
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    if (ctrl) CopyIfSet(source.ctrl_section2()[s], CtrlSection2[s], CtrlChanged);
    if (knobs) CopyIfSet(source.knob_section2()[s], KnobSection2[s], KnobChanged);
  }
}

}  // namespace quillmere
