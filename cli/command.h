// A sub-command of quillmere-cli: it declares its options, then runs once the line is parsed.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillmere {

// The program's exit status: every file went through, a file failed, or the line was wrong.
enum class ExitStatus { kSuccess = 0, kFileFailed = 1, kUsageError = 2 };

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
