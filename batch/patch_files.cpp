#include "patch_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "file_system.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// UTF-8 on every system: a plain std::string would be taken in Windows' ANSI code page.
fs::path PathOf(const std::string& text) { return fs::u8path(text); }

bool EndsWithAnyCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

bool IsHidden(const fs::path& path) {
  const std::string name = path.filename().u8string();
  return !name.empty() && name.front() == '.';
}

// Collects below `folder` in any order; the caller sorts.
bool Collect(const fs::path& folder, std::string_view suffix, std::vector<std::string>* files,
             std::vector<UnreadableFolder>* unreadable) {
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  bool listed = !error;
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const fs::path& path = entry->path();
    if (IsHidden(path)) continue;
    std::error_code status_error;
    // A link to a folder is passed over, not walked; a link to a file counts as the file.
    if (!entry->is_symlink(status_error) && entry->is_directory(status_error)) {
      listed = Collect(path, suffix, files, unreadable) && listed;
    } else if (entry->is_regular_file(status_error) &&
               EndsWithAnyCase(path.filename().u8string(), suffix)) {
      files->push_back(path.u8string());
    }
  }
  if (error && unreadable != nullptr) unreadable->push_back({folder.u8string(), error.message()});
  return listed && !error;
}

}  // namespace

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(PathOf(path), error);
}

std::vector<bool> AreFolders(const std::vector<std::string>& paths) {
  // Fewer paths in a folder are asked one by one; a listing ends after so many entries for
  // each path it looks for, so that a few names in a huge folder cost no more than that.
  constexpr std::size_t kListedFrom = 16;
  constexpr std::size_t kEntriesPerPath = 16;
  std::vector<std::optional<bool>> known(paths.size());
  // Folder, then name in it, then where the paths of that name stand.
  std::map<fs::path, std::map<fs::path, std::vector<std::size_t>>> by_folder;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const fs::path path = PathOf(paths[i]);
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") continue;  // no entry of a listing
    by_folder[path.has_parent_path() ? path.parent_path() : fs::path(".")][name].push_back(i);
  }
  for (auto& [folder, names] : by_folder) {
    std::size_t wanted = 0;
    for (const auto& [name, places] : names) wanted += places.size();
    if (wanted < kListedFrom) continue;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    // A listing tells most entries' kind; a link or an unknown kind is asked of.
    for (std::size_t seen = 0; !error && entry != fs::directory_iterator() && !names.empty() &&
                               seen < kEntriesPerPath * wanted;
         entry.increment(error), ++seen) {
      const auto found = names.find(entry->path().filename());
      if (found == names.end()) continue;
      std::error_code kind_error;
      const bool folder_entry = entry->is_directory(kind_error);
      if (!kind_error) {
        for (const std::size_t place : found->second) known[place] = folder_entry;
      }
      names.erase(found);
    }
  }
  std::vector<bool> folders(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    folders[i] = known[i].has_value() ? *known[i] : IsFolder(paths[i]);
  }
  return folders;
}

bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity first;
  FileIdentity second;
  return SystemFileSystem().IdentifyFile(a, &first, nullptr) &&
         SystemFileSystem().IdentifyFile(b, &second, nullptr) && first.SameFile(second);
}

bool FindFilesBelow(const std::string& folder, std::string_view suffix,
                    std::vector<std::string>* files, std::vector<UnreadableFolder>* unreadable) {
  std::vector<std::string> found;
  const bool listed = Collect(PathOf(folder), suffix, &found, unreadable);
  std::sort(found.begin(), found.end());  // std::string compares its bytes as unsigned
  files->insert(files->end(), found.begin(), found.end());
  return listed;
}

FolderTargets FindTargetsBelow(const std::string& folder,
                               const std::vector<std::string>& templates) {
  FolderTargets targets;
  std::vector<std::string> below;
  FindFilesBelow(folder, kPatchSuffix, &below, &targets.unreadable);
  // Each template and each file asked once, not once for each pair of them.
  FileSystem& file_system = SystemFileSystem();
  std::vector<FileIdentity> kept_out;
  for (const std::string& path : templates) {
    FileIdentity identity;
    if (file_system.IdentifyFile(path, &identity, nullptr)) kept_out.push_back(identity);
  }
  std::set<fs::path> banks;
  for (std::string& file : below) {
    FileIdentity identity;
    const bool is_template =
        !kept_out.empty() && file_system.IdentifyFile(file, &identity, nullptr) &&
        std::any_of(kept_out.begin(), kept_out.end(),
                    [&](const FileIdentity& kept) { return kept.SameFile(identity); });
    if (is_template) {
      ++targets.templates_left_out;
    } else {
      banks.insert(PathOf(file).parent_path());
      targets.files.push_back(std::move(file));
    }
  }
  targets.bank_folders = static_cast<int>(banks.size());
  return targets;
}

}  // namespace quillmere
