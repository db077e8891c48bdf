// The batch run driven through the real window: its buttons and menu items, the dialogs
// and boxes scripted, and the rewritten files read back with the library.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QTest>

#include "patch.h"
#include "radio_group.h"
#include "report_window.h"
#include "window_harness.h"

using quillmere::NotSet;
using quillmere::TForm1;

namespace {

const QString kReadCaption = QStringLiteral("Error Reading File");
const QString kWriteCaption = QStringLiteral("Error Writing File");
// Both texts end in a line break, so in a box the file's path is the second line and what
// ReasonLine returns follows it. Checks that cut a box's text at '\n' depend on this layout.
const QString kReadText = QStringLiteral("File is not a valid Nord Modular 3.0 patch:\n");
const QString kWriteText =
    QStringLiteral("Unable to write new controller and knob assignments to file:\n");

// Starts a run through the button, confirming `targets` in the target dialog and the
// rewrite in the question that follows.
void AssignTo(TForm1& form, const QStringList& targets) {
  // The prompts are scripted before the click, because the click runs the whole operation before
  // it returns. An empty list plays a cancelled dialog, and no answer is queued for it since no
  // question follows. With targets the answer is queued even when AskBeforeRewriting is off.
  TestPrompts().QueueFiles(targets);
  if (!targets.isEmpty()) TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  QTest::mouseClick(form.AssignToPchBt, Qt::LeftButton);
}

// Replaces the content of `path` by `bytes`.
void Overwrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed check in a helper marks the test as failed but returns from the helper only; the
  // calling test goes on. The file is closed when `file` goes out of scope, so the caller can read
  // the new content at once.
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

// Each test builds its own Workspace and window, scripts the prompts, starts a run and then checks
// the recorded prompts, the window's state and the files on disk. Qt Test calls the private slots
// in the order declared here; a slot ending in _data fills the table for the slot of the same
// name, which then runs once per row.
class WindowRunTest : public QObject {
  Q_OBJECT

