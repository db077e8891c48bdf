// The words a player knows for a place a map entry addresses and for the numbers it holds
// (module_set.h), made from a patch's record only when a report or a table asks for them.
#pragma once

#include <cstdint>
#include <string>

#include "change_report.h"

namespace quillmere {

class Patch;

// A place in words. A module parameter: the module's name, Printable, or for a module
// without one its section and index ("poly module 24"), so two unnamed modules differ; its
// type's name ("FilterF"), empty when the slot holds no module; the parameter's label
// ("frequency"). A section-2 slot: only `parameter`, the morph ("Morph 1").
struct PlaceWords {
  std::string module;
  std::string type;
  std::string parameter;
};

PlaceWords DescribePlace(const AssignmentPlace& place, const Patch& patch);

// A module as `PlaceWords::module` names it: its name, Printable, or "poly module 24".
std::string ModuleWords(const std::string& name, int section, int index);

// "VCF (FilterF) frequency", "poly module 24 (FilterF) frequency", "Morph 1".
std::string PlaceText(const PlaceWords& words);

// "knob" or "controller".
const char* KindWords(AssignmentKind kind);

// A value of `kind` on the panel or on MIDI: "Knob 7" for knob value 6, "CC 74"; NotSet
// gives "none".
std::string ValueWords(AssignmentKind kind, std::uint16_t value);

}  // namespace quillmere
