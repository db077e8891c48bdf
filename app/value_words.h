// The library's words for a number and for a morph ("none", "Knob 7", "Pedal", "Morph 2") in
// the window's language; the instrument's own labels and "CC 74" stay as they are.
#pragma once

#include <QString>

namespace quillmere {

struct ChangeRow;

QString TranslateValueWords(const QString& words);

// The Note of a row that left a number out or took one (RowNote) in the window's language,
// the places named as TranslateValueWords names their parameters; null for the others.
QString TranslateNote(const ChangeRow& row);

}  // namespace quillmere
