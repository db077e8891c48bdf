#include "change_report_text.h"

#include "change_report.h"
#include "patch.h"

namespace quillmere {
namespace {

const char* KindName(AssignmentKind kind) {
  return kind == AssignmentKind::kKnob ? "knob" : "controller";
}

// Padded so that the places of knob and controller lines start in one column.
std::string PaddedKindName(AssignmentKind kind) {
  std::string name = KindName(kind);
  return name + std::string(sizeof("controller") - name.size(), ' ');
}

std::string ValueText(std::uint16_t value) {
  return value == NotSet ? "none" : std::to_string(value);
}

// "section 0 module 3 "Osc A" parameter 2", or "section-2 slot 1".
std::string PlaceText(const AssignmentPlace& place, const Patch& target) {
  if (place.section == kSection2) return "section-2 slot " + std::to_string(place.parameter);
  std::string text =
      "section " + std::to_string(place.section) + " module " + std::to_string(place.module);
  const std::string& name = target.ModuleName[place.section][place.module];
  if (!name.empty()) text += " \"" + name + "\"";
  return text + " parameter " + std::to_string(place.parameter);
}

}  // namespace

std::string FormatChangeReport(const std::string& path, const ChangeReport& report,
                               const Patch& target) {
  std::string text = path + "\n";
  for (const AssignmentChange& change : report.changes) {
    text += "  " + PaddedKindName(change.kind) + PlaceText(change.place, target) + ": " +
            ValueText(change.old_value) + " -> " + ValueText(change.new_value) + "\n";
  }
  for (const DroppedDuplicate& dropped : report.dropped) {
    text += std::string("  duplicate ") + KindName(dropped.kind) + " " + ValueText(dropped.value) +
            " left out at " + PlaceText(dropped.place, target) + ": already used at " +
            PlaceText(dropped.first_use, target) + "\n";
  }
  if (report.changes.empty() && report.dropped.empty()) text += "  no changes\n";
  return text;
}

}  // namespace quillmere
