/*
 * Gathers the templates' type and name pairs in one set and looks up a target's modules there, so
 * templates must be added before a target is asked about.
 */
#include "template_modules.h"

#include "patch.h"

namespace quillmere {

void TemplateModules::Add(const Patch& source) {
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      if (source.ModuleType[i][j] != NotSet) {
        modules_.emplace(source.ModuleType[i][j], source.ModuleName[i][j]);
      }
    }
  }
}

// Stops at the first match; with nothing added the answer is false.
bool TemplateModules::SharedWith(const Patch& target) const {
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      // An empty slot matches nothing, as in the transfer itself.
      if (target.ModuleType[i][j] != NotSet &&
          modules_.count({target.ModuleType[i][j], target.ModuleName[i][j]}) != 0) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace quillmere
