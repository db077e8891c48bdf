/*
 * Turns the parsed words into RunOptions and hands them, with the expanded targets, to
 * RunAssignment. CLI11 fills the members that AddOptions binds by reference, so Run has to come
 * after the parse. Run settles the target names and the history folder before the assignment
 * starts, so a refusal there leaves every patch as it was. While the run goes on, the
 * ConsoleObserver prints its pieces and keeps the counts, from which the summary line and the exit
 * status are then taken.
 */
#include "assign_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "console_observer.h"
#include "file_arguments.h"
#include "history.h"
#include "match_option.h"
#include "printable.h"
#include "progress_bar.h"
#include "run.h"
#include "run_summary.h"

namespace quillmere {
namespace {

std::vector<std::string> ModeNames() {
  std::vector<std::string> names;
  for (const AssignModeName& entry : kAssignModeNames) names.emplace_back(entry.name);
  return names;
}

// The match is exact, capitals included: IsMember gets the same names and no filter, so "Knobs"
// for "knobs" ends as a usage error in the parse.
AssignMode ModeNamed(const std::string& name) {
  for (const AssignModeName& entry : kAssignModeNames) {
    if (entry.name == name) return entry.mode;
  }
  return AssignMode::kControllers;  // not reached: CLI11 admits only the table's names
}

// The reverse of ModeNamed, needed to show the default mode of RunOptions as a word in the help.
std::string NameOf(AssignMode mode) {
  for (const AssignModeName& entry : kAssignModeNames) {
    if (entry.mode == mode) return std::string(entry.name);
  }
  return {};  // not reached: the run's default is a mode of the table
}

class AssignCommand : public Command {
 public:
  // Without extra arguments each -t takes one word: in `-t a.pch b.pch` the second name is a
  // TARGET, not another template.
  void AddOptions(CLI::App& app) override {
    // Without a template, removing the old assignments would strip every target.
    app.add_option("-t,--template", templates_,
                   "A template patch; repeat for several, applied in order, the last winning")
        ->allow_extra_args(false)
        ->required();
    app.add_option("--mode", mode_, "Which assignments to copy")
        ->check(CLI::IsMember(ModeNames()))
        ->capture_default_str();
    app.add_option("--match", match_,
                   "How template modules find target modules: by type and name, or then by "
                   "type in order where names differ, or then first by what each does in its "
                   "patch's cables (doc/roles.md)")
        ->check(CLI::IsMember(MatchRuleWords()))
        ->capture_default_str();
    // Has to be declared before --keep-old, whose excludes() looks this option up by name.
    app.add_flag("--remove-old", remove_old_,
                 "Remove the targets' own assignments of the copied kinds first; without it "
                 "they are kept, the templates' numbers winning");
    // What happens anyway now; still taken, so that older scripts run on.
    app.add_flag("--keep-old", keep_old_, "Keep the targets' own assignments (the default)")
        ->excludes("--remove-old");
    app.add_flag("--dry-run", dry_run_,
                 "Write nothing; print every assignment that would change or be left out");
    app.add_flag("--verbose", verbose_, "Print the same report for the files written");
    app.add_flag("--backup", backup_,
                 "Keep each rewritten target's old content beside it as NAME.pch~");
    app.add_flag("--no-history", no_history_,
                 "Keep no undo history of this run: `undo` cannot put it back");
    AddRecursiveFlag(app, recursive_);
    AddFileOption(app, "TARGET",
                  "Patch files to rewrite in place, or folders with -r: at least one");
    app.footer(
        "Each failing target is named on standard error; the run goes on. A template that is "
        "not a valid patch is named and ends the run before any target. Every run that "
        "rewrites patches keeps their previous content for `undo`. Exit status: 0 when every "
        "file went through, 1 when any failed, 2 for a wrong command line.");
  }

  ExitStatus Run() override {
    // No target at all, or a folder without -r, throws a usage error here, before anything is
    // written. The templates are passed as files to keep out, so that one lying in a target folder
    // is not rewritten by its own run.
    const ExpandedFiles targets = ExpandFolders(Files(), recursive_, templates_);
    // A problem folder does not end the run: the other targets are still rewritten, and Ending
    // gives kFileFailed afterwards.
    ReportProblems(targets.problems);
    RunOptions options;
    options.assign_mode = ModeNamed(mode_);
    options.remove_old = remove_old_;
    options.match_rule = MatchRuleNamed(match_);
    options.write_targets = !dry_run_;
    options.keep_backups = backup_;
    // A dry run rewrites nothing, so it has nothing to undo and needs no usable history folder.
    if (!no_history_ && !dry_run_) {
      options.history_folder = DefaultHistoryFolder();
      // Nowhere to keep it: nothing is rewritten without the user's word.
      if (options.history_folder.empty()) {
        std::cerr << "quillmere-cli: " << kNoHistoryFolderText
                  << "; --no-history runs without one" << std::endl;
        return Ending(true);
      }
      // Another user's folder is never written to: the run would give it the player's files.
      const std::string problem = HistoryFolderProblem(options.history_folder);
      if (!problem.empty()) {
        std::cerr << "quillmere-cli: " << Printable(problem)
                  << ": use --no-history to run without it" << std::endl;
        return Ending(true);
      }
    }
    ProgressBar bar(std::cerr, StandardErrorIsTerminal());
    // A dry run reports even without --verbose, since the report is its whole result.
    const bool report = dry_run_ || verbose_;
    ConsoleObserver observer(report, options, std::cout, std::cerr, bar);
    const RunEnd end = RunAssignment(templates_, targets.files, options, observer);
    // The bar shares the terminal with standard output, so it is cleared before the closing lines
    // are printed.
    bar.Clear();
    if (end == RunEnd::kTemplateNotValid) {
      std::cout << kTemplateNotValidText << std::endl;
      return Ending(observer.any_failed());
    }
    if (report) {
      for (const ChosenFolder& folder : targets.folders) {
        std::cout << ChosenFolderLine(folder.path, folder.bank_folders) << '\n';
      }
    }
    // The flush matters: Ending looks at the stream's state, and a full device may only show once
    // the buffer is written out.
    std::cout << observer.SummaryLine() << std::endl;
    return Ending(observer.any_failed());
  }

 private:
  std::vector<std::string> templates_;
  // Taken from RunOptions, so that the command's default follows the run's. It must be set before
  // AddOptions, where capture_default_str copies the current value into the help.
  std::string mode_ = NameOf(RunOptions().assign_mode);
  std::string match_ = MatchRuleWords().front();
  bool remove_old_ = false;
  bool keep_old_ = false;
  bool dry_run_ = false;
  bool verbose_ = false;
  bool backup_ = false;
  bool no_history_ = false;
  bool recursive_ = false;
};

}  // namespace

std::unique_ptr<Command> CreateAssignCommand() { return std::make_unique<AssignCommand>(); }

}  // namespace quillmere
