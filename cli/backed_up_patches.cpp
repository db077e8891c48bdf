/*
 * Walks the whole tree below a folder and keeps the patches whose name with "~" added is also a
 * regular file.
 */
#include "backed_up_patches.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Compares from the end, lowering only the name's letters: "Bass.PCH" matches, while a bare ".pch"
// is too short to be a patch name.
bool IsPatchName(const std::string& name) {
  static const std::string kExtension = ".pch";
  if (name.size() <= kExtension.size()) return false;
  return std::equal(kExtension.rbegin(), kExtension.rend(), name.rbegin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

bool BackedUpPatches(const std::string& folder, std::vector<std::string>* patches,
                     std::string* error) {
  std::error_code code;
  fs::recursive_directory_iterator entry(fs::u8path(folder), code);
  for (; !code && entry != fs::recursive_directory_iterator(); entry.increment(code)) {
    const std::string path = entry->path().u8string();
    std::error_code ignored;
    if (IsPatchName(entry->path().filename().u8string()) &&
        fs::is_regular_file(fs::u8path(path + "~"), ignored)) {
      patches->push_back(path);
    }
  }
  // A failed step ends the loop with `code` set. The names found until then stay in `patches`,
  // unsorted, so the list counts only when true is returned.
  if (code) {
    *error = code.message();
    return false;
  }
  std::sort(patches->begin(), patches->end());
  return true;
}

}  // namespace quillmere