 private slots:
  void CancelledTargetDialogTouchesNothing();
  void RunWithoutTemplatesStillRewritesTargets();
  void InvalidTemplateStopsTheRunBeforeAnyTarget_data();
  void InvalidTemplateStopsTheRunBeforeAnyTarget();
  void FailingTargetsEachGetOneBox();
  void QuietedBoxesLeaveEveryFailureToTheReport_data();
  void QuietedBoxesLeaveEveryFailureToTheReport();
  void LoadRulesOfEveryMode_data();
  void LoadRulesOfEveryMode();
  void LastTemplateWins_data();
  void LastTemplateWins();
  void FileChosenAsTemplateAndTarget();
  void AssignControlsFollowTemplateSelection();
  void MenuItemsDriveTheSameOperations();
  void NamesOutsideAnyCodePageRunThrough();
};

// A full run comes first, so that the cancelled one meets a window with a past: a status text
// already at "Done." and a target already rewritten.
void WindowRunTest::CancelledTargetDialogTouchesNothing() {
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  AssignTo(form, {target});
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  // Taken after the first run, which has changed the file. Clearing the calls next makes the count
  // below cover the cancelled attempt alone.
  const QByteArray before = ReadBytes(target);
  TestPrompts().calls.clear();

  AssignTo(form, {});  // cancelled

  // The target dialog is the only prompt: cancelling it leads to neither a question nor an error
  // box.
  QCOMPARE(TestPrompts().calls.size(), 1);
  QCOMPARE(TestPrompts().calls[0].title, QStringLiteral("Open Target Patch Files"));
  QVERIFY(!TestPrompts().calls[0].wait_cursor);
  QCOMPARE(ReadBytes(target), before);
  QCOMPARE(form.ProgressBar->value(), 0);
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void WindowRunTest::RunWithoutTemplatesStillRewritesTargets() {
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  // The assign button starts out disabled and ignores clicks until a template has been chosen.
  // This first choice enables it, and the empty choice that follows leaves it enabled.
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  ChooseTemplates(form, {});  // opened again and cancelled: the template list is empty

  AssignTo(form, {target});  // mode 0, old assignments removed

  QVERIFY(TestPrompts().Errors().isEmpty());
  // The bar counts templates and targets together: 0 templates + 1 target = 1.
  QCOMPARE(form.ProgressBar->maximum(), 1);
  QCOMPARE(form.ProgressBar->value(), 1);
  QCOMPARE(CtrlAt(target, 1, 4, 2), NotSet);  // its own controllers are gone
  QCOMPARE(CtrlAt(target, 1, 4, 0), NotSet);
  QCOMPARE(KnobAt(target, 1, 4, 3), std::uint16_t{9});  // knobs are not transferred: kept
}

// A template that was valid when chosen and is no longer when the run reads it: with or
// without the question first, the run ends before any target.
void WindowRunTest::InvalidTemplateStopsTheRunBeforeAnyTarget_data() {
  QTest::addColumn<bool>("ask");
  QTest::newRow("asking first") << true;
  QTest::newRow("without asking") << false;
}

void WindowRunTest::InvalidTemplateStopsTheRunBeforeAnyTarget() {
  QFETCH(bool, ask);
  Workspace space;
  TForm1& form = space.Start();
  // trigger() flips the checkable item, so this turns the question off only because the item
  // starts out checked.
  if (!ask) form.AskBeforeRewriting->trigger();
  const QString invalid = space.Fixture("not_a_patch.pch");
  const QStringList targets = {space.Fixture("target.pch"), space.Fixture("template_b.pch")};
  const QByteArray invalid_bytes = ReadBytes(invalid);
  // The file holds a valid patch just while it is being chosen as a template. Its invalid bytes
  // are put back before the run, so the run itself is what finds the fault.
  Overwrite(invalid, ReadBytes(space.Fixture("template_b.pch")));
  form.AssignGroup->Item(2)->click();
  ChooseTemplates(form, {space.Fixture("template_a.pch"), invalid});
  Overwrite(invalid, invalid_bytes);
  // Both targets are valid patches that a run would rewrite, so unchanged bytes show that the run
  // never got to them.
  QList<QByteArray> before;
  for (const QString& target : targets) before << ReadBytes(target);

  AssignTo(form, targets);

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, kReadCaption);
  // ReasonLine gets true here, where the file is read as a template, and false in the tests where
  // the failing file is a target.
  QCOMPARE(errors[0].text, kReadText + invalid + ReasonLine(invalid, true));
  QVERIFY(TestPrompts().Confirmations().isEmpty());
  for (int i = 0; i < targets.size(); ++i) QCOMPARE(ReadBytes(targets[i]), before[i]);
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  // The stopped run leaves the bar at 0, although the first template in the list was valid. A run
  // that gets through its targets leaves it at its maximum.
  QCOMPARE(form.ProgressBar->value(), 0);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  QVERIFY(!form.CanUndo());  // nothing was rewritten, so nothing is kept to undo
}

// One target cannot be read, one is rewritten and one can be read but not written. The good one
// stands between the failures to show that a failure ends the work on that file only.
void WindowRunTest::FailingTargetsEachGetOneBox() {
  Workspace space;
  TForm1& form = space.Start();
  const QString invalid = space.Fixture("not_a_patch.pch");
  const QString target = space.Fixture("target.pch");
  const QString unwritable = space.Fixture("no_name_dump.pch");
  const QByteArray invalid_before = ReadBytes(invalid);
  const QByteArray unwritable_before = ReadBytes(unwritable);
  QStringList status_at_boxes;
  // Called while an error box is up, so it catches the status text in the middle of the run, which
  // "Done." has replaced by the time AssignTo returns.
  TestPrompts().in_error_box = [&] { status_at_boxes << form.StatusLabel->text(); };
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  form.AskBeforeRewriting->setChecked(false);  // no forecast, which would have named `invalid`

  AssignTo(form, {invalid, target, unwritable});

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 2);
  QCOMPARE(errors[0].title, kReadCaption);
  QCOMPARE(errors[0].text, kReadText + invalid + ReasonLine(invalid, false));
  QCOMPARE(errors[1].title, kWriteCaption);
  QCOMPARE(errors[1].text, kWriteText + unwritable + ReasonLine(unwritable, false));
  // Without this check, an empty reason would let the comparison above pass with no reason shown
  // at all.
  QVERIFY(!ReasonLine(unwritable, false).isEmpty());
  QVERIFY(errors[0].wait_cursor);  // the run was still going on
  QCOMPARE(status_at_boxes, QStringList(2, QStringLiteral("Assigning to patch files…")));
  QCOMPARE(ReadBytes(invalid), invalid_before);
  QCOMPARE(ReadBytes(unwritable), unwritable_before);
  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{20});
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  // 1 template + 3 targets = 4. The two failed targets advance the bar as well, so it still
  // reaches its end.
  QCOMPARE(form.ProgressBar->maximum(), 4);
  QCOMPARE(form.ProgressBar->value(), 4);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The box in which the check box is ticked is itself still shown, so the number of boxes is the
