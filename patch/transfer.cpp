// The transfer of assignments from a template record into a target record.
#include "patch.h"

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
  const bool ctrl = copy_ctrl == 1;
  const bool knobs = copy_knobs == 1;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = ModuleType[i][j];
      if (type == NotSet) continue;  // an empty target slot never matches
      for (int k = 0; k < kSections; ++k) {
        for (int l = 0; l < kModules; ++l) {
          // The cheap type test first; names are compared only for modules of equal type.
          if (source.ModuleType[k][l] != type || ModuleName[i][j] != source.ModuleName[k][l]) {
            continue;
          }
          for (int p = 0; p < kParameters; ++p) {
            if (ctrl) CopyIfSet(source.CtrlMap[k][l][p], CtrlMap[i][j][p], CtrlChanged);
            if (knobs) CopyIfSet(source.KnobMap[k][l][p], KnobMap[i][j][p], KnobChanged);
          }
        }
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    if (ctrl) CopyIfSet(source.CtrlSection2[s], CtrlSection2[s], CtrlChanged);
    if (knobs) CopyIfSet(source.KnobSection2[s], KnobSection2[s], KnobChanged);
  }
}

}  // namespace quillmere
