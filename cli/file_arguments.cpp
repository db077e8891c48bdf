#include "file_arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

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

void PrintUnreadable(const std::vector<UnreadableFolder>& folders, std::ostream& err) {
  for (const UnreadableFolder& folder : folders) {
    err << "Unable to read folder: " << Printable(folder.path) << "\n  " << Printable(folder.reason)
        << std::endl;
  }
}

std::vector<std::string> ExpandFolders(const std::vector<std::string>& names, bool recursive,
                                       const std::vector<std::string>& keep_out, std::ostream& err,
                                       bool* any_failed) {
  std::vector<std::string> files;
  for (const std::string& name : names) {
    if (!IsFolder(name)) {
      files.push_back(name);
      continue;
    }
    if (!recursive) {
      throw CLI::ValidationError(name,
                                 "is a folder; -r, --recursive takes the patch files below it");
    }
    std::vector<std::string> found;
    std::vector<UnreadableFolder> unreadable;
    if (!FindFilesBelow(name, kPatchSuffix, &found, &unreadable)) *any_failed = true;
    PrintUnreadable(unreadable, err);
    if (found.empty()) {
      err << "No patch files (*.pch) below folder: " << Printable(name) << std::endl;
      *any_failed = true;
    }
    for (const std::string& file : found) {
      if (!IsAnyOf(file, keep_out)) files.push_back(file);
    }
  }
  return files;
}

}  // namespace quillmere
