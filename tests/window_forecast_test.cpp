// The question before a rewrite: the run made first without writing, its counts against what
// the rewrite then does, its three answers, the details in the report window, the real box,
// and Misc, "Ask Before Rewriting".
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <iterator>
#include <memory>
#include <string_view>

#include "dialog_prompts.h"
#include "forecast.h"
#include "forecast_text.h"
#include "library_text.h"
#include "pair_table.h"
#include "patch.h"
#include "radio_group.h"
#include "report_window.h"
#include "window_harness.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using quillmere::RewriteAnswer;
using quillmere::TForm1;

namespace {

const QString kSentence = QStringLiteral(
    "With \"Remove old assignments\" checked these only lose their own assignments.");

// The number after "`label`: " on a line of its own; -1 when no line has it.
int CountIn(const QString& text, const QString& label) {
  const QRegularExpression line(
      QStringLiteral("^%1: (\\d+)$").arg(QRegularExpression::escape(label)),
      QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(text);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::unique_ptr<quillmere::Patch> Maps(const QByteArray& bytes) {
  auto record = std::make_unique<quillmere::Patch>();
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  record->ReadKnobMapText(text);
  record->ReadCtrlMapText(text);
  return record;
}

// The places where `before` held a number that `after` no longer holds there.
int OwnDropped(const QByteArray& before, const QByteArray& after) {
  const auto old_maps = Maps(before);
  const auto new_maps = Maps(after);
  int dropped = 0;
  const auto count = [&](std::uint16_t old_value, std::uint16_t new_value) {
    if (old_value != quillmere::NotSet && new_value != old_value) ++dropped;
  };
  for (int i = 0; i < quillmere::kSections; ++i) {
    for (int j = 0; j < quillmere::kModules; ++j) {
      for (int p = 0; p < quillmere::kParameters; ++p) {
        count(old_maps->CtrlMap[i][j][p], new_maps->CtrlMap[i][j][p]);
        count(old_maps->KnobMap[i][j][p], new_maps->KnobMap[i][j][p]);
      }
    }
  }
  for (int s = 0; s < quillmere::kSection2Slots; ++s) {
    count(old_maps->CtrlSection2[s], new_maps->CtrlSection2[s]);
    count(old_maps->KnobSection2[s], new_maps->KnobSection2[s]);
  }
  return dropped;
}

// What a rewrite did, seen in the files and the error boxes.
struct Outcomes {
  int rewritten = 0;
  int unchanged = 0;
  int not_valid = 0;
  int not_writable = 0;
  int dropped = 0;  // the targets' own numbers that are gone
};

Outcomes WhatTheRewriteDid(const QStringList& targets, const QList<QByteArray>& before) {
  Outcomes done;
  const QList<PromptCall> errors = TestPrompts().Errors();
  QStringList failed;
  for (const PromptCall& error : errors) failed << error.text.section('\n', 1, 1);
  for (int i = 0; i < targets.size(); ++i) {
    const QByteArray after = ReadBytes(targets[i]);
    if (after != before[i]) {
      ++done.rewritten;
      done.dropped += OwnDropped(before[i], after);
    } else if (!failed.contains(targets[i])) {
      ++done.unchanged;
    }
  }
  for (const PromptCall& error : errors) {
    if (error.title == QLatin1String("Error Reading File")) ++done.not_valid;
    if (error.title == QLatin1String("Error Writing File")) ++done.not_writable;
  }
  // The files the forecast found not valid get no box, only their count at the end.
  static const QRegularExpression not_patches(QStringLiteral("^(\\d+) files? w[a-z]+ not "),
                                              QRegularExpression::MultilineOption);
  for (const PromptCall& offer : TestPrompts().OfKind(PromptCall::Kind::kOfferReport)) {
    const int known = not_patches.match(offer.text).captured(1).toInt();
    done.not_valid += known;
    done.unchanged -= known;
  }
  return done;
}

// Every entry of `folder`, hidden ones too, each with its bytes.
QStringList FolderState(const QString& folder) {
  QStringList state;
  const QDir dir(folder);
  for (const QString& name :
       dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    state << name + '=' + QString::fromLatin1(ReadBytes(dir.filePath(name)).toHex());
  }
  return state;
}

bool RunsAsRoot() {
#ifdef Q_OS_WIN
  return false;
#else
  return geteuid() == 0;
#endif
}

void AssignTo(TForm1& form, const QStringList& targets, RewriteAnswer answer) {
  TestPrompts().QueueFiles(targets);
  TestPrompts().QueueAnswer(answer);
  form.AssignToPchBt->click();
}

// What the user does in the report window that shows the details.
enum class InDetails { kNothing, kRewriteButton, kCancelButton, kCloseBox, kEscape };

void Act(InDetails action, quillmere::TReportWindow& details) {
  switch (action) {
    case InDetails::kNothing:
      break;
    case InDetails::kRewriteButton:
      details.RewriteBt->click();
      break;
    case InDetails::kCancelButton:
      details.CancelBt->click();
      break;
    case InDetails::kCloseBox:
      details.close();
      break;
    case InDetails::kEscape:
      QTest::keyClick(&details, Qt::Key_Escape);
      break;
  }
}

}  // namespace

class WindowForecastTest : public QObject {
  Q_OBJECT

 private slots:
  void ForecastCountsWhatTheRewriteDoes_data();
  void ForecastCountsWhatTheRewriteDoes();
  void ForecastOfARealLibraryIsWhatTheRewriteDoes_data();
  void ForecastOfARealLibraryIsWhatTheRewriteDoes();
  void AnswerDecidesTheRewrite_data();
  void AnswerDecidesTheRewrite();
  void RewriteFromDetailsTakesTheForecastOptions();
  void PairsCorrectedInDetailsAreWhatTheRewriteDoes();
  void WithoutAskingTheRunStartsAtOnceAndIsRemembered();
  void RealBoxAnswersWithItsButtons_data();
  void RealBoxAnswersWithItsButtons();
};

// The targets, all with template A: target.pch, a copy already rewritten by the same
// options, a file that is not a patch, one that has no place for the blocks, one whose
// modules A does not have, and, where the row says so, a read-only copy.
void WindowForecastTest::ForecastCountsWhatTheRewriteDoes_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("remove_old");
  QTest::addColumn<bool>("keep_backups");
  QTest::addColumn<bool>("read_only");
  QTest::addColumn<int>("rewritten");
  QTest::addColumn<int>("unchanged");
  QTest::addColumn<int>("not_writable");
  QTest::addColumn<int>("dropped");
  // Not valid: the non-patch; sharing no module: other_modules.pch and no_name_dump.pch,
  // whose module has no name.
  QTest::newRow("controllers, remove old") << 0 << true << false << false << 2 << 1 << 1 << 2;
  QTest::newRow("knobs, remove old, backups") << 1 << true << true << false << 2 << 1 << 1 << 2;
  // other_modules.pch gains nothing, but a rewrite gives every line CR LF.
  QTest::newRow("both, keep old, backups") << 2 << false << true << false << 2 << 1 << 1 << 0;
  QTest::newRow("read-only copy") << 0 << true << false << true << 2 << 1 << 2 << 2;
}

void WindowForecastTest::ForecastCountsWhatTheRewriteDoes() {
  QFETCH(int, mode);
  QFETCH(bool, remove_old);
  QFETCH(bool, keep_backups);
  QFETCH(bool, read_only);
  if (read_only && RunsAsRoot()) QSKIP("Root rewrites a read-only file");
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->SetItemIndex(mode);
  form.RemoveOld->setChecked(remove_old);
  form.KeepBackups->setChecked(keep_backups);
  QStringList targets = {
      space.CopyFixture("target.pch", "run"), space.CopyFixture("target.pch", "run", "again.pch"),
      space.CopyFixture("not_a_patch.pch", "run"), space.CopyFixture("no_name_dump.pch", "run"),
      space.CopyFixture("other_modules.pch", "run")};
  if (read_only) {
    targets << space.CopyFixture("target.pch", "run", "read_only.pch");
    QVERIFY(QFile::setPermissions(targets.last(), QFile::ReadOwner | QFile::ReadUser));
  }
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  AssignTo(form, {targets[1]}, RewriteAnswer::kRewrite);  // again.pch is as the run leaves it
  QList<QByteArray> before;
  QList<bool> had_backup;
  for (const QString& target : targets) {
    before << ReadBytes(target);
    had_backup << QFileInfo::exists(target + '~');
  }
  const QStringList folder_before = FolderState(QFileInfo(targets[0]).absolutePath());
  TestPrompts().calls.clear();
  int boxes_at_question = -1;
  bool untouched_at_question = false;
  TestPrompts().in_confirm_box = [&] {
    boxes_at_question = static_cast<int>(TestPrompts().Errors().size());
    untouched_at_question = FolderState(QFileInfo(targets[0]).absolutePath()) == folder_before;
  };

  AssignTo(form, targets, RewriteAnswer::kRewrite);
  if (read_only) {  // Windows removes no read-only file with the scratch folder
    QFile::setPermissions(targets.last(), QFile::ReadOwner | QFile::WriteOwner);
  }

  const QList<PromptCall> questions = TestPrompts().Confirmations();
  QCOMPARE(questions.size(), 1);
  QCOMPARE(questions[0].title, QStringLiteral("Rewrite Patch Files"));
  QVERIFY(!questions[0].wait_cursor);
  QCOMPARE(boxes_at_question, 0);  // the forecast's failures are counted, not shown
  QVERIFY(untouched_at_question);
  const QString text = questions[0].text;
  QVERIFY2(text.startsWith(
               QStringLiteral("Rewrite the %1 chosen target patch files?\n").arg(targets.size())),
           qPrintable(text));
  const auto [rewritten, unchanged, not_valid, not_writable, dropped] =
      WhatTheRewriteDid(targets, before);
  QCOMPARE(CountIn(text, "Would be rewritten"), rewritten);
  QCOMPARE(CountIn(text, "Would stay unchanged"), unchanged);
  QCOMPARE(CountIn(text, "Not valid patches"), not_valid);
  QCOMPARE(CountIn(text, "Cannot be rewritten"), not_writable);
  QCOMPARE(CountIn(text, "Own assignments that would be dropped"), dropped);
  QCOMPARE(rewritten + unchanged + not_valid + not_writable, targets.size());
  // And what this row says it must be, so that an agreement on nothing fails.
  QTEST(rewritten, "rewritten");
  QTEST(unchanged, "unchanged");
  QCOMPARE(not_valid, 1);
  QTEST(not_writable, "not_writable");
  QTEST(dropped, "dropped");
  QCOMPARE(CountIn(text, "Share no module with any template"), 2);
  QCOMPARE(text.contains(kSentence), remove_old);
  QCOMPARE(text.contains(QStringLiteral("Backup copies are kept as NAME.pch~.")), keep_backups);
  QCOMPARE(text.contains(QStringLiteral("No backup copies are kept.")), !keep_backups);
  for (int i = 0; i < targets.size(); ++i) {  // a backup for each rewritten target, no other
    const bool new_backup = QFileInfo::exists(targets[i] + '~') && !had_backup[i];
    QCOMPARE(new_backup, keep_backups && ReadBytes(targets[i]) != before[i]);
  }
}

// The real patches, a file that is not one, one without a place for the blocks and, unless
// root, which writes anything, a read-only one; a real template that most of them share no
// module with, matching by name alone, by type where names differ, or by role first.
void WindowForecastTest::ForecastOfARealLibraryIsWhatTheRewriteDoes_data() {
  QTest::addColumn<bool>("by_type");
  QTest::addColumn<bool>("by_role");
  QTest::addColumn<QString>("rule");
  QTest::newRow("by type and name") << false << false << "Modules match by type and name.";
  QTest::newRow("then by type")
      << true << false
      << "Modules match by type and name, then by type in order where names differ.";
  QTest::newRow("then by role")
      << false << true
      << "Modules match by type and name, then by what they do in their patch's cables, then "
         "by type in order.";
}

void WindowForecastTest::ForecastOfARealLibraryIsWhatTheRewriteDoes() {
  QFETCH(bool, by_type);
  QFETCH(bool, by_role);
  QFETCH(QString, rule);
  const QDir corpus(QStringLiteral(QUILLMERE_REAL_CORPUS));
  const QStringList real = corpus.entryList({QStringLiteral("*.pch")}, QDir::Files, QDir::Name);
  if (real.size() < 3 || !real.contains(QStringLiteral("aolney_nord-modular-book_Juno6.pch"))) {
    QSKIP("no real patches");
  }
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->SetItemIndex(2);
  form.MatchByType->setChecked(by_type);
  form.MatchByRole->setChecked(by_role);
  QStringList targets;
  for (const QString& name : real) {
    targets << space.Fixture(name, QStringLiteral("patches"));
    QVERIFY(QFile::copy(corpus.filePath(name), targets.last()));
    // The shared copies are read-only, which the copy keeps and Windows then refuses to rewrite.
    QVERIFY(QFile::setPermissions(targets.last(), QFile::ReadOwner | QFile::WriteOwner));
  }
  targets << space.CopyFixture("not_a_patch.pch", "run") << space.CopyFixture("no_name_dump.pch", "run");
  if (!RunsAsRoot()) {
    targets << space.CopyFixture("target.pch", "run", "read_only.pch");
    QVERIFY(QFile::setPermissions(targets.last(), QFile::ReadOwner | QFile::ReadUser));
  }
  const QString template_path = space.Fixture("template.pch", QStringLiteral("run"));
  QVERIFY(QFile::copy(corpus.filePath(QStringLiteral("aolney_nord-modular-book_Juno6.pch")),
                      template_path));
  QVERIFY(QFile::setPermissions(template_path, QFile::ReadOwner | QFile::WriteOwner));
  ChooseTemplates(form, {template_path});
  QList<QByteArray> before;
  for (const QString& target : targets) before << ReadBytes(target);
  TestPrompts().calls.clear();

  AssignTo(form, targets, RewriteAnswer::kRewrite);
  if (!RunsAsRoot()) QFile::setPermissions(targets.last(), QFile::ReadOwner | QFile::WriteOwner);

  const QList<PromptCall> questions = TestPrompts().Confirmations();
  QCOMPARE(questions.size(), 1);
  const QString text = questions[0].text;
  const Outcomes done = WhatTheRewriteDid(targets, before);
  QCOMPARE(CountIn(text, "Would be rewritten"), done.rewritten);
  QCOMPARE(CountIn(text, "Would stay unchanged"), done.unchanged);
  QCOMPARE(CountIn(text, "Not valid patches"), done.not_valid);
  QCOMPARE(CountIn(text, "Cannot be rewritten"), done.not_writable);
  QCOMPARE(CountIn(text, "Own assignments that would be dropped"), done.dropped);
  QCOMPARE(done.rewritten + done.unchanged + done.not_valid + done.not_writable, targets.size());
  // Not an agreement on nothing: the real library gives every kind of outcome.
  QVERIFY(done.rewritten > 0);
  QVERIFY(done.not_valid > 0);
  QVERIFY(done.not_writable > 0);
  QVERIFY(done.dropped > 0);
  const int sharing_none = CountIn(text, "Share no module with any template");
  QVERIFY(sharing_none > 0 && sharing_none < done.rewritten + done.unchanged);
  QVERIFY(text.contains(kSentence));
  QVERIFY(text.contains('\n' + rule + '\n'));
}

void WindowForecastTest::AnswerDecidesTheRewrite_data() {
  QTest::addColumn<RewriteAnswer>("answer");
  QTest::addColumn<InDetails>("in_details");
  QTest::addColumn<bool>("rewrites");
  QTest::newRow("Rewrite") << RewriteAnswer::kRewrite << InDetails::kNothing << true;
  QTest::newRow("Cancel") << RewriteAnswer::kCancel << InDetails::kNothing << false;
  QTest::newRow("details, Rewrite")
      << RewriteAnswer::kShowDetails << InDetails::kRewriteButton << true;
  QTest::newRow("details, Cancel")
      << RewriteAnswer::kShowDetails << InDetails::kCancelButton << false;
  QTest::newRow("details, close box")
      << RewriteAnswer::kShowDetails << InDetails::kCloseBox << false;
  QTest::newRow("details, Escape") << RewriteAnswer::kShowDetails << InDetails::kEscape << false;
}

// An earlier run's report and status are there first: a run that is not made keeps them.
void WindowForecastTest::AnswerDecidesTheRewrite() {
  QFETCH(RewriteAnswer, answer);
  QFETCH(InDetails, in_details);
  QFETCH(bool, rewrites);
  Workspace space;
  TForm1& form = space.Start();
  form.KeepBackups->setChecked(true);
  quillmere::TReportWindow& report = *form.ReportWindow;
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  AssignTo(form, {space.CopyFixture("target.pch", "earlier")}, RewriteAnswer::kRewrite);
  const QString earlier_report = report.ReportText->toPlainText();
  QVERIFY(!earlier_report.isEmpty());
  const QString target = space.CopyFixture("target.pch", "run");
  const QStringList targets = {target, space.CopyFixture("not_a_patch.pch", "run"),
                               space.CopyFixture("no_name_dump.pch", "run")};
  const QString folder = QFileInfo(target).absolutePath();
  const QStringList folder_before = FolderState(folder);
  TestPrompts().calls.clear();

  AssignTo(form, targets, answer);

  QCOMPARE(TestPrompts().Confirmations().size(), 1);
  const QString question = TestPrompts().Confirmations()[0].text;
  if (answer == RewriteAnswer::kShowDetails) {
    QVERIFY(report.isVisible());
    QCOMPARE(report.windowModality(), Qt::ApplicationModal);
    QCOMPARE(report.windowTitle(), QStringLiteral("What the Rewrite Would Do"));
    QVERIFY(report.RewriteBt->isVisible());
    QVERIFY(report.CancelBt->isVisible());
    QVERIFY(!report.CloseBt->isVisible());
    QCOMPARE(report.RewriteBt->text(), QStringLiteral("Rewrite"));
    QCOMPARE(report.CancelBt->text(), QStringLiteral("Cancel"));
    const QString details = report.ReportText->toPlainText();
    QVERIFY(details.startsWith(question + "\n\n"));
    // The backup is named beside the file the path resolves to, in the system's form.
    const QString backup = QDir::toNativeSeparators(target) + "~\n";
    QVERIFY(details.contains("  backup would be kept as " + backup));
    QVERIFY(details.contains("File is not a valid Nord Modular 3.0 patch: " + targets[1]));
    // Listed together after the counts, each with its reason.
    QVERIFY2(details.contains(question + "\n\nNot a patch (1):\n" +
                              QDir::toNativeSeparators(targets[1]) + "\n    " +
                              ReasonLine(targets[1], false).mid(1) + "\n\n"),
             qPrintable(details));
    QCOMPARE(FolderState(folder), folder_before);  // nothing yet
    QVERIFY(TestPrompts().Errors().isEmpty());
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));  // the earlier run's
    Act(in_details, report);
    QVERIFY(!report.isVisible());
    QCOMPARE(report.windowModality(), Qt::NonModal);
    QCOMPARE(report.windowTitle(), QStringLiteral("Last Run Report"));
    QVERIFY(!report.RewriteBt->isVisibleTo(&report));
    QVERIFY(!report.CancelBt->isVisibleTo(&report));
    QVERIFY(report.CloseBt->isVisibleTo(&report));
  }

  if (rewrites) {
    QVERIFY(ReadBytes(target) != ReadBytes(space.Fixture("target.pch")));
    QVERIFY(QFileInfo::exists(target + '~'));
    // The file the forecast found no patch gets no box, only a line of the final one; the
    // write it could not foresee still gets its box.
    const QList<PromptCall> errors = TestPrompts().Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].text, "Unable to write new controller and knob assignments to file:\n" +
                                 targets[2] + ReasonLine(targets[2], false));
    const QList<PromptCall> offers = TestPrompts().OfKind(PromptCall::Kind::kOfferReport);
    QCOMPARE(offers.size(), 1);
    QVERIFY2(offers[0].text.endsWith(QStringLiteral("\n1 file was not a patch.")),
             qPrintable(offers[0].text));
    QVERIFY(report.ReportText->toPlainText().startsWith(target + '\n'));
    QVERIFY(report.ReportText->toPlainText().contains("  backup kept as " +
                                                      QDir::toNativeSeparators(target) + "~\n"));
  } else {
    QCOMPARE(FolderState(folder), folder_before);
    QVERIFY(TestPrompts().Errors().isEmpty());  // no box at all
    QCOMPARE(report.ReportText->toPlainText(), earlier_report);
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
    QCOMPARE(form.ProgressBar->value(), 0);
  }
  // A second round asks again; nothing was left waiting from the first.
  TestPrompts().calls.clear();
  const QStringList again_before = FolderState(folder);
  AssignTo(form, targets, RewriteAnswer::kCancel);
  QCOMPARE(TestPrompts().Confirmations().size(), 1);
  report.RewriteBt->click();  // hidden: a click on it does nothing
  QCOMPARE(FolderState(folder), again_before);
}

