// SHA-256 of a file's content, so that one content can be told from another even by
// someone who chose both to look alike.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The SHA-256 digest of `bytes`, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace quillmere
