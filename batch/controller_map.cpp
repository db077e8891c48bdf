/*
 * Gathers the knob and controller numbers a patch's maps hold, finds those that clash or break the
 * instrument's rule, and tallies their use over many patches. PatchNumbers flattens the maps into
 * entries, sorts them and groups them by number; ProblemsOf goes through those groups and returns
 * pointers into them. ControllerMap::Add takes both results for one patch and adds them to its
 * running counts, which Rows copies out in display order.
 */
#include "controller_map.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

#include "module_set.h"
#include "patch.h"
#include "place_words.h"

namespace quillmere {
namespace {

using Entry = std::pair<std::uint16_t, AssignmentPlace>;

// Modules whose rows one comparison passes over when none holds a number.
constexpr int kGroupModules = 8;
// CollectEntries reads each group in full, so a remainder would take it past the section's last
// module.
static_assert(kModules % kGroupModules == 0, "a section is whole groups");

// `count` may be at most kGroupModules * kParameters, the length of the array compared against.
bool AllNotSet(const std::uint16_t* values, std::size_t count) {
  static const std::vector<std::uint16_t> kNotSet(kGroupModules * kParameters, NotSet);
  return std::memcmp(values, kNotSet.data(), count * sizeof *values) == 0;
}

// Each set value of one kind's maps, module parameters in section, module and parameter
// order, then the morphs.
void CollectEntries(const std::uint16_t (&map)[kSections][kModules][kParameters],
                    const std::uint16_t (&section2)[kSection2Slots], std::vector<Entry>* entries) {
  entries->clear();
  // Nearly all of a map is NotSet: one comparison tells for eight modules' rows, one more
  // for each row of a group that holds a number, and only such a row is read value by value.
  for (int i = 0; i < kSections; ++i) {
    for (int group = 0; group < kModules; group += kGroupModules) {
      // The rows of a section lie back to back, so a pointer to the group's first row reaches the
      // values of all eight.
      if (AllNotSet(map[i][group], kGroupModules * kParameters)) continue;
      for (int j = group; j < group + kGroupModules; ++j) {
        if (AllNotSet(map[i][j], kParameters)) continue;
        for (int p = 0; p < kParameters; ++p) {
          if (map[i][j][p] != NotSet) entries->push_back({map[i][j][p], {i, j, p}});
        }
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    if (section2[s] != NotSet) entries->push_back({section2[s], {kSection2, kSection2Module, s}});
  }
}

void AppendNumbers(AssignmentKind kind, std::vector<Entry>* entries,
                   std::vector<NumberPlaces>* numbers) {
  // By value, each value's places in the order collected, which is the places' own order.
  std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) {
    // No two entries of one kind share a place, so the order is total and the sort need not be
    // stable.
    return std::tie(a.first, a.second.section, a.second.module, a.second.parameter) <
           std::tie(b.first, b.second.section, b.second.module, b.second.parameter);
  });
  for (const auto& [value, place] : *entries) {
    // The kind is compared too because both kinds go into one list: if the last knob is 7 and the
    // first controller is 7, the value alone would join them. Entries 7, 7, 9 of one kind give two
    // groups, the first with two places.
    if (numbers->empty() || numbers->back().number.kind != kind ||
        numbers->back().number.value != value) {
      numbers->push_back({{kind, value}, {}});
    }
    numbers->back().places.push_back(place);
  }
}

// What DrivenWords depends on, as one number: the module type and the parameter, or the
// morph past every type.
std::uint32_t DrivenKey(const AssignmentPlace& place, const Patch& patch) {
  const std::uint32_t type =
      place.section == kSection2 ? 0x10000u : patch.ModuleType[place.section][place.module];
  // The parameter keeps to the low eight bits, below the type: type 5 with parameter 3 gives
  // 0x503, and morph slot 2 gives 0x1000002.
  return (type << 8) | static_cast<std::uint32_t>(place.parameter & 0xff);
}

std::string PlacesText(const std::vector<AssignmentPlace>& places, const Patch& patch) {
  std::string text;
  for (std::size_t k = 0; k < places.size(); ++k) {
    // Two places read "A and B", three "A, B and C".
    if (k > 0) text += k + 1 == places.size() ? " and " : ", ";
    text += PlaceText(DescribePlace(places[k], patch));
  }
  return text;
}

}  // namespace

bool operator<(const MapNumber& a, const MapNumber& b) {
  // False sorts before true, so knobs come first and then values rise, the same order PatchNumbers
  // returns.
  return std::make_tuple(a.kind != AssignmentKind::kKnob, a.value) <
         std::make_tuple(b.kind != AssignmentKind::kKnob, b.value);
}

bool operator==(const MapNumber& a, const MapNumber& b) {
  return a.kind == b.kind && a.value == b.value;
}

std::string NumberWords(const MapNumber& number) { return ValueWords(number.kind, number.value); }

std::vector<NumberPlaces> PatchNumbers(const Patch& patch) {
  // Room for what most patches set, so that collecting seldom grows them.
  std::vector<Entry> knobs;
  std::vector<Entry> controllers;
  knobs.reserve(kParameters);
  controllers.reserve(kParameters * 2);
  CollectEntries(patch.KnobMap, patch.KnobSection2, &knobs);
  CollectEntries(patch.CtrlMap, patch.CtrlSection2, &controllers);
  std::vector<NumberPlaces> numbers;
  numbers.reserve(knobs.size() + controllers.size());  // at most a number a place
  AppendNumbers(AssignmentKind::kKnob, &knobs, &numbers);
  AppendNumbers(AssignmentKind::kCtrl, &controllers, &numbers);
  return numbers;
}

// Names the module's type and not the module, so one parameter of two modules of a type reads the
// same. It must depend on nothing DrivenKey leaves out, since Add keeps the words of the first
// place seen with a key.
std::string DrivenWords(const AssignmentPlace& place, const Patch& patch) {
  const PlaceWords words = DescribePlace(place, patch);
  return words.type.empty() ? words.parameter : words.type + ' ' + words.parameter;
}

// `problem` is written even when the result is false, so it means something only after true: a
// knob that is on the panel still leaves kNotOnPanel there.
bool BreaksInstrumentRule(const MapNumber& number, NumberProblem* problem) {
  const int value = number.value;
  if (number.kind == AssignmentKind::kKnob) {
    *problem = NumberProblem::kNotOnPanel;
    return !IsPanelKnob(value);
  }
  *problem =
      value == kBankSelectController ? NumberProblem::kBankSelect : NumberProblem::kNotOffered;
  return !IsOfferedController(value);
}

// Each problem points at an element of `numbers`, which must outlive the result and not be resized
// meanwhile. One number can give two problems, its clash first: a controller that is not offered
// and sits at two places is listed twice.
std::vector<PatchProblem> ProblemsOf(const std::vector<NumberPlaces>& numbers) {
  std::vector<PatchProblem> problems;
  for (const NumberPlaces& use : numbers) {
    if (use.places.size() > 1) problems.push_back({NumberProblem::kClash, &use});
    NumberProblem broken = NumberProblem::kClash;
    if (BreaksInstrumentRule(use.number, &broken)) problems.push_back({broken, &use});
  }
  return problems;
}

std::string ProblemText(const PatchProblem& problem, const Patch& patch) {
  const std::string number = NumberWords(problem.use->number);
  const std::string places = PlacesText(problem.use->places, patch);
  switch (problem.problem) {
    case NumberProblem::kClash:
      return number + " drives " + places;
    case NumberProblem::kBankSelect:
      return number + " is the bank select, not offered for assignment: " + places;
    case NumberProblem::kNotOffered:
      return number + " is above 120, not offered for assignment: " + places;
    case NumberProblem::kNotOnPanel:
      return number + " is not a knob of the panel: " + places;
  }
  return number;  // not reached: every problem is named above
}

ProblemEntry DescribeProblem(const std::string& path, const PatchProblem& problem,
                             const Patch& patch) {
  ProblemEntry entry{path, problem.problem, problem.use->number, {}, ProblemText(problem, patch)};
  for (const AssignmentPlace& place : problem.use->places) {
    entry.places.push_back(PlaceText(DescribePlace(place, patch)));
  }
  return entry;
}

const char* ProblemWords(NumberProblem problem) {
  switch (problem) {
    case NumberProblem::kClash:
      return "clash";
    case NumberProblem::kBankSelect:
      return "bank select";
    case NumberProblem::kNotOffered:
      return "not offered";
    case NumberProblem::kNotOnPanel:
      return "not on the panel";
  }
  return "";  // not reached: every problem is named above
}

std::string CountText(std::size_t count) {
  std::string digits = std::to_string(count);
  // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
  // then 1,234,567, while 999 has no more than three digits and stays as it is.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Each call counts as a new patch, even for a path added before. `numbers` should hold a number
// once, as PatchNumbers gives it, or the patch would be counted twice for it.
void ControllerMap::Add(const std::string& path, const Patch& patch,
                        const std::vector<NumberPlaces>& numbers,
                        const std::vector<PatchProblem>& problems) {
  const auto patch_number = static_cast<std::uint32_t>(paths_.size());
  paths_.push_back(path);
  for (const NumberPlaces& use : numbers) {
    Counts& counts = counts_[use.number];
    ++counts.patches_using;
    if (use.places.size() > 1) ++counts.clash_patches;
    for (const AssignmentPlace& place : use.places) {
      const std::uint32_t key = DrivenKey(place, patch);
      // `keys` and `uses` run in parallel: the index of a key is the index of its use, so both
      // must grow together.
      const auto at = static_cast<std::size_t>(
          std::find(counts.keys.begin(), counts.keys.end(), key) - counts.keys.begin());
      if (at == counts.keys.size()) {
        counts.keys.push_back(key);
        counts.uses.push_back({DrivenWords(place, patch), {}});
      }
      // Taken only after the push_back above, which may move the elements.
      Use* const found = &counts.uses[at];
      // A patch that drives the same parameter of two modules counts once for it.
      if (found->patches.empty() || found->patches.back() != patch_number) {
        // Patch numbers only rise from call to call, so looking at the last one is enough to tell
        // whether this patch is listed already.
        found->patches.push_back(patch_number);
      }
    }
  }
  // Flags first, counts after, so that a patch with three clashes and one bank select adds one to
  // each of the two kinds, not three and one.
  bool seen[kProblemKinds] = {};
  for (const PatchProblem& problem : problems) {
    seen[static_cast<std::size_t>(problem.problem)] = true;
  }
  for (std::size_t k = 0; k < kProblemKinds; ++k) {
    if (seen[k]) ++problem_patches_[k];
  }
}

std::vector<ControllerMap::Row> ControllerMap::Rows() const {
  std::vector<Row> rows;
  rows.reserve(counts_.size());
  for (const auto& [number, counts] : counts_) {
    // The uses are copied before sorting; reordering those in `counts_` would break their match
    // with `keys`, which later calls of Add rely on.
    Row row{number, counts.uses, counts.patches_using, counts.clash_patches};
    std::stable_sort(row.uses.begin(), row.uses.end(), [](const Use& a, const Use& b) {
      // The uses found in the most patches come first, and equal counts go by their words.
      if (a.patches.size() != b.patches.size()) return a.patches.size() > b.patches.size();
      return a.driven < b.driven;
    });
    rows.push_back(std::move(row));
  }
  return rows;
}

std::size_t ControllerMap::problem_patches(NumberProblem problem) const {
  return problem_patches_[static_cast<std::size_t>(problem)];
}

}  // namespace quillmere
