// The transfer of assignments from a template record into a target record.
#include <array>
#include <cstddef>

#include "patch.h"

namespace quillmere {
namespace {

struct Slot {
  int section;
  int index;
};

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
  // An empty template slot never equals an occupied target slot, so only the occupied ones,
  // in loop order, need visiting; the order decides which match wins.
  std::array<Slot, kSections * kModules> occupied;
  std::size_t occupied_count = 0;
  for (int k = 0; k < kSections; ++k) {
    for (int l = 0; l < kModules; ++l) {
      if (source.ModuleType[k][l] != NotSet) occupied[occupied_count++] = {k, l};
    }
  }
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const std::uint16_t type = ModuleType[i][j];
      if (type == NotSet) continue;  // an empty target slot never matches
      for (std::size_t n = 0; n < occupied_count; ++n) {
        const auto [k, l] = occupied[n];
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
  for (int s = 0; s < kSection2Slots; ++s) {
    if (ctrl) CopyIfSet(source.CtrlSection2[s], CtrlSection2[s], CtrlChanged);
    if (knobs) CopyIfSet(source.KnobSection2[s], KnobSection2[s], KnobChanged);
  }
}

}  // namespace quillmere
