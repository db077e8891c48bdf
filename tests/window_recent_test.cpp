// File, Recent Templates through the real window: which lists it keeps and in what order,
// picking one, a list whose files are gone, the lists across an exit, and the submenu in a
// run. Then the cursor a run shows. A Qt Test binary of its own, run offscreen as
// window_test is, on the same harness.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "recent_templates.h"
#include "window_harness.h"

using quillmere::TForm1;

namespace {

// The way a list of files is taken as the templates.
enum class Way { kDialog, kMenuDialog, kDrop, kCommandLine };

void Take(TForm1& form, Way way, const QStringList& files) {
  switch (way) {
    case Way::kDialog:
      ChooseTemplates(form, files);
      return;
    case Way::kMenuDialog:
      TestPrompts().QueueFiles(files);
      form.SelectTemplatePatchFiles1->trigger();
      return;
    case Way::kDrop: {
      QMimeData data;
      QList<QUrl> urls;
      for (const QString& file : files) urls << QUrl::fromLocalFile(file);
      data.setUrls(urls);
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&form, &enter);
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&form, &drop);
      return;
    }
    case Way::kCommandLine:
      form.TakeTemplates(files);
      return;
  }
}

// The visible items as the submenu shows them: each item's text.
QStringList ItemTexts(const TForm1& form) {
  QStringList texts;
  for (const QAction* item : form.RecentTemplateItems) {
    if (item->isVisible()) texts << item->text();
  }
  return texts;
}

// The visible items' lists, by their tool tips (the native paths, one to a line).
QList<QStringList> ItemLists(const TForm1& form) {
  QList<QStringList> lists;
  for (const QAction* item : form.RecentTemplateItems) {
    if (!item->isVisible()) continue;
    QStringList files;
    for (const QString& line : item->toolTip().split('\n'))
      files << QDir::fromNativeSeparators(line);
    lists << files;
  }
  return lists;
}

// Opens the submenu and closes it again, as a user looking at it.
void LookAtRecentTemplates(TForm1& form) {
  form.RecentTemplates1->popup(form.mapToGlobal(QPoint(0, 0)));
  form.RecentTemplates1->close();
}

// The text colour the style is given for `item`.
QColor ShownColour(TForm1& form, QAction* item) {
  QStyleOptionMenuItem option;
  form.RecentTemplates1->initStyleOption(&option, item);
  return option.palette.color(QPalette::Text);
}

// The values RecentTemplates1.. as the settings file holds them, in order.
QStringList StoredLists(const QString& settings_file) {
  QSettings stored(settings_file, QSettings::IniFormat);
  QStringList values;
  for (int i = 1; stored.contains(QStringLiteral("Recent/RecentTemplates%1").arg(i)); ++i) {
    values << stored.value(QStringLiteral("Recent/RecentTemplates%1").arg(i)).toString();
  }
  return values;
}

QString Native(const QStringList& files) {
  QStringList native;
  for (const QString& file : files) native << QDir::toNativeSeparators(file);
  return native.join('\n');
}

}  // namespace

class WindowRecentTest : public QObject {
  Q_OBJECT

 private slots:
  void EmptyHistoryLeavesTheSubmenuDisabled();
  void TakenListsComeFirst_data();
  void TakenListsComeFirst();
  void EveryWayOfTakingPutsTheListFirst_data();
  void EveryWayOfTakingPutsTheListFirst();
  void ListsNotTakenAreNotKept();
  void PickedItemBecomesTheTemplates();
  void PickedListIsCheckedAsTheDialogsChoice();
  void GoneListIsGreyedAndRemovedWhenPicked();
  void ListsSurviveAnExitAndANewWindow();
  void DamagedListIsShownAndTheRestStayEmpty();
  void SubmenuIsDisabledDuringARun();
};

void WindowRecentTest::EmptyHistoryLeavesTheSubmenuDisabled() {
  Workspace space;
  TForm1& form = space.Start();
  QCOMPARE(form.File1->actions().value(0), form.SelectTemplatePatchFiles1);
  QCOMPARE(form.File1->actions().value(1), form.RecentTemplates1->menuAction());
  QCOMPARE(form.RecentTemplates1->title(), QStringLiteral("&Recent Templates"));
  QVERIFY(!form.RecentTemplates1->menuAction()->isEnabled());
  QCOMPARE(form.RecentTemplateItems.size(), 5);
  QCOMPARE(ItemTexts(form), QStringList{});

  ChooseTemplates(form, {space.Fixture("template_a.pch")});

  QVERIFY(form.RecentTemplates1->menuAction()->isEnabled());
}

