// The real-size patches the whole-run benchmarks take: a real patch of about 5 KB, and
// templates made from it.
#pragma once

#include <string>

namespace quillmere {

// The patch in `folder` nearest 5 KB that can be rewritten; empty when there is none.
std::string RealPatchOfFiveKilobytes(const std::string& folder);

// `bytes` with every assigned number moved by `shift`, so that it gives a target that holds
// `bytes` new numbers for each of its own.
std::string Shifted(const std::string& bytes, int shift);

}  // namespace quillmere
