// A template record made ready to be transferred into many targets: the modules that hold
// an assignment, indexed by type and name, so that a transfer looks each target module up
// instead of comparing it with every template slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "module_roles.h"
#include "patch.h"

namespace quillmere {

// The hash by which a module's type and name are found in a table of them.
std::size_t ModuleKeyHash(std::uint16_t type, std::string_view name);

// A target module that took a template module's assignments by role or by type alone.
struct TypePair {
  int target_section = 0;
  int target_index = 0;
  int template_section = 0;
  int template_index = 0;
  std::uint16_t type = 0;
  std::string template_name;
  ModuleRole role = ModuleRole::kNone;  // the role both have when paired by it; kNone by type
  int template_number = 0;              // the template's place in the run's list
  bool chosen = false;                  // pointed at this target module by a PairChoice
};

// A player's correction of one pair made by role or type, for one run: the template
// module's assignments go to another target module of its type instead, or to none. The
// pairing itself stays as it was, so no other pair changes.
struct PairChoice {
  int template_number = 0;
  int template_section = 0;
  int template_index = 0;
  int target_section = 0;  // the module the pairing gave them to
  int target_index = 0;
  // The module that takes them instead; -1, or a module of another type: none does.
  int chosen_section = -1;
  int chosen_index = -1;
};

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
  // `roles`, when given, are the roles of the source's modules, for pairing by role.
  explicit PreparedTemplate(const Patch& source, const ModuleRoles* roles = nullptr);

  // The modules of exactly this type and name, in the record's order (section 0 first, then
  // by index), which is the order in which their values are copied.
  Modules Matching(std::uint16_t type, std::string_view name) const {
    if ((type_filter_[FilterWord(type)] & FilterBit(type)) == 0) return {nullptr, nullptr};
    return Find(type, name);
  }

  // Every module of the template, with an assignment or not, as the pairing by type takes
  // them, numbered in the record's order: `assigned` is its index among the modules with an
  // assignment, or -1.
  struct Slot {
    std::uint16_t type;
    std::string name;
    int section;
    int index;
    int assigned;
    ModuleRole role;
  };
  // Slot numbers, in a stated order.
  struct SlotNumbers {
    const std::uint16_t* first;
    const std::uint16_t* last;
    const std::uint16_t* begin() const { return first; }
    const std::uint16_t* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
  };

  std::size_t slot_count() const { return slots_.size(); }
  const Slot& slot(std::size_t number) const { return slots_[number]; }
  // The slots of exactly this type and name, in the record's order.
  SlotNumbers Named(std::uint16_t type, std::string_view name) const;
  // The types the slots have, each once, numbered from 0; -1 for a type no slot has.
  int TypeNumber(std::uint16_t type) const;
  // The slots of the `number`-th type, in the record's order.
  SlotNumbers OfType(int number) const;
  const Module& assigned(int index) const { return modules_[static_cast<std::size_t>(index)]; }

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
  std::vector<Slot> slots_;                // in the record's order
  std::vector<std::uint16_t> by_name_;     // slot numbers by type and name, then that order
  std::vector<std::uint16_t> by_type_;     // slot numbers by type, then that order
  std::vector<std::uint16_t> types_;       // ascending
  std::vector<std::size_t> type_starts_;   // where each type begins in by_type_, and the end
  std::uint64_t slot_type_filter_[4] = {};  // as type_filter_, for every slot
  // Each run of equal type and name in by_name_, found by hash: Named is asked once for
  // every target module and template, so a search through by_name_ would cost the most.
  std::vector<std::size_t> key_starts_;  // where each run begins in by_name_, and the end
  std::vector<std::uint16_t> key_table_;  // run number + 1 at its hash's place, 0 for none
  std::uint16_t ctrl_section2_[kSection2Slots];
  std::uint16_t knob_section2_[kSection2Slots];
};

}  // namespace quillmere
