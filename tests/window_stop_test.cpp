// A run that goes on while the window answers: the controls it disables, its Stop button
// (and the close box) ending it between two batches, and a stopped forecast.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "radio_group.h"
#include "report_window.h"
#include "window_harness.h"

using quillmere::TForm1;

namespace {

// More targets than a batch holds, the first of them not a patch, so that its box comes
// while the first batch is being finished.
QStringList ManyTargets(Workspace& space, int count) {
  // This one fails and brings up the error box, whose in_error_box hook is how a test gets to act
  // in the middle of a run.
  QStringList targets = {space.CopyFixture("not_a_patch.pch", "library", "0000.pch")};
  for (int i = 1; i < count; ++i) {
    // Padded to four digits, so 7 gives "0007.pch" and the names sort in the order of the list.
    // All are copies of one fixture, so the bytes of targets[1] stand for the rest.
    targets << space.CopyFixture("target.pch", "library", QStringLiteral("%1.pch").arg(i, 4, 10, QLatin1Char('0')));
  }
  return targets;
}

// Starts a run on `targets` with template A, without the question first.
void RunWithoutAsking(TForm1& form, Workspace& space, const QStringList& targets) {
  // Has to come before the run starts; with the question on, a forecast and a queued answer would
  // come first. The last click returns when the run has ended, so callers can check the outcome
  // right away.
  form.AskBeforeRewriting->setChecked(false);
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  TestPrompts().QueueFiles(targets);
  form.AssignToPchBt->click();
}

}  // namespace

// A click that starts a run does not return until the run is over, so these tests act from inside
// it: through TestPrompts().in_error_box, called while an error box is up, or through a timer of 0
// ms that fires once the run lets events in.
class WindowStopTest : public QObject {
  Q_OBJECT

 private slots:
  void StopEndsTheRunBetweenTwoBatches_data();
  void StopEndsTheRunBetweenTwoBatches();
  void ControlsOfARunAreDisabledWhileItGoes();
  void WindowAnswersWhileTheRunGoes();
  void StoppedForecastRewritesNothing();
  void ClosingInARunCanKeepItGoing();
};

void WindowStopTest::StopEndsTheRunBetweenTwoBatches_data() {
  QTest::addColumn<bool>("close_box");
  QTest::newRow("the Stop button") << false;
  QTest::newRow("the close box") << true;
}

void WindowStopTest::StopEndsTheRunBetweenTwoBatches() {
  QFETCH(bool, close_box);
  Workspace space;
  TForm1& form = space.Start();
  // Answers the question that the close box brings up; the Stop button asks nothing.
  TestPrompts().QueueStopAndClose(true);
  const QStringList targets = ManyTargets(space, 400);
  const QByteArray before = ReadBytes(targets[1]);
  // Both flags start as the opposite of what is expected after a close, so a hook that is never
  // called fails the test.
  bool stop_at_hand = false;
  bool closed = true;
  TestPrompts().in_error_box = [&] {
    stop_at_hand = form.StopBt->isVisible() && form.StopBt->isEnabled() &&
                   !form.AssignToPchBt->isVisible();
    if (close_box) {
      // Returns false even though the answer is to stop and close: the window first finishes the
      // batch in hand and goes away after it.
      closed = form.close();
    } else {
      QTest::mouseClick(form.StopBt, Qt::LeftButton);
    }
  };

  RunWithoutAsking(form, space, targets);

  QVERIFY(stop_at_hand);
  if (close_box) {
    // Asked first, then the batch in hand is finished and the window closes.
    QVERIFY(!closed);
    const QList<PromptCall> asked = TestPrompts().OfKind(PromptCall::Kind::kConfirmClose);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Stop after the current batch and close?"));
    QVERIFY(!form.isVisible());
  } else {
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  }
  const QString report = form.ReportWindow->ReportText->toPlainText();
  // The report ends in a newline, so the last field is empty and the one before it, -2, is the
  // last line.
  const QString last = report.section('\n', -2, -2);
  QVERIFY2(last.startsWith(QStringLiteral("Stopped after ")), qPrintable(last));
  // Field 2, counted from 0: "Stopped after 64 of 400 targets." gives 64. Text that is no number
  // gives 0 and fails the range check below.
  const int handled = last.section(' ', 2, 2).toInt();
  QCOMPARE(last, QStringLiteral("Stopped after %1 of 400 targets.").arg(handled));
  // Any count short of the end will do, so the test does not depend on the size of a batch.
  QVERIFY2(handled >= 1 && handled < 400, qPrintable(last));
  QVERIFY(form.ReportWindow->SummaryLabel->text().endsWith('\n' + last));
  // Targets are handled in list order, so exactly those below `handled` have changed. With 64
  // handled, 1 to 63 differ and 64 onwards are untouched. Target 0 is no patch and is left out.
  for (int i = 1; i < targets.size(); ++i) {
    QVERIFY2((ReadBytes(targets[i]) != before) == (i < handled), qPrintable(targets[i]));
  }
  // isHidden and not isVisible: in the close box row the window itself is hidden, and isVisible
  // would be false for both buttons.
  QVERIFY(!form.AssignToPchBt->isHidden() && form.StopBt->isHidden());
  QVERIFY(form.CanUndo());  // what was done can be put back
}

