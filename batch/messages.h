// The lines a run's report gives a failing file: the window's own texts, the path on the same
// line.
#pragma once

namespace quillmere {

inline constexpr const char* kReadErrorText = "File is not a valid Nord Modular 3.0 patch:";
inline constexpr const char* kWriteErrorText =
    "Unable to write new controller and knob assignments to file:";
// A target rewritten without a backup of this run, as the name was taken by something else.
inline constexpr const char* kBackupErrorText = "Unable to keep a backup of file:";

}  // namespace quillmere
