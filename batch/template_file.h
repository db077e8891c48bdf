// A template read as every run reads it, so that a check before any run turns away exactly
// the files the run would, for the same reasons.
#pragma once

#include <string>

namespace quillmere {

class FileSystem;

// Reads the template at `path` into `bytes`. False, with `reason` saying why (the read's
// failure, or what makes the content no valid patch), for a file the run would not take.
[[nodiscard]] bool ReadTemplateFile(FileSystem& file_system, const std::string& path,
                                    std::string* bytes, std::string* reason);

}  // namespace quillmere
