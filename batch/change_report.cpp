#include "change_report.h"

#include <memory>
#include <string>

#include "patch.h"
#include "transfer_trace.h"

namespace quillmere {
namespace {

constexpr AssignmentKind kKindsInFileOrder[] = {AssignmentKind::kKnob, AssignmentKind::kCtrl};

std::uint16_t ValueAt(const Patch& patch, AssignmentKind kind, const AssignmentPlace& place) {
  const bool knob = kind == AssignmentKind::kKnob;
  if (place.section == kSection2) {
    return knob ? patch.KnobSection2[place.parameter] : patch.CtrlSection2[place.parameter];
  }
  return knob ? patch.KnobMap[place.section][place.module][place.parameter]
              : patch.CtrlMap[place.section][place.module][place.parameter];
}

// Every place of one kind, in the order the block writer visits them.
template <typename Visit>
void ForEachPlace(Visit visit) {
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      for (int p = 0; p < kParameters; ++p) visit(AssignmentPlace{i, j, p});
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) visit(AssignmentPlace{kSection2, kSection2Module, s});
}

// The maps as a reader finds them in `bytes`; nothing else of the record is filled.
std::unique_ptr<Patch> ReadMaps(std::string_view bytes) {
  auto patch = std::make_unique<Patch>();
  patch->ReadKnobMapText(bytes);
  patch->ReadCtrlMapText(bytes);
  return patch;
}

AssignmentPlace FirstUse(const Patch& blocks, AssignmentKind kind, std::uint16_t value) {
  AssignmentPlace first;
  bool found = false;
  ForEachPlace([&](const AssignmentPlace& place) {
    if (!found && ValueAt(blocks, kind, place) == value) {
      first = place;
      found = true;
    }
  });
  return first;
}

}  // namespace

AssignmentPlace PlaceAt(int place) {
  if (place >= kModulePlaces) return {kSection2, kSection2Module, place - kModulePlaces};
  return {place / (kModules * kParameters), place / kParameters % kModules, place % kParameters};
}

ChangeReport BuildChangeReport(std::string_view file_bytes, std::string_view rewritten,
                               const Patch& merged, const TransferTrace* trace) {
  // The blocks alone tell what the first-occurrence rule dropped; the whole rewritten file
  // tells what a reader will find in it afterwards.
  std::string blocks_text;
  merged.WriteKnobMap(&blocks_text);
  merged.WriteCtrlMap(&blocks_text);
  const auto before = ReadMaps(file_bytes);
  const auto after = ReadMaps(rewritten);
  const auto blocks = ReadMaps(blocks_text);
  ChangeReport report;
  if (trace != nullptr) {
    for (const TakenNumber& taken : trace->taken) {
      report.taken.push_back({taken.knob ? AssignmentKind::kKnob : AssignmentKind::kCtrl,
                              PlaceAt(taken.from), taken.value, PlaceAt(taken.by)});
    }
  }
  for (const AssignmentKind kind : kKindsInFileOrder) {
    ForEachPlace([&](const AssignmentPlace& place) {
      const std::uint16_t old_value = ValueAt(*before, kind, place);
      const std::uint16_t new_value = ValueAt(*after, kind, place);
      if (old_value != new_value) report.changes.push_back({kind, place, old_value, new_value});
      const std::uint16_t value = ValueAt(merged, kind, place);
      if (value != NotSet && ValueAt(*blocks, kind, place) != value) {
        report.dropped.push_back({kind, place, value, FirstUse(*blocks, kind, value)});
      }
    });
  }
  return report;
}

}  // namespace quillmere
