// A sub-command of quillmere-cli: it declares its options, then runs once the line is parsed.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillmere {

// The program's exit status: every file went through, a file failed, or the line was wrong;
// a run ended by a signal gives 128 plus the signal's number.
enum class ExitStatus { kSuccess = 0, kFileFailed = 1, kUsageError = 2 };

// Standard output or standard error could not be written: a full device, a closed pipe.
struct OutputFailure : std::runtime_error {
  OutputFailure() : std::runtime_error("cannot write to standard output or standard error") {}
};

class Command {
 public:
  virtual ~Command() = default;

  // Declares the options and positionals on `app`, the command's own CLI11 sub-command.
  virtual void AddOptions(CLI::App& app) = 0;

  // Names that stood after "--": file names whatever they look like, after the positionals.
  virtual void AddFiles(const std::vector<std::string>& files) = 0;

  // Runs the parsed command. Throws CLI::ParseError for a usage error found only now.
  virtual ExitStatus Run() = 0;
};

}  // namespace quillmere
