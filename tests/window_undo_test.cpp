// Misc, "Undo Last Run" through the real window: the question first, each run put back in
// turn, a target changed since refused and named while the others come back.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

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

// `count` copies of the target fixture, more than a batch holds when over 256.
QStringList CopiesOfTarget(Workspace& space, int count) {
  QStringList targets;
  for (int i = 0; i < count; ++i) {
    targets << space.CopyFixture("target.pch", "library",
                                 QStringLiteral("%1.pch").arg(i, 3, 10, QLatin1Char('0')));
  }
  return targets;
}

// Runs `during` once the undo has begun, from inside it.
void UndoWhile(TForm1& form, const std::function<void()>& during) {
  QTimer soon;
  soon.setSingleShot(true);
  QObject::connect(&soon, &QTimer::timeout, during);
  soon.start(0);
  Undo(form, true);
}

QList<PromptCall> Offers() { return TestPrompts().OfKind(PromptCall::Kind::kOfferReport); }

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
  void CtrlZUndoesRightAfterARun();
  void UndoGoesAsARunAndEndsInOneBox();
  void StoppedUndoLeavesTheRestToTheNext();
  void UndoPutsBackTheModificationTime();
  void ClosingDuringAnUndoAsksAndStops();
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
  const QList<PromptCall> notes = TestPrompts().OfKind(PromptCall::Kind::kInformation);
  QVERIFY(TestPrompts().Errors().isEmpty());  // nothing failed
  QCOMPARE(notes.size(), 1);
  QCOMPARE(notes[0].text, QStringLiteral("No run is left to undo."));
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
  QVERIFY(TestPrompts().Errors().isEmpty());  // the final box says it, once
  QCOMPARE(Offers().size(), 1);
  QCOMPARE(Offers()[0].text,
           QStringLiteral("Put back 1 patch. 1 was changed after the run and kept as it is."));
  const QString report = ShownReport(form);
  // Each named as the run resolved it: with the system's own separators.
  QVERIFY(report.contains(QStringLiteral("Unable to undo the run for file: ") +
                          QDir::toNativeSeparators(changed) +
                          QStringLiteral("\n  the file was changed after the run\n")));
  QVERIFY(report.contains(QStringLiteral("Put back: ") + QDir::toNativeSeparators(other) + '\n'));
  QVERIFY(report.endsWith(QStringLiteral("Patches put back: 1, failed: 1\n")));
}

// The key works as soon as the run is over, the Misc menu never opened.
void WindowUndoTest::CtrlZUndoesRightAfterARun() {
  Workspace space;
  TForm1& form = space.Start();
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const QString target = space.Fixture("target.pch");
  const QByteArray before = ReadBytes(target);
  RunOn(form, {space.Fixture("template_a.pch")}, {target});
  QVERIFY(ReadBytes(target) != before);

  TestPrompts().QueueUndoAnswer(true);
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);

  QCOMPARE(TestPrompts().UndoConfirmations().size(), 1);
  QCOMPARE(ReadBytes(target), before);
  QVERIFY(!form.UndoLastRun1->isEnabled());  // nothing is left to undo
}

// The progress moves, every control but Stop is locked, so that a click in the undo opens
// nothing, and the end is one box; the report names each file put back.
void WindowUndoTest::UndoGoesAsARunAndEndsInOneBox() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList targets = CopiesOfTarget(space, 300);
  const QByteArray before = ReadBytes(targets[0]);
  RunOn(form, {space.Fixture("template_a.pch")}, targets);
  TestPrompts().Reset();
  bool locked = false;
  Qt::CursorShape cursor = Qt::ArrowCursor;

  UndoWhile(form, [&] {
    locked = form.StopBt->isVisible() && form.StopBt->isEnabled() &&
             !form.SelectTemplateFilesBt->isEnabled() && !form.UndoLastRun1->isEnabled() &&
             !form.AssignToPatchFolder1->isEnabled() && form.ProgressBar->maximum() == 300;
    if (QGuiApplication::overrideCursor() != nullptr) {
      cursor = QGuiApplication::overrideCursor()->shape();
    }
    QTest::mouseClick(form.SelectTemplateFilesBt, Qt::LeftButton);
  });

  QVERIFY(locked);
  QCOMPARE(cursor, Qt::BusyCursor);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  QCOMPARE(TestPrompts().OfKind(PromptCall::Kind::kFiles).size(), 0);
  for (const QString& target : targets) QCOMPARE(ReadBytes(target), before);
  QCOMPARE(form.ProgressBar->value(), 300);
  QCOMPARE(Offers().size(), 1);
  QCOMPARE(Offers()[0].title, QStringLiteral("Undo Finished"));
  QCOMPARE(Offers()[0].text, QStringLiteral("Put back 300 patches."));
  const QString report = ShownReport(form);
  QCOMPARE(report.count(QStringLiteral("\nPut back: ")), 300);
  for (const QString& target : targets) {
    QVERIFY(report.contains("Put back: " + QDir::toNativeSeparators(target) + '\n'));
  }
  QVERIFY(form.StopBt->isHidden() && form.SelectTemplateFilesBt->isEnabled());
  QVERIFY(!form.UndoLastRun1->isEnabled());
}

