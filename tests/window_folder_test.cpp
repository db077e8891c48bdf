// File, "Assign To Patch Folder…": the targets a folder gives, held against quillmere-cli
// assign -r over the same tree, and the boxes for folders that give none or cannot be read.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidgetItem>
#include <QUrl>

#include "bank_tree.h"
#include "change_table.h"
#include "pair_table.h"
#include "patch_before_after.h"
#include "radio_group.h"
#include "report_window.h"
#include "window_harness.h"

using quillmere::TForm1;

namespace {

// Chooses `templates` and starts a folder run on `folder`, answering the question before the
// rewrite with `answer`.
void AssignToFolder(TForm1& form, const QStringList& templates, const QString& folder,
                    quillmere::RewriteAnswer answer) {
  TestPrompts().QueueFiles(templates);
  form.SelectTemplatePatchFiles1->trigger();
  TestPrompts().QueueFolder(folder);
  TestPrompts().QueueAnswer(answer);
  form.AssignToPatchFolder1->trigger();
}

#ifndef Q_OS_WIN
// What quillmere-cli prints on both streams for `args`, less its closing summary line.
QString CommandLineReport(QStringList args) {
  QProcess cli;
  cli.setProcessChannelMode(QProcess::MergedChannels);
  cli.start(QStringLiteral(QUILLMERE_CLI), args);
  if (!cli.waitForFinished(60000)) return {};
  QString printed = QString::fromUtf8(cli.readAll()).remove('\r');
  printed.chop(1);  // the last line end
  // The summary line and, before it, the six lines of counts that the forecast has too and
  // the line of the folder chosen.
  for (int line = 0; line < 8; ++line) printed.truncate(printed.lastIndexOf('\n'));
  return printed + '\n';
}
#endif

}  // namespace

class WindowFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void FolderGivesTheTargetsOfTheCommandLine();
  void FolderWithoutTargetsRunsNothing_data();
  void FolderWithoutTargetsRunsNothing();
  void UnreadableFolderIsNamedAndTheRestTaken();
  void CancelledFolderDialogChangesNothing();
  void UncheckedBankIsLeftOut();
  void BankCountsFollowThePairsChosen();
  void DroppedFolderIsOfferedTheFolderRun_data();
  void DroppedFolderIsOfferedTheFolderRun();
  void ReportNamesTargetsBelowTheFolderInNaturalOrder();
  void DoubleClickShowsOnePatchBeforeAndAfter_data();
  void DoubleClickShowsOnePatchBeforeAndAfter();
};

// A tree with every kind of entry the walk passes over: hidden files and folders, a link to
// a folder, files that are not patches, and the template itself.
void WindowFolderTest::FolderGivesTheTargetsOfTheCommandLine() {
#ifdef Q_OS_WIN
  QSKIP("Links to folders are made by other means on Windows");
#else
  Workspace space;
  TForm1& form = space.Start();
  const QString library = QFileInfo(space.Fixture("x", "library")).absolutePath();
  const QStringList targets = {space.CopyFixture("target.pch", "library", "a.pch"),
                               space.CopyFixture("target.pch", "library/bank", "B.PCH"),
                               space.CopyFixture("not_a_patch.pch", "library", "broken.pch")};
  const QStringList passed_over = {space.CopyFixture("target.pch", "library/.hidden", "h.pch"),
                                   space.CopyFixture("target.pch", "library", ".h.pch"),
                                   space.CopyFixture("target.pch", "library", "notes.txt"),
                                   space.CopyFixture("target.pch", "outside", "o.pch")};
  const QString linked = space.CopyFixture("target.pch", "outside/files", "linked.pch");
  QVERIFY(QFile::link(QFileInfo(passed_over.last()).absolutePath(), library + "/link"));
  QVERIFY(QFile::link(linked, library + "/bank/link.pch"));  // a link to a file is the file
  const QString template_copy = space.CopyFixture("template_a.pch", "library/bank");
  QList<QByteArray> before;
  for (const QString& file : targets + passed_over + QStringList{linked, template_copy}) {
    before << ReadBytes(file);
  }

  AssignToFolder(form, {template_copy}, library, quillmere::RewriteAnswer::kShowDetails);

  QCOMPARE(form.PatchDir, QDir::toNativeSeparators(library));
  const QString shown = form.ReportWindow->ReportText->toPlainText();
  const QString printed = CommandLineReport(
      {"assign", "-r", "--dry-run", "--remove-old", "-t", template_copy, library});
  QVERIFY(printed.contains(targets[0]) && printed.contains(targets[1]));
  QVERIFY(printed.contains(targets[2]) && printed.contains(library + "/bank/link.pch"));
  QVERIFY2(shown.endsWith(QStringLiteral("\n\n") + printed), qPrintable(shown));
  form.ReportWindow->RewriteBt->click();
  for (int i = 0; i < 2; ++i) QVERIFY(ReadBytes(targets[i]) != before[i]);
  QVERIFY(ReadBytes(linked) != before[passed_over.size() + 3]);
  QCOMPARE(ReadBytes(targets[2]), before[2]);  // not a patch
  for (int i = 0; i < passed_over.size(); ++i) QCOMPARE(ReadBytes(passed_over[i]), before[3 + i]);
  QCOMPARE(ReadBytes(template_copy), before.last());
  // The next folder dialog starts in the folder taken.
  TestPrompts().calls.clear();
  form.AssignToPatchFolder1->trigger();
  QCOMPARE(TestPrompts().calls.value(0).initial_dir, QDir::toNativeSeparators(library));
#endif
}