// Each row: the lists taken in turn, by their fixtures; the items then, newest first.
void WindowRecentTest::TakenListsComeFirst_data() {
  QTest::addColumn<QList<QStringList>>("taken");
  QTest::addColumn<QStringList>("items");
  const QStringList a = {"template_a.pch"};
  const QStringList b = {"template_b.pch"};
  const QStringList ab = {"template_a.pch", "template_b.pch"};
  const QStringList ba = {"template_b.pch", "template_a.pch"};
  const QStringList table = {"table_template.pch"};
  const QStringList other = {"other_modules.pch"};
  QTest::newRow("one list") << QList<QStringList>{ab}
                            << QStringList{"&1 template_a.pch, template_b.pch"};
  QTest::newRow("newest first") << QList<QStringList>{a, b}
                                << QStringList{"&1 template_b.pch", "&2 template_a.pch"};
  QTest::newRow("another order is another list")
      << QList<QStringList>{ab, ba}
      << QStringList{"&1 template_b.pch, template_a.pch", "&2 template_a.pch, template_b.pch"};
  QTest::newRow("taken again moves to the top")
      << QList<QStringList>{a, b, table, b}
      << QStringList{"&1 template_b.pch", "&2 table_template.pch", "&3 template_a.pch"};
  QTest::newRow("the newest taken again stays")
      << QList<QStringList>{a, b, b} << QStringList{"&1 template_b.pch", "&2 template_a.pch"};
  QTest::newRow("six lists keep five")
      << QList<QStringList>{a, b, ab, ba, table, other}
      << QStringList{"&1 other_modules.pch", "&2 table_template.pch",
                     "&3 template_b.pch, template_a.pch", "&4 template_a.pch, template_b.pch",
                     "&5 template_b.pch"};
  QTest::newRow("the oldest of five taken again")
      << QList<QStringList>{a, b, ab, ba, table, b}
      << QStringList{"&1 template_b.pch", "&2 table_template.pch",
                     "&3 template_b.pch, template_a.pch", "&4 template_a.pch, template_b.pch",
                     "&5 template_a.pch"};
}

void WindowRecentTest::TakenListsComeFirst() {
  QFETCH(QList<QStringList>, taken);
  Workspace space;
  TForm1& form = space.Start();

  for (const QStringList& names : taken) ChooseTemplates(form, space.Fixtures(names));

  QVERIFY(TestPrompts().Errors().isEmpty());
  QTEST(ItemTexts(form), "items");
  // The tip of each is its full paths, the newest list's the templates taken last.
  QCOMPARE(form.RecentTemplateItems[0]->toolTip(), Native(space.Fixtures(taken.last())));
  QCOMPARE(form.RecentTemplateItems[0]->statusTip(),
           Native(space.Fixtures(taken.last())).replace('\n', QStringLiteral(", ")));
  for (const QAction* item : form.RecentTemplateItems) {
    QCOMPARE(item->isEnabled(), item->isVisible());  // a hidden action counts as disabled
  }
}

void WindowRecentTest::EveryWayOfTakingPutsTheListFirst_data() {
  QTest::addColumn<Way>("way");
  QTest::newRow("the button's dialog") << Way::kDialog;
  QTest::newRow("the menu's dialog") << Way::kMenuDialog;
  QTest::newRow("a drop on the window") << Way::kDrop;
  QTest::newRow("the command line") << Way::kCommandLine;
}

void WindowRecentTest::EveryWayOfTakingPutsTheListFirst() {
  QFETCH(Way, way);
  Workspace space;
  TForm1& form = space.Start();
  ChooseTemplates(form, {space.Fixture("table_template.pch")});
  const QStringList files = space.Fixtures({"template_b.pch", "template_a.pch"});

  Take(form, way, files);

  QCOMPARE(form.OpenTemplate.files, files);
  QCOMPARE(ItemLists(form), (QList<QStringList>{files, {space.Fixture("table_template.pch")}}));
}

