// A digest of a file's content, to tell later whether it still holds exactly what a run
// wrote without keeping that content: SHA-256, so no chosen content can pass for another.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The SHA-256 of `bytes`, as 64 lowercase hexadecimal digits.
std::string ContentDigest(std::string_view bytes);

}  // namespace quillmere
