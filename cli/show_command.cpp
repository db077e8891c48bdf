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
    AddFileOption(app, "FILE", "Patch files to show, or folders with -r: at least one");
  }

  ExitStatus Run() override {
    const ExpandedFiles expanded = ExpandFolders(Files(), recursive_, {});
    ReportProblems(expanded.problems);
    bool any_failed = false;
    const bool tsv = format_ == "tsv";
    if (tsv) std::cout << kTsvHeader << '\n';
    bool first = true;
    FileSystem& file_system = SystemFileSystem();
    std::string bytes;
    for (const std::string& path : expanded.files) {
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
    return Ending(any_failed);
  }

 private:
  std::string format_ = "table";
  bool recursive_ = false;
};

}  // namespace

std::unique_ptr<Command> CreateShowCommand() { return std::make_unique<ShowCommand>(); }

}  // namespace quillmere
