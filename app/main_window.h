// The program's one window: two buttons, the assign mode, the remove-old option, the status
// box and the menus through which the user drives the batch run.
#pragma once

#include <QMainWindow>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forecast.h"
#include "prompts.h"
#include "recent_templates.h"

QT_BEGIN_NAMESPACE
class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSettings;
QT_END_NAMESPACE

namespace quillmere {

class BankTree;
class PairTable;
class TPatchBeforeAfter;
class RadioGroup;
class SettingsStore;
class TLibraryMapWindow;
class TReportWindow;
class TTemplateTable;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and applies the remembered settings from `settings`. A damaged value
  // is shown in an error box through `prompts`; what was read before it stays, the rest keep
  // their defaults. Both must outlive the window.
  TForm1(QSettings& settings, Prompts& prompts, QWidget* parent = nullptr);

  // The batch run (assign_operations.cpp). SelectTargetFiles is false when the user cancels.
  // Templates that are not all valid patches are shown in error boxes and not taken.
  void SelectTemplateFiles();
  // Files dropped on the window or named on its command line: the valid patches among them
  // become the templates, and one box names the others. Never targets, so that no drop of
  // files rewrites a patch; a folder among them (the first) is offered the folder run, as
  // File, Assign To Patch Folder would, after its forecast. Nothing happens during a run.
  void TakeTemplates(const QStringList& names);
  [[nodiscard]] bool SelectTargetFiles();
  // With AskBeforeRewriting checked, a run without writing comes first and its forecast is
  // confirmed; the rewrite then takes exactly the forecast's files and options.
  void AssignToPatchFiles();
  // The same on every patch below a folder the user picks, found as quillmere-cli assign -r
  // finds them, the templates left out. Folders that cannot be read are named in one box
  // and the rest is taken; a folder with no target below it gets a box, and nothing runs.
  void AssignToPatchFolder();
  // The same on `folder`, chosen or dropped on the window; without templates a box says to
  // choose them first.
  void AssignToFolder(const QString& folder);
  // The boxes for a failing file: one that is not a valid patch, or a target that could not
  // be rewritten. Each says so, the path on the next line and, when there is one, the reason
  // on a third. ShowRunError's box, for a run, offers to show no further errors in it, and
  // is true when the user checked that.
  enum class FileError { kRead, kWrite };
  void ShowReadError(const QString& file, const QString& reason);
  [[nodiscard]] bool ShowRunError(FileError error, const QString& file, const QString& reason);
  // Puts back the undo history's most recent run not undone, once the user confirms
  // (undo_operations.cpp); CanUndo is false when no such run is kept.
  void UndoLastRun();
  [[nodiscard]] bool CanUndo() const;
  // True once the user pressed Stop (or chose to stop when closing) in the run going on.
  [[nodiscard]] bool StopRequested() const { return stop_requested_; }
  // Shows a run's progress and lets the window repaint and take the Stop button's click.
  void ShowProgress(int done, int total);

  // The window owns every component.
  QMenuBar* MainMenu1;
  OpenDialog OpenTemplate;
  OpenDialog OpenPch;
  QPushButton* AssignToPchBt;
  // In the assign button's place while a run goes; ends it between two batches.
  QPushButton* StopBt;
  QMenu* File1;
  QAction* Exit1;
  QAction* AssignToPatchFiles1;
  QAction* AssignToPatchFolder1;
  QGroupBox* GroupBox2;
  QAction* About1;
  QProgressBar* ProgressBar;
  RadioGroup* AssignGroup;
  QPushButton* SelectTemplateFilesBt;
  QLabel* StatusLabel;
  QAction* SelectTemplatePatchFiles1;
  // File, Recent Templates: the template lists taken last, newest first (recent_templates.cpp),
  // one item each, the rest hidden; a list whose files are gone is greyed, and removed when
  // picked. Disabled while the history is empty.
  RecentTemplatesMenu* RecentTemplates1;
  QList<QAction*> RecentTemplateItems;
  QMenu* Misc;
  QAction* RemoveRegInfo;
  QCheckBox* RemoveOld;
  // Misc items beyond the designed window's; backups are off unless the user wants them.
  QAction* KeepBackups;
  QAction* LastRunReport1;
  TReportWindow* ReportWindow;
  QAction* TemplateAssignments1;
  QAction* LibraryMap1;
  TLibraryMapWindow* LibraryMapWindow;
  TTemplateTable* TemplateTable;
  // A folder run's banks, shown in its forecast's details to be chosen.
  BankTree* BankChoice;
  // The pairs made by role or type, shown in a forecast's details to be corrected.
  PairTable* PairChoice;
  // One target before and after the run, from a double-click in the report's table.
  TPatchBeforeAfter* PatchView;
  // Checked unless the user wants the rewrite to start without a question.
  QAction* AskBeforeRewriting;
  QAction* UndoLastRun1;
  // Unchecked unless the user wants modules whose names differ paired by type.
  QAction* MatchByType;
  QAction* MatchByRole;  // then by role before by type; never checked with MatchByType
  // The chosen templates' file names, below the designed controls; the full paths as tip.
  QLabel* TemplateLine;
  // Folders of the last confirmed template and target selections.
  QString TemplateDir;
  QString PatchDir;

