// A program run in a child process as the command-line tests run it: unless told otherwise,
// its standard output and standard error each caught whole in a file of its own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

struct CliResult {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

// What a run may change from the plain one; each field left as it is changes nothing.
struct ChildOptions {
  // A limit the program runs under (setrlimit), unless `resource` is -1.
  int resource = -1;
  rlim_t limit = 0;
  // Standard output goes to the file of this name, and `out` stays empty.
  std::string out_path;
  // Standard output and error go through pipes, read as they come, instead of files that a
  // file-size limit would cut short; after each piece of standard output, `on_output` gets
  // the child and all of `out` so far (to signal it in mid-run, say).
  bool through_pipes = false;
  std::function<void(pid_t child, const std::string& out)> on_output;
};

// Runs the program at the path `words` begins with, the rest its arguments, and waits for it.
CliResult RunProgram(std::vector<std::string> words, const ChildOptions& options = {});

// The same on a new terminal, which is its standard input, output and error: all it wrote
// there. Nothing when no terminal can be had.
std::optional<std::string> RunProgramOnTerminal(std::vector<std::string> words);

}  // namespace quillmere
