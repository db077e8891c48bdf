// An undo's result as text, in the same words for the command line and the window, which
// gives the words marked here in its language.
#pragma once

#include <string>

#include "history.h"
#include "translatable.h"

namespace quillmere {

inline constexpr const char* kUndoErrorText =
    QUILLMERE_TRANSLATE_NOOP("Library", "Unable to undo the run for file:");
inline constexpr const char* kPatchesPutBackText =
    QUILLMERE_TRANSLATE_NOOP("Library", "Patches put back:");
inline constexpr const char* kFailedText = QUILLMERE_TRANSLATE_NOOP("Library", "failed:");

// "Unable to undo the run for file: PATH", the reason indented on the next line.
std::string UndoFailureLines(const UndoFailure& failure);

// "Patches put back: N, failed: M"
std::string UndoSummaryLine(const UndoReport& report);

}  // namespace quillmere
