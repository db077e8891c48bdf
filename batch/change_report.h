// What a rewrite will change in a target's assignments, worked out from what the writer
// actually writes, so the first-occurrence rule and absent blocks show as they will be.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillmere {

class Patch;
struct TransferTrace;

enum class AssignmentKind { kKnob, kCtrl };

// A module parameter (section 0 or 1), or a section-2 slot: section kSection2, module
// kSection2Module, `parameter` the slot.
struct AssignmentPlace {
  int section = 0;
  int module = 0;
  int parameter = 0;
};

// One place whose number differs between the file now and the file rewritten; either value
// may be NotSet (no assignment).
struct AssignmentChange {
  AssignmentKind kind = AssignmentKind::kKnob;
  AssignmentPlace place;
  std::uint16_t old_value = 0;
  std::uint16_t new_value = 0;
};

// A number the merged record holds at `place` that the block leaves out, because
// `first_use` comes earlier in the block with the same number.
struct DroppedDuplicate {
  AssignmentKind kind = AssignmentKind::kKnob;
  AssignmentPlace place;
  std::uint16_t value = 0;
  AssignmentPlace first_use;
};

// A number that `from` lost to `by`, the place a template gave it to.
struct TakenAssignment {
  AssignmentKind kind = AssignmentKind::kKnob;
  AssignmentPlace from;
  std::uint16_t value = 0;
  AssignmentPlace by;
};

// The first two lists in the order of the file: knob block first, main map before
// section-2 slots; the takings in the order the templates took them.
struct ChangeReport {
  std::vector<AssignmentChange> changes;
  std::vector<DroppedDuplicate> dropped;
  std::vector<TakenAssignment> taken;
};

// Compares the maps in `file_bytes` with those in `rewritten`, what rewriting it from
// `merged` gave (Patch::RewriteText), and tells what `trace` says was taken, when not null.
ChangeReport BuildChangeReport(std::string_view file_bytes, std::string_view rewritten,
                               const Patch& merged, const TransferTrace* trace = nullptr);

// The place a transfer trace numbers `place` (transfer_trace.h).
AssignmentPlace PlaceAt(int place);

}  // namespace quillmere
