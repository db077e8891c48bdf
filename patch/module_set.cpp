/*
 * Turns the numbers of module types, parameters, knobs, controllers, morphs and sections into
 * words, and tests which knob and controller numbers are accepted. Type and parameter names come
 * from linear searches of the included tables, where the first match wins; the rest is worked out
 * from the number. A number with no name still yields text containing it, so callers get no error
 * to handle.
 */
#include "module_set.h"

#include <algorithm>
#include <iterator>

#include "patch.h"

namespace quillmere {
namespace {

struct ModuleTypeRow {
  int type;
  const char* name;
};

struct ParameterRow {
  int type;
  int parameter;
  const char* label;
};

#include "module_set_table.inc"

constexpr int kPanelKnobs = 18;
constexpr int kPedal = 19;
constexpr int kAfterTouch = 20;
constexpr int kOnOffSwitch = 22;

std::string Numbered(const char* word, int number) {
  return std::string(word) + ' ' + std::to_string(number);
}

}  // namespace

std::string ModuleTypeName(int type) {
  const auto* row = std::find_if(std::begin(kTypeRows), std::end(kTypeRows),
                                 [type](const ModuleTypeRow& r) { return r.type == type; });
  return row != std::end(kTypeRows) ? row->name : std::to_string(type);
}

std::string ParameterLabel(int type, int parameter) {
  const auto* row = std::find_if(std::begin(kParameterRows), std::end(kParameterRows),
                                 [type, parameter](const ParameterRow& r) {
                                   return r.type == type && r.parameter == parameter;
                                 });
  return row != std::end(kParameterRows) ? row->label : Numbered("parameter", parameter);
}

std::string KnobWords(int knob) {
  // Knobs count from 0 but read from 1: 17 gives "Knob 18", while 18, which has no name, falls to
  // the default as "knob 18". Only the capital tells them apart.
  if (knob >= 0 && knob < kPanelKnobs) return Numbered("Knob", knob + 1);
  switch (knob) {
    case kPedal:
      return "Pedal";
    case kAfterTouch:
      return "After touch";
    case kOnOffSwitch:
      return "On/off switch";
    default:
      return Numbered("knob", knob);
  }
}

// Accepts just the numbers KnobWords names, so a knob added there must be added here too; 18 and
// 21 are refused.
bool IsPanelKnob(int knob) {
  return (knob >= 0 && knob < kPanelKnobs) || knob == kPedal || knob == kAfterTouch ||
         knob == kOnOffSwitch;
}

std::string ControllerWords(int controller) { return Numbered("CC", controller); }

bool IsOfferedController(int controller) {
  constexpr int kLastOffered = 120;
  return controller >= 0 && controller <= kLastOffered && controller != kBankSelectController;
}

std::string MorphWords(int morph) {
  // As with knobs, the capital marks a valid morph counted from 1; an out-of-range one keeps its
  // raw number.
  if (morph >= 0 && morph < kSection2Slots) return Numbered("Morph", morph + 1);
  return Numbered("morph", morph);
}

std::string SectionWords(int section) {
  switch (section) {
    case 0:
      return "common";
    case 1:
      return "poly";
    default:
      return Numbered("section", section);
  }
}

}  // namespace quillmere
