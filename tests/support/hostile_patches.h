// Patch files made to hurt a reader: huge lines, huge counts, bytes and numbers no editor
// writes. Each is a few megabytes at most and is made in code.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

struct HostilePatch {
  std::string name;
  std::string bytes;
};

std::vector<HostilePatch> HostilePatches();

// `bytes` with its version line changed so that no reader takes it for a patch.
std::string WithoutVersionLine(std::string bytes);

}  // namespace quillmere