void WindowFolderTest::FolderWithoutTargetsRunsNothing_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("text");
  QTest::newRow("nothing but hidden patches and other files")
      << QStringList{".hidden/a.pch", ".b.pch", "notes.txt"}
      << "No patch files (*.pch) below folder:";
  QTest::newRow("only the template") << QStringList{"sub/template.pch"}
                                     << "The only patch files below this folder are the templates:";
}

void WindowFolderTest::FolderWithoutTargetsRunsNothing() {
  QFETCH(QStringList, files);
  Workspace space;
  TForm1& form = space.Start();
  const QString library = QFileInfo(space.Fixture("x", "library")).absolutePath();
  for (const QString& file : files) {
    const QFileInfo info(library + '/' + file);
    space.CopyFixture("template_a.pch", "library/" + QDir(library).relativeFilePath(info.path()),
                      info.fileName());
  }
  const QString status = form.StatusLabel->text();

  AssignToFolder(form, {library + '/' + files.first()}, library, quillmere::RewriteAnswer::kRewrite);

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("No Patch Files"));
  QTEST(errors[0].text.section('\n', 0, 0), "text");
  QCOMPARE(errors[0].text.section('\n', 1), QDir::toNativeSeparators(library));
  QVERIFY(TestPrompts().Confirmations().isEmpty());
  QCOMPARE(form.StatusLabel->text(), status);
  QVERIFY(!form.CanUndo());
}

void WindowFolderTest::UnreadableFolderIsNamedAndTheRestTaken() {
#ifdef Q_OS_WIN
  QSKIP("A folder is made unreadable by other means on Windows");
#else
  if (geteuid() == 0) QSKIP("Root reads every folder");
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.CopyFixture("target.pch", "library", "a.pch");
  const QString hidden = space.CopyFixture("target.pch", "library/locked", "b.pch");
  const QString library = QFileInfo(target).absolutePath();
  const QString locked = QFileInfo(hidden).absolutePath();
  const QByteArray before = ReadBytes(target);
  QVERIFY(QFile::setPermissions(locked, {}));

  AssignToFolder(form, {space.Fixture("template_a.pch")}, library,
                 quillmere::RewriteAnswer::kRewrite);

  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Error Reading Folder"));
  const QStringList lines = errors[0].text.split('\n');
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[1], locked);
  QVERIFY(lines[2].startsWith(QStringLiteral("    ")) && lines[2].size() > 4);  // the reason
  QCOMPARE(TestPrompts().Confirmations().size(), 1);
  QVERIFY(ReadBytes(target) != before);
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
#endif
}

