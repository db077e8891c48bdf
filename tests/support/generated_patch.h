// Patch files of real size made in code, so that benchmarks and tests need no large fixture.
#pragma once

#include <string>

namespace quillmere {

// A valid patch with `modules` named modules in section 1 (slots 1 and up, at most 127),
// every parameter of each holding a controller and a knob, and every other section a real
// file has. Lines end CR LF. Patches of one size differ only in their assignment values,
// which `variant` shifts, so any two of them match module for module.
std::string GeneratedPatch(int modules = 100, int variant = 0);

}  // namespace quillmere
