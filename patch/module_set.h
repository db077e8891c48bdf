// The Nord Modular's module set, and the words a player knows for the numbers of a patch's
// map entries. Every function makes text only when called, from a table built into the
// program (patch/module_set/*.tsv); a number it does not know is shown as a number, never
// refused.
#pragma once

#include <string>

namespace quillmere {

// The type's name as the instrument's editor shows it ("FilterF" for 92); an unknown type
// gives its number ("200").
std::string ModuleTypeName(int type);

// The label of a type's parameter, by its 0-based index ("frequency" for type 92, 0); an
// index past the type's last parameter, or of an unknown type, gives "parameter 21".
std::string ParameterLabel(int type, int parameter);

// A knob map entry's value on the panel: 0 to 17 "Knob 1" to "Knob 18", 19 "Pedal", 20
// "After touch", 22 "On/off switch"; any other "knob 23".
std::string KnobWords(int knob);
// Whether the panel has the knob: the values KnobWords names by their place.
bool IsPanelKnob(int knob);

// A controller map entry's value, the MIDI control change number: "CC 74".
std::string ControllerWords(int controller);
// Whether the instrument offers the controller for assignment: 0 to 31 and 33 to 120. 32
// is its bank select; those above 120 are MIDI's channel mode messages.
bool IsOfferedController(int controller);
inline constexpr int kBankSelectController = 32;

// A section-2 entry's parameter field, which names a morph: 0 to 3 "Morph 1" to "Morph 4";
// any other "morph 5".
std::string MorphWords(int morph);

// A module section: 0 "common", 1 "poly" (the voice area); any other "section 2".
std::string SectionWords(int section);

}  // namespace quillmere