// position of the first true: {false, true} gives 2 boxes, and the third failure gets none. With
// no true, each of the three failures has its box.
void WindowRunTest::QuietedBoxesLeaveEveryFailureToTheReport_data() {
  QTest::addColumn<QList<bool>>("quiet");  // the check box's state in each box, in order
  QTest::addColumn<int>("boxes");
  QTest::addColumn<bool>("show_report");  // the answer to the offer of the report, if made
  QTest::newRow("never checked") << QList<bool>{} << 3 << true;
  QTest::newRow("checked in the first box, the report shown") << QList<bool>{true} << 1 << true;
  QTest::newRow("checked in the second box, the offer closed")
      << QList<bool>{false, true} << 2 << false;
}

void WindowRunTest::QuietedBoxesLeaveEveryFailureToTheReport() {
  QFETCH(QList<bool>, quiet);
  QFETCH(int, boxes);
  QFETCH(bool, show_report);
  Workspace space;
  TForm1& form = space.Start();
  // The third file has the content of the first under another path, so the boxes and the report
  // lines can be told apart by path.
  const QStringList failing = {space.Fixture("not_a_patch.pch"), space.Fixture("no_name_dump.pch"),
                               space.CopyFixture("not_a_patch.pch", "patches", "again.pch")};
  const QString target = space.Fixture("target.pch");
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  form.AskBeforeRewriting->setChecked(false);  // every failure a box of the run's own
  for (bool checked : quiet) TestPrompts().QueueQuiet(checked);
  // Queued for each row, though in the row that never ticks the check box no offer is made to use
  // it.
  TestPrompts().QueueShowReport(show_report);

  // The good target comes after the second failure, so in both quieted rows it is handled once the
  // boxes are off. The last failure then has to reach the report without a box.
  AssignTo(form, {failing[0], failing[1], target, failing[2]});

  // Quieted, the run offers its report once at its end, with the totals.
  QList<PromptCall> offers;
  for (const PromptCall& call : TestPrompts().calls) {
    if (call.kind == PromptCall::Kind::kOfferReport) offers << call;
  }
  QCOMPARE(offers.size(), quiet.contains(true) ? 1 : 0);
  if (!offers.isEmpty()) {
    QCOMPARE(TestPrompts().calls.last().kind, PromptCall::Kind::kOfferReport);
    QCOMPARE(offers[0].title, QStringLiteral("Run Finished"));
    // Drops the first line and compares the rest. The totals add up to the four targets: 1
    // rewritten, 2 invalid, 1 not written.
    QCOMPARE(offers[0].text.section('\n', 1),
             QStringLiteral("Targets rewritten: 1, unchanged: 0, not valid patches: 2, "
                            "could not be written: 1"));
    // The error boxes come up under the wait cursor; the offer comes after the run has given it
    // back.
    QVERIFY(!offers[0].wait_cursor);
  }
  QCOMPARE(form.ReportWindow->isVisible(), !offers.isEmpty() && show_report);

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), boxes);
  // The boxes appear in target order, so the first `boxes` entries of `failing` are the ones
  // expected.
  for (int i = 0; i < boxes; ++i) {
    QVERIFY(errors[i].offers_quiet);
    QCOMPARE(errors[i].text.section('\n', 1, 1), failing[i]);
  }
  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{20});  // the run went on
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  // Read before the next run starts. The report must name the failures that had a box as well as
  // the quieted ones; the ": " before and the line break after make the match cover the whole
  // path.
  const QString report = form.ReportWindow->ReportText->toPlainText();
  for (const QString& file : failing) QVERIFY2(report.contains(": " + file + '\n'), qPrintable(file));
  // The next run shows its boxes again.
  TestPrompts().calls.clear();
  // Quieting lasts for one run: no check box state is queued here, and the same file gets its box
  // again.
  AssignTo(form, {failing[0]});
  QCOMPARE(TestPrompts().Errors().size(), 1);
}

// Template A gives controller 20 and knob 3; the target holds controller 40 and knob 9 of
// its own, on other parameters of the same module.
void WindowRunTest::LoadRulesOfEveryMode_data() {
  // The expected values belong to one module of the target: template_ctrl and template_knob to
  // parameter 0, own_ctrl to parameter 2, own_knob to parameter 3. 255 means no assignment, which
  // other tests write as NotSet.
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("remove_old");
  QTest::addColumn<int>("template_ctrl");
  QTest::addColumn<int>("own_ctrl");
  QTest::addColumn<int>("template_knob");
  QTest::addColumn<int>("own_knob");
  // Removing the old assignments touches only the kind being transferred. Mode 0 clears the
  // target's controller 40 but keeps its knob 9; mode 1 clears knob 9 but keeps controller 40.
  QTest::newRow("controllers, remove old") << 0 << true << 20 << 255 << 255 << 9;
  QTest::newRow("controllers, keep old") << 0 << false << 20 << 40 << 255 << 9;
  QTest::newRow("knobs, remove old") << 1 << true << 255 << 40 << 3 << 255;
  QTest::newRow("knobs, keep old") << 1 << false << 255 << 40 << 3 << 9;
  QTest::newRow("both, remove old") << 2 << true << 20 << 255 << 3 << 255;
  QTest::newRow("both, keep old") << 2 << false << 20 << 40 << 3 << 9;
  // With no item selected a run behaves as in mode 2: these two rows expect the same values as the
  // two above.
  QTest::newRow("no item, remove old") << -1 << true << 20 << 255 << 3 << 255;
  QTest::newRow("no item, keep old") << -1 << false << 20 << 40 << 3 << 9;
}

