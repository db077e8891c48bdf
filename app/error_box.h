// The program's title, and the box for an error that no other part of the program handles.
#pragma once

#include <QString>
#include <exception>

#include "library_text.h"
#include "prompts.h"

namespace quillmere {

inline constexpr const char* kProgramTitle = "Quillmere";

// The error's message with a full stop, under the program's title, with the error icon.
inline void ShowErrorBox(Prompts& prompts, const std::exception& error) {
  prompts.ShowError(QString::fromLatin1(kProgramTitle),
                    FromLibraryText(error.what()) + QLatin1Char('.'));
}

}  // namespace quillmere
