// The words of a failed step of Linux's file-system forms, for their `error`: the call and
// the file it was about named, so that a reason several calls share ("the owner,
// permissions or attributes cannot be kept") says which one failed, and on what.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace quillmere {

// The system's words for `code` ("Operation not permitted").
inline std::string SystemWords(int code) { return std::strerror(code); }

// "CALL(PATH): WORDS", WORDS the system's for `code`, by default what the call just left.
inline std::string CallError(const char* call, const std::string& path, int code = errno) {
  return std::string(call) + "(" + path + "): " + SystemWords(code);
}

}  // namespace quillmere
