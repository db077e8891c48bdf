// Marks a library text that the window shows in the user's language. The text is unchanged,
// for the libraries and the command line; lupdate reads the marker as QT_TRANSLATE_NOOP
// (app/translations.cmake). `context` is "Library" for a whole text, which the window
// translates as it is (app/library_text.h), or "Reason" for a fixed part of why a file
// failed, which the window finds within a reason that has names or the system's words
// around it (app/reason_words.h).
#pragma once

#define QUILLMERE_TRANSLATE_NOOP(context, text) (text)
