// Text between the window and the libraries below it. The libraries keep file names and
// messages in UTF-8 std::strings on every system; Windows' ANSI code page, which
// QFile::encodeName and QString::fromLocal8Bit use there, would lose names outside it.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace quillmere {

std::string ToLibraryText(const QString& text);
// Invalid UTF-8 becomes replacement characters rather than being dropped.
QString FromLibraryText(const std::string& text);
// Each of `files` in the libraries' form, in order.
std::vector<std::string> ToLibraryPaths(const QStringList& files);

// A library text marked QUILLMERE_TRANSLATE_NOOP("Library", ...) (patch/translatable.h) in
// the window's language; any other text as it is.
QString TranslateLibraryText(const char* text);

}  // namespace quillmere
