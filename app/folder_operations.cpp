// File, Assign To Patch Folder: a whole library as the targets, taken by the rules of
// quillmere-cli assign -r (batch/patch_files.h), then run as chosen files are.
#include <QAction>
#include <QDir>
#include <QProgressBar>
#include <string>
#include <utility>
#include <vector>

#include "library_text.h"
#include "main_window.h"
#include "patch_files.h"
#include "wait_cursor.h"

namespace quillmere {

// Cancelling the folder dialog leaves PatchDir as it was; only the progress bar has been reset by
// then.
void TForm1::AssignToPatchFolder() {
  ProgressBar->setValue(0);
  const QString folder = prompts_.ChooseFolder(tr("Choose a Folder of Target Patch Files"), PatchDir);
  if (folder.isEmpty()) return;
  AssignToFolder(folder);
}

void TForm1::AssignToFolder(const QString& folder) {
  // This comes before anything is set, so a run under way keeps its progress bar and PatchDir.
  if (running_) return;
  if (OpenTemplate.files.isEmpty()) {
    prompts_.ShowInformation(tr("Assign To Patch Folder"),
                             tr("Choose the template patch files first, then the folder."));
    return;
  }
  ProgressBar->setValue(0);
  PatchDir = QDir::toNativeSeparators(folder);
  // Set before the search, so the folder is remembered even when no target turns up below it.
  OpenPch.initial_dir = PatchDir;
  FolderTargets found;
  {
    // The inner block ends the wait cursor's life before a message box can open.
    const WaitCursor wait;
    // The templates go along so that the search can leave them out of the targets and count them
    // in templates_left_out.
    found = FindTargetsBelow(ToLibraryText(PatchDir), ToLibraryPaths(OpenTemplate.files));
  }
  // Folders that cannot be read do not end the run: the box lists them, then the files found
  // elsewhere are used. If there are none, the next box follows and the run ends there.
  if (!found.unreadable.empty()) {
    QString text = tr("These folders cannot be read; the patch files below the others are taken:");
    for (const UnreadableFolder& entry : found.unreadable) {
      text += QLatin1Char('\n') + FromLibraryText(entry.path) + QStringLiteral("\n    ") +
              FromLibraryText(entry.reason);
    }
    prompts_.ShowError(tr("Error Reading Folder"), text);
  }
  if (found.files.empty()) {
    const QString text = found.templates_left_out > 0
                             ? tr("The only patch files below this folder are the templates:")
                             : tr("No patch files (*.pch) below folder:");
    prompts_.ShowError(tr("No Patch Files"), text + QLatin1Char('\n') + PatchDir);
    return;
  }
  AssignTo(std::move(found.files), PatchDir);
}

}  // namespace quillmere
