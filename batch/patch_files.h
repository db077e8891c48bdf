// Finding the patch files of a library: the files below a folder, walked the same way on
// every system. Paths are UTF-8, as everywhere in the library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

inline constexpr std::string_view kPatchSuffix = ".pch";

// Whether `path` names a folder, or a link to one.
bool IsFolder(const std::string& path);
// IsFolder of each of `paths`, in their order; where many lie in one folder, one listing of
// it answers for them instead of a question each.
std::vector<bool> AreFolders(const std::vector<std::string>& paths);

// Whether the two paths name one file (through links, or as two links of one file).
bool SameFile(const std::string& a, const std::string& b);

// A folder that a walk could not list, and why.
struct UnreadableFolder {
  std::string path;
  std::string reason;
};

// Appends to `files` every regular file below `folder` whose name ends in `suffix` in any
// case, in byte order of the path. Links to files count as the files they name; links to
// folders are not followed, so a loop cannot arise; a name with a leading dot (our own
// temporary files among them) is left out, a folder so named with everything below it.
// False when `folder`, or a folder below it, could not be listed, each such folder then
// named in `unreadable` when that is not null; the rest is still found.
bool FindFilesBelow(const std::string& folder, std::string_view suffix,
                    std::vector<std::string>* files,
                    std::vector<UnreadableFolder>* unreadable = nullptr);

// The targets a run takes from a folder of patches: the patch files below it, less those
// that are one of `templates`, which are read by the run and so never rewritten as targets.
// A bank folder is one that holds targets itself: the folder chosen, or any below it.
struct FolderTargets {
  std::vector<std::string> files;  // in FindFilesBelow's order
  int bank_folders = 0;
  int templates_left_out = 0;
  std::vector<UnreadableFolder> unreadable;
};
FolderTargets FindTargetsBelow(const std::string& folder,
                               const std::vector<std::string>& templates);

}  // namespace quillmere