// Nothing clicked while the run goes applies, then or later.
void WindowStopTest::ControlsOfARunAreDisabledWhileItGoes() {
  Workspace space;
  TForm1& form = space.Start();
  QList<QObject*> enabled_in_run;
  TestPrompts().in_error_box = [&] {
    for (QWidget* widget : QList<QWidget*>{form.SelectTemplateFilesBt, form.AssignGroup->Item(2),
                                          form.RemoveOld}) {
      if (widget->isEnabled()) enabled_in_run << widget;
      // A click near the left edge at mid-height, where a radio button or checkbox has its
      // indicator.
      QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }
    for (QAction* item : form.File1->actions() + form.Misc->actions()) {
      // The two items named here may stay enabled during a run; the rest of both menus may not.
      if (item->isEnabled() && item != form.About1 && item != form.LastRunReport1) {
        enabled_in_run << item;
      }
    }
    // trigger() on a disabled action does nothing; if it were enabled, this would switch the
    // setting and the next line would open a file dialog.
    form.KeepBackups->trigger();
    form.SelectTemplatePatchFiles1->trigger();
  };

  // The file that is no patch comes first, since its error box is what calls the hook.
  RunWithoutAsking(form, space, {space.Fixture("not_a_patch.pch"), space.Fixture("target.pch")});

  QCOMPARE(enabled_in_run, QList<QObject*>{});
  QCOMPARE(TestPrompts().calls.size(), 3);  // the two dialogs and the box: no dialog opened in the run
  // Item 0 and the states below are the designed ones, so neither the clicks nor the triggers took
  // effect, not even after the run.
  QCOMPARE(form.AssignGroup->ItemIndex(), 0);
  QVERIFY(form.RemoveOld->isChecked());
  QVERIFY(!form.KeepBackups->isChecked());
  QVERIFY(form.SelectTemplateFilesBt->isEnabled() && form.AssignGroup->Item(2)->isEnabled());
  QVERIFY(form.AssignToPatchFiles1->isEnabled() && form.KeepBackups->isEnabled());
}

// An event due at once comes while the run goes, not after it.
void WindowStopTest::WindowAnswersWhileTheRunGoes() {
  Workspace space;
  TForm1& form = space.Start();
  bool seen_in_run = false;
  QTimer soon;
  soon.setSingleShot(true);
  // The Stop button shows only during a run. If the run let no events in, the timer would not fire
  // before the click below returns, and the flag would stay false.
  QObject::connect(&soon, &QTimer::timeout, [&] { seen_in_run = form.StopBt->isVisible(); });
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  form.AskBeforeRewriting->setChecked(false);
  TestPrompts().QueueFiles({space.Fixture("target.pch")});
  // Started last, so that it cannot fire during the steps before the run.
  soon.start(0);

  form.AssignToPchBt->click();

  QVERIFY(seen_in_run);
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
}

void WindowStopTest::StoppedForecastRewritesNothing() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList targets = ManyTargets(space, 3);
  const QByteArray before = ReadBytes(targets[1]);
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  const QString status = form.StatusLabel->text();
  QTimer soon;
  soon.setSingleShot(true);
  QObject::connect(&soon, &QTimer::timeout, [&] { form.StopBt->click(); });
  TestPrompts().QueueFiles(targets);
  // Queued so that a forecast that was not stopped would go on to rewrite the targets and fail the
  // checks below.
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  soon.start(0);

  form.AssignToPchBt->click();

  QVERIFY(TestPrompts().Confirmations().isEmpty());
  // The first target is no patch, but a stopped forecast does not report it.
  QVERIFY(TestPrompts().Errors().isEmpty());
  for (int i = 1; i < targets.size(); ++i) QCOMPARE(ReadBytes(targets[i]), before);
  // The label is back to its text from before the click, not "Done.".
  QCOMPARE(form.StatusLabel->text(), status);
  QVERIFY(form.AssignToPchBt->isVisible() && form.AssignToPchBt->isEnabled());
}

// "Keep Running": the run goes to its end and the window stays.
void WindowStopTest::ClosingInARunCanKeepItGoing() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList targets = ManyTargets(space, 3);
  const QByteArray before = ReadBytes(targets[1]);
  bool closed = true;
  // The answer "keep running" to the question that close() brings up.
  TestPrompts().QueueStopAndClose(false);
  TestPrompts().in_error_box = [&] { closed = form.close(); };

  RunWithoutAsking(form, space, targets);

  // `closed` began as true, so this also shows that the hook ran.
  QVERIFY(!closed);
  QCOMPARE(TestPrompts().OfKind(PromptCall::Kind::kConfirmClose).size(), 1);
  QVERIFY(form.isVisible());
  for (int i = 1; i < targets.size(); ++i) QVERIFY(ReadBytes(targets[i]) != before);
  QVERIFY(!form.ReportWindow->ReportText->toPlainText().contains(QStringLiteral("Stopped")));
}

// As with the settings tests, a QApplication must exist already, and 0 means that no test failed.
int RunWindowStopTests(int argc, char** argv) {
  WindowStopTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_stop_test.moc"
