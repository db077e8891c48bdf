/*
 * Finds what a set of templates would reach by running the transfer on a scratch record for each
 * patch and then looking for the templates' numbers in it. The constructor lists those numbers and
 * prepares the templates; Add refills the scratch record with a patch's modules, assigns to it and
 * updates the tallies, and CoverageText words one tally. Add calls on one object share that record
 * and the tallies, so they must not overlap.
 */
#include "template_coverage.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "module_set.h"
#include "place_words.h"
#include "prepared_template.h"
#include "template_set.h"

namespace quillmere {
namespace {

std::vector<TemplateCoverage::Given> GivenNumbers(const std::vector<CoverageTemplate>& templates) {
  std::map<MapNumber, TemplateCoverage::Given> given;
  for (const CoverageTemplate& each : templates) {
    const Patch* source = each.record.get();
    for (const NumberPlaces& use : PatchNumbers(*source)) {
      // front() relies on a number having at least one place; when it has several, the first one
      // names the entry.
      const AssignmentPlace& place = use.places.front();
      const PlaceWords words = DescribePlace(place, *source);
      TemplateCoverage::Given entry;
      entry.number = use.number;
      entry.place = words.module.empty() ? words.parameter : words.module + ' ' + words.parameter;
      // A section-2 place has no module to look up, so its type stays NotSet, which later keeps it
      // out of no_module.
      if (place.section != kSection2) entry.type = source->ModuleType[place.section][place.module];
      // Assignment replaces the entry of an earlier template; emplace would keep the first one
      // instead.
      given[use.number] = std::move(entry);
    }
  }
  std::vector<TemplateCoverage::Given> list;
  for (auto& [number, entry] : given) list.push_back(std::move(entry));
  return list;
}

// Whether `value` stands anywhere in one kind's maps.
bool Holds(const std::uint16_t (&map)[kSections][kModules][kParameters],
           const std::uint16_t (&section2)[kSection2Slots], std::uint16_t value) {
  // The array is one contiguous block, so a single scan covers all three dimensions. `value` must
  // not be NotSet, which would match an empty slot.
  const std::uint16_t* first = &map[0][0][0];
  return std::find(first, first + kSections * kModules * kParameters, value) !=
             first + kSections * kModules * kParameters ||
         std::find(std::begin(section2), std::end(section2), value) != std::end(section2);
}

bool HasType(const Patch& patch, std::uint16_t type) {
  const std::uint16_t* first = &patch.ModuleType[0][0];
  return std::find(first, first + kSections * kModules, type) != first + kSections * kModules;
}

}  // namespace

TemplateCoverage::TemplateCoverage(const std::vector<CoverageTemplate>& templates, MatchRule rule)
    : rule_(rule), probe_(std::make_unique<Patch>()), given_(GivenNumbers(templates)) {
  std::vector<PreparedTemplate> prepared;
  prepared.reserve(templates.size());
  for (const CoverageTemplate& source : templates) {
    prepared.emplace_back(*source.record, &source.roles);
  }
  templates_ = std::make_unique<TemplateSet>(std::move(prepared));
}

// Defined here because the header only declares TemplateSet, and unique_ptr needs the complete
// type to delete it.
TemplateCoverage::~TemplateCoverage() = default;

void TemplateCoverage::Add(const Patch& patch, std::string_view file_bytes) {
  Patch& probe = *probe_;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      probe.ModuleType[i][j] = patch.ModuleType[i][j];
      probe.ModuleName[i][j] = patch.ModuleName[i][j];
    }
  }
  // Clears what the previous Add assigned; a number left over would be found below and counted as
  // landing in this patch too.
  std::fill(&probe.CtrlMap[0][0][0], &probe.CtrlMap[0][0][0] + kSections * kModules * kParameters,
            NotSet);
  std::fill(&probe.KnobMap[0][0][0], &probe.KnobMap[0][0][0] + kSections * kModules * kParameters,
            NotSet);
  std::fill(std::begin(probe.CtrlSection2), std::end(probe.CtrlSection2), NotSet);
  std::fill(std::begin(probe.KnobSection2), std::end(probe.KnobSection2), NotSet);
  probe.CtrlChanged = 0;
  probe.KnobChanged = 0;
  // The probe has the patch's modules, so the patch's cables give the probe's roles.
  const TargetRoles roles(patch, file_bytes);
  templates_->AssignTo(probe, true, true, rule_, nullptr, nullptr, &roles);

  // Numbers start at 0, so the first patch added is 0 in `missed`.
  const auto patch_number = static_cast<std::uint32_t>(patch_count_++);
  for (Given& entry : given_) {
    const bool lands = entry.number.kind == AssignmentKind::kKnob
                           ? Holds(probe.KnobMap, probe.KnobSection2, entry.number.value)
                           : Holds(probe.CtrlMap, probe.CtrlSection2, entry.number.value);
    if (lands) {
      ++entry.lands;
      continue;
    }
    entry.missed.push_back(patch_number);
    if (entry.type != NotSet && !HasType(patch, entry.type)) ++entry.no_module;
  }
}

std::string CoverageText(const TemplateCoverage::Given& given, std::size_t patch_count) {
  std::string text = NumberWords(given.number) + " (" + given.place + "): lands in " +
                     CountText(given.lands) + " of " + CountText(patch_count);
  if (given.type == NotSet) return text;
  const std::string type = ModuleTypeName(given.type);
  if (given.no_module > 0) text += "; no " + type + " in " + CountText(given.no_module);
  // Add raises no_module only together with a new `missed` entry, so this cannot wrap below zero.
  // With 10 patches, 6 landing and 3 without the type, `missed` holds 4 and 1 is left.
  const std::size_t other_name = given.missed.size() - given.no_module;
  if (other_name > 0) text += "; " + type + " unmatched in " + CountText(other_name);
  return text;
}

}  // namespace quillmere
