/*
 * Writes one file of a run as a JSON object: either what its patch holds or why it could not be
 * shown. PatchJson walks the slots that ShownModules picks, Module lists the assigned parameters
 * of each, and Morphs does the same for the section-2 slots. Numbers that may be unset pass
 * through AddNumber, which makes the value and its words null together.
 */
#include "patch_json.h"

#include <nlohmann/json.hpp>

#include "module_set.h"
#include "patch.h"
#include "patch_table.h"

namespace quillmere {
namespace {

// Keys in the order they are set, so that every object reads alike.
using Json = nlohmann::ordered_json;

// `key` holds the number and `key`_text its words, both null when the number is not set.
void AddNumber(const std::string& key, std::uint16_t value, std::string (*words)(int),
               Json* object) {
  // `words` is called only for a set value, so NotSet itself never reaches it from here.
  const bool set = value != NotSet;
  (*object)[key] = set ? Json(value) : Json();
  (*object)[key + "_text"] = set ? Json(words(value)) : Json();
}

// A parameter or a morph: what names it, then its knob and controller.
Json Assignment(Json named, std::uint16_t knob, std::uint16_t controller) {
  // `named` is a copy that already holds the label keys, so the knob and controller keys follow
  // them in the output.
  AddNumber("knob", knob, KnobWords, &named);
  AddNumber("controller", controller, ControllerWords, &named);
  return named;
}

Json Module(const Patch& patch, const ModuleSlot& slot) {
  const std::uint16_t type = patch.ModuleType[slot.section][slot.index];
  Json module = {{"section", slot.section},
                 {"section_text", SectionWords(slot.section)},
                 {"index", slot.index}};
  AddNumber("type", type, ModuleTypeName, &module);
  module["name"] = patch.ModuleName[slot.section][slot.index];
  Json assignments = Json::array();
  for (int p = 0; p < kParameters; ++p) {
    const std::uint16_t knob = patch.KnobMap[slot.section][slot.index][p];
    const std::uint16_t controller = patch.CtrlMap[slot.section][slot.index][p];
    // One of the two is enough to list the parameter: knob 5 without a controller gives "knob": 5
    // and "controller": null.
    if (knob == NotSet && controller == NotSet) continue;
    // `type` can be NotSet here, because a slot is also shown for its name or assignments alone.
    assignments.push_back(Assignment(
        {{"parameter", p}, {"parameter_text", ParameterLabel(type, p)}}, knob, controller));
  }
  module["assignments"] = std::move(assignments);
  return module;
}

Json Morphs(const Patch& patch) {
  Json morphs = Json::array();
  for (int s = 0; s < kSection2Slots; ++s) {
    if (patch.KnobSection2[s] == NotSet && patch.CtrlSection2[s] == NotSet) continue;
    morphs.push_back(Assignment({{"morph", s}, {"morph_text", MorphWords(s)}},
                                patch.KnobSection2[s], patch.CtrlSection2[s]));
  }
  return morphs;
}

// Without the replace handler, dump would throw on a name that is not valid UTF-8.
std::string Text(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string PatchJson(const std::string& path, const Patch& patch) {
  // The null error is written out so that a reader can test this one key to tell a shown patch
  // from a FailureJson object.
  Json file = {{"path", path}, {"error", nullptr}};
  Json modules = Json::array();
  for (const ModuleSlot& slot : ShownModules(patch)) modules.push_back(Module(patch, slot));
  file["modules"] = std::move(modules);
  file["morphs"] = Morphs(patch);
  return Text(file);
}

std::string FailureJson(const std::string& path, const std::string& error) {
  return Text({{"path", path}, {"error", error}});
}

}  // namespace quillmere
