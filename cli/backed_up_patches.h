// The patches below a folder that have a backup beside them, for `restore -r`.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

// Every NAME.pch (any case of the extension) below `folder`, at any depth, with a NAME.pch~
// beside it, sorted by path; folder links are not followed. False, with `error` in words,
// when the folder cannot be walked.
bool BackedUpPatches(const std::string& folder, std::vector<std::string>* patches,
                     std::string* error);

}  // namespace quillmere