 protected:
  // Both ways out, the close box and File, Exit, store the settings here.
  void closeEvent(QCloseEvent* event) override;
  // Coming back to the front, the window asks the history again whether Undo has a run.
  void changeEvent(QEvent* event) override;
  // Patch files dragged onto the window are offered to TakeTemplates (template_drop.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Keeps the hint of RemoveOld up for its own time.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // While it lives (run_lock.cpp), a run goes on: every control that would start or change a
  // run is disabled and Stop stands in the assign button's place; at its end each control
  // gets back the state it had, however the run ended.
  class RunLock {
   public:
    explicit RunLock(TForm1& form);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

   private:
    TForm1& form_;
    std::vector<std::pair<QWidget*, bool>> widgets_;
    std::vector<std::pair<QAction*, bool>> actions_;
  };

  void CreateWidgets();
  void CreateButtons(QWidget* client);
  void CreateStatus(QWidget* client);
  void CreateTemplateLine(QWidget* client);
  void CreateMenus();
  void SetShortcuts();
  void ConnectSignals();
  // The settings sequences (window_settings.cpp).
  void ReadSettings();
  void ReadRecentTemplates(SettingsStore& store);
  void WriteSettings();
  void ShowTemplateLine();
  // Enables Undo Last Run when no run goes and the history keeps a run to undo.
  void ShowUndoOffered();
  // After a run or an undo: closes the window when the user closed it meanwhile and chose
  // to stop; true then, and nothing more of the run is shown.
  bool CloseIfAsked();
  // Takes `files` as the templates when all are valid patches; else shows each that is not
  // in an error box and takes nothing (the dialog's choice and a recent list).
  void TakeCheckedTemplates(const QStringList& files);
  // TakeTemplates' files: the valid ones become the templates, one box names the others.
  void TakeDroppedTemplates(const QStringList& files);
  // Takes `files`, all valid patches, as the templates.
  void SetTemplates(const QStringList& files);
  // File, Recent Templates (recent_templates.cpp): the submenu, placed where CreateMenus
  // calls it; `files` taken, put first; the items brought up to date; one picked.
  void CreateRecentTemplates();
  void RememberTemplates(const QStringList& files);
  void ShowRecentTemplates();
  void TakeRecentTemplates(int index);
  static QString ErrorCaption(FileError error);
  static QString ErrorText(FileError error, const QString& file, const QString& reason);
  // The match rule the Misc menu has checked, for a run and for the map's coverage.
  MatchRule ChosenMatchRule() const;
  // Runs the templates on `targets` with the window's options, asking first when it should;
  // `folder` is a folder run's, named in the forecast, whose banks can then be chosen.
  void AssignTo(std::vector<std::string> targets, const QString& folder = {});
  // Runs `plan` as it stands, writing, with the boxes and the report of the last run.
  void Rewrite(const RunPlan& plan);
  void ConfirmRewrite(RunPlan plan);
  void RewriteChosenInDetails();
  // Makes the forecast in the details again with the pairs as the player now chose them.
  void ForecastChosenPairs();
  // The target of `index`, a cell of the report's table, before and after
  // (before_after_operations.cpp).
  void ShowBeforeAfter(const QModelIndex& index);

  void SelectTemplateFilesBtClick();
  void SelectTemplatePatchFiles1Click();
  void AssignToPchBtClick();
  void AssignToPatchFiles1Click();
  void AssignToPatchFolder1Click();
  void Exit1Click();
  void About1Click();
  void LastRunReport1Click();
  void TemplateAssignments1Click();
  void UndoLastRun1Click();
  void StopBtClick();

  QSettings& settings_;
  Prompts& prompts_;
  // The forecast shown in the report window, until the user rewrites or cancels.
  std::optional<RunPlan> pending_;
  RecentTemplates recent_templates_;
  bool running_ = false;
  bool stop_requested_ = false;
  bool close_when_stopped_ = false;
};

}  // namespace quillmere
