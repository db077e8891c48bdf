#include "library_text.h"

namespace quillmere {

std::string ToLibraryText(const QString& text) { return text.toStdString(); }

QString FromLibraryText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace quillmere
