// quillmere-cli: the batch run from the command line, and a look into patch files.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "assign_command.h"
#include "command.h"
#include "map_command.h"
#include "restore_command.h"
#include "show_command.h"
#include "stop_signals.h"
#include "undo_command.h"
#include "version.h"

namespace quillmere {
namespace {

struct CommandEntry {
  const char* name;
  const char* description;
  std::unique_ptr<Command> (*create)();
};

const CommandEntry kCommands[] = {
    {"assign", "Copy the templates' controller and/or knob assignments into each TARGET",
     &CreateAssignCommand},
    {"show", "Print the modules, assignments and morphs of each FILE", &CreateShowCommand},
    {"map", "Print what every knob and controller drives across the patches of each PATH",
     &CreateMapCommand},
    {"restore", "Put back the backup that a rewrite kept beside each PATH, as NAME~",
     &CreateRestoreCommand},
    {"undo", "Put back what the last run not undone (or RUN) rewrote, from the undo history",
     &CreateUndoCommand},
};

// CLI11 gives a "--" inside a sub-command back to the main command once the sub-command's
// file list holds a name, and then rejects the rest; so the names after it are taken here.
std::vector<std::string> SplitOffFiles(std::vector<std::string>* args) {
  const auto mark = std::find(args->begin(), args->end(), "--");
  if (mark == args->end()) return {};
  std::vector<std::string> files(mark + 1, args->end());
  args->erase(mark, args->end());
  return files;
}

// CLI11 would only say that a command is required when the first word names none.
void CheckCommandName(const std::vector<std::string>& args) {
  if (args.empty() || args.front().empty() || args.front()[0] == '-') return;
  for (const CommandEntry& entry : kCommands) {
    if (args.front() == entry.name) return;
  }
  throw CLI::ExtrasError({args.front()});
}

std::string UsageFailure(const CLI::App* app, const CLI::Error& error) {
  return std::string("quillmere-cli: ") + error.what() + "\n\n" + app->help();
}

ExitStatus Main(std::vector<std::string> args) {
  CLI::App app("Copies MIDI controller and knob assignments between Nord Modular patches.",
               "quillmere-cli");
  app.set_version_flag("--version", kVersion);
  app.require_subcommand(1);
  app.failure_message(UsageFailure);
  // "/Patches/bass.pch" names a file on Windows too, never an option.
  app.allow_windows_style_options(false);
  std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> commands;
  for (const CommandEntry& entry : kCommands) {
    CLI::App* sub_command = app.add_subcommand(entry.name, entry.description);
    commands.emplace_back(sub_command, entry.create());
    commands.back().second->AddOptions(*sub_command);
  }
  const std::vector<std::string> files = SplitOffFiles(&args);
  try {
    CheckCommandName(args);
    std::reverse(args.begin(), args.end());  // CLI11 takes the words last first
    app.parse(args);
    for (auto& [sub_command, command] : commands) {
      if (!sub_command->parsed()) continue;
      command->AddFiles(files);
      return command->Run();
    }
  } catch (const CLI::ParseError& error) {
    // Help and version end the parse too, and are no error.
    return app.exit(error) == 0 ? ExitStatus::kSuccess : ExitStatus::kUsageError;
  }
  return ExitStatus::kUsageError;  // not reached: one sub-command is required
}

}  // namespace
}  // namespace quillmere

int main(int argc, char** argv) {
  quillmere::InstallStopSignals();
  try {
    return static_cast<int>(quillmere::Main(quillmere::CommandLineArguments(argc, argv)));
  } catch (const std::exception& error) {
    std::cerr << "quillmere-cli: " << error.what() << '\n';
    return static_cast<int>(quillmere::ExitStatus::kFileFailed);
  }
}