// The forecast was made for the options of its moment; the main window changing meanwhile
// changes nothing of the rewrite it shows.
void WindowForecastTest::RewriteFromDetailsTakesTheForecastOptions() {
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  ChooseTemplates(form, {space.Fixture("template_a.pch")});  // controllers, remove old
  AssignTo(form, {target}, RewriteAnswer::kShowDetails);
  form.AssignGroup->SetItemIndex(2);
  form.RemoveOld->setChecked(false);
  form.KeepBackups->setChecked(true);
  ChooseTemplates(form, {space.Fixture("template_b.pch")});

  form.ReportWindow->RewriteBt->click();

  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{20});  // template A's
  QCOMPARE(CtrlAt(target, 1, 4, 2), quillmere::NotSet);  // its own removed
  QCOMPARE(KnobAt(target, 1, 4, 3), std::uint16_t{9});   // knobs left alone
  QCOMPARE(KnobAt(target, 1, 4, 1), quillmere::NotSet);  // nothing of B's
  QVERIFY(!QFileInfo::exists(target + '~'));
}

// By role the template's envelopes land on the target's by what they do; the player leaves
// the filter out and moves the amp envelope to another envelope, the forecast says so, and
// the rewrite does exactly that.
void WindowForecastTest::PairsCorrectedInDetailsAreWhatTheRewriteDoes() {
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->SetItemIndex(1);  // the template gives knobs
  form.MatchByRole->setChecked(true);
  const QString target = space.Fixture("roles_target.pch");
  ChooseTemplates(form, {space.Fixture("roles_template.pch")});
  AssignTo(form, {target}, RewriteAnswer::kShowDetails);
  quillmere::TReportWindow& details = *form.ReportWindow;
  quillmere::PairTable& pairs = *form.PairChoice;
  QCOMPARE(details.Views->indexOf(&pairs) >= 0, true);
  QCOMPARE(details.Views->tabText(details.Views->indexOf(&pairs)), QStringLiteral("&Pairs"));
  const struct {
    const char* template_module;
    const char* target_module;
    const char* how;
  } kPairs[] = {{"VCF", "Filter1", "by role: main filter"},
                {"ENV2", "EnvA", "by role: filter envelope"},
                {"ENV1", "EnvB", "by role: amp envelope"},
                {"Loudness", "Decay", "by type"}};
  QCOMPARE(pairs.rowCount(), static_cast<int>(std::size(kPairs)));
  for (int row = 0; row < pairs.rowCount(); ++row) {
    QCOMPARE(pairs.item(row, quillmere::PairTable::kTarget)->text(),
             QStringLiteral("roles_target.pch"));
    QCOMPARE(pairs.item(row, quillmere::PairTable::kTarget)->checkState(), Qt::Checked);
    QCOMPARE(pairs.item(row, quillmere::PairTable::kTemplateModule)->text(),
             QString::fromLatin1(kPairs[row].template_module));
    QCOMPARE(pairs.item(row, quillmere::PairTable::kTargetModule)->text(),
             QString::fromLatin1(kPairs[row].target_module));
    QCOMPARE(pairs.item(row, quillmere::PairTable::kHow)->text(),
             QString::fromLatin1(kPairs[row].how));
  }
  const QString first = details.ReportText->toPlainText();
  QVERIFY(
      first.contains("  Filter1 (FilterF) <- template \"VCF\" (FilterF), by role: main filter\n"));
  QCOMPARE(CountIn(first, "Would be rewritten"), 1);

  // Space on the check box leaves the filter out; the amp envelope's cell offers the target's
  // three envelopes, in slot order, and the next one down is taken.
  pairs.setCurrentCell(0, quillmere::PairTable::kTarget);
  QTest::keyClick(&pairs, Qt::Key_Space);
  QCOMPARE(pairs.item(0, quillmere::PairTable::kTarget)->checkState(), Qt::Unchecked);
  const QModelIndex amp = pairs.model()->index(2, quillmere::PairTable::kTargetModule);
  pairs.setCurrentIndex(amp);
  pairs.edit(amp);
  auto* choices = qobject_cast<QComboBox*>(pairs.indexWidget(amp));
  QVERIFY(choices != nullptr);
  QCOMPARE(choices->count(), 3);
  QCOMPARE(choices->itemText(0), QStringLiteral("EnvA"));
  QCOMPARE(choices->itemText(2), QStringLiteral("EnvC"));
  QCOMPARE(choices->currentText(), QStringLiteral("EnvB"));
  QTest::keyClick(choices, Qt::Key_Down);
  QCOMPARE(pairs.item(2, quillmere::PairTable::kTargetModule)->text(), QStringLiteral("EnvC"));

  const QString corrected = details.ReportText->toPlainText();
  QVERIFY2(!corrected.contains("Filter1 (FilterF) <-"), qPrintable(corrected));
  QVERIFY2(!corrected.contains("EnvB (ADSR-Env) <-"), qPrintable(corrected));
  QVERIFY(corrected.contains("  EnvC (ADSR-Env) <- template \"ENV1\" (ADSR-Env), by choice\n"));
  QVERIFY(
      corrected.contains("  EnvA (ADSR-Env) <- template \"ENV2\" (ADSR-Env), by role: "
                         "filter envelope\n"));
  QCOMPARE(pairs.rowCount(), static_cast<int>(std::size(kPairs)));  // the rows stay to undo

  details.RewriteBt->click();

  QCOMPARE(KnobAt(target, 1, 2, 0), quillmere::NotSet);  // the filter left out
  QCOMPARE(KnobAt(target, 1, 4, 1), quillmere::NotSet);  // EnvB no longer gets the amp's
  QCOMPARE(KnobAt(target, 1, 7, 1), std::uint16_t{1});   // EnvC does
  QCOMPARE(KnobAt(target, 1, 3, 1), std::uint16_t{2});   // the filter envelope's, as paired
  QCOMPARE(KnobAt(target, 1, 6, 1), std::uint16_t{3});
  // The report of the rewrite is, line for line, the corrected forecast's.
  QTRY_VERIFY(!details.ReportText->toPlainText().isEmpty());
  QVERIFY2(corrected.endsWith("\n\n" + details.ReportText->toPlainText()),
           qPrintable(details.ReportText->toPlainText()));
  QCOMPARE(details.Views->indexOf(&pairs), -1);
}