// Stop ends the undo between two batches; the run is then partly undone, says so, and the
// next undo takes what is left.
void WindowUndoTest::StoppedUndoLeavesTheRestToTheNext() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList targets = CopiesOfTarget(space, 300);
  const QByteArray before = ReadBytes(targets[0]);
  RunOn(form, {space.Fixture("template_a.pch")}, targets);
  const QByteArray rewritten = ReadBytes(targets[0]);
  TestPrompts().Reset();

  UndoWhile(form, [&] { QTest::mouseClick(form.StopBt, Qt::LeftButton); });

  int back = 0;
  for (const QString& target : targets) back += ReadBytes(target) == before ? 1 : 0;
  QVERIFY2(back > 0 && back < 300, qPrintable(QString::number(back)));
  QCOMPARE(back + std::count_if(targets.begin(), targets.end(),
                                [&](const QString& t) { return ReadBytes(t) == rewritten; }),
           300);
  QCOMPARE(Offers().size(), 1);
  // However few a loaded machine put back before the Stop, in English plural forms.
  const auto patches = [](long count) {
    return count == 1 ? QStringLiteral("1 patch") : QStringLiteral("%1 patches").arg(count);
  };
  QCOMPARE(Offers()[0].text, QStringLiteral("Put back %1. Stopped: %2 %3 left to put back.")
                                 .arg(patches(back), patches(300 - back),
                                      300 - back == 1 ? QStringLiteral("is")
                                                      : QStringLiteral("are")));
  QVERIFY(UndoOffered(form));

  Undo(form, true);

  const QList<PromptCall> questions = TestPrompts().UndoConfirmations();
  QCOMPARE(questions.size(), 2);
  QVERIFY2(
      questions[1].text.contains(QStringLiteral("partly undone: %1 patches left?").arg(300 - back)),
      qPrintable(questions[1].text));
  for (const QString& target : targets) QCOMPARE(ReadBytes(target), before);
  QCOMPARE(Offers().last().text, QStringLiteral("Put back %1 patches.").arg(300 - back));
  QVERIFY(!UndoOffered(form));
}

// Put back with its bytes, a patch has its own time again, not the undo's.
void WindowUndoTest::UndoPutsBackTheModificationTime() {
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  const QDateTime long_ago = QDateTime::fromSecsSinceEpoch(1000000000).addMSecs(123);
  {
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(long_ago, QFileDevice::FileModificationTime));
  }
  RunOn(form, {space.Fixture("template_a.pch")}, {target});
  QVERIFY(QFileInfo(target).lastModified() != long_ago);

  Undo(form, true);

  QCOMPARE(QFileInfo(target).lastModified(), long_ago);
}

// Closed during an undo, the window asks, then stops it after the batch in hand and closes;
// what was put back is in the report and the rest stays for a later undo.
void WindowUndoTest::ClosingDuringAnUndoAsksAndStops() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList targets = CopiesOfTarget(space, 300);
  RunOn(form, {space.Fixture("template_a.pch")}, targets);
  TestPrompts().Reset();
  TestPrompts().QueueStopAndClose(true);
  bool closed = true;

  UndoWhile(form, [&] { closed = form.close(); });

  QVERIFY(!closed);  // not at once
  QCOMPARE(TestPrompts().OfKind(PromptCall::Kind::kConfirmClose).size(), 1);
  QVERIFY(!form.isVisible());
  QVERIFY(Offers().isEmpty());
  QVERIFY(form.ReportWindow->ReportText->toPlainText().contains(QStringLiteral("Stopped: ")));
  QVERIFY(form.CanUndo());
}

int RunWindowUndoTests(int argc, char** argv) {
  WindowUndoTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_undo_test.moc"
