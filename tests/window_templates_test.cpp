// The templates as the window takes and shows them: each is checked when it is chosen, the
// line below the designed controls names them, and Misc, "What the templates assign…"
// lists every assignment they hold.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include "template_table.h"
#include "window_harness.h"

using quillmere::TForm1;

namespace {

// Every fixture's bytes, to tell that nothing was rewritten.
QList<QByteArray> AllBytes(Workspace& space) {
  // Two snapshots compare equal just when the folder has the same number of files with the same
  // bytes in name order, so a changed, added or deleted file shows. Subfolders are not entered: a
  // copy placed in one is not covered.
  QList<QByteArray> bytes;
  const QDir folder(QFileInfo(space.Fixture("target.pch")).absolutePath());
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
    bytes << ReadBytes(folder.filePath(name));
  }
  return bytes;
}

// One table row as its cells read, the template's tip last.
QStringList Row(const QTableWidget& table, int row) {
  QStringList cells;
  for (int column = 0; column < table.columnCount(); ++column) {
    const QTableWidgetItem* item = table.item(row, column);
    // A cell without an item gets a text of its own, so it can't pass for an empty cell in a
    // comparison.
    cells << (item != nullptr ? item->text() : QStringLiteral("<no item>"));
  }
  // The tip is read from column 0 alone. A row of the seven-column table therefore comes back as
  // eight strings, and the expected lists below carry the path as their eighth.
  const QTableWidgetItem* first = table.item(row, 0);
  cells << (first != nullptr ? first->toolTip() : QString());
  return cells;
}

}  // namespace

// Qt Test runs the private slots in order; a slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row. Each test builds its own Workspace and form, while
// TestPrompts() is shared, so prompts are counted from a known point.
class WindowTemplatesTest : public QObject {
  Q_OBJECT

 private slots:
  void InvalidTemplateIsRefusedWhenChosen_data();
  void InvalidTemplateIsRefusedWhenChosen();
  void TemplateLineNamesTheChosenTemplates_data();
  void TemplateLineNamesTheChosenTemplates();
  void LongTemplateLineIsCutToFit();
  void TableListsEveryAssignment();
  void TableReadsTheTemplatesAfresh();
  void TableGivesEachModulesRole();
  void DroppedOrNamedFilesBecomeTheValidTemplates_data();
  void DroppedOrNamedFilesBecomeTheValidTemplates();
  void OnlyLocalFilesMayBeDropped();
};

// `earlier`: the templates chosen before, if any; `chosen`: the new choice, of which
// `invalid` are not valid patches, in the order their boxes come.
void WindowTemplatesTest::InvalidTemplateIsRefusedWhenChosen_data() {
  QTest::addColumn<QStringList>("earlier");
  QTest::addColumn<QStringList>("chosen");
  QTest::addColumn<QStringList>("invalid");
  // One bad file refuses the whole choice: template_a.pch is valid here, yet it must not become a
  // template.
  QTest::newRow("first choice") << QStringList{} << QStringList{"template_a.pch", "not_a_patch.pch"}
                                << QStringList{"not_a_patch.pch"};
  QTest::newRow("after a valid choice")
      << QStringList{"template_b.pch"} << QStringList{"not_a_patch.pch", "template_a.pch"}
      << QStringList{"not_a_patch.pch"};
  // The invalid files stand first and last with a valid one between them, so this row shows that
  // checking goes on after the first failure and that the boxes keep the order of the choice.
  QTest::newRow("a missing file and a non-patch")
      << QStringList{"template_a.pch"}
      << QStringList{"missing.pch", "template_b.pch", "not_a_patch.pch"}
      << QStringList{"missing.pch", "not_a_patch.pch"};
}

