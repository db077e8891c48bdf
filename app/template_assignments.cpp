#include "template_assignments.h"

#include <memory>
#include <string>

#include "file_system.h"
#include "library_text.h"
#include "patch.h"

namespace quillmere {
namespace {

void AddRecord(const QString& path, const Patch& record, std::vector<TemplateAssignment>& out) {
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      for (int p = 0; p < kParameters; ++p) {
        const std::uint16_t knob = record.KnobMap[i][j][p];
        const std::uint16_t ctrl = record.CtrlMap[i][j][p];
        if (knob == NotSet && ctrl == NotSet) continue;
        out.push_back({path, true, i, j, FromLibraryText(record.ModuleName[i][j]), p, knob, ctrl});
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    const std::uint16_t knob = record.KnobSection2[s];
    const std::uint16_t ctrl = record.CtrlSection2[s];
    if (knob == NotSet && ctrl == NotSet) continue;
    out.push_back({path, true, kSection2, kSection2Module, QString(), s, knob, ctrl});
  }
}

}  // namespace

std::vector<TemplateAssignment> ReadTemplateAssignments(const QStringList& templates) {
  std::vector<TemplateAssignment> assignments;
  for (const QString& path : templates) {
    std::string bytes;
    if (SystemFileSystem().ReadFile(ToLibraryText(path), &bytes, nullptr, nullptr) !=
            ReadResult::kRead ||
        !IsValidPatchText(bytes)) {
      TemplateAssignment invalid;
      invalid.template_path = path;
      invalid.valid = false;
      assignments.push_back(invalid);
      continue;
    }
    auto record = std::make_unique<Patch>();
    record->ReadPatchText(bytes, true, true);
    AddRecord(path, *record, assignments);
  }
  return assignments;
}

}  // namespace quillmere
