// The window's language: German or French when the user's system asks for one of them, else
// English, the language of the texts in the code. Qt's own dialogs and buttons follow it.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

namespace quillmere {

// The first of `locale`'s UI languages that the window speaks, as its ISO 639 code ("de",
// "fr"), or "" for English, also when it speaks none of them. For QLocale::system() those
// are, on Linux, LANGUAGE's list, then LC_ALL, LC_MESSAGES or LANG; on Windows the user's
// display languages.
QString WindowLanguage(const QLocale& locale);

// Installs the translators of WindowLanguage(locale), the window's and Qt's, both built into
// the program; for English, the window's plural forms alone. Returns that language. Call it
// once, after the application object is made and before any window or text of the window is.
QString InstallTranslators(const QLocale& locale);

}  // namespace quillmere
