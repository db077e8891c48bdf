// The window's Undo Last Run: the history's most recent run not undone is put back, after a
// question, as a run goes: its progress, the controls locked but Stop, and at the end one
// box that says what happened and offers the report, which names each file.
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
#include "printable.h"
#include "reason_words.h"
#include "report_window.h"
#include "run.h"
#include "undo_text.h"
#include "wait_cursor.h"

namespace quillmere {
namespace {

// The most recent run not undone, or null; a run partly undone is taken again.
const HistoryRun* LastRunNotUndone(const std::vector<HistoryRun>& runs) {
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (!run->undone && run->damaged.empty()) return &*run;
  }
  return nullptr;
}

int Count(std::size_t count) { return static_cast<int>(count); }

// The lines of batch/undo_text.h in the window's language, the paths as they are.
QString UndoFailureShown(const UndoFailure& failure) {
  return TranslateLibraryText(kUndoErrorText) + QLatin1Char(' ') +
         FromLibraryText(Printable(failure.path)) + QStringLiteral("\n  ") +
         TranslateReason(Printable(failure.reason)) + QLatin1Char('\n');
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
    prompts_.ShowInformation(caption, tr("No run is left to undo."));
    return;
  }
  const QString started =
      QLocale().toString(QDateTime::fromSecsSinceEpoch(run->started), QLocale::ShortFormat);
  const QString question =
      (run->left < run->targets
           ? tr("Undo the run of %1, partly undone: %n patches left?", nullptr, Count(run->left))
           : tr("Undo the run of %1, which rewrote %n patch files?", nullptr, Count(run->targets)))
          .arg(started) +
      QStringLiteral("\n\n") +
      tr("Each is put back as it was before that run. A file changed since then is left as "
         "it is and named.");
  if (!prompts_.ConfirmUndo(caption, question)) return;
  UndoReport report;
  {
    const WaitCursor busy(Qt::BusyCursor);  // the window still takes Stop
    const RunLock lock(*this);
    ProgressBar->setValue(0);
    StatusLabel->setText(tr("Undoing the last run…"));
    UndoWatch watch;
    watch.progress = [this](std::size_t done, std::size_t total) {
      ShowProgress(Count(done), Count(total));
    };
    watch.should_stop = [this] { return StopRequested(); };
    report = UndoRun(SystemFileSystem(), folder, run->name, false, watch);
  }
  StatusLabel->setText(TranslateLibraryText(kDoneText));
  QString text = tr("Undo of the run of %1:").arg(started) + QLatin1Char('\n');
  for (const std::string& path : report.put_back_files) {
    text += tr("Put back: %1").arg(FromLibraryText(Printable(path))) + QLatin1Char('\n');
  }
  int changed = 0;
  for (const UndoFailure& failure : report.failures) {
    if (failure.changed) ++changed;
    text += UndoFailureShown(failure);
  }
  if (!report.error.empty()) text += TranslateReason(report.error) + QLatin1Char('\n');
  text += TranslateLibraryText(kPatchesPutBackText) + QLatin1Char(' ') +
          QString::number(report.put_back) + QStringLiteral(", ") +
          TranslateLibraryText(kFailedText) + QLatin1Char(' ') +
          QString::number(report.failures.size()) + QLatin1Char('\n');
  QString ending;
  if (report.stopped) {
    ending = tr("Stopped: %n patches are left to put back.", nullptr, Count(report.left));
    text += ending + QLatin1Char('\n');
  }
  ReportWindow->SetReport(text);
  if (CloseIfAsked()) return;
  if (!report.error.empty()) {
    prompts_.ShowError(caption, TranslateReason(report.error));
    return;
  }
  QStringList said = {tr("Put back %Ln patches.", nullptr, Count(report.put_back))};
  if (changed > 0) {
    said << tr("%Ln were changed after the run and kept as they are.", nullptr, changed);
  }
  const int failed = Count(report.failures.size()) - changed;
  if (failed > 0) said << tr("%Ln could not be put back.", nullptr, failed);
  if (!ending.isEmpty()) said << ending;
  if (prompts_.OfferReport(tr("Undo Finished"), said.join(QLatin1Char(' ')))) {
    LastRunReport1Click();
  }
}

}  // namespace quillmere
