/*
 * Calls a record's three readers in turn, over bytes or over a path, and writes a record's maps
 * back into a single file.
 */
#include "whole_patch.h"

namespace quillmere {

void ReadWholePatch(std::string_view file_bytes, Patch* patch) {
  patch->ReadModulesText(file_bytes);
  patch->ReadCtrlMapText(file_bytes);
  patch->ReadKnobMapText(file_bytes);
}

void ReadWholePatchFile(const std::string& path, Patch* patch) {
  patch->ReadModules(path);
  patch->ReadCtrlMap(path);
  patch->ReadKnobMap(path);
}

bool WritePatchFile(const Patch& record, const std::string& path, FileSystem& file_system) {
  ReadTarget target;
  std::string new_bytes;
  std::string reason;
  // The read comes first because it fills `target`, which both later steps use. The reason for a
  // failure is dropped.
  if (!ReadForRewrite(file_system, path, &target, &reason) ||
      !record.RewriteText(target.bytes, &new_bytes)) {
    return false;
  }
  return new_bytes == target.bytes ||
         ReplaceFileContent(file_system, target, new_bytes, "", &reason);
}

}  // namespace quillmere
