/*
 * Converts between the window's QStrings and the libraries' UTF-8 strings, path lists going
 * through the same conversion as single texts, and looks up translations under the one context
 * "Library".
 */
#include "library_text.h"

#include <QCoreApplication>

namespace quillmere {

std::string ToLibraryText(const QString& text) { return text.toStdString(); }

QString FromLibraryText(const std::string& text) { return QString::fromStdString(text); }

std::vector<std::string> ToLibraryPaths(const QStringList& files) {
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(files.size()));
  for (const QString& file : files) paths.push_back(ToLibraryText(file));
  return paths;
}

QString TranslateLibraryText(const char* text) {
  return QCoreApplication::translate("Library", text);
}

}  // namespace quillmere