void WindowFolderTest::CancelledFolderDialogChangesNothing() {
  Workspace space;
  TForm1& form = space.Start();
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplatePatchFiles1->trigger();
  QVERIFY(form.AssignToPatchFolder1->isEnabled());
  const QString before = form.PatchDir;
  const QByteArray target = ReadBytes(space.Fixture("target.pch"));

  form.AssignToPatchFolder1->trigger();  // nothing queued: cancelled

  QCOMPARE(TestPrompts().calls.size(), 2);
  QCOMPARE(TestPrompts().calls[1].kind, PromptCall::Kind::kFolder);
  QCOMPARE(TestPrompts().calls[1].title, QStringLiteral("Choose a Folder of Target Patch Files"));
  QCOMPARE(form.PatchDir, before);
  QCOMPARE(ReadBytes(space.Fixture("target.pch")), target);
}

// The forecast names the folder and, in its details, shows the banks below it with their
// counts; the bank unchecked there is not rewritten, the others are.
void WindowFolderTest::UncheckedBankIsLeftOut() {
  Workspace space;
  TForm1& form = space.Start();
  const QString library = QFileInfo(space.Fixture("x", "library")).absolutePath();
  const QStringList kept = {space.CopyFixture("target.pch", "library/Bank A", "one.pch"),
                            space.CopyFixture("target.pch", "library/Bank A", "two.pch"),
                            space.CopyFixture("not_a_patch.pch", "library/Bank A", "bad.pch")};
  const QString left_out = space.CopyFixture("target.pch", "library/Bank B/Leads", "lead.pch");
  const QByteArray before = ReadBytes(left_out);
  QStringList shown;

  AssignToFolder(form, {space.Fixture("template_a.pch")}, library,
                 quillmere::RewriteAnswer::kShowDetails);

  const QString question = TestPrompts().Confirmations().value(0).text;
  QVERIFY2(question.section('\n', 1, 1) == "Below the folder " + QDir::toNativeSeparators(library),
           qPrintable(question));
  quillmere::BankTree& banks = *form.BankChoice;
  const QTabWidget& views = *form.ReportWindow->Views;
  QCOMPARE(views.tabText(views.indexOf(&banks)), QStringLiteral("&Banks"));  // in the details
  for (const char* folder : {"", "Bank A", "Bank B", "Bank B/Leads"}) {
    const QTreeWidgetItem* item = banks.Item(QString::fromUtf8(folder));
    QVERIFY2(item != nullptr, folder);
    QCOMPARE(item->checkState(quillmere::BankTree::kFolder), Qt::Checked);
    shown << item->text(quillmere::BankTree::kFiles) + '/' +
                 item->text(quillmere::BankTree::kRewritten);
  }
  QCOMPARE(shown, (QStringList{"4/3", "3/2", "1/1", "1/1"}));
  banks.Item(QStringLiteral("Bank B"))->setCheckState(quillmere::BankTree::kFolder, Qt::Unchecked);
  form.ReportWindow->RewriteBt->click();

  QVERIFY(ReadBytes(kept[0]) != before && ReadBytes(kept[1]) != before);
  QCOMPARE(ReadBytes(left_out), before);
  QVERIFY(!form.ReportWindow->ReportText->toPlainText().contains(left_out));
  QCOMPARE(views.indexOf(&banks), -1);  // the last run's report has no such tab
}

