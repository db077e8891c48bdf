// Everything the readers take from a patch: its modules, its controller map and its knob map.
#pragma once

#include <string>
#include <string_view>

#include "patch.h"

namespace quillmere {

// All three readers over `file_bytes`, into `patch`, over whatever it held.
void ReadWholePatch(std::string_view file_bytes, Patch* patch);
// The same through the readers that open `path` themselves.
void ReadWholePatchFile(const std::string& path, Patch* patch);

}  // namespace quillmere
