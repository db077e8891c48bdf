// The window's side of the batch run: choosing the files, showing progress and the two
// error boxes. The run itself is the shared one in batch/run.h.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <string>
#include <vector>

#include "library_text.h"
#include "main_window.h"
#include "messages.h"
#include "radio_group.h"
#include "report_window.h"
#include "run.h"
#include "run_report.h"
#include "wait_cursor.h"

namespace quillmere {
namespace {

// Shows the run on the window, repainting it at once at every step.
class WindowRunObserver : public RunObserver {
 public:
  explicit WindowRunObserver(TForm1& form) : form_(form) {}

  void Progress(int done, int total) override {
    form_.ProgressBar->setMaximum(total);
    form_.ProgressBar->setValue(done);
    form_.repaint();
  }
  void StatusText(const std::string& text) override {
    form_.StatusLabel->setText(FromLibraryText(text));
  }
  void ReadError(const std::string& path, const std::string& /*reason*/) override {
    form_.ShowReadError(FromLibraryText(path));
  }
  void WriteError(const std::string& path, const std::string& /*reason*/) override {
    form_.ShowWriteError(FromLibraryText(path));
  }

 private:
  TForm1& form_;
};

std::vector<std::string> LocalPaths(const QStringList& files) {
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(files.size()));
  for (const QString& file : files) paths.push_back(ToLibraryText(file));
  return paths;
}

// Opens `dialog`; on confirmation remembers the chosen files' folder in `folder` and makes
// it the dialog's next starting point. Qt's dialogs leave the current folder alone, so the
// folder is taken from the files themselves.
bool Choose(Prompts& prompts, OpenDialog& dialog, QString& folder) {
  dialog.files = prompts.ChooseFiles(dialog);
  if (dialog.files.isEmpty()) return false;
  folder = QDir::toNativeSeparators(QFileInfo(dialog.files.first()).absolutePath());
  dialog.initial_dir = folder;
  return true;
}

}  // namespace

void TForm1::SelectTemplateFiles() {
  if (!Choose(prompts_, OpenTemplate, TemplateDir)) return;
  AssignToPchBt->setEnabled(true);
  AssignToPatchFiles1->setEnabled(true);
}

bool TForm1::SelectTargetFiles() { return Choose(prompts_, OpenPch, PatchDir); }

void TForm1::AssignToPatchFiles() {
  ProgressBar->setValue(0);
  if (!SelectTargetFiles()) return;
  const WaitCursor wait;
  repaint();
  RunOptions options;
  options.assign_mode = static_cast<AssignMode>(AssignGroup->ItemIndex());
  options.remove_old = RemoveOld->isChecked();
  options.keep_backups = KeepBackups->isChecked();
  WindowRunObserver observer(*this);
  RunReport report(observer, options);
  RunAssignment(LocalPaths(OpenTemplate.files), LocalPaths(OpenPch.files), options, report);
  ReportWindow->SetReport(QString::fromUtf8(report.text().c_str()));
}

void TForm1::ShowReadError(const QString& file) {
  prompts_.ShowError(tr("Error Reading File"), tr(kReadErrorText) + QLatin1Char('\n') + file);
}

void TForm1::ShowWriteError(const QString& file) {
  prompts_.ShowError(tr("Error Writing File"), tr(kWriteErrorText) + QLatin1Char('\n') + file);
}

}  // namespace quillmere
