// The file names of a command line, with the folders that -r, --recursive expands.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillmere {

struct UnreadableFolder;

// Declares -r, --recursive on a command that takes patch files.
void AddRecursiveFlag(CLI::App& app, bool& recursive);

// Names each folder on `err`, with the reason on the next line.
void PrintUnreadable(const std::vector<UnreadableFolder>& folders, std::ostream& err);

// `names` in their order, each folder replaced by the patch files below it (patch_files.h).
// A folder without `recursive` throws CLI::ValidationError, which names -r. A folder with
// no patch file below it, or one that could not be listed whole, is named on `err` and sets
// `*any_failed`. A file found below a folder that is one of `keep_out` (the templates) is
// left out; a name given by itself is always kept.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& names, bool recursive,
                                       const std::vector<std::string>& keep_out, std::ostream& err,
                                       bool* any_failed);

}  // namespace quillmere
