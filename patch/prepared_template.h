// A template record made ready to be transferred into many targets: the modules that hold
// an assignment, indexed by type and name, so that a transfer looks each target module up
// instead of comparing it with every template slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patch.h"

namespace quillmere {

class PreparedTemplate {
 public:
  // A template module and its assignments, copied out of the record.
  struct Module {
    std::uint16_t type;
    std::string name;
    std::uint16_t ctrl[kParameters];
    std::uint16_t knobs[kParameters];
  };

  struct Modules {
    const Module* first;
    const Module* last;
    const Module* begin() const { return first; }
    const Module* end() const { return last; }
  };

  // Copies what a transfer reads, so `source` may change or go afterwards. Modules whose
  // every parameter is NotSet in both maps are left out: a match with one copies nothing.
  explicit PreparedTemplate(const Patch& source);

  // The modules of exactly this type and name, in the record's order (section 0 first, then
  // by index), which is the order in which their values are copied.
  Modules Matching(std::uint16_t type, std::string_view name) const {
    if ((type_filter_[FilterWord(type)] & FilterBit(type)) == 0) return {nullptr, nullptr};
    return Find(type, name);
  }

  const std::uint16_t (&ctrl_section2() const)[kSection2Slots] { return ctrl_section2_; }
  const std::uint16_t (&knob_section2() const)[kSection2Slots] { return knob_section2_; }

 private:
  Modules Find(std::uint16_t type, std::string_view name) const;

  // Where a type's low byte has its bit in type_filter_.
  static int FilterWord(std::uint16_t type) { return (type >> 6) & 3; }
  static std::uint64_t FilterBit(std::uint16_t type) { return std::uint64_t{1} << (type & 63); }

  std::vector<Module> modules_;  // by type, then name; equal keys in the record's order
  // A bit for each low byte of a type in modules_, so that most misses cost one test.
  std::uint64_t type_filter_[4] = {};
  std::uint16_t ctrl_section2_[kSection2Slots];
  std::uint16_t knob_section2_[kSection2Slots];
};

}  // namespace quillmere
