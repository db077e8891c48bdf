// What a transfer did to one target beyond the numbers it now holds: the places whose number
// a template gave, and the numbers a template's took from the target's other places.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "patch.h"

namespace quillmere {

// The places of one map in writing order: the module parameters, section 0 first, then the
// section-2 slots.
inline constexpr int kModulePlaces = kSections * kModules * kParameters;
inline constexpr int kMapPlaces = kModulePlaces + kSection2Slots;
constexpr int PlaceOf(int section, int module, int parameter) {
  return (section * kModules + module) * kParameters + parameter;
}
constexpr int Section2PlaceOf(int slot) { return kModulePlaces + slot; }

// A number of one kind that a place lost to the place a template gave it to.
struct TakenNumber {
  bool knob = false;
  int from = 0;
  std::uint16_t value = 0;
  int by = 0;        // the first such place in writing order
  bool own = false;  // the target's own, not one an earlier template gave
};

struct TransferTrace {
  std::bitset<kMapPlaces> given_knobs;
  std::bitset<kMapPlaces> given_ctrl;
  std::vector<TakenNumber> taken;  // in the order the templates took them
};

}  // namespace quillmere
