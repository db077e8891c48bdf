// Any bytes as a patch file: the check and the three readers must neither crash nor
// disagree with their in-memory forms.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "patch.h"
#include "record_dump.h"
#include "scratch_file.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

void CheckOneInput(std::string_view bytes) {
  static const ScratchFile file;
  file.Write(bytes);
  if (IsValidPatch(file.path()) != IsValidPatchText(bytes)) std::abort();
  Patch from_file;
  ReadWholePatchFile(file.path(), &from_file);
  Patch from_bytes;
  ReadWholePatch(bytes, &from_bytes);
  if (DumpRecord(from_file) != DumpRecord(from_bytes)) std::abort();
}

}  // namespace
}  // namespace quillmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillmere::CheckOneInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
