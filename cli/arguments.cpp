// Elsewhere than on Windows, `argv` already holds the words' bytes as the shell gave them.
#include "arguments.h"

namespace quillmere {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace quillmere
