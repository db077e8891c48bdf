/*
 * Gives a new record its blank state, over which readers and transfers then write.
 */
#include "patch.h"

#include <algorithm>
#include <iterator>

namespace quillmere {

Patch::Patch() : CtrlChanged(0), KnobChanged(0) {
  // Rows lie end to end in memory, so one fill covers both sections.
  std::fill(std::begin(ModuleType[0]), std::end(ModuleType[kSections - 1]), NotSet);
  std::fill(std::begin(CtrlMap[0][0]), std::end(CtrlMap[kSections - 1][kModules - 1]), NotSet);
  std::fill(std::begin(KnobMap[0][0]), std::end(KnobMap[kSections - 1][kModules - 1]), NotSet);
  std::fill(std::begin(CtrlSection2), std::end(CtrlSection2), NotSet);
  std::fill(std::begin(KnobSection2), std::end(KnobSection2), NotSet);
}

}  // namespace quillmere
