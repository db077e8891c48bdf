// The window's side of the batch run: choosing the files, the forecast to confirm, showing
// progress and the two error boxes. The run itself is the shared one in batch/run.h.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bank_tree.h"
#include "change_table.h"
#include "file_system.h"
#include "forecast.h"
#include "forecast_text.h"
#include "history.h"
#include "invalid_targets_text.h"
#include "library_text.h"
#include "main_window.h"
#include "messages.h"
#include "pair_table.h"
#include "radio_group.h"
#include "reason_words.h"
#include "report_window.h"
#include "run.h"
#include "run_report.h"
#include "run_summary_text.h"
#include "template_file.h"
#include "wait_cursor.h"
#include "window_run_observer.h"

namespace quillmere {
namespace {

// Qt's dialogs leave the current folder alone, so the folder is taken from the files: it
// becomes `folder` and the dialog's next starting point.
void TakeFolder(OpenDialog& dialog, QString& folder) {
  folder = QDir::toNativeSeparators(QFileInfo(dialog.files.first()).absolutePath());
  dialog.initial_dir = folder;
}

// A file that is not a valid patch, and why when its read failed.
struct InvalidPatch {
  QString file;
  QString reason;
};

// The files among `files` that are not valid patches, each with the reason a run would give
// for it as a template.
std::vector<InvalidPatch> InvalidPatches(const QStringList& files) {
  std::vector<InvalidPatch> invalid;
  for (const QString& file : files) {
    const std::string path = ToLibraryText(file);
    std::string bytes;
    std::string reason;
    try {
      if (ReadTemplateFile(SystemFileSystem(), path, &bytes, &reason)) continue;
    } catch (const std::exception& error) {
      reason = error.what();
    }
    invalid.push_back({FromLibraryText(path), FromLibraryText(reason)});
  }
  return invalid;
}

// The question before a rewrite; a folder run's folder is named below it, whose first line
// stays the count.
QString QuestionText(const Forecast& forecast, const RunPlan& plan) {
  QString text = ForecastText(forecast, plan.options);
  if (!plan.folder.isEmpty()) {
    text.insert(text.indexOf(QLatin1Char('\n')) + 1,
                TForm1::tr("Below the folder %1").arg(QDir::toNativeSeparators(plan.folder)) +
                    QLatin1Char('\n'));
  }
  return text;
}

// The forecast's details: the question, the targets that are no patches, the report.
QString DetailsText(const QString& question, const Forecast& forecast) {
  return question + QStringLiteral("\n\n") + InvalidTargetsText(forecast.invalid_targets) +
         QString::fromUtf8(forecast.report.c_str());
}

}  // namespace

// A cancelled dialog leaves no templates, as it always has; an invalid choice leaves the
// earlier one.
void TForm1::SelectTemplateFiles() { TakeCheckedTemplates(prompts_.ChooseFiles(OpenTemplate)); }

void TForm1::TakeCheckedTemplates(const QStringList& files) {
  const std::vector<InvalidPatch> invalid = InvalidPatches(files);
  for (const InvalidPatch& patch : invalid) ShowReadError(patch.file, patch.reason);
  if (!invalid.empty()) return;
  SetTemplates(files);
}

void TForm1::TakeTemplates(const QStringList& names) {
  if (running_ || names.isEmpty()) return;
  QStringList files;
  QString folder;
  for (const QString& name : names) {
    if (!QFileInfo(name).isDir()) {
      files << name;
    } else if (folder.isEmpty()) {
      folder = name;
    }
  }
  if (!files.isEmpty()) TakeDroppedTemplates(files);
  if (!folder.isEmpty()) AssignToFolder(folder);
}

void TForm1::TakeDroppedTemplates(const QStringList& files) {
  const std::vector<InvalidPatch> invalid = InvalidPatches(files);
  QStringList valid = files;
  if (!invalid.empty()) {
    QString text = TranslateLibraryText(kReadErrorText);
    for (const InvalidPatch& patch : invalid) {
      valid.removeAll(patch.file);
      text += QLatin1Char('\n') + QDir::toNativeSeparators(patch.file);
      if (!patch.reason.isEmpty()) text += QStringLiteral("\n  ") + TranslateReason(patch.reason);
    }
    prompts_.ShowError(ErrorCaption(FileError::kRead), text);
  }
  if (!valid.isEmpty()) SetTemplates(valid);
}

void TForm1::SetTemplates(const QStringList& files) {
  OpenTemplate.files = files;
  ShowTemplateLine();
  if (files.isEmpty()) return;
  RememberTemplates(files);
  TakeFolder(OpenTemplate, TemplateDir);
  AssignToPchBt->setEnabled(true);
  AssignToPatchFiles1->setEnabled(true);
  AssignToPatchFolder1->setEnabled(true);
}

bool TForm1::SelectTargetFiles() {
  OpenPch.files = prompts_.ChooseFiles(OpenPch);
  if (OpenPch.files.isEmpty()) return false;
  TakeFolder(OpenPch, PatchDir);
  return true;
}

void TForm1::ShowTemplateLine() {
  QStringList names;
  QStringList paths;
  for (const QString& file : OpenTemplate.files) {
    names << QFileInfo(file).fileName();
    paths << QDir::toNativeSeparators(file);
  }
  const QString text =
      names.isEmpty() ? tr("No template chosen") : names.join(QStringLiteral(", "));
  TemplateLine->setText(
      TemplateLine->fontMetrics().elidedText(text, Qt::ElideRight, TemplateLine->width()));
  TemplateLine->setToolTip(paths.join(QLatin1Char('\n')));
}

void TForm1::AssignToPatchFiles() {
  ProgressBar->setValue(0);
  if (!SelectTargetFiles()) return;
  AssignTo(ToLibraryPaths(OpenPch.files));
}

MatchRule TForm1::ChosenMatchRule() const {
  return MatchByRole->isChecked()   ? MatchRule::kNamesThenRoles
         : MatchByType->isChecked() ? MatchRule::kNamesThenTypes
                                    : MatchRule::kNames;
}

void TForm1::AssignTo(std::vector<std::string> targets, const QString& folder) {
  RunPlan plan;
  plan.folder = folder;
  plan.templates = ToLibraryPaths(OpenTemplate.files);
  plan.targets = std::move(targets);
  plan.options.assign_mode = static_cast<AssignMode>(AssignGroup->ItemIndex());
  plan.options.remove_old = RemoveOld->isChecked();
  plan.options.keep_backups = KeepBackups->isChecked();
  plan.options.match_rule = ChosenMatchRule();
  if (AskBeforeRewriting->isChecked()) {
    ConfirmRewrite(std::move(plan));
  } else {
    Rewrite(plan);
  }
}

// The forecast shows only its progress and a status of its own: its failures are the box's
// counts. Unless the rewrite starts, the status line says again what it said before.
void TForm1::ConfirmRewrite(RunPlan plan) {
  const QString status = StatusLabel->text();
  Forecast forecast;
  {
    const WaitCursor busy(Qt::BusyCursor);  // the window still takes Stop
    const RunLock lock(*this);
    StatusLabel->setText(tr("Checking patch files…"));
    forecast = MakeForecast(
        plan, [this](int done, int total) { ShowProgress(done, total); },
        [this] { return StopRequested(); });
  }
  if (forecast.end == RunEnd::kStopped) {  // nothing written, as after Cancel
    StatusLabel->setText(status);
    ProgressBar->setValue(0);
    CloseIfAsked();
    return;
  }
  if (forecast.end == RunEnd::kTemplateNotValid) {
    // As the rewrite itself would end: every template named, no target touched.
    for (const FailedFile& failed : forecast.invalid_templates) {
      ShowReadError(FromLibraryText(failed.path), FromLibraryText(failed.reason));
    }
    StatusLabel->setText(TranslateLibraryText(kDoneText));
    ProgressBar->setValue(0);
    return;
  }
  const QString text = QuestionText(forecast, plan);
  for (const FailedFile& failed : forecast.invalid_targets) plan.known_invalid.insert(failed.path);
  switch (prompts_.ConfirmRewrite(tr("Rewrite Patch Files"), text)) {
    case RewriteAnswer::kRewrite:
      Rewrite(plan);
      return;
    case RewriteAnswer::kShowDetails:
      StatusLabel->setText(status);
      ProgressBar->setValue(0);
      if (!plan.folder.isEmpty()) {
        BankChoice->ShowBanks(plan.folder, plan.targets, forecast.would_rewrite);
      }
      pending_ = std::move(plan);
      PairChoice->ShowPairs(std::move(forecast.pairs));
      ReportWindow->ShowForecast(DetailsText(text, forecast), std::move(forecast.rows),
                                 pending_->folder,
                                 pending_->folder.isEmpty() ? nullptr : BankChoice,
                                 PairChoice->rowCount() == 0 ? nullptr : PairChoice);
      return;
    case RewriteAnswer::kCancel:
      break;
  }
  StatusLabel->setText(status);
  ProgressBar->setValue(0);
}

void TForm1::RewriteChosenInDetails() {
  if (!pending_) return;
  RunPlan plan = std::move(*pending_);
  pending_.reset();
  // The banks left unchecked are left out of this run.
  if (!plan.folder.isEmpty()) plan.targets = BankChoice->Chosen(plan.targets);
  if (plan.targets.empty()) return;
  Rewrite(plan);
}

// Made at once, with no events meanwhile, so that the details stay as the player left them.
void TForm1::ForecastChosenPairs() {
  if (!pending_) return;
  pending_->options.pair_choices = PairChoice->Choices();
  Forecast forecast;
  {
    const WaitCursor busy;
    forecast = MakeForecast(*pending_, {});
  }
  if (!pending_->folder.isEmpty()) {
    BankChoice->ShowRewritten(pending_->targets, forecast.would_rewrite);
  }
  ReportWindow->UpdateForecast(DetailsText(QuestionText(forecast, *pending_), forecast),
                               std::move(forecast.rows));
}

void TForm1::Rewrite(const RunPlan& plan) {
  RunOptions options = plan.options;
  options.history_folder = DefaultHistoryFolder();
  if (options.history_folder.empty()) {
    // Nowhere to keep the history: nothing is rewritten that Undo could not put back.
    prompts_.ShowError(tr("Error Writing File"), TranslateLibraryText(kNoHistoryFolderText) +
                                                     tr(": no patch file was rewritten."));
    return;
  }
  const std::string problem = HistoryFolderProblem(options.history_folder);
  if (!problem.empty()) {
    prompts_.ShowError(tr("Error Writing File"),
                       TranslateReason(problem) + tr(": no patch file was rewritten."));
    return;
  }
  WindowRunObserver observer(*this, plan.known_invalid);
  RunReport report(observer, options);
  RunEnd end = RunEnd::kFinished;
  {
    const WaitCursor busy(Qt::BusyCursor);  // the window still takes Stop
    const RunLock lock(*this);
    end = RunAssignment(plan.templates, plan.targets, options, report);
  }
  QString ending;
  if (end == RunEnd::kStopped) {
    // What is done stays done; the report says how far the run got.
    StatusLabel->setText(TranslateLibraryText(kDoneText));
    const RunCounts& counts = report.counts();
    ending = tr("Stopped after %1 of %n targets.", nullptr, static_cast<int>(plan.targets.size()))
                 .arg(counts.rewritten + counts.unchanged + counts.not_valid + counts.not_written);
  }
  ReportWindow->SetReport(report, ending, plan.folder);
  if (CloseIfAsked()) return;
  // The failures no box showed, quieted or known from the forecast, are offered at once, in
  // one box.
  const bool quieted = observer.quieted() && report.counts().any_failed();
  if (quieted || observer.known_invalid_found() > 0) {
    QStringList lines;
    if (quieted) lines << tr("Some files failed; their boxes were not shown.");
    lines << RunSummaryText(report.counts(), report.dry_run());
    if (observer.known_invalid_found() > 0) {
      lines << tr("%Ln files were not patches.", nullptr, observer.known_invalid_found());
    }
    if (!ending.isEmpty()) lines << ending;
    if (prompts_.OfferReport(tr("Run Finished"), lines.join(QLatin1Char('\n')))) {
      LastRunReport1Click();
    }
  }
}

// Between a run's steps the window repaints and takes input, which reaches only Stop and
// the controls that change no run (RunLock).
void TForm1::ShowProgress(int done, int total) {
  ProgressBar->setMaximum(total);
  ProgressBar->setValue(done);
  QCoreApplication::processEvents();
}

QString TForm1::ErrorCaption(FileError error) {
  return error == FileError::kRead ? tr("Error Reading File") : tr("Error Writing File");
}

QString TForm1::ErrorText(FileError error, const QString& file, const QString& reason) {
  QString text =
      TranslateLibraryText(error == FileError::kRead ? kReadErrorText : kWriteErrorText) +
      QLatin1Char('\n') + file;
  if (!reason.isEmpty()) text += QLatin1Char('\n') + TranslateReason(reason);
  return text;
}

void TForm1::ShowReadError(const QString& file, const QString& reason) {
  prompts_.ShowError(ErrorCaption(FileError::kRead), ErrorText(FileError::kRead, file, reason));
}

bool TForm1::ShowRunError(FileError error, const QString& file, const QString& reason) {
  return prompts_.ShowRunError(ErrorCaption(error), ErrorText(error, file, reason));
}

}  // namespace quillmere
