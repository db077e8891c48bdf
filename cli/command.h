// A sub-command of quillmere-cli: it declares its options, then runs once the line is parsed.
// The base holds the file names every command takes and the one way a run ends.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_arguments.h"
#include "stop_signals.h"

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
  void AddFiles(const std::vector<std::string>& files) {
    files_.insert(files_.end(), files.begin(), files.end());
  }

  // Runs the parsed command. Throws CLI::ParseError for a usage error found only now.
  virtual ExitStatus Run() = 0;

 protected:
  // Declares the positional file names, shown as `name`.
  void AddFileOption(CLI::App& app, const std::string& name, const std::string& description) {
    file_option_ = name;
    app.add_option(name, files_, description);
  }

  // The file names given, at least one: none throws CLI::RequiredError.
  const std::vector<std::string>& Files() const {
    if (files_.empty()) throw CLI::RequiredError(file_option_);
    return files_;
  }

  // Names each problem on standard error; any of them fails the run.
  void ReportProblems(const std::vector<FolderProblem>& problems) {
    for (const FolderProblem& problem : problems) std::cerr << ProblemLines(problem) << std::flush;
    if (!problems.empty()) problem_reported_ = true;
  }

  // The status once the summary is printed: OutputFailure is thrown when standard output or
  // standard error could not be written; then a stop signal gives its status, and a failed
  // file or a reported problem kFileFailed.
  ExitStatus Ending(bool any_failed) const {
    if (std::cout.fail() || std::cerr.fail()) throw OutputFailure();
    if (StopSignal() != 0) return static_cast<ExitStatus>(StatusForSignal(StopSignal()));
    return any_failed || problem_reported_ ? ExitStatus::kFileFailed : ExitStatus::kSuccess;
  }

 private:
  std::string file_option_;
  std::vector<std::string> files_;
  bool problem_reported_ = false;
};

}  // namespace quillmere