void WindowForecastTest::WithoutAskingTheRunStartsAtOnceAndIsRemembered() {
  Workspace space;
  TForm1& form = space.Start();
  QVERIFY(form.AskBeforeRewriting->isChecked());
  form.AskBeforeRewriting->trigger();
  const QString target = space.Fixture("target.pch");
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  TestPrompts().QueueFiles({target});

  form.AssignToPchBt->click();

  QVERIFY(TestPrompts().Confirmations().isEmpty());
  QCOMPARE(CtrlAt(target, 1, 4, 0), std::uint16_t{20});
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  for (const bool ask : {false, true}) {
    TForm1& next = space.Restart();
    QCOMPARE(next.AskBeforeRewriting->isChecked(), ask);
    next.AskBeforeRewriting->trigger();
  }
  QVERIFY(space.Close());
  QVERIFY(ReadBytes(space.SettingsFile()).contains("AskBeforeRewriting=0"));
}

// Escape and the close box answer as Cancel does. With QUILLMERE_SCREENSHOT_DIR set, the
// box is saved there as confirm.png, for the README.
void WindowForecastTest::RealBoxAnswersWithItsButtons_data() {
  QTest::addColumn<QString>("press");
  QTest::addColumn<RewriteAnswer>("answer");
  QTest::newRow("Rewrite") << "Rewrite" << RewriteAnswer::kRewrite;
  QTest::newRow("Show Details…") << "Show Details…" << RewriteAnswer::kShowDetails;
  QTest::newRow("Cancel") << "Cancel" << RewriteAnswer::kCancel;
  QTest::newRow("Escape") << "Escape" << RewriteAnswer::kCancel;
  QTest::newRow("close box") << "close box" << RewriteAnswer::kCancel;
}

