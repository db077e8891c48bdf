// What the window tests share: a Prompts that a test scripts and that records every box,
// and a scratch folder with fresh fixture copies, its own settings file and the window.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "main_window.h"
#include "prompts.h"

// One file dialog, error box or question, as the window asked for it.
struct PromptCall {
  enum class Kind {
    kFiles,
    kFolder,
    kSave,
    kError,
    kInformation,
    kConfirm,
    kConfirmUndo,
    kOfferReport,
    kConfirmClose
  } kind;
  QString title;  // the dialog's title or the box's caption
  QString text;   // the box's text
  QString initial_dir;
  bool wait_cursor;  // whether the hour-glass stood while it was open
  bool offers_quiet = false;  // an error box of a run, with "Do not show further errors"
};

class ScriptedPrompts : public quillmere::Prompts {
 public:
  // Forgets the calls, the queued answers and the action in boxes.
  void Reset();
  // The answer to the next file dialog; an empty list cancels it. With none queued, a
  // dialog is cancelled.
  void QueueFiles(const QStringList& files);
  // The answer to the next folder dialog; an empty string, or none queued, cancels it.
  void QueueFolder(const QString& folder);
  // The answer to the next save dialog; with none queued, it is cancelled.
  void QueueSaveFile(const QString& path);
  // The answer to the next question before a rewrite; with none queued, it is cancelled.
  void QueueAnswer(quillmere::RewriteAnswer answer);
  // The answer to the next question before an undo; with none queued, it is cancelled.
  void QueueUndoAnswer(bool undo);
  // Whether the next error box of a run gets its "Do not show further errors" checked; with
  // none queued, it is left unchecked.
  void QueueQuiet(bool quiet);
  // The answer to the next offer of the report at the end of a run; with none queued, the
  // box is closed.
  void QueueShowReport(bool show);
  // The answer to the next question when the window is closed in a run; with none queued,
  // the run goes on.
  void QueueStopAndClose(bool stop);
  // Runs inside every error box, while the run waits for it.
  std::function<void()> in_error_box;
  // Runs inside every question before a rewrite, while the window waits for the answer.
  std::function<void()> in_confirm_box;

  QList<PromptCall> calls;

  QStringList ChooseFiles(const quillmere::OpenDialog& dialog) override;
  QString ChooseFolder(const QString& title, const QString& initial_dir) override;
  QString ChooseSaveFile(const QString& title, const QString& suggested,
                         quillmere::SavedFile kinds) override;
  void ShowError(const QString& caption, const QString& text) override;
  void ShowInformation(const QString& caption, const QString& text) override;
  bool ShowRunError(const QString& caption, const QString& text) override;
  quillmere::RewriteAnswer ConfirmRewrite(const QString& caption, const QString& text) override;
  bool ConfirmUndo(const QString& caption, const QString& text) override;
  bool OfferReport(const QString& caption, const QString& text) override;
  bool ConfirmStopAndClose(const QString& caption, const QString& text) override;

  // Only the error boxes, in order.
  QList<PromptCall> Errors() const;
  // Only the questions before a rewrite, in order.
  QList<PromptCall> Confirmations() const;
  // Only the questions before an undo, in order.
  QList<PromptCall> UndoConfirmations() const;
  // Only the boxes of a kind, in order.
  QList<PromptCall> OfKind(PromptCall::Kind kind) const;

 private:
  QList<QStringList> answers_;
  QStringList folder_answers_;
  QStringList save_answers_;
  QList<quillmere::RewriteAnswer> rewrite_answers_;
  QList<bool> undo_answers_;
  QList<bool> quiet_answers_;
  QList<bool> report_answers_;
  QList<bool> close_answers_;
};

// The prompts every window and the application object of the test binary use.
ScriptedPrompts& TestPrompts();

class Workspace {
 public:
  // A fresh scratch folder holding copies of every fixture in patches/, no settings file,
  // and the undo history's folder below data/ from now on.
  Workspace();
  ~Workspace();

  // The copy of a fixture in patches/, or in `folder` after CopyFixture.
  QString Fixture(const QString& name, const QString& folder = QStringLiteral("patches")) const;
  // The copies of the fixtures `names` in patches/.
  QStringList Fixtures(const QStringList& names) const;
  // Copies the fixture `name` into `folder`, under the name `as` when one is given.
  QString CopyFixture(const QString& name, const QString& folder, const QString& as = {});
  QString SettingsFile() const;
  // Writes the settings file by hand, as a user or another program might.
  void WriteSettingsFile(const QByteArray& ini);

  // Builds the window on this folder's settings file, resets the prompts and shows it.
  quillmere::TForm1& Start();
  // Closes the window the way the close box does; false if it refused.
  bool Close();
  // Close, then Start on a settings object that reads the file anew.
  quillmere::TForm1& Restart();
  quillmere::TForm1& window() { return *window_; }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<quillmere::TForm1> window_;
};

// Runs `inspect` on the modal window that `open` brings up, which `inspect` must close.
// False, with every open dialog closed, when no modal window comes up within five seconds.
template <typename Inspect>
[[nodiscard]] bool WithModal(const std::function<void()>& open, Inspect inspect) {
  bool seen = false;
  QElapsedTimer waited;
  waited.start();
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      watch.stop();
      seen = true;
      inspect(modal);
    } else if (waited.hasExpired(5000)) {
      watch.stop();
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
      }
    }
  });
  watch.start();
  open();
  watch.stop();
  return seen;
}

// Confirms `templates` in the template dialog, opened by the button.
void ChooseTemplates(quillmere::TForm1& form, const QStringList& templates);

QByteArray ReadBytes(const QString& path);

// The reason quillmere-cli assign --dry-run gives for `path`, taken as a template or as a
// target, on the line below the one naming it: "\n" and the reason, which the window's
// error box must end with; empty when the command line gives none.
QString ReasonLine(const QString& path, bool as_template);

// One assignment of a patch file as the library reads it; 255 (NotSet) when there is none.
std::uint16_t CtrlAt(const QString& path, int section, int module, int parameter);
std::uint16_t KnobAt(const QString& path, int section, int module, int parameter);

// The test classes, each run by the one main.
int RunWindowRunTests(int argc, char** argv);
int RunWindowSettingsTests(int argc, char** argv);
int RunWindowControlTests(int argc, char** argv);
int RunWindowReportTests(int argc, char** argv);
int RunWindowTemplatesTests(int argc, char** argv);
int RunWindowForecastTests(int argc, char** argv);
int RunWindowUndoTests(int argc, char** argv);
int RunWindowFolderTests(int argc, char** argv);
int RunWindowStopTests(int argc, char** argv);
int RunWindowRecentTests(int argc, char** argv);
int RunWindowMapTests(int argc, char** argv);
