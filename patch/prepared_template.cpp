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
  modules_.reserve(kSections * kModules);  // one allocation, however many modules there are
  for (int k = 0; k < kSections; ++k) {
    for (int l = 0; l < kModules; ++l) {
      const std::uint16_t type = source.ModuleType[k][l];
      if (type == NotSet || !(HoldsAny(source.CtrlMap[k][l]) || HoldsAny(source.KnobMap[k][l]))) {
        continue;
      }
      Module& module = modules_.emplace_back();
      module.type = type;
      module.name = source.ModuleName[k][l];
      std::copy(std::begin(source.CtrlMap[k][l]), std::end(source.CtrlMap[k][l]), module.ctrl);
      std::copy(std::begin(source.KnobMap[k][l]), std::end(source.KnobMap[k][l]), module.knobs);
      type_filter_[FilterWord(type)] |= FilterBit(type);
    }
  }
  std::stable_sort(modules_.begin(), modules_.end(),
                   [](const Module& a, const Module& b) { return Before(a, b.type, b.name); });
  std::copy(std::begin(source.CtrlSection2), std::end(source.CtrlSection2), ctrl_section2_);
  std::copy(std::begin(source.KnobSection2), std::end(source.KnobSection2), knob_section2_);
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
