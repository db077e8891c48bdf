#include "run.h"

#include <memory>

#include "file_system.h"
#include "patch.h"

namespace quillmere {
namespace {

// Each file is read once: the check, the loads and the rewrite all parse the same bytes,
// which is what reading it again for each of them would give within one run.
bool ReadValidPatch(const std::string& path, std::string* bytes) {
  return SystemFileSystem().ReadFile(path, bytes) == ReadResult::kRead &&
         IsValidPatchText(*bytes);
}

void LoadTemplate(const std::string& path, AssignMode mode, Patch& record, RunObserver& observer) {
  std::string bytes;
  if (!ReadValidPatch(path, &bytes)) {
    observer.ReadError(path, "");
    return;  // the record stays empty and gives nothing
  }
  record.ReadModulesText(bytes);
  if (TransfersCtrl(mode)) record.ReadCtrlMapText(bytes);
  if (TransfersKnobs(mode)) record.ReadKnobMapText(bytes);
}

void AssignTarget(const std::string& path, const std::vector<Patch>& templates,
                  const RunOptions& options, RunObserver& observer) {
  std::string bytes;
  if (!ReadValidPatch(path, &bytes)) {
    observer.ReadError(path, "");
    return;
  }
  const AssignMode mode = options.assign_mode;
  auto target = std::make_unique<Patch>();
  target->ReadModulesText(bytes);
  // A map of one kind is kept unless that kind is transferred and the old ones go.
  if (!options.remove_old || !TransfersCtrl(mode)) target->ReadCtrlMapText(bytes);
  if (!options.remove_old || !TransfersKnobs(mode)) target->ReadKnobMapText(bytes);
  for (const Patch& source : templates) {
    target->AssignFrom(source, TransfersCtrl(mode), TransfersKnobs(mode));
  }
  observer.Merged(path, *target, bytes);
  if (options.write_targets && !target->WriteToFileFrom(path, bytes)) observer.WriteError(path, "");
}

}  // namespace

bool RunAssignment(const std::vector<std::string>& templates,
                   const std::vector<std::string>& targets, const RunOptions& options,
                   RunObserver& observer) {
  const int total = static_cast<int>(templates.size() + targets.size());
  int done = 0;
  observer.Progress(done, total);
  std::vector<Patch> records(templates.size());
  observer.StatusText(kLoadingTemplatesText);
  for (std::size_t t = 0; t < templates.size(); ++t) {
    observer.Progress(++done, total);
    LoadTemplate(templates[t], options.assign_mode, records[t], observer);
  }
  observer.StatusText(kAssigningText);
  for (const std::string& path : targets) {
    observer.Progress(++done, total);
    AssignTarget(path, records, options, observer);
  }
  observer.StatusText(kDoneText);
  return true;
}

}  // namespace quillmere