void WindowRunTest::LoadRulesOfEveryMode() {
  QFETCH(int, mode);
  QFETCH(bool, remove_old);
  Workspace space;
  TForm1& form = space.Start();
  if (mode >= 0) {
    QRadioButton* item = form.AssignGroup->Item(mode);
    // Clicks near the left edge, on the button's indicator. A radio button reacts only over its
    // indicator and label, which the widget's centre may miss if the widget is wider than they
    // are.
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
  } else {
    form.AssignGroup->SetItemIndex(-1);  // what a negative stored mode gives
  }
  // A click toggles the box, so it is made only when the state differs from the wanted one.
  if (form.RemoveOld->isChecked() != remove_old) {
    QTest::mouseClick(form.RemoveOld, Qt::LeftButton);
  }
  QCOMPARE(form.AssignGroup->ItemIndex(), mode);
  QCOMPARE(form.RemoveOld->isChecked(), remove_old);
  const QString target = space.Fixture("target.pch");
  ChooseTemplates(form, {space.Fixture("template_a.pch")});

  AssignTo(form, {target});

  QVERIFY(TestPrompts().Errors().isEmpty());
  // QTEST compares with the named column of the current row. The column holds int, so the 16-bit
  // value is widened to the same type first.
  QTEST(int{CtrlAt(target, 1, 4, 0)}, "template_ctrl");
  QTEST(int{CtrlAt(target, 1, 4, 2)}, "own_ctrl");
  QTEST(int{KnobAt(target, 1, 4, 0)}, "template_knob");
  QTEST(int{KnobAt(target, 1, 4, 3)}, "own_knob");
}

// Both templates assign a controller to the same parameter, A gives 20 and B gives 30, so the
// result tells which was applied last.
void WindowRunTest::LastTemplateWins_data() {
  QTest::addColumn<QStringList>("templates");
  QTest::addColumn<int>("ctrl");
  QTest::newRow("A then B") << QStringList{"template_a.pch", "template_b.pch"} << 30;
  QTest::newRow("B then A") << QStringList{"template_b.pch", "template_a.pch"} << 20;
}

void WindowRunTest::LastTemplateWins() {
  QFETCH(QStringList, templates);
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  // QFETCH made a local copy of the row's list, so replacing the names by full paths leaves the
  // table as it was.
  for (QString& name : templates) name = space.Fixture(name);
  ChooseTemplates(form, templates);

  AssignTo(form, {target});

  QTEST(int{CtrlAt(target, 1, 4, 0)}, "ctrl");
}

// B is both a source and the first file to be rewritten. The module checked is number 2 in B and
// number 4 in the target.
void WindowRunTest::FileChosenAsTemplateAndTarget() {
  Workspace space;
  TForm1& form = space.Start();
  const QString a = space.Fixture("template_a.pch");
  const QString b = space.Fixture("template_b.pch");
  const QString target = space.Fixture("target.pch");
  form.AssignGroup->Item(2)->click();
  // Keeping the old assignments lets the target's own knob 9 survive beside the transferred ones,
  // which the last check relies on.
  form.RemoveOld->setChecked(false);
  ChooseTemplates(form, {a, b});

  AssignTo(form, {b, target});  // B is rewritten before the target is

  QVERIFY(TestPrompts().Errors().isEmpty());
  QCOMPARE(CtrlAt(b, 1, 2, 0), std::uint16_t{30});  // B itself is the last template
  QCOMPARE(KnobAt(b, 1, 2, 0), std::uint16_t{3});   // and gets what A gives
  QCOMPARE(KnobAt(b, 1, 2, 1), std::uint16_t{5});
  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{30});
  QCOMPARE(KnobAt(target, 1, 4, 1), std::uint16_t{5});
  QCOMPARE(KnobAt(target, 1, 4, 3), std::uint16_t{9});
}

