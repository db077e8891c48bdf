/*
 * Loads patch files whole and gathers what a library or a set of templates holds. MapLibrary and
 * ReadTemplates both go through ReadWholePatch, and a file it cannot load is listed as failed
 * while the rest go on. Each reuses one buffer for the bytes, which stay valid only until the next
 * file is read.
 */
#include "library_map.h"

#include <utility>

#include "file_system.h"
#include "module_roles.h"
#include "patch.h"

namespace quillmere {

// Returns null with `reason` set on failure; on success `bytes` holds the text the patch was
// parsed from, which callers need beside it.
std::unique_ptr<Patch> ReadWholePatch(FileSystem& file_system, const std::string& path,
                                      std::string* bytes, std::string* reason) {
  std::string error;
  const ReadResult result = file_system.ReadFile(path, bytes, nullptr, &error);
  if (result != ReadResult::kRead) {
    *reason = ReadFailureText(result, error);
    return nullptr;
  }
  // Must come before the parse, whose outcome is not checked here.
  if (!IsValidPatchText(*bytes)) {
    *reason = NotValidPatchReason(*bytes);
    return nullptr;
  }
  auto patch = std::make_unique<Patch>();
  patch->ReadPatchText(*bytes, true, true);
  return patch;
}

void MapLibrary(const std::vector<std::string>& files, FileSystem& file_system,
                TemplateCoverage* coverage, LibraryMapObserver& observer, LibraryMap* result) {
  std::string bytes;
  std::string reason;
  for (const std::string& path : files) {
    // Asked before each file, so a stop never leaves one half counted; what was added earlier
    // stays in the result.
    if (observer.Stopped()) {
      result->stopped = true;
      return;
    }
    const std::unique_ptr<Patch> patch = ReadWholePatch(file_system, path, &bytes, &reason);
    if (patch == nullptr) {
      result->failed.push_back(path);
      observer.Failed(path, reason);
      continue;
    }
    // Worked out once, so that the map and the observer get the same numbers and problems.
    const std::vector<NumberPlaces> numbers = PatchNumbers(*patch);
    const std::vector<PatchProblem> problems = ProblemsOf(numbers);
    if (!problems.empty()) ++result->problem_patches;
    result->map.Add(path, *patch, numbers, problems);
    if (coverage != nullptr) coverage->Add(*patch, bytes);
    observer.Counted(path, *patch, numbers, problems);
  }
}

std::vector<CoverageTemplate> ReadTemplates(FileSystem& file_system,
                                            const std::vector<std::string>& paths,
                                            std::vector<std::string>* failed) {
  std::vector<CoverageTemplate> templates;
  std::string bytes;
  std::string reason;
  for (const std::string& path : paths) {
    std::unique_ptr<Patch> patch = ReadWholePatch(file_system, path, &bytes, &reason);
    if (patch == nullptr) {
      failed->push_back(path);
      continue;
    }
    // The roles are read before the patch is moved into the list. Failed paths add no entry, so
    // positions in the result can differ from those in `paths`.
    const ModuleRoles roles = ReadRoles(*patch, bytes);
    templates.push_back({std::move(patch), roles});
  }
  return templates;
}

}  // namespace quillmere