void WindowForecastTest::RealBoxAnswersWithItsButtons() {
  QFETCH(QString, press);
  quillmere::Forecast forecast;
  forecast.targets = 12;
  forecast.counts.rewritten = 9;
  forecast.counts.unchanged = 1;
  forecast.counts.not_valid = 1;
  forecast.counts.not_written = 1;
  forecast.counts.sharing_no_module = 2;
  forecast.counts.own_dropped = 14;
  quillmere::RunOptions options;
  options.keep_backups = true;
  const QString text = quillmere::ForecastText(forecast, options);
  quillmere::DialogPrompts prompts;
  QStringList buttons;
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
  QString default_button;
  RewriteAnswer answer = RewriteAnswer::kRewrite;
  QVERIFY(WithModal([&] { answer = prompts.ConfirmRewrite("Rewrite Patch Files", text); },
                    [&](QWidget* modal) {
                      auto* box = qobject_cast<QMessageBox*>(modal);
                      if (box == nullptr) return modal->close();
                      for (QAbstractButton* button : box->buttons()) buttons << button->text();
                      shown = box->text();
                      format = box->textFormat();
                      icon = box->icon();
                      modality = box->windowModality();
                      default_button = box->defaultButton()->text();
                      const QString folder = qEnvironmentVariable("QUILLMERE_SCREENSHOT_DIR");
                      if (!folder.isEmpty() && press == QLatin1String("Rewrite")) {
                        box->grab().save(QDir(folder).filePath(QStringLiteral("confirm.png")));
                      }
                      if (press == QLatin1String("Escape")) {
                        QTest::keyClick(box, Qt::Key_Escape);
                      } else if (press == QLatin1String("close box")) {
                        box->close();
                      } else {
                        for (QAbstractButton* button : box->buttons()) {
                          if (button->text() == press) button->click();
                        }
                      }
                      return true;
                    }));
  buttons.sort();
  QCOMPARE(buttons, (QStringList{"Cancel", "Rewrite", "Show Details…"}));
  QCOMPARE(shown, text);
  QCOMPARE(format, Qt::PlainText);
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(modality, Qt::ApplicationModal);
  QCOMPARE(default_button, QStringLiteral("Rewrite"));
  QTEST(answer, "answer");
  QCOMPARE(CountIn(text, "Would be rewritten"), 9);
  QVERIFY(text.contains(kSentence));
}

int RunWindowForecastTests(int argc, char** argv) {
  WindowForecastTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_forecast_test.moc"
