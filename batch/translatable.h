// Marks a library text that the window shows in the user's language. The text is unchanged,
// for the libraries and the command line; lupdate reads the marker as QT_TRANSLATE_NOOP
// (app/translations.cmake), and the window translates the text under `context`, always
// "Library" (app/library_text.h).
#pragma once

#define QUILLMERE_TRANSLATE_NOOP(context, text) (text)
