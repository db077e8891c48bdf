// Misc, "Undo Last Run" through the real window: the question first, each run put back in
// turn, a target changed since refused and named while the others come back.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "radio_group.h"
#include "report_window.h"
#include "window_harness.h"

using quillmere::TForm1;

namespace {

const QString kUndoCaption = QStringLiteral("Undo Last Run");

// Chooses `templates`, then rewrites `targets` with them, confirming the question.
void RunOn(TForm1& form, const QStringList& templates, const QStringList& targets) {
  TestPrompts().QueueFiles(templates);
  form.SelectTemplateFilesBt->click();
  TestPrompts().QueueFiles(targets);
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  form.AssignToPchBt->click();
}

// Misc, "Undo Last Run", answering its question with `undo`.
void Undo(TForm1& form, bool undo) {
  TestPrompts().QueueUndoAnswer(undo);
  form.UndoLastRun1->trigger();
}

// Whether the item is offered when the menu opens.
bool UndoOffered(TForm1& form) {
  emit form.Misc->aboutToShow();
  return form.UndoLastRun1->isEnabled();
}

QString ShownReport(TForm1& form) {
  form.LastRunReport1->trigger();
  const QString text = form.ReportWindow->ReportText->toPlainText();
  form.ReportWindow->CloseBt->click();
  return text;
}

}  // namespace

class WindowUndoTest : public QObject {
  Q_OBJECT

 private slots:
  void EachUndoGoesOneRunFurtherBack();
  void CancelledUndoTouchesNothing();
  void ChangedTargetIsRefusedAndNamed();
};

// Three runs over the same targets; three undos give back each earlier state byte for byte.
void WindowUndoTest::EachUndoGoesOneRunFurtherBack() {
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->Item(2)->click();
  const QStringList targets = {space.Fixture("target.pch"), space.Fixture("no_name_dump.pch")};
  QVERIFY(!UndoOffered(form));
  const QStringList templates[] = {{space.Fixture("template_a.pch")},
                                   {space.Fixture("template_b.pch")},
                                   {space.Fixture("template_a.pch"), space.Fixture("template_b.pch")}};
  QList<QByteArray> states = {ReadBytes(targets[0])};
  const QByteArray unwritable = ReadBytes(targets[1]);
  for (const QStringList& chosen : templates) {
    RunOn(form, chosen, targets);
    states << ReadBytes(targets[0]);
    QCOMPARE(states.last() == states[states.size() - 2], false);  // each run changed it
  }
  TestPrompts().Reset();

  for (int undone = 1; undone <= 3; ++undone) {
    QVERIFY(UndoOffered(form));
    Undo(form, true);
    QCOMPARE(ReadBytes(targets[0]), states[3 - undone]);
    QCOMPARE(ReadBytes(targets[1]), unwritable);  // never rewritten, so not in the history
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
    QVERIFY(ShownReport(form).endsWith(QStringLiteral("Patches put back: 1, failed: 0\n")));
  }
  QVERIFY(TestPrompts().Errors().isEmpty());
  const QList<PromptCall> questions = TestPrompts().UndoConfirmations();
  QCOMPARE(questions.size(), 3);
  QCOMPARE(questions[0].title, kUndoCaption);
  QVERIFY(questions[0].text.contains(QStringLiteral("which rewrote 1 patch file")));
  QVERIFY(!questions[0].wait_cursor);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

  // Nothing is left: not offered, and if asked all the same (the menu opened before
  // another program's undo), a box says so.
  QVERIFY(!UndoOffered(form));
  TestPrompts().QueueUndoAnswer(true);
  form.UndoLastRun();
  QCOMPARE(TestPrompts().UndoConfirmations().size(), 3);
  QCOMPARE(TestPrompts().Errors().size(), 1);
  QCOMPARE(TestPrompts().Errors()[0].text, QStringLiteral("No run is left to undo."));
  QCOMPARE(ReadBytes(targets[0]), states[0]);
}

void WindowUndoTest::CancelledUndoTouchesNothing() {
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  RunOn(form, {space.Fixture("template_a.pch")}, {target});
  const QByteArray rewritten = ReadBytes(target);
  const QString report = ShownReport(form);

  Undo(form, false);

  QCOMPARE(TestPrompts().UndoConfirmations().size(), 1);
  QCOMPARE(ReadBytes(target), rewritten);
  QCOMPARE(ShownReport(form), report);
  QVERIFY(UndoOffered(form));
}

// The other program's save is kept; the rest of the run is put back, and the report and
// one box name the refused file and why.
void WindowUndoTest::ChangedTargetIsRefusedAndNamed() {
  Workspace space;
  TForm1& form = space.Start();
  const QString changed = space.Fixture("target.pch");
  const QString other = space.Fixture("template_b.pch");
  const QByteArray other_before = ReadBytes(other);
  RunOn(form, {space.Fixture("template_a.pch")}, {changed, other});
  QVERIFY(ReadBytes(other) != other_before);
  const QByteArray saved_later = ReadBytes(space.Fixture("template_a.pch"));
  {
    QFile file(changed);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(saved_later), saved_later.size());
  }

  Undo(form, true);

  QCOMPARE(ReadBytes(changed), saved_later);
  QCOMPARE(ReadBytes(other), other_before);
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Error Undoing Run"));
  QVERIFY(errors[0].text.startsWith(QStringLiteral("Unable to undo the run for file:\n")));
  QVERIFY(errors[0].text.contains(QStringLiteral("changed")));
  const QString report = ShownReport(form);
  QVERIFY(report.contains(QStringLiteral("Unable to undo the run for file: ")));
  QVERIFY(report.endsWith(QStringLiteral("Patches put back: 1, failed: 1\n")));
}

int RunWindowUndoTests(int argc, char** argv) {
  WindowUndoTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_undo_test.moc"
