// The controller map as JSON for `quillmere-cli map --json`, in the schema the manual
// gives: one document, the library's table (or each patch's numbers with --by-patch), the
// problems, and with templates their coverage. Names are the files' bytes, invalid UTF-8
// replaced by U+FFFD.
#pragma once

#include <string>
#include <vector>

#include "controller_map.h"
#include "template_coverage.h"

namespace quillmere {

class Patch;

// The whole library: {"patches", "failed", "numbers", "problems", "coverage"}; "coverage"
// is null without templates.
std::string LibraryJson(const ControllerMap& map, const std::vector<ProblemEntry>& problems,
                        const std::vector<std::string>& failed, const TemplateCoverage* coverage);

// One patch's numbers for --by-patch, on one line: {"path", "numbers": [{"kind", "value",
// "text", "drives": [{"module", "type", "parameter", "text"}]}], "problems": [...]}.
std::string PatchNumbersJson(const std::string& path, const Patch& patch,
                             const std::vector<NumberPlaces>& numbers);

// The array of failed paths, for the closing of the --by-patch document.
std::string PathsJson(const std::vector<std::string>& paths);

}  // namespace quillmere
