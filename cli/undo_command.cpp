/*
 * Lists the runs kept in the undo history, or puts back the patches of one of them. Run checks the
 * history folder first and gives up with a message if it has a problem. To undo, it takes at most
 * one run name, passes it to UndoRun with the --force choice, and then prints the report: failures
 * and a general error on standard error, the summary on standard output.
 */
#include "undo_command.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "file_system.h"
#include "history.h"
#include "printable.h"
#include "undo_text.h"

namespace quillmere {
namespace {

// "2026-12-17 08:16:41", in local time.
std::string LocalTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&time);
  char text[32] = {};
  // localtime gives null for a time it cannot represent, and strftime gives 0 when the text does
  // not fit the buffer; both show as "?".
  if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) {
    return "?";
  }
  return text;
}

// Each run kept, newest first: its name, start, count and whether undone; then its templates.
void PrintRuns(const std::vector<HistoryRun>& runs) {
  if (runs.empty()) std::cout << "No run is kept.\n";
  // Walked backwards, so the list must hold the oldest run first for the newest to be printed on
  // top.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    std::cout << run->name << "  " << LocalTime(run->started) << "  ";
    // A damaged run shows its name, time and damage only; its counts and templates are passed
    // over.
    if (!run->damaged.empty()) {
      std::cout << "damaged: " << Printable(run->damaged) << '\n';
      continue;
    }
    std::cout << run->targets << (run->targets == 1 ? " patch" : " patches");
    // `left` counts the patches not yet put back: 12 targets with 5 left print "12 patches, partly
    // undone: 5 patches left".
    if (run->undone) {
      std::cout << ", undone";
    } else if (run->left < run->targets) {
      std::cout << ", partly undone: " << run->left << (run->left == 1 ? " patch" : " patches")
                << " left";
    }
    std::cout << '\n';
    for (const std::string& path : run->templates) {
      std::cout << "  template " << Printable(path) << '\n';
    }
  }
  std::cout.flush();
}

class UndoCommand : public Command {
 public:
  void AddOptions(CLI::App& app) override {
    app.add_flag("--list", list_, "List the runs kept: when, how many patches, the templates");
    app.add_flag("--force", force_, "Put back a patch even if it was changed after the run");
    AddFileOption(app, "RUN",
                  "The run to undo, as --list names it; default: the latest not undone");
    app.footer(
        "Every run that rewrites patches keeps their previous content in the undo history (the "
        "last 20 runs, at most 256 MiB). Exit status: 0 when every patch was put back, 1 when "
        "any failed or no run was left, 2 for a wrong command line.");
  }

  ExitStatus Run() override {
    const std::string folder = DefaultHistoryFolder();
    const std::string problem = HistoryFolderProblem(folder);
    if (!problem.empty()) {
      std::cerr << "quillmere-cli: " << Printable(problem) << std::endl;
      return Ending(true);
    }
    if (list_) {
      PrintRuns(ListHistory(folder));
      return Ending(false);
    }
    std::vector<std::string> runs;
    // Files throws when no argument was given. That is a normal case here and leaves `runs` empty.
    try {
      runs = Files();
    } catch (const CLI::RequiredError&) {
      // RUN may be left out: the latest run not undone.
    }
    // The option can collect several names, so a second one is refused here as a command-line
    // error, before any patch is touched.
    if (runs.size() > 1) throw CLI::ExtrasError({runs[1]});
    // An empty name asks UndoRun for the latest run not undone.
    const UndoReport report =
        UndoRun(SystemFileSystem(), folder, runs.empty() ? std::string() : runs[0], force_);
    for (const UndoFailure& failure : report.failures) {
      std::cerr << UndoFailureLines(failure) << std::flush;
    }
    if (!report.error.empty()) std::cerr << "quillmere-cli: " << report.error << std::endl;
    std::cout << UndoSummaryLine(report) << std::endl;
    // The summary above is printed whatever happened; either a failed patch or a general error is
    // enough to fail the status.
    return Ending(!report.failures.empty() || !report.error.empty());
  }

 private:
  bool list_ = false;
  bool force_ = false;
};

}  // namespace

std::unique_ptr<Command> CreateUndoCommand() { return std::make_unique<UndoCommand>(); }

}  // namespace quillmere