// Takes a snapshot of the window and the files after the earlier choice, makes the bad choice,
// then compares everything with the snapshot. The only differences allowed are the dialog and one
// error box per invalid file.
void WindowTemplatesTest::InvalidTemplateIsRefusedWhenChosen() {
  QFETCH(QStringList, earlier);
  QFETCH(QStringList, chosen);
  QFETCH(QStringList, invalid);
  Workspace space;
  TForm1& form = space.Start();
  // With no earlier choice the dialog is not opened at all, so the snapshot below holds the window
  // as it started.
  if (!earlier.isEmpty()) ChooseTemplates(form, space.Fixtures(earlier));
  const QStringList files_before = form.OpenTemplate.files;
  const QString folder_before = form.TemplateDir;
  const QString dialog_dir_before = form.OpenTemplate.initial_dir;
  const QString line_before = form.TemplateLine->text();
  const QString tip_before = form.TemplateLine->toolTip();
  const bool enabled_before = form.AssignToPchBt->isEnabled();
  const QList<QByteArray> bytes_before = AllBytes(space);
  QStringList boxes_seen;
  // Drops the prompts of the earlier choice, so that the counts below cover the refused choice
  // alone.
  TestPrompts().calls.clear();
  // Records the template line at the moment each box is up. Reading it only afterwards would miss
  // a line that changed and was then put back.
  TestPrompts().in_error_box = [&] { boxes_seen << form.TemplateLine->text(); };

  ChooseTemplates(form, space.Fixtures(chosen));

  const QList<PromptCall> errors = TestPrompts().Errors();
  // A failed QCOMPARE returns from the test, so the sizes are known to match before the loop
  // indexes both lists.
  QCOMPARE(errors.size(), invalid.size());
  for (int i = 0; i < invalid.size(); ++i) {
    QCOMPARE(errors[i].title, QStringLiteral("Error Reading File"));
    QCOMPARE(errors[i].text, "File is not a valid Nord Modular 3.0 patch:\n" +
                                 space.Fixture(invalid[i]) + ReasonLine(space.Fixture(invalid[i]), true));
  }
  // For the row with two invalid files this expects "template_a.pch" twice, once per box.
  QCOMPARE(boxes_seen, QStringList(invalid.size(), line_before));  // before anything changed
  // With two invalid files that makes three calls: one dialog and two boxes.
  QCOMPARE(TestPrompts().calls.size(), 1 + invalid.size());        // the dialog and the boxes only
  QCOMPARE(form.OpenTemplate.files, files_before);
  QCOMPARE(form.TemplateDir, folder_before);
  QCOMPARE(form.OpenTemplate.initial_dir, dialog_dir_before);
  QCOMPARE(form.TemplateLine->text(), line_before);
  QCOMPARE(form.TemplateLine->toolTip(), tip_before);
  QCOMPARE(form.AssignToPchBt->isEnabled(), enabled_before);
  // Compared with the button's earlier state, so this also requires the menu item and the button
  // to be enabled or disabled together.
  QCOMPARE(form.AssignToPatchFiles1->isEnabled(), enabled_before);
  QCOMPARE(AllBytes(space), bytes_before);
  QVERIFY(form.StatusLabel->text().isEmpty());  // no run started
}

void WindowTemplatesTest::TemplateLineNamesTheChosenTemplates_data() {
  QTest::addColumn<QStringList>("chosen");
  QTest::addColumn<QString>("line");
  // Qt Test stores a plain literal in a row as a QString, which is why it fits the QString column
  // "line".
  QTest::newRow("none yet") << QStringList{} << "No template chosen";
  QTest::newRow("one") << QStringList{"template_a.pch"} << "template_a.pch";
  // The names are expected in the order chosen, not sorted, since that order decides which
  // template wins.
  QTest::newRow("two, the last wins")
      << QStringList{"template_b.pch", "template_a.pch"} << "template_b.pch, template_a.pch";
}

void WindowTemplatesTest::TemplateLineNamesTheChosenTemplates() {
  QFETCH(QStringList, chosen);
  Workspace space;
  TForm1& form = space.Start();
  const QStringList paths = space.Fixtures(chosen);
  if (!paths.isEmpty()) ChooseTemplates(form, paths);

  QTEST(form.TemplateLine->text(), "line");
  QStringList native;
  for (const QString& path : paths) native << QDir::toNativeSeparators(path);
  // The tip holds one full path per line. With nothing chosen the join gives an empty string, so
  // the same check covers the row without templates.
  QCOMPARE(form.TemplateLine->toolTip(), native.join('\n'));
  QVERIFY(form.TemplateLine->isVisible());
  // The text was just compared in full, so fitting the width here means that short names are shown
  // uncut.
  QVERIFY(form.TemplateLine->fontMetrics().horizontalAdvance(form.TemplateLine->text()) <=
          form.TemplateLine->width());

  ChooseTemplates(form, {});  // a cancelled dialog leaves no templates
  QCOMPARE(form.TemplateLine->text(), QStringLiteral("No template chosen"));
  QVERIFY(form.TemplateLine->toolTip().isEmpty());
}

