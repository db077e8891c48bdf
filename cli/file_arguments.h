// The file names of a command line, with the folders that -r, --recursive expands.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillmere {

// Declares -r, --recursive on a command that takes patch files.
void AddRecursiveFlag(CLI::App& app, bool& recursive);

// A folder that gave less than a command asked of it.
struct FolderProblem {
  enum class Kind { kUnreadable, kNoPatchFile };
  Kind kind = Kind::kUnreadable;
  std::string folder;
  std::string reason;  // why it could not be listed; empty for kNoPatchFile
};

// A folder named for its patch files, and how many bank folders below it hold targets.
struct ChosenFolder {
  std::string path;
  int bank_folders = 0;
};

// The files that names stand for, the folders among the names, and the folders that gave
// less than asked, in the order they were walked. A command names each problem and fails
// for it.
struct ExpandedFiles {
  std::vector<std::string> files;
  std::vector<ChosenFolder> folders;
  std::vector<FolderProblem> problems;
};

// The patch files below `folder` (patch_files.h), with a problem for each folder that could
// not be listed.
ExpandedFiles PatchFilesBelow(const std::string& folder);

// `names` in their order, each folder replaced by the patch files below it. A folder
// without `recursive` throws CLI::ValidationError, which names -r. A folder with no patch
// file below it is a problem, as is each folder that could not be listed. A file found
// below a folder that is one of `keep_out` (the templates) is left out; a name given by
// itself is always kept.
ExpandedFiles ExpandFolders(const std::vector<std::string>& names, bool recursive,
                            const std::vector<std::string>& keep_out);

// What the user is told of `problem`: one line or two, each ended.
std::string ProblemLines(const FolderProblem& problem);

}  // namespace quillmere
