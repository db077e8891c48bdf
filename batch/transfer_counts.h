// What a target's report adds to a run's counts: the own numbers it loses, those the
// templates took from its places, their numbers that do not land, the places they address
// that end with none, and whether only its morphs change.
#pragma once

namespace quillmere {

class Patch;
struct ChangeReport;
struct TransferTrace;

struct TransferCounts {
  int own_dropped = 0;     // places whose own number the rewrite removes or replaces
  int own_taken = 0;       // the target's own numbers that give way to the templates'
  int not_landing = 0;     // numbers a template gave that the writer leaves out
  int without_number = 0;  // places a template gave a number that end with none of either kind
  bool morph_only = false;  // changes, all of them in section-2 slots
};

// From the report of `merged` (BuildChangeReport) and what made it.
TransferCounts CountTransfer(const ChangeReport& report, const Patch& merged,
                             const TransferTrace& trace);

}  // namespace quillmere
