// The words of the command line, in the one encoding the library takes file names in.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

// The words after the program name, as UTF-8. Windows hands `argv` over in the ANSI code
// page, which cannot hold most file names, so there the words are read as wide characters
// instead, and the console is set to show the program's UTF-8 output until it exits.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace quillmere