// A cancelled dialog and a refused choice take no list; of a drop, the valid files are
// what was taken.
void WindowRecentTest::ListsNotTakenAreNotKept() {
  Workspace space;
  TForm1& form = space.Start();
  const QString a = space.Fixture("template_a.pch");
  ChooseTemplates(form, {a});
  ChooseTemplates(form, space.Fixtures({"template_b.pch", "not_a_patch.pch"}));
  ChooseTemplates(form, {});
  QCOMPARE(ItemLists(form), QList<QStringList>{{a}});

  form.TakeTemplates(space.Fixtures({"not_a_patch.pch", "template_b.pch"}));

  QCOMPARE(ItemLists(form), (QList<QStringList>{{space.Fixture("template_b.pch")}, {a}}));
}

void WindowRecentTest::PickedItemBecomesTheTemplates() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList first = space.Fixtures({"template_a.pch", "table_template.pch"});
  ChooseTemplates(form, first);
  ChooseTemplates(form, {space.Fixture("template_b.pch")});
  ChooseTemplates(form, {});  // no templates now
  QVERIFY(form.OpenTemplate.files.isEmpty());
  TestPrompts().calls.clear();

  form.RecentTemplateItems[1]->trigger();

  QVERIFY(TestPrompts().calls.isEmpty());  // no dialog, no box
  QCOMPARE(form.OpenTemplate.files, first);
  QCOMPARE(form.TemplateLine->text(), QStringLiteral("template_a.pch, table_template.pch"));
  QCOMPARE(form.TemplateLine->toolTip(), Native(first));
  QCOMPARE(form.TemplateDir, QDir::toNativeSeparators(QFileInfo(first[0]).absolutePath()));
  QVERIFY(form.AssignToPchBt->isEnabled());
  QCOMPARE(ItemLists(form), (QList<QStringList>{first, {space.Fixture("template_b.pch")}}));

  // And the run takes them.
  form.AskBeforeRewriting->setChecked(false);
  const QString target = space.Fixture("target.pch");
  const QByteArray before = ReadBytes(target);
  TestPrompts().QueueFiles({target});
  form.AssignToPchBt->click();
  QVERIFY(TestPrompts().Errors().isEmpty());
  QVERIFY(ReadBytes(target) != before);
}

void WindowRecentTest::PickedListIsCheckedAsTheDialogsChoice() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList spoiled = space.Fixtures({"template_a.pch", "template_b.pch"});
  ChooseTemplates(form, spoiled);
  const QString b = space.Fixture("template_b.pch");
  QFile file(b);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(ReadBytes(space.Fixture("not_a_patch.pch")));
  file.close();
  ChooseTemplates(form, {space.Fixture("table_template.pch")});
  const QString line_before = form.TemplateLine->text();
  TestPrompts().calls.clear();

  form.RecentTemplateItems[1]->trigger();

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Error Reading File"));
  QCOMPARE(errors[0].text,
           "File is not a valid Nord Modular 3.0 patch:\n" + b + ReasonLine(b, true));
  QCOMPARE(form.OpenTemplate.files, QStringList{space.Fixture("table_template.pch")});
  QCOMPARE(form.TemplateLine->text(), line_before);
  // Its files are there: the list stays, where it was.
  QCOMPARE(ItemLists(form), (QList<QStringList>{{space.Fixture("table_template.pch")}, spoiled}));
}

