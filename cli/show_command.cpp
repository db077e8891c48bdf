#include "show_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "file_arguments.h"
#include "file_system.h"
#include "patch.h"
#include "patch_table.h"
#include "printable.h"
#include "run_report.h"
#include "stop_signals.h"

namespace quillmere {
namespace {

class ShowCommand : public Command {
 public:
  void AddOptions(CLI::App& app) override {
    app.add_option("--format", format_, "table for people, tsv for scripts")
        ->check(CLI::IsMember({"table", "tsv"}))
        ->capture_default_str();
    AddRecursiveFlag(app, recursive_);
    app.add_option("FILE", files_, "Patch files to show, or folders with -r: at least one");
  }

  void AddFiles(const std::vector<std::string>& files) override {
    files_.insert(files_.end(), files.begin(), files.end());
  }

  ExitStatus Run() override {
    if (files_.empty()) throw CLI::RequiredError("FILE");
    bool any_failed = false;
    const std::vector<std::string> files =
        ExpandFolders(files_, recursive_, {}, std::cerr, &any_failed);
    const bool tsv = format_ == "tsv";
    if (tsv) std::cout << kTsvHeader << '\n';
    bool first = true;
    FileSystem& file_system = SystemFileSystem();
    std::string bytes;
    for (const std::string& path : files) {
      if (StopSignal() != 0 || std::cout.fail() || std::cerr.fail()) break;
      std::string error;
      const ReadResult result = file_system.ReadFile(path, &bytes, nullptr, &error);
      if (result != ReadResult::kRead || !IsValidPatchText(bytes)) {
        std::cout << std::flush;
        std::cerr << ReadErrorLines(path, ReadFailureText(result, error)) << std::flush;
        any_failed = true;
        continue;
      }
      auto patch = std::make_unique<Patch>();
      patch->ReadPatchText(bytes, true, true);
      if (tsv) {
        PrintPatchTsv(Printable(path), *patch, std::cout);
      } else {
        if (!first) std::cout << '\n';
        PrintPatchTable(Printable(path), *patch, std::cout);
      }
      first = false;
    }
    std::cout << std::flush;
    if (std::cout.fail() || std::cerr.fail()) throw OutputFailure();
    if (StopSignal() != 0) return static_cast<ExitStatus>(StatusForSignal(StopSignal()));
    return any_failed ? ExitStatus::kFileFailed : ExitStatus::kSuccess;
  }

 private:
  std::vector<std::string> files_;
  std::string format_ = "table";
  bool recursive_ = false;
};

}  // namespace

std::unique_ptr<Command> CreateShowCommand() { return std::make_unique<ShowCommand>(); }

}  // namespace quillmere
