/*
 * Reads the file first, then checks its content as patch text.
 */
#include "template_file.h"

#include "file_system.h"
#include "patch.h"

namespace quillmere {

bool ReadTemplateFile(FileSystem& file_system, const std::string& path, std::string* bytes,
                      std::string* reason) {
  std::string error;
  const ReadResult result = file_system.ReadFile(path, bytes, nullptr, &error);
  if (result != ReadResult::kRead) {
    *reason = ReadFailureText(result, error);
    return false;
  }
  if (!IsValidPatchText(*bytes)) {
    *reason = NotValidPatchReason(*bytes);
    // `bytes` already holds the rejected content here, so callers must go by the result.
    return false;
  }
  return true;
}

}  // namespace quillmere
