// The library's words for a number and for a morph ("none", "Knob 7", "Pedal", "Morph 2") in
// the window's language; the instrument's own labels and "CC 74" stay as they are.
#pragma once

#include <QString>

namespace quillmere {

QString TranslateValueWords(const QString& words);

}  // namespace quillmere
