#include "value_words.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace quillmere {

// The words patch/module_set.cpp and batch/place_words.cpp give, in English.
QString TranslateValueWords(const QString& words) {
  static const QRegularExpression numbered(QStringLiteral("^(Knob|knob|Morph) (\\d+)$"));
  const QRegularExpressionMatch match = numbered.match(words);
  if (match.hasMatch()) {
    const QString kind = match.captured(1);
    const QString text = kind == QLatin1String("Morph")
                             ? QCoreApplication::translate("ValueWords", "Morph %1")
                             : QCoreApplication::translate("ValueWords", "Knob %1");
    return text.arg(match.captured(2));
  }
  if (words == QLatin1String("none")) return QCoreApplication::translate("ValueWords", "none");
  if (words == QLatin1String("Pedal")) return QCoreApplication::translate("ValueWords", "Pedal");
  if (words == QLatin1String("After touch")) {
    return QCoreApplication::translate("ValueWords", "After touch");
  }
  if (words == QLatin1String("On/off switch")) {
    return QCoreApplication::translate("ValueWords", "On/off switch");
  }
  return words;
}

}  // namespace quillmere
