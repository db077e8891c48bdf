// The change report of one target as text: what quillmere-cli prints for --dry-run and
// --verbose, and what the window's report of the last run shows.
#pragma once

#include <string>

namespace quillmere {

class Patch;
struct ChangeReport;

// The target's path on a line of its own, then one indented line per change and per number
// left out as a duplicate, or "  no changes". Module names come from `target`.
std::string FormatChangeReport(const std::string& path, const ChangeReport& report,
                               const Patch& target);

}  // namespace quillmere