void WindowTemplatesTest::LongTemplateLineIsCutToFit() {
  Workspace space;
  TForm1& form = space.Start();
  // The name is 64 characters with its extension, meant to be too wide for the line even before
  // the second template's name is added.
  const QString long_name = QString(60, QLatin1Char('x')) + QStringLiteral(".pch");
  const QString path = space.CopyFixture("template_a.pch", "patches", long_name);

  ChooseTemplates(form, {path, space.Fixture("template_b.pch")});

  const QString line = form.TemplateLine->text();
  QVERIFY2(line.startsWith(QStringLiteral("xxx")), qPrintable(line));
  // 0x2026 is the ellipsis character. Together with the check for the leading x's, it shows that
  // the text is cut at its end and not at the start or in the middle.
  QVERIFY2(line.endsWith(QChar(0x2026)), qPrintable(line));
  QVERIFY(form.TemplateLine->fontMetrics().horizontalAdvance(line) <= form.TemplateLine->width());
  // Only the visible line is shortened; the tip still gives both paths in full, so no name is
  // lost.
  QCOMPARE(form.TemplateLine->toolTip(),
           QDir::toNativeSeparators(path) + '\n' +
               QDir::toNativeSeparators(space.Fixture("template_b.pch")));
}

// table_template.pch holds a knob without a controller in section 0, a knob and a
// controller on one parameter, a controller alone, and two morphs; template A follows it.
// Each shows in a player's words, as the run's report names them.
void WindowTemplatesTest::TableListsEveryAssignment() {
  Workspace space;
  TForm1& form = space.Start();
  const QString table_template = space.Fixture("table_template.pch");
  const QString a = space.Fixture("template_a.pch");
  ChooseTemplates(form, {table_template, a});

  form.TemplateAssignments1->trigger();

  const QTableWidget& table = *form.TemplateTable->Table;
  QVERIFY(form.TemplateTable->isVisible());
  QCOMPARE(form.TemplateTable->windowTitle(), QStringLiteral("What the Templates Assign"));
  QStringList headers;
  for (int column = 0; column < table.columnCount(); ++column) {
    headers << table.horizontalHeaderItem(column)->text();
  }
  QCOMPARE(headers,
           (QStringList{"Template", "Module", "Type", "Role", "Parameter", "Knob", "Controller"}));
  const QString t = QDir::toNativeSeparators(table_template);
  const QString ta = QDir::toNativeSeparators(a);
  // Rows follow the order of the templates. An assignment with only a knob or only a controller
  // leaves the other cell empty, and a morph has no module, type or role. Both templates assign
  // "Osc A" freq coarse to Knob 4 and CC 20, and both rows stay: repeats across templates are not
  // merged.
  const QList<QStringList> expected = {
      {"table_template.pch", "Env", "OscSlvD", "", "detune fine", "Knob 5", "", t},
      {"table_template.pch", "Osc A", "OscA", "", "freq coarse", "Knob 4", "CC 20", t},
      {"table_template.pch", "Filter", "OscC", "", "mute", "", "CC 21", t},
      {"table_template.pch", "", "", "", "Morph 2", "Knob 7", "", t},
      {"table_template.pch", "", "", "", "Morph 4", "", "CC 64", t},
      {"template_a.pch", "Osc A", "OscA", "", "freq coarse", "Knob 4", "CC 20", ta},
  };
  // Checked before the loop, so that expected[row] stays within the list.
  QCOMPARE(table.rowCount(), expected.size());
  for (int row = 0; row < table.rowCount(); ++row) QCOMPARE(Row(table, row), expected[row]);
  for (int row = 0; row < table.rowCount(); ++row) {
    for (int column = 0; column < table.columnCount(); ++column) {
      // The items can be used without a null check: the rows have just matched, and no expected
      // cell reads "<no item>".
      QVERIFY(!(table.item(row, column)->flags() & Qt::ItemIsEditable));
    }
  }
  form.TemplateTable->CloseBt->click();
  QVERIFY(!form.TemplateTable->isVisible());
}

// The role each module has in its template: from the cables, or from the name of a module
// without any (doc/roles.md).
void WindowTemplatesTest::TableGivesEachModulesRole() {
  Workspace space;
  TForm1& form = space.Start();
  const QString roles = space.Fixture("roles_template.pch");
  ChooseTemplates(form, {roles});
  form.TemplateAssignments1->trigger();
  const QTableWidget& table = *form.TemplateTable->Table;
  const QString tip = QDir::toNativeSeparators(roles);
  // ENV1 and ENV2 have the same type and the same parameter but different roles, so a role worked
  // out from the module type alone would fail here.
  const QList<QStringList> expected = {
      {"roles_template.pch", "VCF", "FilterF", "main filter", "frequency", "Knob 1", "", tip},
      {"roles_template.pch", "ENV1", "ADSR-Env", "amp envelope", "attack", "Knob 2", "", tip},
      {"roles_template.pch", "ENV2", "ADSR-Env", "filter envelope", "attack", "Knob 3", "", tip},
      {"roles_template.pch", "Loudness", "AD-Env", "amp envelope", "decay", "Knob 4", "", tip},
  };
  QCOMPARE(table.rowCount(), expected.size());
  for (int row = 0; row < table.rowCount(); ++row) QCOMPARE(Row(table, row), expected[row]);
}

