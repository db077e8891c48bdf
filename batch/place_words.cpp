/*
 * Puts an assignment's place and number into words for display. DescribePlace looks the module up
 * in the patch and fills the separate parts, which PlaceText joins into one phrase. No state is
 * kept between calls.
 */
#include "place_words.h"

#include "module_set.h"
#include "patch.h"
#include "printable.h"
#include "translatable.h"

namespace quillmere {

PlaceWords DescribePlace(const AssignmentPlace& place, const Patch& patch) {
  // Returns before `place.module` is used as an index, as this section has no module to look up;
  // the empty module makes PlaceText give the parameter alone.
  if (place.section == kSection2) return {{}, {}, MorphWords(place.parameter)};
  const std::uint16_t type = patch.ModuleType[place.section][place.module];
  const std::string& name = patch.ModuleName[place.section][place.module];
  PlaceWords words;
  words.module = ModuleWords(name, place.section, place.module);
  if (type != NotSet) words.type = ModuleTypeName(type);
  words.parameter = ParameterLabel(type, place.parameter);
  return words;
}

std::string ModuleWords(const std::string& name, int section, int index) {
  return name.empty() ? SectionWords(section) + " module " + std::to_string(index)
                      : Printable(name);
}

std::string PlaceText(const PlaceWords& words) {
  if (words.module.empty()) return words.parameter;
  std::string text = words.module;
  if (!words.type.empty()) text += " (" + words.type + ")";
  return text + " " + words.parameter;
}

const char* KindWords(AssignmentKind kind) {
  return kind == AssignmentKind::kKnob ? QUILLMERE_TRANSLATE_NOOP("Library", "knob")
                                       : QUILLMERE_TRANSLATE_NOOP("Library", "controller");
}

std::string ValueWords(AssignmentKind kind, std::uint16_t value) {
  // Tested before the kind, so that NotSet is never worded as a knob or controller number.
  if (value == NotSet) return "none";
  return kind == AssignmentKind::kKnob ? KnobWords(value) : ControllerWords(value);
}

}  // namespace quillmere