void WindowRecentTest::GoneListIsGreyedAndRemovedWhenPicked() {
  Workspace space;
  TForm1& form = space.Start();
  const QString gone = space.CopyFixture("template_b.pch", "patches", "Bass & more.pch");
  const QStringList with_gone = {space.Fixture("template_a.pch"), gone};
  const QString table = space.Fixture("table_template.pch");
  ChooseTemplates(form, with_gone);
  ChooseTemplates(form, {table});
  QAction* greyed = form.RecentTemplateItems[1];
  QAction* kept = form.RecentTemplateItems[0];
  QCOMPARE(greyed->text(), QStringLiteral("&2 template_a.pch, Bass && more.pch"));
  QVERIFY(!form.RecentTemplates1->IsGreyed(greyed));
  const QColor normal = ShownColour(form, greyed);
  QVERIFY(QFile::remove(gone));

  LookAtRecentTemplates(form);

  const QColor disabled =
      form.RecentTemplates1->palette().color(QPalette::Disabled, QPalette::Text);
  QVERIFY(normal != disabled);
  QVERIFY(form.RecentTemplates1->IsGreyed(greyed));
  QCOMPARE(ShownColour(form, greyed), disabled);
  QVERIFY(greyed->isEnabled());  // greyed, yet it can be picked
  QStyleOptionMenuItem option;
  form.RecentTemplates1->initStyleOption(&option, greyed);
  QVERIFY(option.state & QStyle::State_Enabled);
  QCOMPARE(greyed->toolTip(), QDir::toNativeSeparators(with_gone[0]) + '\n' +
                                  QDir::toNativeSeparators(gone) + " (missing)");
  QVERIFY(!form.RecentTemplates1->IsGreyed(kept));
  QCOMPARE(ShownColour(form, kept), normal);
  TestPrompts().calls.clear();

  greyed->trigger();

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Recent Templates"));
  QCOMPARE(errors[0].text,
           "These template files are gone, so their list is removed from Recent Templates:\n" +
               QDir::toNativeSeparators(gone));
  QCOMPARE(TestPrompts().calls.size(), 1);
  QCOMPARE(form.OpenTemplate.files, QStringList{table});  // nothing taken
  QCOMPARE(ItemLists(form), QList<QStringList>{{table}});
  QVERIFY(!form.RecentTemplates1->IsGreyed(form.RecentTemplateItems[0]));
  QVERIFY(space.Close());
  QCOMPARE(StoredLists(space.SettingsFile()), QStringList{table});
}

// The paths as they were taken, a comma and an ampersand in a name included; what another
// window then reads, it shows, and writes again alike.
void WindowRecentTest::ListsSurviveAnExitAndANewWindow() {
  Workspace space;
  TForm1& form = space.Start();
  const QString comma = space.CopyFixture("template_a.pch", "Lead, soft", "Lead, soft & warm.pch");
  const QList<QStringList> taken = {
      space.Fixtures({"template_a.pch", "template_b.pch"}),
      {comma},
      space.Fixtures({"table_template.pch", "template_a.pch", "other_modules.pch"}),
  };
  for (const QStringList& files : taken) ChooseTemplates(form, files);
  const QStringList texts = ItemTexts(form);
  const QList<QStringList> lists = {taken[2], taken[1], taken[0]};
  QCOMPARE(ItemLists(form), lists);

  for (int start = 0; start < 2; ++start) {
    TForm1& again = space.Restart();
    QVERIFY(TestPrompts().calls.isEmpty());
    QCOMPARE(ItemTexts(again), texts);
    QCOMPARE(ItemLists(again), lists);
    QVERIFY(again.RecentTemplates1->menuAction()->isEnabled());
    QVERIFY(again.OpenTemplate.files.isEmpty());  // offered, not taken
  }
  QVERIFY(space.Close());
  QCOMPARE(StoredLists(space.SettingsFile()),
           (QStringList{lists[0].join('\n'), lists[1].join('\n'), lists[2].join('\n')}));
  // One string value each, which QSettings reads back as one even with a comma in it.
  QSettings stored(space.SettingsFile(), QSettings::IniFormat);
  QCOMPARE(stored.value(QStringLiteral("Recent/RecentTemplates2")).typeId(),
           int{QMetaType::QString});

  TForm1& picked = space.Start();
  picked.RecentTemplateItems[1]->trigger();
  QCOMPARE(picked.OpenTemplate.files, QStringList{comma});
}

// As any other value: its box, those read before it kept, the rest empty, and the next
// exit writes them afresh.
void WindowRecentTest::DamagedListIsShownAndTheRestStayEmpty() {
  Workspace space;
  const QString a = space.Fixture("template_a.pch");
  space.WriteSettingsFile(
      "[Recent]\nTemplatePath=/t\nPatchPath=/p\nAssignMode=1\nRemoveOldAssignments=0\n"
      "RecentTemplates1=" +
      a.toUtf8() + "\nRecentTemplates2=/b.pch, /c.pch\nRecentTemplates3=/d.pch\n");

  TForm1& form = space.Start();

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
  QCOMPARE(errors[0].text, QStringLiteral("Invalid data type for 'RecentTemplates2'."));
  QCOMPARE(form.TemplateDir, QStringLiteral("/t"));
  QCOMPARE(ItemLists(form), QList<QStringList>{{a}});
  TForm1& repaired = space.Restart();
  QVERIFY(TestPrompts().calls.isEmpty());
  QCOMPARE(ItemLists(repaired), QList<QStringList>{{a}});
  QVERIFY(space.Close());
  QCOMPARE(StoredLists(space.SettingsFile()), QStringList{a});
}

