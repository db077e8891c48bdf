/*
 * Turns a patch record into sorted copies and index tables once, so that many lookups can follow
 * cheaply. The constructor does all the building: it gathers the occupied slots, sorts the
 * assigned modules, then derives the orders by type and by name and the hash table over the
 * latter. The const lookups only read these tables, and each tests a filter or searches a sorted
 * array before it touches names. Their results point into the object's own vectors, so they last
 * no longer than it does.
 */
#include "prepared_template.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quillmere {
namespace {

bool HoldsAny(const std::uint16_t (&parameters)[kParameters]) {
  return std::any_of(std::begin(parameters), std::end(parameters),
                     [](std::uint16_t value) { return value != NotSet; });
}

// Type first: the cheap test decides most comparisons.
bool Before(const PreparedTemplate::Module& module, std::uint16_t type, std::string_view name) {
  return module.type != type ? module.type < type : std::string_view(module.name) < name;
}

}  // namespace

// Eight bytes of the name at a time, each word multiplied in and its high half folded down,
// so that names that differ in their last byte only ("chord 1", "chord 2") part.
std::size_t ModuleKeyHash(std::uint16_t type, std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  const auto mix = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 32);
  };
  // The length goes in first because the last word is padded with zeros: without it, names
  // differing only in trailing zero bytes would hash alike.
  std::uint64_t hash = mix(type, name.size());
  const char* at = name.data();
  std::size_t left = name.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    hash = mix(hash, word);
  }
  if (left > 0) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < left; ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    }
    hash = mix(hash, word);
  }
  hash *= 0xBF58476D1CE4E5B9u;
  // Callers mask off the low bits to get a table place, so the high bits are folded into them
  // last.
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

PreparedTemplate::PreparedTemplate(const Patch& source, const ModuleRoles* roles) {
  std::vector<Module> in_order;
  in_order.reserve(kSections * kModules);  // one allocation, however many modules there are
  for (int k = 0; k < kSections; ++k) {
    for (int l = 0; l < kModules; ++l) {
      const std::uint16_t type = source.ModuleType[k][l];
      if (type == NotSet) continue;
      int assigned = -1;
      if (HoldsAny(source.CtrlMap[k][l]) || HoldsAny(source.KnobMap[k][l])) {
        // A provisional index in record order; the sort below moves the modules, and the loop over
        // slots_ then translates it.
        assigned = static_cast<int>(in_order.size());
        Module& module = in_order.emplace_back();
        module.type = type;
        module.name = source.ModuleName[k][l];
        std::copy(std::begin(source.CtrlMap[k][l]), std::end(source.CtrlMap[k][l]), module.ctrl);
        std::copy(std::begin(source.KnobMap[k][l]), std::end(source.KnobMap[k][l]),
                  module.knobs);
        // Only the type's low byte counts: 92 sets bit 28 of word 1, and so would 348. A clear bit
        // proves absence, a set bit only permits a match.
        type_filter_[FilterWord(type)] |= FilterBit(type);
      }
      const ModuleRole role = roles != nullptr ? roles->at[k][l] : ModuleRole::kNone;
      slots_.push_back({type, source.ModuleName[k][l], k, l, assigned, role});
    }
  }
  // Sorted by type and name, each module's new place noted for the slots that name it.
  std::vector<std::size_t> order(in_order.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices moves each module just once and yields the old-to-new mapping. Stability keeps
  // modules of equal type and name in record order, which is their copying order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return Before(in_order[a], in_order[b].type, in_order[b].name);
  });
  std::vector<int> place(in_order.size());
  modules_.reserve(in_order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Inverts the order: with order {2, 0, 1}, place becomes {1, 2, 0}, so old index 2 is now
    // found at 0.
    place[order[i]] = static_cast<int>(i);
    modules_.push_back(std::move(in_order[order[i]]));
  }
  for (Slot& slot : slots_) {
    if (slot.assigned >= 0) slot.assigned = place[static_cast<std::size_t>(slot.assigned)];
    slot_type_filter_[FilterWord(slot.type)] |= FilterBit(slot.type);
  }
  // 16 bits suffice, as a record has at most 256 slots.
  for (std::size_t i = 0; i < slots_.size(); ++i) by_type_.push_back(static_cast<std::uint16_t>(i));
  std::stable_sort(by_type_.begin(), by_type_.end(), [this](std::uint16_t a, std::uint16_t b) {
    return slots_[a].type < slots_[b].type;
  });
  by_name_ = by_type_;
  std::stable_sort(by_name_.begin(), by_name_.end(), [this](std::uint16_t a, std::uint16_t b) {
    return slots_[a].type != slots_[b].type ? slots_[a].type < slots_[b].type
                                            : slots_[a].name < slots_[b].name;
  });
  for (std::size_t i = 0; i < by_type_.size(); ++i) {
    const std::uint16_t type = slots_[by_type_[i]].type;
    if (types_.empty() || types_.back() != type) {
      types_.push_back(type);
      type_starts_.push_back(i);
    }
  }
  // The closing entry lets the last type find its end like the others: slots of types 5, 5, 92
  // give types_ {5, 92} and type_starts_ {0, 2, 3}.
  type_starts_.push_back(by_type_.size());
  for (std::size_t i = 0; i < by_name_.size(); ++i) {
    const Slot& slot = slots_[by_name_[i]];
    if (i == 0 || slots_[by_name_[i - 1]].type != slot.type ||
        slots_[by_name_[i - 1]].name != slot.name) {
      key_starts_.push_back(i);
    }
  }
  const std::size_t keys = key_starts_.size();
  key_starts_.push_back(by_name_.size());
  // At least twice as many places as keys, so probing always reaches an empty one and stops; 20
  // keys give 64. A power of two lets a mask replace the remainder.
  std::size_t table_size = 16;
  while (table_size < 2 * keys) table_size *= 2;
  key_table_.assign(table_size, 0);
  for (std::size_t key = 0; key < keys; ++key) {
    const Slot& slot = slots_[by_name_[key_starts_[key]]];
    std::size_t at = ModuleKeyHash(slot.type, slot.name) & (table_size - 1);
    while (key_table_[at] != 0) at = (at + 1) & (table_size - 1);
    // Stored plus one, since 0 marks an empty place. Each run is entered once, so no duplicate
    // check is needed.
    key_table_[at] = static_cast<std::uint16_t>(key + 1);
  }
  std::copy(std::begin(source.CtrlSection2), std::end(source.CtrlSection2), ctrl_section2_);
  std::copy(std::begin(source.KnobSection2), std::end(source.KnobSection2), knob_section2_);
}

