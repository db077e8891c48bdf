// What a patch holds as JSON, for `quillmere-cli show --format json`: each file one object
// of the run's array, with the numbers of its modules, assignments and morphs and their
// words (module_set.h). Every name stays the file's own bytes, and bytes that are not valid
// UTF-8 become U+FFFD, so the text is always valid JSON.
#pragma once

#include <string>

namespace quillmere {

class Patch;

// {"path", "error": null, "modules": [...], "morphs": [...]} on one line: the modules of
// ShownModules, each {"section", "section_text", "index", "type", "type_text", "name",
// "assignments"}; each assignment and each morph that holds a knob or a controller
// {"parameter" or "morph", its "_text", "knob", "knob_text", "controller",
// "controller_text"}. What a field lacks is null, with its text.
std::string PatchJson(const std::string& path, const Patch& patch);

// {"path", "error"} on one line: a file that is not a valid patch, and why.
std::string FailureJson(const std::string& path, const std::string& error);

}  // namespace quillmere
