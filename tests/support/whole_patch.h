// Everything the readers take from a patch (its modules, its controller map and its knob
// map), and a record's maps written back into one file.
#pragma once

#include <string>
#include <string_view>

#include "file_system.h"
#include "patch.h"

namespace quillmere {

// All three readers over `file_bytes`, into `patch`, over whatever it held.
void ReadWholePatch(std::string_view file_bytes, Patch* patch);
// The same through the readers that open `path` themselves.
void ReadWholePatchFile(const std::string& path, Patch* patch);

// Rewrites `path` with `record`'s maps in place of the old ones, through ReplaceFileContent:
// the new file is complete on disk before it replaces the old one, and a file whose content
// would not change is left as it is. On any failure this returns false and `path` is left
// byte-identical (a missing file is not created). A link is followed and kept. The run
// rewrites in batches instead; this one file at a time is for the tests and fuzz targets.
[[nodiscard]] bool WritePatchFile(const Patch& record, const std::string& path,
                                  FileSystem& file_system = SystemFileSystem());

}  // namespace quillmere