// Three openings of the template dialog: cancelled, confirmed, cancelled. Only a confirmed choice
// enables the button and the menu item and sets TemplateDir; a later cancel takes none of that
// back.
void WindowRunTest::AssignControlsFollowTemplateSelection() {
  Workspace space;
  TForm1& form = space.Start();
  const QString folder = QFileInfo(space.Fixture("template_a.pch")).absolutePath();
  QVERIFY(!form.AssignToPchBt->isEnabled());
  QVERIFY(!form.AssignToPatchFiles1->isEnabled());

  ChooseTemplates(form, {});
  QVERIFY(!form.AssignToPchBt->isEnabled());
  QVERIFY(!form.AssignToPatchFiles1->isEnabled());
  QVERIFY(form.TemplateDir.isEmpty());

  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  QVERIFY(form.AssignToPchBt->isEnabled());
  QVERIFY(form.AssignToPatchFiles1->isEnabled());
  QCOMPARE(form.TemplateDir, QDir::toNativeSeparators(folder));

  ChooseTemplates(form, {});
  QVERIFY(form.AssignToPchBt->isEnabled());  // nothing disables them again
  QVERIFY(form.AssignToPatchFiles1->isEnabled());
  QCOMPARE(form.TemplateDir, QDir::toNativeSeparators(folder));
  // The dialog's first opening had no folder; the later ones start in the chosen one.
  const QList<PromptCall>& calls = TestPrompts().calls;
  QCOMPARE(calls.size(), 3);
  QVERIFY(calls[0].initial_dir.isEmpty());
  // The second opening still has no folder, because the first was cancelled and set none. Only the
  // third follows a confirmed choice.
  QVERIFY(calls[1].initial_dir.isEmpty());
  QCOMPARE(calls[2].initial_dir, QDir::toNativeSeparators(folder));
}

void WindowRunTest::MenuItemsDriveTheSameOperations() {
  Workspace space;
  TForm1& form = space.Start();
  form.AskBeforeRewriting->trigger();  // the dialogs alone
  const QString target = space.Fixture("target.pch");
  // Queued just before each trigger, since trigger() runs the operation, dialog included, before
  // it returns.
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplatePatchFiles1->trigger();
  TestPrompts().QueueFiles({target});

  form.AssignToPatchFiles1->trigger();

  // Two calls, one per file dialog, also rule out a question and an error box.
  QCOMPARE(TestPrompts().calls.size(), 2);
  QCOMPARE(TestPrompts().calls[0].title, QStringLiteral("Open Template Patch Files"));
  QCOMPARE(TestPrompts().calls[1].title, QStringLiteral("Open Target Patch Files"));
  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{20});
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
}

// No ANSI code page of Windows holds both the umlaut and Cyrillic; the library takes UTF-8.
void WindowRunTest::NamesOutsideAnyCodePageRunThrough() {
  Workspace space;
  TForm1& form = space.Start();
  const QString folder = QStringLiteral("Bänke – Синтез");
  const QString model = QStringLiteral("Vorlage Bäss – 01.pch");
  const QString synth = QStringLiteral("Синтезатор.pch");
  const QString broken = QStringLiteral("Сломан.pch");
  const QString template_copy = space.CopyFixture("template_a.pch", folder, model);
  const QString target = space.CopyFixture("target.pch", folder, synth);
  const QString invalid = space.CopyFixture("not_a_patch.pch", folder, broken);
  // Starts from the same fixture as `target`, so after one run both files must hold the same bytes
  // if the path has no influence on the result.
  const QString plain = space.Fixture("target.pch");  // the same run on a plain name
  const QByteArray before = ReadBytes(target);
  ChooseTemplates(form, {template_copy});
  form.AskBeforeRewriting->setChecked(false);  // the invalid file's name in a box of the run

  AssignTo(form, {target, invalid, plain});

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, kReadCaption);
  QCOMPARE(errors[0].text, kReadText + invalid + ReasonLine(invalid, false));
  // Needed beside the next comparison, which would also hold if neither file had been rewritten.
  QVERIFY(ReadBytes(target) != before);
  QCOMPARE(ReadBytes(target), ReadBytes(plain));
  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{20});
  QCOMPARE(form.TemplateDir, QDir::toNativeSeparators(QFileInfo(template_copy).absolutePath()));
  QVERIFY(form.TemplateDir.endsWith(folder));
}

// Returns what qExec gives: 0 when the tests pass, otherwise nonzero. The tests create widgets, so
// the caller must have a QApplication in place before calling this.
int RunWindowRunTests(int argc, char** argv) {
  WindowRunTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_run_test.moc"
