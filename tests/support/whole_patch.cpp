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

}  // namespace quillmere
