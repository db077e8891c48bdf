// Any bytes as a patch file: the check and the three readers must neither crash nor
// disagree with their in-memory forms.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "patch.h"
#include "scratch_file.h"

namespace quillmere {
namespace {

bool SameRecord(const Patch& a, const Patch& b) {
  for (int s = 0; s < kSections; ++s) {
    for (int m = 0; m < kModules; ++m) {
      if (a.ModuleType[s][m] != b.ModuleType[s][m] || a.ModuleName[s][m] != b.ModuleName[s][m]) {
        return false;
      }
    }
  }
  return std::memcmp(a.CtrlMap, b.CtrlMap, sizeof a.CtrlMap) == 0 &&
         std::memcmp(a.KnobMap, b.KnobMap, sizeof a.KnobMap) == 0 &&
         std::memcmp(a.CtrlSection2, b.CtrlSection2, sizeof a.CtrlSection2) == 0 &&
         std::memcmp(a.KnobSection2, b.KnobSection2, sizeof a.KnobSection2) == 0 &&
         a.CtrlChanged == b.CtrlChanged && a.KnobChanged == b.KnobChanged;
}

void CheckOneInput(std::string_view bytes) {
  static const ScratchFile file;
  file.Write(bytes);
  if (IsValidPatch(file.path()) != IsValidPatchText(bytes)) std::abort();
  Patch from_file;
  from_file.ReadModules(file.path());
  from_file.ReadCtrlMap(file.path());
  from_file.ReadKnobMap(file.path());
  Patch from_bytes;
  from_bytes.ReadModulesText(bytes);
  from_bytes.ReadCtrlMapText(bytes);
  from_bytes.ReadKnobMapText(bytes);
  if (!SameRecord(from_file, from_bytes)) std::abort();
}

}  // namespace
}  // namespace quillmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillmere::CheckOneInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
