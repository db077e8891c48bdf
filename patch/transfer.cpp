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

}  // namespace

void Patch::AssignFrom(const Patch& source, std::uint8_t copy_ctrl, std::uint8_t copy_knobs) {
  AssignFrom(PreparedTemplate(source), copy_ctrl, copy_knobs);
}

void Patch::AssignFrom(const PreparedTemplate& source, std::uint8_t copy_ctrl,
                       std::uint8_t copy_knobs) {
  const bool ctrl = copy_ctrl == 1;
  const bool knobs = copy_knobs == 1;
  // Each target slot takes only its own matches, so the target loop may stand outside the
  // lookup; the template's modules come in its own loop order, which decides what wins.
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = ModuleType[i][j];
      if (type == NotSet) continue;  // an empty target slot never matches
      for (const PreparedTemplate::Module& module : source.Matching(type, ModuleName[i][j])) {
        for (int p = 0; p < kParameters; ++p) {
          if (ctrl) CopyIfSet(module.ctrl[p], CtrlMap[i][j][p], CtrlChanged);
          if (knobs) CopyIfSet(module.knobs[p], KnobMap[i][j][p], KnobChanged);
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
