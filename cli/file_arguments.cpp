/*
 * Turns the names on a command line into a flat list of patch files, collecting what went wrong
 * with folders as data instead of printing it.
 */
#include "file_arguments.h"

#include <CLI/CLI.hpp>
#include <utility>

#include "patch_files.h"
#include "printable.h"

namespace quillmere {
namespace {

// Moves the strings out of `unreadable`, so the caller's entries are spent afterwards.
void AddUnreadable(std::vector<UnreadableFolder>& unreadable,
                   std::vector<FolderProblem>* problems) {
  for (UnreadableFolder& entry : unreadable) {
    problems->push_back(
        {FolderProblem::Kind::kUnreadable, std::move(entry.path), std::move(entry.reason)});
  }
}

}  // namespace

void AddRecursiveFlag(CLI::App& app, bool& recursive) {
  app.add_flag("-r,--recursive", recursive,
               "Take the *.pch files below each folder named, hidden ones left out");
}

// An empty result is no problem here, unlike in ExpandFolders: only unreadable folders are
// recorded, and `folders` stays empty.
ExpandedFiles PatchFilesBelow(const std::string& folder) {
  ExpandedFiles below;
  std::vector<UnreadableFolder> unreadable;
  FindFilesBelow(folder, kPatchSuffix, &below.files, &unreadable);
  AddUnreadable(unreadable, &below.problems);
  return below;
}

// Nothing is removed as a duplicate: a file named by itself and found again below a named folder
// is listed twice.
ExpandedFiles ExpandFolders(const std::vector<std::string>& names, bool recursive,
                            const std::vector<std::string>& keep_out) {
  ExpandedFiles expanded;
  const std::vector<bool> folders = AreFolders(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (!folders[i]) {
      expanded.files.push_back(name);
      continue;
    }
    // The first such folder ends the whole expansion, so the caller gets no partial list.
    if (!recursive) {
      throw CLI::ValidationError(name,
                                 "is a folder; -r, --recursive takes the patch files below it");
    }
    FolderTargets below = FindTargetsBelow(name, keep_out);
    expanded.folders.push_back({name, below.bank_folders});
    AddUnreadable(below.unreadable, &expanded.problems);
    // A folder holding only templates is no problem: with one template left out, `files` is empty
    // but the count is 1. A folder that could not be listed and gave no file gets two problems,
    // the unreadable one first.
    if (below.files.empty() && below.templates_left_out == 0) {
      expanded.problems.push_back({FolderProblem::Kind::kNoPatchFile, name, ""});
    }
    expanded.files.insert(expanded.files.end(), below.files.begin(), below.files.end());
  }
  return expanded;
}

std::string ProblemLines(const FolderProblem& problem) {
  switch (problem.kind) {
    case FolderProblem::Kind::kNoPatchFile:
      return "No patch files (*.pch) below folder: " + Printable(problem.folder) + "\n";
    case FolderProblem::Kind::kUnreadable:
      // Leaves the switch for the return below, so that the function ends in a return whatever the
      // kind.
      break;
  }
  return "Unable to read folder: " + Printable(problem.folder) + "\n  " +
         Printable(problem.reason) + "\n";
}

}  // namespace quillmere
