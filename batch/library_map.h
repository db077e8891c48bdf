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

// Reads `path` whole into `bytes` and a new record: null, with why in `reason` (may be
// empty), when the file cannot be read or is not a valid patch.
std::unique_ptr<Patch> ReadWholePatch(FileSystem& file_system, const std::string& path,
                                      std::string* bytes, std::string* reason);

// The records of the templates that are valid patches, in their order; the path of each
// other one is added to `failed`.
std::vector<std::unique_ptr<Patch>> ReadTemplates(FileSystem& file_system,
                                                  const std::vector<std::string>& paths,
                                                  std::vector<std::string>* failed);

// The records of `templates`, for TemplateCoverage.
std::vector<const Patch*> Records(const std::vector<std::unique_ptr<Patch>>& templates);

}  // namespace quillmere
