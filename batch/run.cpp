#include "run.h"

#include <exception>
#include <memory>

#include "file_system.h"
#include "patch.h"

namespace quillmere {
namespace {

constexpr const char* kNoAnchorText = "the file has no [CustomDump] or [NameDump] line";

// One file's troubles never end the run: whatever one throws is reported for it alone.
template <typename Work>
void ForOneFile(const std::string& path, RunObserver& observer, Work work) {
  try {
    work();
  } catch (const std::exception& error) {
    observer.ReadError(path, error.what());
  }
}

// Each file is read once: the check, the loads and the rewrite all parse the same bytes,
// which is what reading it again for each of them would give within one run.
void LoadTemplate(const std::string& path, AssignMode mode, FileSystem& file_system,
                  Patch& record, RunObserver& observer) {
  std::string bytes;
  const ReadResult result = file_system.ReadFile(path, &bytes, nullptr);
  if (result != ReadResult::kRead || !IsValidPatchText(bytes)) {
    observer.ReadError(path, ReadFailureText(result, file_system));
    return;  // the record stays empty and gives nothing
  }
  record.ReadModulesText(bytes);
  if (TransfersCtrl(mode)) record.ReadCtrlMapText(bytes);
  if (TransfersKnobs(mode)) record.ReadKnobMapText(bytes);
}

void AssignTarget(const std::string& path, const std::vector<Patch>& templates,
                  const RunOptions& options, FileSystem& file_system, RunObserver& observer) {
  ReadTarget target;
  std::string reason;
  if (!ReadForRewrite(file_system, path, &target, &reason) || !IsValidPatchText(target.bytes)) {
    observer.ReadError(path, reason);
    return;
  }
  const AssignMode mode = options.assign_mode;
  auto record = std::make_unique<Patch>();
  record->ReadModulesText(target.bytes);
  // A map of one kind is kept unless that kind is transferred and the old ones go.
  if (!options.remove_old || !TransfersCtrl(mode)) record->ReadCtrlMapText(target.bytes);
  if (!options.remove_old || !TransfersKnobs(mode)) record->ReadKnobMapText(target.bytes);
  for (const Patch& source : templates) {
    record->AssignFrom(source, TransfersCtrl(mode), TransfersKnobs(mode));
  }
  observer.Merged(path, *record, target.bytes);
  std::string new_bytes;
  if (!record->RewriteText(target.bytes, &new_bytes)) {
    observer.WriteError(path, kNoAnchorText);
  } else if (new_bytes == target.bytes) {
    observer.Unchanged(path);
  } else if (options.write_targets ? ReplaceFileContent(file_system, target, new_bytes, &reason)
                                   : (reason = RewriteRefusal(file_system, target)).empty()) {
    observer.Rewritten(path);
  } else {
    observer.WriteError(path, reason);
  }
}

}  // namespace

bool RunAssignment(const std::vector<std::string>& templates,
                   const std::vector<std::string>& targets, const RunOptions& options,
                   RunObserver& observer) {
  FileSystem& file_system =
      options.file_system != nullptr ? *options.file_system : SystemFileSystem();
  const int total = static_cast<int>(templates.size() + targets.size());
  int done = 0;
  observer.Progress(done, total);
  std::vector<Patch> records(templates.size());
  observer.StatusText(kLoadingTemplatesText);
  for (std::size_t t = 0; t < templates.size(); ++t) {
    if (observer.ShouldStop()) return false;
    observer.Progress(++done, total);
    ForOneFile(templates[t], observer, [&] {
      LoadTemplate(templates[t], options.assign_mode, file_system, records[t], observer);
    });
  }
  observer.StatusText(kAssigningText);
  for (const std::string& path : targets) {
    if (observer.ShouldStop()) return false;
    observer.Progress(++done, total);
    ForOneFile(path, observer,
               [&] { AssignTarget(path, records, options, file_system, observer); });
  }
  observer.StatusText(kDoneText);
  return true;
}

}  // namespace quillmere
