// The texts that name a failing file. The report puts the path on the same line; the window's
// error boxes show the first two, translated, with the path on the next.
#pragma once

#include "translatable.h"

namespace quillmere {

inline constexpr const char* kReadErrorText =
    QUILLMERE_TRANSLATE_NOOP("Library", "File is not a valid Nord Modular 3.0 patch:");
inline constexpr const char* kWriteErrorText = QUILLMERE_TRANSLATE_NOOP(
    "Library", "Unable to write new controller and knob assignments to file:");
// A target rewritten without a backup of this run, as the name was taken by something else.
inline constexpr const char* kBackupErrorText = "Unable to keep a backup of file:";
// The run's new names, each target already reported, that the disk could not be made to keep.
inline constexpr const char* kRenamesNotDurableText =
    "Unable to make the rewritten files' new names survive a power cut; after one, some may "
    "hold their previous content.";

}  // namespace quillmere
