/*
 * Turns template paths into flat rows for display. Each path goes through file reading, then
 * parsing into a fresh Patch, then a walk over its places, which appends rows to one shared
 * vector. A file that can't be read or is not valid contributes a single marker row, and the loop
 * goes on with the next path.
 */
#include "template_assignments.h"

#include <memory>
#include <string>

#include "file_system.h"
#include "library_text.h"
#include "module_roles.h"
#include "module_set.h"
#include "patch.h"
#include "place_words.h"
#include "template_file.h"

namespace quillmere {
namespace {

QString Words(std::uint16_t value, std::string (*words)(int)) {
  // NotSet never reaches the word functions; it becomes an empty string, which readers take as
  // "none assigned".
  return value == NotSet ? QString() : QString::fromStdString(words(value));
}

void AddPlace(const QString& path, const Patch& record, const AssignmentPlace& place,
              ModuleRole role, std::uint16_t knob, std::uint16_t ctrl,
              std::vector<TemplateAssignment>& out) {
  // Either number alone is enough for a row: with a knob set and the controller NotSet, the row
  // has an empty controller text.
  if (knob == NotSet && ctrl == NotSet) return;
  const PlaceWords words = DescribePlace(place, record);
  out.push_back({path, true, QString::fromStdString(words.module),
                 QString::fromStdString(words.type), QString::fromStdString(RoleWords(role)),
                 QString::fromStdString(words.parameter), Words(knob, KnobWords),
                 Words(ctrl, ControllerWords)});
}

void AddRecord(const QString& path, const Patch& record, const ModuleRoles& roles,
               std::vector<TemplateAssignment>& out) {
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      for (int p = 0; p < kParameters; ++p) {
        AddPlace(path, record, {i, j, p}, roles.at[i][j], record.KnobMap[i][j][p],
                 record.CtrlMap[i][j][p], out);
      }
    }
  }
  // These slots have no module behind them, hence the fixed section and module indexes and no
  // role.
  for (int s = 0; s < kSection2Slots; ++s) {
    AddPlace(path, record, {kSection2, kSection2Module, s}, ModuleRole::kNone,
             record.KnobSection2[s], record.CtrlSection2[s], out);
  }
}

}  // namespace

std::vector<TemplateAssignment> ReadTemplateAssignments(const QStringList& templates) {
  std::vector<TemplateAssignment> assignments;
  for (const QString& path : templates) {
    std::string bytes;
    std::string reason;
    if (!ReadTemplateFile(SystemFileSystem(), ToLibraryText(path), &bytes, &reason)) {
      TemplateAssignment invalid;
      invalid.template_path = path;
      invalid.valid = false;
      assignments.push_back(invalid);
      continue;
    }
    // A new record for each template, so no assignment carries over from the file before.
    auto record = std::make_unique<Patch>();
    record->ReadPatchText(bytes, true, true);
    AddRecord(path, *record, ReadRoles(*record, bytes), assignments);
  }
  return assignments;
}

}  // namespace quillmere
