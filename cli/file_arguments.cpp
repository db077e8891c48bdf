#include "file_arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <utility>

#include "patch_files.h"
#include "printable.h"

namespace quillmere {
namespace {

bool IsAnyOf(const std::string& path, const std::vector<std::string>& others) {
  return std::any_of(others.begin(), others.end(),
                     [&](const std::string& other) { return SameFile(path, other); });
}

}  // namespace

void AddRecursiveFlag(CLI::App& app, bool& recursive) {
  app.add_flag("-r,--recursive", recursive,
               "Take the *.pch files below each folder named, hidden ones left out");
}

ExpandedFiles PatchFilesBelow(const std::string& folder) {
  ExpandedFiles below;
  std::vector<UnreadableFolder> unreadable;
  FindFilesBelow(folder, kPatchSuffix, &below.files, &unreadable);
  for (UnreadableFolder& entry : unreadable) {
    below.problems.push_back(
        {FolderProblem::Kind::kUnreadable, std::move(entry.path), std::move(entry.reason)});
  }
  return below;
}

ExpandedFiles ExpandFolders(const std::vector<std::string>& names, bool recursive,
                            const std::vector<std::string>& keep_out) {
  ExpandedFiles expanded;
  for (const std::string& name : names) {
    if (!IsFolder(name)) {
      expanded.files.push_back(name);
      continue;
    }
    if (!recursive) {
      throw CLI::ValidationError(name,
                                 "is a folder; -r, --recursive takes the patch files below it");
    }
    const ExpandedFiles below = PatchFilesBelow(name);
    expanded.problems.insert(expanded.problems.end(), below.problems.begin(), below.problems.end());
    if (below.files.empty()) {
      expanded.problems.push_back({FolderProblem::Kind::kNoPatchFile, name, ""});
    }
    for (const std::string& file : below.files) {
      if (!IsAnyOf(file, keep_out)) expanded.files.push_back(file);
    }
  }
  return expanded;
}

std::string ProblemLines(const FolderProblem& problem) {
  switch (problem.kind) {
    case FolderProblem::Kind::kNoPatchFile:
      return "No patch files (*.pch) below folder: " + Printable(problem.folder) + "\n";
    case FolderProblem::Kind::kUnreadable:
      break;
  }
  return "Unable to read folder: " + Printable(problem.folder) + "\n  " +
         Printable(problem.reason) + "\n";
}

}  // namespace quillmere
