// Every dialog and message box the window opens goes through Prompts, so a test can choose
// files, cancel, and record each box in order without a person at the screen.
#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

// What a file-open dialog is asked to show, and the names it returned last.
struct OpenDialog {
  QString title;
  // Empty: the system dialog's own default folder.
  QString initial_dir;
  // Target files are rewritten, so their dialog refuses files it can see are read-only.
  bool refuse_read_only = false;
  // Full paths in the dialog's order, as the window last took them.
  QStringList files;
};

inline constexpr const char* kPatchFileFilter =
    QT_TRANSLATE_NOOP("DialogPrompts", "Modular Patch Files (*.pch)");

// What a file being saved may be, told by the end of its name; its dialog offers each.
enum class SavedFile { kTextOrCsv, kTextCsvOrPdf, kPdf };

// The answers to the box that asks before targets are rewritten.
enum class RewriteAnswer { kRewrite, kShowDetails, kCancel };

class Prompts {
 public:
  virtual ~Prompts() = default;

  // Lets the user pick one or more existing patch files; returns their full paths, or an
  // empty list when the user cancels.
  virtual QStringList ChooseFiles(const OpenDialog& dialog) = 0;

  // Lets the user pick an existing folder, starting in `initial_dir` (empty: where the system
  // dialog chooses); returns its full path, or an empty string when the user cancels.
  virtual QString ChooseFolder(const QString& title, const QString& initial_dir) = 0;

  // Lets the user name a file of one of `kinds` to save to, offering `suggested`; returns its
  // full path, or an empty string when the user cancels.
  virtual QString ChooseSaveFile(const QString& title, const QString& suggested,
                                 SavedFile kinds) = 0;

  // An application-modal box with the error icon and one OK button; `text` is shown as
  // plain text, never as markup. Returns when the user has closed it.
  virtual void ShowError(const QString& caption, const QString& text) = 0;

  // The same box with the information icon, for what is no failure ("No run is left to
  // undo.").
  virtual void ShowInformation(const QString& caption, const QString& text) = 0;

  // The same box for a file that failed in a run, with the check box "Do not show further
  // errors in this run" below the text; true when the user checked it. It leaves the
  // window's Stop button at hand, so it is not modal; it returns when the user has closed it.
  virtual bool ShowRunError(const QString& caption, const QString& text) = 0;

  // An application-modal question with the buttons "Rewrite", "Show Details…" and
  // "Cancel"; `text` is plain text. Closing the box cancels.
  virtual RewriteAnswer ConfirmRewrite(const QString& caption, const QString& text) = 0;

  // An application-modal box with the buttons "Show Report" and "Close"; `text` is plain
  // text. True for "Show Report"; closing the box is "Close".
  virtual bool OfferReport(const QString& caption, const QString& text) = 0;

  // An application-modal question with the buttons "Undo" and "Cancel"; `text` is plain
  // text. True for "Undo"; closing the box cancels.
  virtual bool ConfirmUndo(const QString& caption, const QString& text) = 0;

  // An application-modal question, asked when the window is closed during a run, with the
  // buttons "Stop and Close" and "Keep Running"; `text` is plain text. True for "Stop and
  // Close"; closing the box keeps the run going.
  virtual bool ConfirmStopAndClose(const QString& caption, const QString& text) = 0;
};

}  // namespace quillmere
