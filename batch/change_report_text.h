// The change report of one target as text: what quillmere-cli prints for --dry-run and
// --verbose, and what the window's report of the last run shows.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

struct ChangeRow;

// The target's path on a line of its own, then one indented line per row, or "  no
// changes": "  VCF (FilterF) frequency: Knob 7 -> none", "  Morph 1: none -> CC 7", and
// "  duplicate Knob 7 left out at VCF (FilterF) resonance: already used at VCF (FilterF)
// frequency" and "  Knob 7 taken from Source Mixer (Mixer8) in sense 1 for VCF (FilterF)
// frequency".
std::string FormatChangeReport(const std::string& printable_path,
                               const std::vector<ChangeRow>& rows);

}  // namespace quillmere
