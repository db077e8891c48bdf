// Why a file failed, in the window's language: the fixed parts the libraries mark
// QUILLMERE_TRANSLATE_NOOP("Reason", ...) (patch/translatable.h) translated, the names,
// numbers and the system's own words between them kept as they are.
#pragma once

#include <QString>
#include <string>

namespace quillmere {

QString TranslateReason(const std::string& reason);
QString TranslateReason(const QString& reason);

}  // namespace quillmere
