#include "show_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "file_arguments.h"
#include "file_system.h"
#include "patch.h"
#include "patch_json.h"
#include "patch_table.h"
#include "printable.h"
#include "run_report.h"
#include "stop_signals.h"

namespace quillmere {
namespace {

// Why a file that was read is not shown, where a form names the reason by itself.
constexpr const char* kNotAPatch = "not a Nord Modular 3.0 patch";

// One form of the output: what it prints of each file, and around them all.
class Listing {
 public:
  virtual ~Listing() = default;
  virtual void Add(const std::string& path, const Patch& patch) = 0;
  // A file that is not a valid patch, which standard error names already; `reason` is what
  // it says of the cause, or empty.
  virtual void AddFailure(const std::string& /*path*/, const std::string& /*reason*/) {}
  virtual void End() {}
};

class TableListing : public Listing {
 public:
  void Add(const std::string& path, const Patch& patch) override {
    if (!first_) std::cout << '\n';
    PrintPatchTable(Printable(path), patch, std::cout);
    first_ = false;
  }

 private:
  bool first_ = true;
};

class TsvListing : public Listing {
 public:
  TsvListing() { std::cout << kTsvHeader << '\n'; }
  void Add(const std::string& path, const Patch& patch) override {
    PrintPatchTsv(Printable(path), patch, std::cout);
  }
};

// One array for the run, a file on each line, closed even when a signal stops the run.
class JsonListing : public Listing {
 public:
  JsonListing() { std::cout << '['; }
  void Add(const std::string& path, const Patch& patch) override { Entry(PatchJson(path, patch)); }
  void AddFailure(const std::string& path, const std::string& reason) override {
    Entry(FailureJson(path, reason.empty() ? kNotAPatch : reason));
  }
  void End() override { std::cout << (first_ ? "]\n" : "\n]\n"); }

 private:
  void Entry(const std::string& json) {
    std::cout << (first_ ? "\n" : ",\n") << json;
    first_ = false;
  }
  bool first_ = true;
};

std::unique_ptr<Listing> MakeListing(const std::string& format) {
  if (format == "tsv") return std::make_unique<TsvListing>();
  if (format == "json") return std::make_unique<JsonListing>();
  return std::make_unique<TableListing>();
}

class ShowCommand : public Command {
 public:
  void AddOptions(CLI::App& app) override {
    app.add_option("--format", format_,
                   "table for people, tsv for scripts, json for programs (one array of files)")
        ->check(CLI::IsMember({"table", "tsv", "json"}))
        ->capture_default_str();
    app.add_flag("--json", json_, "The same as --format json")->excludes("--format");
    AddRecursiveFlag(app, recursive_);
    AddFileOption(app, "FILE", "Patch files to show, or folders with -r: at least one");
  }

  ExitStatus Run() override {
    const ExpandedFiles expanded = ExpandFolders(Files(), recursive_, {});
    ReportProblems(expanded.problems);
    bool any_failed = false;
    const std::unique_ptr<Listing> listing = MakeListing(json_ ? "json" : format_);
    FileSystem& file_system = SystemFileSystem();
    std::string bytes;
    for (const std::string& path : expanded.files) {
      if (StopSignal() != 0 || std::cout.fail() || std::cerr.fail()) break;
      std::string error;
      const ReadResult result = file_system.ReadFile(path, &bytes, nullptr, &error);
      if (result != ReadResult::kRead || !IsValidPatchText(bytes)) {
        const std::string reason = result != ReadResult::kRead ? ReadFailureText(result, error)
                                                               : NotValidPatchReason(bytes);
        std::cout << std::flush;
        std::cerr << ReadErrorLines(path, reason) << std::flush;
        listing->AddFailure(path, reason);
        any_failed = true;
        continue;
      }
      auto patch = std::make_unique<Patch>();
      patch->ReadPatchText(bytes, true, true);
      listing->Add(path, *patch);
    }
    listing->End();
    std::cout << std::flush;
    return Ending(any_failed);
  }

 private:
  std::string format_ = "table";
  bool json_ = false;
  bool recursive_ = false;
};

}  // namespace

std::unique_ptr<Command> CreateShowCommand() { return std::make_unique<ShowCommand>(); }

}  // namespace quillmere
