// A program run in a child process as the command-line tests run it: its standard output
// and standard error each caught whole in a file of its own.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quillmere {

struct CliResult {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

// The words as execv takes them; they point into `words`, which must outlive them.
std::vector<char*> Argv(std::vector<std::string>& words);

// Everything in `file` from its start; closes it.
std::string ReadStream(std::FILE* file);

// Runs the program at the path `words` begins with, the rest its arguments, and waits for it.
CliResult RunProgram(std::vector<std::string> words);

}  // namespace quillmere
