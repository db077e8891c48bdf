/*
 * Derives a target's counts from the report's changes and duplicates, the trace of what the
 * templates gave and took, and the merged patch. Dropped places are gathered per kind first,
 * because the later pass over given places needs them to tell what is written from what the maps
 * merely hold.
 */
#include "transfer_counts.h"

#include <algorithm>
#include <bitset>

#include "change_report.h"
#include "patch.h"
#include "transfer_trace.h"

namespace quillmere {
namespace {

// Gives the index used in the bitsets; Holds turns it back into a place with PlaceAt.
int PlaceNumber(const AssignmentPlace& place) {
  return place.section == kSection2 ? Section2PlaceOf(place.parameter)
                                    : PlaceOf(place.section, place.module, place.parameter);
}

// Whether the rewritten file holds a number of `kind` at `place`: what the block writes.
bool Holds(const Patch& merged, AssignmentKind kind, int place,
           const std::bitset<kMapPlaces>& dropped) {
  const bool knob = kind == AssignmentKind::kKnob;
  // With a changed value of 0 the kind counts as holding nothing, whatever its maps contain.
  if ((knob ? merged.KnobChanged : merged.CtrlChanged) == 0) return false;
  if (dropped[static_cast<std::size_t>(place)]) return false;
  const AssignmentPlace at = PlaceAt(place);
  if (at.section == kSection2) {
    return (knob ? merged.KnobSection2 : merged.CtrlSection2)[at.parameter] != NotSet;
  }
  return (knob ? merged.KnobMap : merged.CtrlMap)[at.section][at.module][at.parameter] != NotSet;
}

}  // namespace

TransferCounts CountTransfer(const ChangeReport& report, const Patch& merged,
                             const TransferTrace& trace) {
  TransferCounts counts;
  // Filling an empty place costs the target nothing: NotSet to 7 is not counted, while 5 to 7 and
  // 5 to NotSet are.
  counts.own_dropped = static_cast<int>(
      std::count_if(report.changes.begin(), report.changes.end(),
                    // a change always differs from the old
                    [](const AssignmentChange& change) { return change.old_value != NotSet; }));
  counts.own_taken = static_cast<int>(std::count_if(
      trace.taken.begin(), trace.taken.end(), [](const TakenNumber& taken) { return taken.own; }));
  std::bitset<kMapPlaces> dropped_knobs;
  std::bitset<kMapPlaces> dropped_ctrl;
  for (const DroppedDuplicate& dropped : report.dropped) {
    const bool knob = dropped.kind == AssignmentKind::kKnob;
    const auto place = static_cast<std::size_t>(PlaceNumber(dropped.place));
    (knob ? dropped_knobs : dropped_ctrl).set(place);
    // Tested by kind: a dropped knob does not count at a place that was given only a controller.
    if ((knob ? trace.given_knobs : trace.given_ctrl)[place]) ++counts.not_landing;
  }
  // The union visits a place given both kinds once. If its knob is dropped but its controller
  // stays, not_landing grows by 1 and without_number does not.
  const std::bitset<kMapPlaces> given = trace.given_knobs | trace.given_ctrl;
  for (int place = 0; place < kMapPlaces; ++place) {
    if (!given[static_cast<std::size_t>(place)]) continue;
    if (!Holds(merged, AssignmentKind::kKnob, place, dropped_knobs) &&
        !Holds(merged, AssignmentKind::kCtrl, place, dropped_ctrl)) {
      ++counts.without_number;
    }
  }
  // all_of is true for an empty list, so the first test keeps an unchanged target from counting as
  // morph only.
  counts.morph_only =
      !report.changes.empty() &&
      std::all_of(report.changes.begin(), report.changes.end(),
                  [](const AssignmentChange& change) { return change.place.section == kSection2; });
  return counts;
}

}  // namespace quillmere
