#include "show_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "messages.h"
#include "patch.h"
#include "patch_table.h"

namespace quillmere {
namespace {

class ShowCommand : public Command {
 public:
  void AddOptions(CLI::App& app) override {
    app.add_option("--format", format_, "table for people, tsv for scripts")
        ->check(CLI::IsMember({"table", "tsv"}))
        ->capture_default_str();
    app.add_option("FILE", files_, "Patch files to show: at least one");
  }

  void AddFiles(const std::vector<std::string>& files) override {
    files_.insert(files_.end(), files.begin(), files.end());
  }

  ExitStatus Run() override {
    if (files_.empty()) throw CLI::RequiredError("FILE");
    const bool tsv = format_ == "tsv";
    if (tsv) std::cout << kTsvHeader << '\n';
    bool any_failed = false;
    bool first = true;
    for (const std::string& path : files_) {
      if (!IsValidPatch(path)) {
        std::cout << std::flush;
        std::cerr << kReadErrorText << ' ' << path << std::endl;
        any_failed = true;
        continue;
      }
      auto patch = std::make_unique<Patch>();
      patch->ReadModules(path);
      patch->ReadKnobMap(path);
      patch->ReadCtrlMap(path);
      if (tsv) {
        PrintPatchTsv(path, *patch, std::cout);
      } else {
        if (!first) std::cout << '\n';
        PrintPatchTable(path, *patch, std::cout);
      }
      first = false;
    }
    std::cout << std::flush;
    return any_failed ? ExitStatus::kFileFailed : ExitStatus::kSuccess;
  }

 private:
  std::vector<std::string> files_;
  std::string format_ = "table";
};

}  // namespace

std::unique_ptr<Command> CreateShowCommand() { return std::make_unique<ShowCommand>(); }

}  // namespace quillmere
