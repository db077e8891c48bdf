// The window's Undo Last Run: the history's most recent run not undone is put back, after a
// question, and its result is shown as a run's is: a box per failing file and the report.
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <string>
#include <vector>

#include "file_system.h"
#include "history.h"
#include "library_text.h"
#include "main_window.h"
#include "report_window.h"
#include "run.h"
#include "undo_text.h"
#include "wait_cursor.h"

namespace quillmere {
namespace {

// The most recent run not undone, or null.
const HistoryRun* LastRunNotUndone(const std::vector<HistoryRun>& runs) {
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (!run->undone && run->damaged.empty()) return &*run;
  }
  return nullptr;
}

}  // namespace

bool TForm1::CanUndo() const {
  return LastRunNotUndone(ListHistory(DefaultHistoryFolder())) != nullptr;
}

void TForm1::UndoLastRun() {
  const QString caption = tr("Undo Last Run");
  const std::string folder = DefaultHistoryFolder();
  const std::vector<HistoryRun> runs = ListHistory(folder);
  const HistoryRun* run = LastRunNotUndone(runs);
  if (run == nullptr) {
    prompts_.ShowError(caption, tr("No run is left to undo."));
    return;
  }
  const QString started =
      QLocale().toString(QDateTime::fromSecsSinceEpoch(run->started), QLocale::ShortFormat);
  const QString question =
      tr("Undo the run of %1, which rewrote %n patch file(s)?", nullptr,
         static_cast<int>(run->targets))
          .arg(started) +
      QStringLiteral("\n\n") +
      tr("Each is put back as it was before that run. A file changed since then is left as "
         "it is and named.");
  if (!prompts_.ConfirmUndo(caption, question)) return;
  UndoReport report;
  {
    const WaitCursor wait;
    ProgressBar->setValue(0);
    StatusLabel->setText(tr("Undoing the last run..."));
    repaint();
    report = UndoRun(SystemFileSystem(), folder, run->name, false);
  }
  std::string text = "Undo of the run of " + ToLibraryText(started) + ":\n";
  for (const UndoFailure& failure : report.failures) {
    text += UndoFailureLines(failure);
    prompts_.ShowError(tr("Error Undoing Run"),
                       TranslateLibraryText(kUndoErrorText) + QLatin1Char('\n') +
                           FromLibraryText(failure.path) + QLatin1Char('\n') +
                           FromLibraryText(failure.reason));
  }
  if (!report.error.empty()) {
    text += report.error + '\n';
    prompts_.ShowError(caption, FromLibraryText(report.error));
  }
  text += UndoSummaryLine(report) + '\n';
  ReportWindow->SetReport(FromLibraryText(text));
  StatusLabel->setText(TranslateLibraryText(kDoneText));
}

}  // namespace quillmere