// A pair pointed at another module in the details makes the forecast again, and the banks
// count again what it would rewrite. The second run of one template leaves every file as
// it is, until the player moves a pair.
void WindowFolderTest::BankCountsFollowThePairsChosen() {
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->SetItemIndex(1);  // the template gives knobs
  form.MatchByRole->setChecked(true);
  {
    // With the section the instrument always writes, a rewrite of a rewrite changes nothing.
    QFile one(space.CopyFixture("roles_target.pch", "roles/Bank A", "one.pch"));
    QVERIFY(one.open(QIODevice::ReadWrite));
    const QByteArray bytes = one.readAll().replace(
        "[/CableDump]\n", "[/CableDump]\n[ParameterDump]\n[/ParameterDump]\n");
    QVERIFY(one.seek(0) && one.write(bytes) == bytes.size());
  }
  space.CopyFixture("target.pch", "roles/Bank B", "other.pch");
  const QString library = QFileInfo(space.Fixture("x", "roles")).absolutePath();
  const QString roles_template = space.Fixture("roles_template.pch");
  AssignToFolder(form, {roles_template}, library, quillmere::RewriteAnswer::kRewrite);

  AssignToFolder(form, {roles_template}, library, quillmere::RewriteAnswer::kShowDetails);

  quillmere::BankTree& banks = *form.BankChoice;
  const auto counts = [&banks] {
    QStringList shown;
    for (const char* folder : {"", "Bank A", "Bank B"}) {
      shown << banks.Item(QString::fromUtf8(folder))->text(quillmere::BankTree::kRewritten);
    }
    return shown;
  };
  QCOMPARE(counts(), (QStringList{"0", "0", "0"}));
  banks.Item(QStringLiteral("Bank B"))->setCheckState(quillmere::BankTree::kFolder, Qt::Unchecked);
  quillmere::PairTable& pairs = *form.PairChoice;
  const QModelIndex amp = pairs.model()->index(2, quillmere::PairTable::kTargetModule);
  QCOMPARE(amp.data().toString(), QStringLiteral("EnvB"));
  pairs.setCurrentIndex(amp);
  pairs.edit(amp);
  auto* choices = qobject_cast<QComboBox*>(pairs.indexWidget(amp));
  QVERIFY(choices != nullptr);
  QTest::keyClick(choices, Qt::Key_Down);  // to EnvC

  QCOMPARE(counts(), (QStringList{"1", "1", "0"}));
  QCOMPARE(banks.Item(QStringLiteral("Bank B"))->checkState(quillmere::BankTree::kFolder),
           Qt::Unchecked);  // the player's choice stays
}

void WindowFolderTest::DroppedFolderIsOfferedTheFolderRun_data() {
  QTest::addColumn<bool>("templates_first");
  QTest::newRow("templates chosen") << true;
  QTest::newRow("no templates yet") << false;
}

// A folder dropped on the window goes through the forecast, as the menu's folder run;
// without templates a box says what comes first, and nothing runs.
void WindowFolderTest::DroppedFolderIsOfferedTheFolderRun() {
  QFETCH(bool, templates_first);
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.CopyFixture("target.pch", "library/bank", "t.pch");
  const QString library = QFileInfo(QFileInfo(target).absolutePath()).absolutePath();
  const QByteArray before = ReadBytes(target);
  if (templates_first) ChooseTemplates(form, {space.Fixture("template_a.pch")});
  TestPrompts().calls.clear();
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(library)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);

  QApplication::sendEvent(&form, &drop);

  QCOMPARE(TestPrompts().OfKind(PromptCall::Kind::kFolder).size(), 0);  // no dialog
  if (templates_first) {
    QCOMPARE(TestPrompts().Confirmations().size(), 1);
    QVERIFY(ReadBytes(target) != before);
    QCOMPARE(form.OpenTemplate.files, QStringList{space.Fixture("template_a.pch")});
  } else {
    QCOMPARE(TestPrompts().Confirmations().size(), 0);
    QCOMPARE(TestPrompts().OfKind(PromptCall::Kind::kInformation).size(), 1);
    QCOMPARE(ReadBytes(target), before);
    QVERIFY(form.OpenTemplate.files.isEmpty());
  }
}

// Two banks' "Bass 01.pch" differ in the Target column, and numbers sort by their value.
void WindowFolderTest::ReportNamesTargetsBelowTheFolderInNaturalOrder() {
  Workspace space;
  TForm1& form = space.Start();
  const QString library = QFileInfo(space.Fixture("x", "library")).absolutePath();
  for (const char* name : {"Bank B/edit 17.pch", "Bank A/Bass 01.pch", "Bank B/edit 9.pch",
                           "Bank B/Bass 01.pch", "Bank B/edit 1.pch"}) {
    const QString path = QString::fromUtf8(name);
    space.CopyFixture("target.pch", "library/" + path.section('/', 0, 0), path.section('/', 1));
  }

  AssignToFolder(form, {space.Fixture("template_a.pch")}, library,
                 quillmere::RewriteAnswer::kRewrite);

  QAbstractItemModel& table = *form.ReportWindow->ChangeTable->model();
  table.sort(0, Qt::AscendingOrder);
  QStringList shown;
  for (int row = 0; row < table.rowCount(); ++row) {
    const QString target = table.data(table.index(row, 0)).toString();
    if (!shown.contains(target)) shown << target;
  }
  QStringList expected;
  for (const char* name : {"Bank A/Bass 01.pch", "Bank B/Bass 01.pch", "Bank B/edit 1.pch",
                           "Bank B/edit 9.pch", "Bank B/edit 17.pch"}) {
    expected << QDir::toNativeSeparators(QString::fromUtf8(name));
  }
  QCOMPARE(shown, expected);
}

