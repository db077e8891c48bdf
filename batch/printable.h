// File names as one line of text in a report or on a terminal, whatever bytes they hold.
#pragma once

#include <string>

namespace quillmere {

// `name` with every control character and every byte that is not part of valid UTF-8
// written as \xNN, so that a name can neither break a line nor pose as another message.
std::string Printable(const std::string& name);

}  // namespace quillmere
