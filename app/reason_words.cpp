#include "reason_words.h"

#include <QCoreApplication>

#include "library_text.h"

namespace quillmere {
namespace {

// Where a fixed part may begin: at a word, or at the space or mark before one.
bool MayBegin(const QString& text, qsizetype at) {
  return at == 0 || text[at - 1] == u' ' || QStringLiteral(" ;:(").contains(text[at]);
}

// Where a fixed part may end: at a word's end, or after the space or bracket that leads
// to a name.
bool MayEnd(const QString& text, qsizetype at) {
  return at == text.size() || QStringLiteral(" (").contains(text[at - 1]) ||
         QStringLiteral(" ;:,)").contains(text[at]);
}

}  // namespace

// Left to right, the longest fixed part that begins here; a character no part begins at is
// kept.
QString TranslateReason(const QString& reason) {
  QString shown;
  qsizetype at = 0;
  while (at < reason.size()) {
    qsizetype taken = 0;
    if (MayBegin(reason, at)) {
      for (qsizetype end = reason.size(); end > at; --end) {
        if (!MayEnd(reason, end)) continue;
        const QByteArray part = reason.mid(at, end - at).toUtf8();
        const QString translated = QCoreApplication::translate("Reason", part.constData());
        if (translated != QString::fromUtf8(part)) {
          shown += translated;
          taken = end - at;
          break;
        }
      }
    }
    if (taken == 0) {
      shown += reason[at];
      taken = 1;
    }
    at += taken;
  }
  return shown;
}

QString TranslateReason(const std::string& reason) {
  return TranslateReason(FromLibraryText(reason));
}

}  // namespace quillmere
