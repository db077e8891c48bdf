/*
 * Writes the invalid targets as plain text, a heading with their number and then two lines for
 * each file, its path and its reason.
 */
#include "invalid_targets_text.h"

#include <QCoreApplication>
#include <QDir>

#include "library_text.h"
#include "reason_words.h"

namespace quillmere {

QString InvalidTargetsText(const std::vector<FailedFile>& invalid) {
  // Without this an empty list would still give a heading with a count of 0 and an empty line,
  // instead of adding nothing to the details.
  if (invalid.empty()) return {};
  const int count = static_cast<int>(invalid.size());
  QString text =
      QCoreApplication::translate("InvalidTargets", "Not patches (%n):", nullptr, count) +
      QLatin1Char('\n');
  for (const FailedFile& failed : invalid) {
    text += QDir::toNativeSeparators(FromLibraryText(failed.path)) + QLatin1Char('\n');
    // An empty reason: read whole, the content is not a patch.
    const QString reason =
        failed.reason.empty()
            ? QCoreApplication::translate("InvalidTargets", "not a Nord Modular 3.0 patch")
            : TranslateReason(failed.reason);
    text += QStringLiteral("    ") + reason + QLatin1Char('\n');
  }
  return text + QLatin1Char('\n');
}

}  // namespace quillmere
