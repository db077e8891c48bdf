/*
 * Translates the library's English phrases by recognising their exact form. TranslateValueWords
 * handles a single phrase; TranslateNote builds a whole sentence from a change row, passing
 * numbers and places through it. Texts it doesn't recognise come back unchanged, so a change of
 * the English wording in the library would silently leave that phrase untranslated.
 */
#include "value_words.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "change_rows.h"
#include "library_text.h"
#include "place_words.h"
#include "reason_words.h"

namespace quillmere {

// The words patch/module_set.cpp and batch/place_words.cpp give, in English.
QString TranslateValueWords(const QString& words) {
  // Anchored at both ends, so a longer name that merely contains such words is not matched. "poly
  // module 24" captures "poly" and "24"; the first picks the translated pattern, the second fills
  // its %1.
  static const QRegularExpression unnamed(QStringLiteral("^(poly|common) module (\\d+)$"));
  const QRegularExpressionMatch module = unnamed.match(words);
  if (module.hasMatch()) {
    // Each phrase is written out as a literal because Qt's translation tools collect texts from
    // the source.
    const QString text = module.captured(1) == QLatin1String("poly")
                             ? QCoreApplication::translate("ValueWords", "poly module %1")
                             : QCoreApplication::translate("ValueWords", "common module %1");
    return text.arg(module.captured(2));
  }
  static const QRegularExpression numbered(QStringLiteral("^(Knob|knob|Morph) (\\d+)$"));
  const QRegularExpressionMatch match = numbered.match(words);
  if (match.hasMatch()) {
    const QString kind = match.captured(1);
    // "Knob 7" and "knob 7" share one translation, so both show a capital in English.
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
  // "CC 74" and a module's own name end up here.
  return words;
}

namespace {

// The place is taken by value, so translating it leaves the row's own words as they were.
QString PlaceShown(PlaceWords place) {
  place.module = ToLibraryText(TranslateValueWords(FromLibraryText(place.module)));
  place.parameter = ToLibraryText(TranslateValueWords(FromLibraryText(place.parameter)));
  return FromLibraryText(PlaceText(place));
}

}  // namespace

QString TranslateNote(const ChangeRow& row) {
  if (row.taking()) {
    // Both arguments go in with one arg call: a "%2" inside the first text is then not mistaken
    // for a placeholder.
    return QCoreApplication::translate("ValueWords", "%1 taken for %2")
        .arg(TranslateValueWords(FromLibraryText(row.taken)), PlaceShown(row.taken_for));
  }
  if (row.pair()) return TranslateReason(row.how);
  if (row.duplicate()) {
    return QCoreApplication::translate("ValueWords", "%1 left out: already used at %2")
        .arg(TranslateValueWords(FromLibraryText(row.left_out)), PlaceShown(row.first_use));
  }
  return {};
}

}  // namespace quillmere
