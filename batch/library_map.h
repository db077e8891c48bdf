// The controller map of a library, made the same way by the command line and the window:
// each file read whole into a fresh record, then counted into the map (and the templates'
// coverage when there are templates). One patch record at a time is alive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controller_map.h"
#include "template_coverage.h"

namespace quillmere {

class FileSystem;
class Patch;

// What a reading of the library hands on as it goes. Each call is made on the thread that
// reads.
class LibraryMapObserver {
 public:
  virtual ~LibraryMapObserver() = default;
  // Asked before each file: true ends the reading there.
  virtual bool Stopped() { return false; }
  // A patch read and counted; its record is gone once this returns.
  virtual void Counted(const std::string& /*path*/, const Patch& /*patch*/,
                       const std::vector<NumberPlaces>& /*numbers*/,
                       const std::vector<PatchProblem>& /*problems*/) {}
  // A file that is not a valid patch, and why when that is known.
  virtual void Failed(const std::string& /*path*/, const std::string& /*reason*/) {}
};

// What the reading of a library gives. The problems' words are left to the observers that
// print them (DescribeProblem): most forms of the map only count the patches.
struct LibraryMap {
  ControllerMap map;
  std::size_t problem_patches = 0;
  std::vector<std::string> failed;
  bool stopped = false;
};

// Reads each of `files` in turn into `result`, and into `coverage` when not null.
void MapLibrary(const std::vector<std::string>& files, FileSystem& file_system,
                TemplateCoverage* coverage, LibraryMapObserver& observer, LibraryMap* result);

// Reads `path` whole into `bytes` and a new record: null, with why in `reason` (may be
// empty), when the file cannot be read or is not a valid patch.
std::unique_ptr<Patch> ReadWholePatch(FileSystem& file_system, const std::string& path,
                                      std::string* bytes, std::string* reason);

// The templates that are valid patches, in their order, with their roles; the path of each
// other one is added to `failed`.
std::vector<CoverageTemplate> ReadTemplates(FileSystem& file_system,
                                            const std::vector<std::string>& paths,
                                            std::vector<std::string>* failed);

}  // namespace quillmere
