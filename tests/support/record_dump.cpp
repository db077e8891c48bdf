/*
 * Walks all the arrays of a record and turns each value that is set into a line such as
 * "CtrlMap[1][4][2]=7". The indices are part of the line, so no two fields give the same one and
 * the set loses nothing.
 */
#include "record_dump.h"

namespace quillmere {

std::set<std::string> DumpRecord(const Patch& patch) {
  std::set<std::string> lines;
  auto at = [](int a) { return "[" + std::to_string(a) + "]"; };
  for (int s = 0; s < kSections; ++s) {
    for (int m = 0; m < kModules; ++m) {
      if (patch.ModuleType[s][m] != NotSet) {
        lines.insert("ModuleType" + at(s) + at(m) + "=" + std::to_string(patch.ModuleType[s][m]));
      }
      if (!patch.ModuleName[s][m].empty()) {
        lines.insert("ModuleName" + at(s) + at(m) + "=\"" + patch.ModuleName[s][m] + "\"");
      }
      // Runs whether or not the slot has a module type, so an assignment to an empty slot shows up
      // too.
      for (int p = 0; p < kParameters; ++p) {
        if (patch.CtrlMap[s][m][p] != NotSet) {
          lines.insert("CtrlMap" + at(s) + at(m) + at(p) + "=" +
                       std::to_string(patch.CtrlMap[s][m][p]));
        }
        if (patch.KnobMap[s][m][p] != NotSet) {
          lines.insert("KnobMap" + at(s) + at(m) + at(p) + "=" +
                       std::to_string(patch.KnobMap[s][m][p]));
        }
      }
    }
  }
  for (int i = 0; i < kSection2Slots; ++i) {
    if (patch.CtrlSection2[i] != NotSet) {
      lines.insert("CtrlSection2" + at(i) + "=" + std::to_string(patch.CtrlSection2[i]));
    }
    if (patch.KnobSection2[i] != NotSet) {
      lines.insert("KnobSection2" + at(i) + "=" + std::to_string(patch.KnobSection2[i]));
    }
  }
  // These two are compared with 0 and not with NotSet, so a count of 0 gives no line.
  if (patch.CtrlChanged != 0) lines.insert("CtrlChanged=" + std::to_string(patch.CtrlChanged));
  if (patch.KnobChanged != 0) lines.insert("KnobChanged=" + std::to_string(patch.KnobChanged));
  return lines;
}

}  // namespace quillmere
