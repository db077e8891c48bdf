#include "prepared_template.h"

#include <algorithm>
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

PreparedTemplate::PreparedTemplate(const Patch& source) {
  std::vector<Module> in_order;
  in_order.reserve(kSections * kModules);  // one allocation, however many modules there are
  for (int k = 0; k < kSections; ++k) {
    for (int l = 0; l < kModules; ++l) {
      const std::uint16_t type = source.ModuleType[k][l];
      if (type == NotSet) continue;
      int assigned = -1;
      if (HoldsAny(source.CtrlMap[k][l]) || HoldsAny(source.KnobMap[k][l])) {
        assigned = static_cast<int>(in_order.size());
        Module& module = in_order.emplace_back();
        module.type = type;
        module.name = source.ModuleName[k][l];
        std::copy(std::begin(source.CtrlMap[k][l]), std::end(source.CtrlMap[k][l]), module.ctrl);
        std::copy(std::begin(source.KnobMap[k][l]), std::end(source.KnobMap[k][l]),
                  module.knobs);
        type_filter_[FilterWord(type)] |= FilterBit(type);
      }
      slots_.push_back({type, source.ModuleName[k][l], k, l, assigned});
    }
  }
  // Sorted by type and name, each module's new place noted for the slots that name it.
  std::vector<std::size_t> order(in_order.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return Before(in_order[a], in_order[b].type, in_order[b].name);
  });
  std::vector<int> place(in_order.size());
  modules_.reserve(in_order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    place[order[i]] = static_cast<int>(i);
    modules_.push_back(std::move(in_order[order[i]]));
  }
  for (Slot& slot : slots_) {
    if (slot.assigned >= 0) slot.assigned = place[static_cast<std::size_t>(slot.assigned)];
  }
  std::stable_sort(slots_.begin(), slots_.end(),
                   [](const Slot& a, const Slot& b) { return a.type < b.type; });
  slots_by_name_.resize(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_by_name_[i] = i;
  std::sort(slots_by_name_.begin(), slots_by_name_.end(), [this](std::size_t a, std::size_t b) {
    return slots_[a].type != slots_[b].type ? slots_[a].type < slots_[b].type
                                            : slots_[a].name < slots_[b].name;
  });
  std::copy(std::begin(source.CtrlSection2), std::end(source.CtrlSection2), ctrl_section2_);
  std::copy(std::begin(source.KnobSection2), std::end(source.KnobSection2), knob_section2_);
}

PreparedTemplate::Slots PreparedTemplate::OfType(std::uint16_t type) const {
  const Slot* const begin = slots_.data();
  const Slot* const end = begin + slots_.size();
  const Slot* first =
      std::lower_bound(begin, end, type, [](const Slot& slot, std::uint16_t key) {
        return slot.type < key;
      });
  const Slot* last = first;
  while (last != end && last->type == type) ++last;
  return {first, last};
}

bool PreparedTemplate::HasModule(std::uint16_t type, std::string_view name) const {
  const auto found = std::lower_bound(
      slots_by_name_.begin(), slots_by_name_.end(), name, [&](std::size_t i, std::string_view key) {
        const Slot& slot = slots_[i];
        return slot.type != type ? slot.type < type : std::string_view(slot.name) < key;
      });
  return found != slots_by_name_.end() && slots_[*found].type == type &&
         slots_[*found].name == name;
}

PreparedTemplate::Modules PreparedTemplate::Find(std::uint16_t type, std::string_view name) const {
  const Module* const end = modules_.data() + modules_.size();
  const Module* first = std::lower_bound(
      modules_.data(), end, name,
      [type](const Module& module, std::string_view key) { return Before(module, type, key); });
  const Module* last = first;
  while (last != end && last->type == type && last->name == name) ++last;
  return {first, last};
}

}  // namespace quillmere