void WindowFolderTest::DoubleClickShowsOnePatchBeforeAndAfter_data() {
  QTest::addColumn<bool>("forecast");
  QTest::newRow("in the report, after the run") << false;
  QTest::newRow("in the forecast's details, before it") << true;
}

// A double-click on a row of the report, or of the forecast's table, opens its target's
// assignments before and after, side by side, the changed places in bold; the forecast's
// comes from its dry run, and leaves the file as it was.
void WindowFolderTest::DoubleClickShowsOnePatchBeforeAndAfter() {
  QFETCH(bool, forecast);
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.CopyFixture("target.pch", "library/bank", "one.pch");
  const QString library = QFileInfo(QFileInfo(target).absolutePath()).absolutePath();
  const QByteArray before = ReadBytes(target);
  AssignToFolder(
      form, {space.Fixture("template_a.pch")}, library,
      forecast ? quillmere::RewriteAnswer::kShowDetails : quillmere::RewriteAnswer::kRewrite);
  if (!forecast) form.LastRunReport1->trigger();
  QCOMPARE(form.ReportWindow->ShowsForecast(), forecast);
  quillmere::ChangeTableView& changes = *form.ReportWindow->ChangeTable;
  form.ReportWindow->Views->setCurrentWidget(&changes);
  QVERIFY(QTest::qWaitForWindowExposed(form.ReportWindow));
  QVERIFY(changes.model()->rowCount() > 0);
  QCOMPARE(changes.model()->data(changes.model()->index(0, 0)).toString(),
           QDir::toNativeSeparators(QStringLiteral("bank/one.pch")));

  // As the system sends a double-click: a click, then the second press as a double-click.
  const QPoint at = changes.visualRect(changes.model()->index(0, 1)).center();
  QTest::mouseClick(changes.viewport(), Qt::LeftButton, {}, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, changes.viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(changes.viewport(), &twice);

  quillmere::TPatchBeforeAfter& view = *form.PatchView;
  QVERIFY(view.isVisible());
  QVERIFY(view.windowTitle().endsWith(QDir::toNativeSeparators(target)));
  const QTableWidget& rows = *view.Table;
  QStringList bold;
  int plain = 0;
  for (int row = 0; row < rows.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < rows.columnCount(); ++column) {
      cells << rows.item(row, column)->text();
    }
    if (rows.item(row, 0)->font().bold()) {
      bold << cells.join('|');
    } else {
      ++plain;
      QCOMPARE(cells[2], cells[4]);  // unchanged: the same on both sides
      QCOMPARE(cells[3], cells[5]);
    }
  }
  // The template's controller where there was none, and the old one removed; the knob of
  // "Pulse width" stays as it was. The file's own places come first, so the order differs.
  bold.sort();
  QCOMPARE(bold, (QStringList{QStringLiteral("Osc A|freq KBT||CC 40||"),
                              QStringLiteral("Osc A|freq coarse||||CC 20")}));
  QCOMPARE(plain, 1);
  QCOMPARE(ReadBytes(target) == before, forecast);

  // A modal forecast leaves the view at hand: its Close takes a click from the system.
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  const QPushButton& close = *view.findChild<QPushButton*>();
  QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {},
                    close.mapTo(&view, close.rect().center()));
  QTRY_VERIFY(!view.isVisible());
}

int RunWindowFolderTests(int argc, char** argv) {
  WindowFolderTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_folder_test.moc"