// Nothing of the submenu can be picked while a run goes; afterwards all is as before.
void WindowRecentTest::SubmenuIsDisabledDuringARun() {
  Workspace space;
  TForm1& form = space.Start();
  ChooseTemplates(form, {space.Fixture("table_template.pch")});
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  form.AskBeforeRewriting->setChecked(false);
  QList<bool> enabled_in_run;
  QStringList files_in_run;
  TestPrompts().in_error_box = [&] {
    enabled_in_run << form.RecentTemplates1->menuAction()->isEnabled();
    for (const QAction* item : form.RecentTemplateItems) enabled_in_run << item->isEnabled();
    form.RecentTemplateItems[1]->trigger();
    files_in_run = form.OpenTemplate.files;
  };
  TestPrompts().QueueFiles(space.Fixtures({"not_a_patch.pch", "target.pch"}));

  form.AssignToPchBt->click();

  QCOMPARE(TestPrompts().Errors().size(), 1);
  QCOMPARE(enabled_in_run, QList<bool>(6, false));
  QCOMPARE(files_in_run, QStringList{space.Fixture("template_a.pch")});
  QCOMPARE(form.OpenTemplate.files, QStringList{space.Fixture("template_a.pch")});
  QVERIFY(form.RecentTemplates1->menuAction()->isEnabled());
  for (const QAction* item : form.RecentTemplateItems) {
    QCOMPARE(item->isEnabled(), item->isVisible());
  }
  // An item hidden in the run comes enabled when a list is taken later.
  ChooseTemplates(form, {space.Fixture("template_b.pch")});
  QVERIFY(form.RecentTemplateItems[2]->isVisible() && form.RecentTemplateItems[2]->isEnabled());
  form.RecentTemplateItems[2]->trigger();
  QCOMPARE(form.OpenTemplate.files, QStringList{space.Fixture("table_template.pch")});
}

// While a run goes, the forecast included, the cursor is the arrow with the hour-glass, so
// that Stop and the window look as if they can be clicked; the question between the two,
// and the end, show none.
class WindowBusyCursorTest : public QObject {
  Q_OBJECT

 private slots:
  void RunShowsTheBusyCursor_data();
  void RunShowsTheBusyCursor();
};

void WindowBusyCursorTest::RunShowsTheBusyCursor_data() {
  QTest::addColumn<bool>("ask");
  QTest::newRow("the rewrite alone") << false;
  QTest::newRow("the forecast, the question, the rewrite") << true;
}

void WindowBusyCursorTest::RunShowsTheBusyCursor() {
  QFETCH(bool, ask);
  Workspace space;
  TForm1& form = space.Start();
  ChooseTemplates(form, {space.Fixture("template_a.pch")});
  form.AskBeforeRewriting->setChecked(ask);
  // Each time the run lets the window turn its loop (a timer due at once), and in each box.
  QList<int> shapes;
  const auto note = [&](int tag) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    shapes << tag << (cursor != nullptr ? static_cast<int>(cursor->shape()) : -1);
  };
  QTimer soon;
  soon.setSingleShot(true);
  QObject::connect(&soon, &QTimer::timeout, [&] {
    if (form.StopBt->isVisible()) note(0);
  });
  TestPrompts().in_confirm_box = [&] {
    note(1);
    soon.start(0);  // again in the rewrite
  };
  TestPrompts().in_error_box = [&] { note(2); };
  TestPrompts().QueueFiles(space.Fixtures({"not_a_patch.pch", "target.pch"}));
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  soon.start(0);

  form.AssignToPchBt->click();

  const int busy = Qt::BusyCursor;
  // After a forecast, the file it found no patch gets no box in the rewrite.
  const QList<int> expected =
      ask ? QList<int>{0, busy, 1, -1, 0, busy} : QList<int>{0, busy, 2, busy};
  QCOMPARE(shapes, expected);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
}

int RunWindowRecentTests(int argc, char** argv) {
  WindowRecentTest recent;
  WindowBusyCursorTest cursor;
  return QTest::qExec(&recent, argc, argv) + QTest::qExec(&cursor, argc, argv);
}

#include "window_recent_test.moc"
