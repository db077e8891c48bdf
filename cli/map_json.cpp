/*
 * Turns the collected controller map, its problems and the template coverage into JSON text.
 * NumberJson supplies the three keys that describe a number, and the builders for rows, problems,
 * coverage and single patches add their own keys to that object. LibraryJson assembles the one
 * document for a whole library, while PatchNumbersJson and PathsJson yield pieces for a caller
 * that puts the by-patch document together. All three finish in Text, so they share one compact
 * layout and one treatment of bad bytes. No state is kept between calls.
 */
#include "map_json.h"

#include <nlohmann/json.hpp>

#include "module_set.h"
#include "patch.h"
#include "place_words.h"

namespace quillmere {
namespace {

// Keys in the order they are set, so that every object reads alike.
using Json = nlohmann::ordered_json;

Json NumberJson(const MapNumber& number) {
  return {{"kind", KindWords(number.kind)}, {"value", number.value}, {"text", NumberWords(number)}};
}

// Null when the number breaks no rule of the instrument, else the words for the broken one.
// `broken` is read only after BreaksInstrumentRule returns true, so its starting value kClash does
// not show up for a number that breaks nothing.
Json ReservedJson(const MapNumber& number) {
  NumberProblem broken = NumberProblem::kClash;
  return BreaksInstrumentRule(number, &broken) ? Json(ProblemWords(broken)) : Json();
}

Json RowJson(const ControllerMap& map, const ControllerMap::Row& row) {
  Json json = NumberJson(row.number);
  json["patches"] = row.patches_using;
  // The complement of patches_using: with 40 patches in the map and 12 using the number, this is
  // 28.
  json["none"] = map.patch_count() - row.patches_using;
  json["clashes"] = row.clash_patches;
  json["reserved"] = ReservedJson(row.number);
  // Made an array up front, so that a number without uses gives [] and not null.
  Json drives = Json::array();
  for (const ControllerMap::Use& use : row.uses) {
    drives.push_back({{"what", use.driven}, {"patches", use.patches.size()}});
  }
  json["drives"] = std::move(drives);
  return json;
}

Json ProblemJson(const ProblemEntry& entry) {
  Json json = {{"path", entry.path}, {"problem", ProblemWords(entry.problem)}};
  // Adds kind, value and text after the two keys above. update overwrites a key that is already
  // there, so the two sets of names must stay distinct.
  json.update(NumberJson(entry.number));
  json["places"] = entry.places;
  json["message"] = entry.message;
  return json;
}

Json CoverageJson(const TemplateCoverage& coverage, const ControllerMap& map) {
  Json list = Json::array();
  for (const TemplateCoverage::Given& given : coverage.given()) {
    Json json = NumberJson(given.number);
    json["place"] = given.place;
    // A given number may come without a module type; both type keys are then null instead of left
    // out, so each object has the same keys.
    const bool typed = given.type != NotSet;
    json["type"] = typed ? Json(given.type) : Json();
    json["type_text"] = typed ? Json(ModuleTypeName(given.type)) : Json();
    json["lands"] = given.lands;
    json["no_module"] = given.no_module;
    Json missed = Json::array();
    // `missed` holds patch indices, not paths, so the coverage and the map must number their
    // patches alike.
    for (const std::uint32_t patch : given.missed) missed.push_back(map.path(patch));
    json["missed"] = std::move(missed);
    list.push_back(std::move(json));
  }
  return list;
}

std::string Text(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string LibraryJson(const ControllerMap& map, const std::vector<ProblemEntry>& problems,
                        const std::vector<std::string>& failed, const TemplateCoverage* coverage) {
  Json numbers = Json::array();
  for (const ControllerMap::Row& row : map.Rows()) numbers.push_back(RowJson(map, row));
  Json problem_list = Json::array();
  for (const ProblemEntry& entry : problems) problem_list.push_back(ProblemJson(entry));
  const Json document = {{"patches", map.patch_count()},
                         {"failed", failed},
                         {"numbers", std::move(numbers)},
                         {"problems", std::move(problem_list)},
                         {"coverage", coverage ? CoverageJson(*coverage, map) : Json()}};
  return Text(document);
}

std::string PatchNumbersJson(const std::string& path, const Patch& patch,
                             const std::vector<NumberPlaces>& numbers) {
  Json list = Json::array();
  for (const NumberPlaces& use : numbers) {
    Json json = NumberJson(use.number);
    Json drives = Json::array();
    for (const AssignmentPlace& place : use.places) {
      const PlaceWords words = DescribePlace(place, patch);
      drives.push_back({{"module", words.module},
                        {"type", words.type},
                        {"parameter", words.parameter},
                        {"text", PlaceText(words)}});
    }
    json["drives"] = std::move(drives);
    list.push_back(std::move(json));
  }
  Json problems = Json::array();
  // The problems are worked out from the same numbers listed above, so both parts of the object
  // describe one state of the patch.
  for (const PatchProblem& problem : ProblemsOf(numbers)) {
    problems.push_back(ProblemJson(DescribeProblem(path, problem, patch)));
  }
  return Text({{"path", path}, {"numbers", std::move(list)}, {"problems", std::move(problems)}});
}

// No failed path gives [], which still fits where the closing document expects an array.
std::string PathsJson(const std::vector<std::string>& paths) { return Text(Json(paths)); }

}  // namespace quillmere
