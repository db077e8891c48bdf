#include "main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

#include "about_box.h"
#include "bank_tree.h"
#include "change_table.h"
#include "error_box.h"
#include "library_map_window.h"
#include "pair_table.h"
#include "patch_before_after.h"
#include "radio_group.h"
#include "report_window.h"
#include "template_table.h"

namespace quillmere {
namespace {

// The toolkit's default of 2.5 seconds is too short to read the hint of RemoveOld.
constexpr int kHintHideMs = 5000;

// The designed client area, and the template line added below it, where the controls leave
// no room for it.
constexpr int kDesignedClientHeight = 266;
constexpr int kTemplateLineHeight = 16;

}  // namespace

TForm1::TForm1(QSettings& settings, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      settings_(settings),
      prompts_(prompts) {
  CreateWidgets();
  CreateMenus();
  SetShortcuts();
  ConnectSignals();
  ReadSettings();
  ShowUndoOffered();
  setAcceptDrops(true);
}

void TForm1::CreateWidgets() {
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  QFont small = font();
  small.setPixelSize(11);  // the designed 8-point face the pixel layout was made for
  setFont(small);
  OpenTemplate.title = tr("Open Template Patch Files");
  OpenPch.title = tr("Open Target Patch Files");
  OpenPch.refuse_read_only = true;
  auto* client = new QWidget(this);
  client->setFixedSize(232, kDesignedClientHeight + kTemplateLineHeight);
  setCentralWidget(client);
  CreateButtons(client);
  CreateStatus(client);
  CreateTemplateLine(client);
  // The tab key visits the buttons, the radio group and the check box, in that order.
  setTabOrder(SelectTemplateFilesBt, AssignToPchBt);
  setTabOrder(AssignToPchBt, AssignGroup->Item(0));
  setTabOrder(AssignGroup->Item(2), RemoveOld);
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // the menu bar and the client, no more
}

void TForm1::CreateButtons(QWidget* client) {
  SelectTemplateFilesBt = new QPushButton(tr("Select &template patch files…"), client);
  SelectTemplateFilesBt->setGeometry(8, 8, 217, 33);
  AssignToPchBt = new QPushButton(tr("Assign to &patch files…"), client);
  AssignToPchBt->setGeometry(8, 48, 217, 33);
  AssignToPchBt->setEnabled(false);
  StopBt = new QPushButton(tr("&Stop"), client);
  StopBt->setGeometry(AssignToPchBt->geometry());
  StopBt->hide();
  AssignGroup = new RadioGroup(
      tr("Assign"), {tr("MIDI &controllers"), tr("&Knobs"), tr("MIDI controllers &and knobs")},
      client);
  AssignGroup->setGeometry(8, 88, 217, 81);
  AssignGroup->SetItemIndex(0);
  RemoveOld = new QCheckBox(tr("&Remove old assignments"), client);
  RemoveOld->setGeometry(16, 176, 201, 17);
  RemoveOld->setChecked(true);
  RemoveOld->setToolTip(
      tr("Remove old controller and/or knob assignments from target patch files."));
  RemoveOld->installEventFilter(this);
}

void TForm1::CreateStatus(QWidget* client) {
  GroupBox2 = new QGroupBox(tr("Status"), client);
  GroupBox2->setGeometry(8, 200, 217, 57);
  StatusLabel = new QLabel(GroupBox2);
  StatusLabel->setGeometry(16, 16, 185, 13);
  StatusLabel->setTextFormat(Qt::PlainText);
  // A child of the window, lying over the lower part of the status box.
  ProgressBar = new QProgressBar(client);
  ProgressBar->setGeometry(16, 232, 201, 17);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->raise();
}

void TForm1::CreateTemplateLine(QWidget* client) {
  TemplateLine = new QLabel(client);
  TemplateLine->setGeometry(8, kDesignedClientHeight - 5, 217, 13);
  TemplateLine->setTextFormat(Qt::PlainText);
  ShowTemplateLine();
}

void TForm1::CreateMenus() {
  MainMenu1 = menuBar();
  File1 = MainMenu1->addMenu(tr("&File"));
  SelectTemplatePatchFiles1 = File1->addAction(tr("Select &Template Patch Files…"));
  CreateRecentTemplates();
  AssignToPatchFiles1 = File1->addAction(tr("Assign To &Patch Files…"));
  AssignToPatchFiles1->setEnabled(false);
  AssignToPatchFolder1 = File1->addAction(tr("Assign To Patch &Folder…"));
  AssignToPatchFolder1->setEnabled(false);
  Exit1 = File1->addAction(tr("E&xit"));
  Misc = MainMenu1->addMenu(tr("&Misc"));
  About1 = Misc->addAction(tr("&About"));
  // A checkable action reverses its own check mark; the mark counts only at exit.
  // Only Windows keeps the settings in the registry; elsewhere they are a file.
#ifdef Q_OS_WIN
  RemoveRegInfo = Misc->addAction(tr("&Remove Registry Information on Exit"));
#else
  RemoveRegInfo = Misc->addAction(tr("Remove &Saved Settings on Exit"));
#endif
  RemoveRegInfo->setCheckable(true);
  KeepBackups = Misc->addAction(tr("Keep &Backup Copies"));
  KeepBackups->setCheckable(true);
  LastRunReport1 = Misc->addAction(tr("&Last Run Report…"));
  ReportWindow = new TReportWindow(prompts_, this);
  TemplateAssignments1 = Misc->addAction(tr("&What the templates assign…"));
  TemplateTable = new TTemplateTable(this);
  BankChoice = new BankTree(this);
  BankChoice->hide();
  PairChoice = new PairTable(this);
  PairChoice->hide();
  // The report window's own, so that a forecast, modal, leaves it at hand.
  PatchView = new TPatchBeforeAfter(ReportWindow);
  AskBeforeRewriting = Misc->addAction(tr("As&k Before Rewriting"));
  AskBeforeRewriting->setCheckable(true);
  AskBeforeRewriting->setChecked(true);
  UndoLastRun1 = Misc->addAction(tr("&Undo Last Run"));
  MatchByType = Misc->addAction(tr("Match Modules by &Type When Names Differ"));
  MatchByType->setCheckable(true);
  MatchByRole = Misc->addAction(tr("Match Modules by R&ole, Then by Type"));
  MatchByRole->setCheckable(true);
  // At most one of the two: either rule pairs what names leave, each its own way.
  auto* rules = new QActionGroup(this);
  rules->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  rules->addAction(MatchByType);
  rules->addAction(MatchByRole);
  LibraryMap1 = Misc->addAction(tr("Librar&y Controller Map…"));
  LibraryMapWindow = new TLibraryMapWindow(prompts_, this);
}

// Standard keys where every system gives them the same; Qt has no standard Quit on Windows.
void TForm1::SetShortcuts() {
  SelectTemplatePatchFiles1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  AssignToPatchFiles1->setShortcut(QKeySequence::Open);
  AssignToPatchFolder1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  About1->setShortcut(QKeySequence::HelpContents);
  UndoLastRun1->setShortcut(QKeySequence::Undo);
}

void TForm1::ConnectSignals() {
  connect(SelectTemplateFilesBt, &QPushButton::clicked, this, &TForm1::SelectTemplateFilesBtClick);
  connect(SelectTemplatePatchFiles1, &QAction::triggered, this,
          &TForm1::SelectTemplatePatchFiles1Click);
  connect(AssignToPchBt, &QPushButton::clicked, this, &TForm1::AssignToPchBtClick);
  connect(StopBt, &QPushButton::clicked, this, &TForm1::StopBtClick);
  connect(AssignToPatchFiles1, &QAction::triggered, this, &TForm1::AssignToPatchFiles1Click);
  connect(AssignToPatchFolder1, &QAction::triggered, this, &TForm1::AssignToPatchFolder1Click);
  connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connect(About1, &QAction::triggered, this, &TForm1::About1Click);
  connect(LastRunReport1, &QAction::triggered, this, &TForm1::LastRunReport1Click);
  connect(TemplateAssignments1, &QAction::triggered, this, &TForm1::TemplateAssignments1Click);
  connect(LibraryMap1, &QAction::triggered, this,
          [this] { LibraryMapWindow->ChooseAndMap(OpenTemplate.files, ChosenMatchRule()); });
  connect(ReportWindow, &TReportWindow::RewriteChosen, this, &TForm1::RewriteChosenInDetails);
  connect(PairChoice, &PairTable::ChoicesChanged, this, &TForm1::ForecastChosenPairs);
  connect(UndoLastRun1, &QAction::triggered, this, &TForm1::UndoLastRun1Click);
  connect(ReportWindow->ChangeTable, &QAbstractItemView::doubleClicked, this,
          &TForm1::ShowBeforeAfter);
  // The history may change under the window (quillmere-cli shares it): asked again when the
  // menu opens and when the window comes back to the front.
  connect(Misc, &QMenu::aboutToShow, this, &TForm1::ShowUndoOffered);
}

void TForm1::ShowUndoOffered() { UndoLastRun1->setEnabled(!running_ && CanUndo()); }

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowUndoOffered();
  QMainWindow::changeEvent(event);
}

// The run holds the window's thread: closing it mid-run asks, and then stops the run; the
// window closes once the batch in hand is finished (CloseIfAsked).
void TForm1::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    if (close_when_stopped_) return;
    if (prompts_.ConfirmStopAndClose(QString::fromLatin1(kProgramTitle),
                                     tr("Stop after the current batch and close?"))) {
      close_when_stopped_ = true;
      StopBtClick();
    }
    return;
  }
  WriteSettings();
  event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RemoveOld && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), RemoveOld->toolTip(), RemoveOld, {}, kHintHideMs);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::SelectTemplateFilesBtClick() { SelectTemplateFiles(); }

void TForm1::SelectTemplatePatchFiles1Click() { SelectTemplateFiles(); }

void TForm1::AssignToPchBtClick() { AssignToPatchFiles(); }

void TForm1::AssignToPatchFiles1Click() { AssignToPatchFiles(); }

void TForm1::AssignToPatchFolder1Click() { AssignToPatchFolder(); }

// Leaves through the same exit sequence as the close box.
void TForm1::Exit1Click() { close(); }

void TForm1::About1Click() {
  TAboutBox box;
  box.exec();
}

void TForm1::LastRunReport1Click() {
  ReportWindow->show();
  ReportWindow->raise();
  ReportWindow->activateWindow();
}

void TForm1::UndoLastRun1Click() { UndoLastRun(); }

bool TForm1::CloseIfAsked() {
  if (!close_when_stopped_) return false;
  close_when_stopped_ = false;
  close();
  return true;
}

void TForm1::StopBtClick() {
  stop_requested_ = true;
  StopBt->setEnabled(false);  // taken: the run ends after the batch in hand
}

void TForm1::TemplateAssignments1Click() { TemplateTable->ShowTemplates(OpenTemplate.files); }

}  // namespace quillmere