PreparedTemplate::SlotNumbers PreparedTemplate::Named(std::uint16_t type,
                                                    std::string_view name) const {
  if ((slot_type_filter_[FilterWord(type)] & FilterBit(type)) == 0) return {nullptr, nullptr};
  const std::size_t mask = key_table_.size() - 1;
  for (std::size_t place = ModuleKeyHash(type, name) & mask; key_table_[place] != 0;
       place = (place + 1) & mask) {
    // Different keys may share a probe path, so type and name are compared in full before the run
    // is accepted.
    const std::size_t key = key_table_[place] - 1u;
    const Slot& slot = slots_[by_name_[key_starts_[key]]];
    if (slot.type == type && slot.name == name) {
      return {by_name_.data() + key_starts_[key], by_name_.data() + key_starts_[key + 1]};
    }
  }
  return {nullptr, nullptr};
}

int PreparedTemplate::TypeNumber(std::uint16_t type) const {
  const auto found = std::lower_bound(types_.begin(), types_.end(), type);
  return found != types_.end() && *found == type ? static_cast<int>(found - types_.begin()) : -1;
}

// The number must come from TypeNumber and not be -1, which would index far outside type_starts_.
PreparedTemplate::SlotNumbers PreparedTemplate::OfType(int number) const {
  const auto k = static_cast<std::size_t>(number);
  return {by_type_.data() + type_starts_[k], by_type_.data() + type_starts_[k + 1]};
}

PreparedTemplate::Modules PreparedTemplate::Find(std::uint16_t type, std::string_view name) const {
  const Module* const end = modules_.data() + modules_.size();
  // Finds the first module not before the key; when none matches, the walk below ends at once and
  // the range is empty.
  const Module* first = std::lower_bound(
      modules_.data(), end, name,
      [type](const Module& module, std::string_view key) { return Before(module, type, key); });
  const Module* last = first;
  while (last != end && last->type == type && last->name == name) ++last;
  return {first, last};
}

}  // namespace quillmere
