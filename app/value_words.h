// The library's words for a number, a morph and a module without a name ("none", "Knob 7",
// "Pedal", "Morph 2", "poly module 24") in the window's language; the instrument's own
// labels, the patches' names and "CC 74" stay as they are.
#pragma once

#include <QString>

namespace quillmere {

struct ChangeRow;

QString TranslateValueWords(const QString& words);

// The Note of a row that left a number out or took one, or of a pair (RowNote), in the
// window's language, the places named as TranslateValueWords names them; null for the others.
QString TranslateNote(const ChangeRow& row);

}  // namespace quillmere
