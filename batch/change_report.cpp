#include "change_report.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "patch.h"
#include "transfer_trace.h"

namespace quillmere {
namespace {

constexpr AssignmentKind kKindsInFileOrder[] = {AssignmentKind::kKnob, AssignmentKind::kCtrl};

// The numbers of one kind in a record, by the place a transfer trace numbers them: the
// order the block writer visits them in.
struct Numbers {
  Numbers(const Patch& patch, AssignmentKind kind)
      : map(kind == AssignmentKind::kKnob ? &patch.KnobMap[0][0][0] : &patch.CtrlMap[0][0][0]),
        section2(kind == AssignmentKind::kKnob ? patch.KnobSection2 : patch.CtrlSection2) {}

  std::uint16_t operator[](int place) const {
    return place < kModulePlaces ? map[place] : section2[place - kModulePlaces];
  }

  const std::uint16_t* map;
  const std::uint16_t* section2;
};

// Module places are passed over a run at a time where nothing differs, as in most of a map.
constexpr int kRun = 64;
static_assert(kModulePlaces % kRun == 0);

bool SameRun(const Numbers& one, const Numbers& other, int run) {
  return std::equal(one.map + run, one.map + run + kRun, other.map + run);
}

// The maps as a reader finds them in `bytes`; nothing else of the record is filled.
std::unique_ptr<Patch> ReadMaps(std::string_view bytes) {
  auto patch = std::make_unique<Patch>();
  patch->ReadKnobMapText(bytes);
  patch->ReadCtrlMapText(bytes);
  return patch;
}

// Where each number first stands in the blocks, in writing order.
std::map<std::uint16_t, AssignmentPlace> FirstUses(const Numbers& blocks) {
  std::map<std::uint16_t, AssignmentPlace> first;
  for (int place = 0; place < kMapPlaces; ++place) {
    if (blocks[place] != NotSet) first.emplace(blocks[place], PlaceAt(place));
  }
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
    const Numbers old_numbers(*before, kind);
    const Numbers new_numbers(*after, kind);
    const Numbers merged_numbers(merged, kind);
    const Numbers written(*blocks, kind);
    std::optional<std::map<std::uint16_t, AssignmentPlace>> first_uses;  // once one is dropped
    const auto visit = [&](int place) {
      if (old_numbers[place] != new_numbers[place]) {
        report.changes.push_back({kind, PlaceAt(place), old_numbers[place], new_numbers[place]});
      }
      const std::uint16_t value = merged_numbers[place];
      if (value == NotSet || written[place] == value) return;
      if (!first_uses) first_uses = FirstUses(written);
      const auto first = first_uses->find(value);
      report.dropped.push_back({kind, PlaceAt(place), value,
                                first != first_uses->end() ? first->second : AssignmentPlace()});
    };
    for (int run = 0; run < kModulePlaces; run += kRun) {
      if (SameRun(old_numbers, new_numbers, run) && SameRun(merged_numbers, written, run)) continue;
      for (int place = run; place < run + kRun; ++place) visit(place);
    }
    for (int place = kModulePlaces; place < kMapPlaces; ++place) visit(place);
  }
  return report;
}

}  // namespace quillmere