// What the files hold when the item is chosen, not when they were chosen.
void WindowTemplatesTest::TableReadsTheTemplatesAfresh() {
  Workspace space;
  TForm1& form = space.Start();
  const QString a = space.Fixture("template_a.pch");
  ChooseTemplates(form, {a});
  form.TemplateAssignments1->trigger();
  QCOMPARE(form.TemplateTable->Table->rowCount(), 1);
  QFile file(a);
  // The file is overwritten in place, so the chosen path stays the same and only its content turns
  // invalid.
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(ReadBytes(space.Fixture("not_a_patch.pch")));
  // Closing flushes the new bytes to the file before the table reads it again.
  file.close();

  form.TemplateAssignments1->trigger();

  const QTableWidget& table = *form.TemplateTable->Table;
  // Still one row: the second opening replaces the earlier rows instead of adding to them.
  QCOMPARE(table.rowCount(), 1);
  // A template that can't be read keeps a row, with the reason in the Module column and its path
  // as the tip, rather than vanishing from the table.
  QCOMPARE(Row(table, 0), (QStringList{"template_a.pch", "not a valid Nord Modular 3.0 patch", "",
                                       "", "", "", "", QDir::toNativeSeparators(a)}));
  QVERIFY(TestPrompts().Errors().isEmpty());
}

// Dropped on the window, or named on its command line: the valid ones become the templates,
// one box names the others, and no file is written, whatever the drop holds.
void WindowTemplatesTest::DroppedOrNamedFilesBecomeTheValidTemplates_data() {
  QTest::addColumn<bool>("dropped");
  // The flag only picks the way the files arrive; all the checks after it are shared, so both ways
  // must end in the same state.
  QTest::newRow("dropped") << true;
  QTest::newRow("named on the command line") << false;
}

void WindowTemplatesTest::DroppedOrNamedFilesBecomeTheValidTemplates() {
  QFETCH(bool, dropped);
  Workspace space;
  TForm1& form = space.Start();
  // The invalid file stands between two valid ones, so the result must skip it and still take the
  // one after it.
  const QStringList files = space.Fixtures({"template_a.pch", "not_a_patch.pch", "target.pch"});
  const QList<QByteArray> bytes_before = AllBytes(space);

  if (dropped) {
    // The events keep only a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event must come first and be accepted: QApplication passes a drop on to the widget
    // that accepted the enter. sendEvent returns after handling, so the answer can be read at
    // once.
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
  } else {
    form.TakeTemplates(files);
  }

  QCOMPARE(form.OpenTemplate.files, (QStringList{files[0], files[2]}));
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  // Unlike the box shown for a choice in the dialog, this one indents the reason by two further
  // spaces: each line break in it becomes a break followed by two spaces.
  QCOMPARE(errors[0].text, "File is not a valid Nord Modular 3.0 patch:\n" +
                               QDir::toNativeSeparators(files[1]) +
                               ReasonLine(files[1], true).replace(QStringLiteral("\n"),
                                                                  QStringLiteral("\n  ")));
  QVERIFY(TestPrompts().Confirmations().isEmpty());
  QVERIFY(form.AssignToPchBt->isEnabled());
  QCOMPARE(AllBytes(space), bytes_before);
  QVERIFY(form.StatusLabel->text().isEmpty());  // no run started
}

void WindowTemplatesTest::OnlyLocalFilesMayBeDropped() {
  Workspace space;
  TForm1& form = space.Start();
  QMimeData data;
  // One local file beside a web address: the mixture is refused as a whole, and the local file is
  // not taken on its own.
  data.setUrls({QUrl::fromLocalFile(space.Fixture("template_a.pch")),
                QUrl(QStringLiteral("https://example.org/patch.pch"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The event starts out ignored, so the check below passes only if the window leaves it that way.
  enter.ignore();
  QApplication::sendEvent(&form, &enter);
  QVERIFY(!enter.isAccepted());
  // Sent even though the enter was refused, to show that a drop which follows anyway sets no
  // template and opens no box.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  QVERIFY(form.OpenTemplate.files.isEmpty());
  QVERIFY(TestPrompts().calls.isEmpty());
}

int RunWindowTemplatesTests(int argc, char** argv) {
  WindowTemplatesTest test;
  // qExec returns the number of failed tests, which main adds up over the classes it runs; zero
  // means that all passed.
  return QTest::qExec(&test, argc, argv);
}

#include "window_templates_test.moc"
