// The remembered settings through the real window: what each start reads from the settings
// file and what each exit leaves in it.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "radio_group.h"
#include "user_settings.h"
#include "window_harness.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <QProcess>
#include <QRegularExpression>
#include <memory>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using quillmere::TForm1;

namespace {

// The values under [Recent] as the file holds them, each as "name=text", sorted.
QStringList StoredRecent(const QString& settings_file) {
  QSettings stored(settings_file, QSettings::IniFormat);
  stored.beginGroup(QStringLiteral("Recent"));
  QStringList values;
  // allKeys also descends into subgroups, so a leftover Deeper\Value would come out as
  // "Deeper/Value=3" and break an exact comparison.
  for (const QString& key : stored.allKeys()) {
    values << key + '=' + stored.value(key).toString();
  }
  values.sort();
  return values;
}

// `lists`: the recent template lists, newest first, each stored as its paths one to a line.
QStringList Recent(const QString& template_path, const QString& patch_path, int mode,
                   int remove_old, int keep_backups = 0, int ask = 1, int by_type = 0,
                   const QList<QStringList>& lists = {}, int by_role = 0) {
  // These eight values are what an exit writes whether or not a setting was changed, which is why
  // other tests count eight. The defaulted arguments are the designed state: no backups, the
  // question asked, names alone matched.
  QStringList values = {QStringLiteral("AskBeforeRewriting=%1").arg(ask),
                        QStringLiteral("AssignMode=%1").arg(mode),
                        QStringLiteral("KeepBackupCopies=%1").arg(keep_backups),
                        QStringLiteral("MatchModulesByRole=%1").arg(by_role),
                        QStringLiteral("MatchModulesByType=%1").arg(by_type),
                        "PatchPath=" + patch_path,
                        QStringLiteral("RemoveOldAssignments=%1").arg(remove_old),
                        "TemplatePath=" + template_path};
  for (int i = 0; i < lists.size(); ++i) {
    // Numbered from 1: {{"/c.pch"}} gives "RecentTemplates1=/c.pch", and an empty `lists` adds
    // nothing.
    values << QStringLiteral("RecentTemplates%1=").arg(i + 1) + lists[i].join('\n');
  }
  // StoredRecent sorts the same way, so the two lists can be compared whole, and a value too many
  // fails as surely as one too few.
  values.sort();
  return values;
}

// A failing QVERIFY here returns from this helper alone: the failure is recorded, but the calling
// test goes on with its next line.
void ExpectDesignedDefaults(const TForm1& form) {
  QVERIFY(form.TemplateDir.isEmpty());
  QVERIFY(form.PatchDir.isEmpty());
  QVERIFY(form.OpenTemplate.initial_dir.isEmpty());
  QVERIFY(form.OpenPch.initial_dir.isEmpty());
  QCOMPARE(form.AssignGroup->ItemIndex(), 0);
  QVERIFY(form.RemoveOld->isChecked());
  QVERIFY(!form.RemoveRegInfo->isChecked());
  QVERIFY(!form.KeepBackups->isChecked());
  QVERIFY(form.AskBeforeRewriting->isChecked());
  QVERIFY(!form.MatchByType->isChecked());
  QVERIFY(!form.MatchByRole->isChecked());
}

// Settings that give every value but KeepBackupCopies, padded with a comment to `size` bytes.
QByteArray SettingsOfSize(qsizetype size) {
  // The text ends in ';', so the padding is one long comment line and adds no value. It has 75
  // bytes: for a `size` of 1048576 the append adds 1048500 'x' and a newline, which makes the size
  // exact. `size` must be at least 76.
  QByteArray ini(
      "[Recent]\nTemplatePath=/t\nPatchPath=/p\nAssignMode=2\nRemoveOldAssignments=0\n;");
  ini.append(size - ini.size() - 1, 'x').append('\n');
  return ini;
}

// What may stand where the settings file should be.
enum class Entry { kNamedPipe, kDevice, kFolder, kLargeFile };

// The settings folder has to exist before anything can be put in the file's place. A failed check
// ends this helper and not the test that called it.
void MakeEntry(Entry entry, Workspace& space) {
  const QString path = space.SettingsFile();
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  switch (entry) {
    case Entry::kNamedPipe:
#ifndef Q_OS_WIN
      // Opening a pipe for reading waits until someone opens it for writing, and no one does here,
      // so code that opened it would hang the test instead of failing it.
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
      break;
    case Entry::kDevice:
      // /dev/zero never ends, so reading it to the end would not return. The entry is also a link,
      // which decides what the exit does with it.
      QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
      break;
    case Entry::kFolder:
      QVERIFY(QDir().mkdir(path));
      break;
    case Entry::kLargeFile:
      // One byte over the limit; FileOfOneMiBIsRead covers the limit itself.
      space.WriteSettingsFile(SettingsOfSize(1024 * 1024 + 1));
      break;
  }
}

#ifndef Q_OS_WIN
// What stands where the settings file should be, when the window saves: the user's own file,
// a link to a file of someone else's (the test's, standing in), or a file or folder of
// another user.
enum class Owner { kOwnFile, kLink, kOthersFile, kOthersFolder };

constexpr uid_t kOtherUser = 65534;  // nobody

// What a refused save must leave unchanged: taken before the start and again after the exit, then
// compared field by field.
struct EntryState {
  bool is_link = false;
  QString link_target;
  ino_t inode = 0;
  QByteArray bytes;
};

EntryState StateOf(const QString& path) {
  EntryState state;
  const QFileInfo entry(path);
  state.is_link = entry.isSymLink();
  state.link_target = entry.symLinkTarget();
  struct stat status {};
  // lstat describes the link itself where stat would describe its target, so a link swapped for a
  // file shows up as a new inode. If the call fails, the inode stays 0.
  if (lstat(QFile::encodeName(path).constData(), &status) == 0) state.inode = status.st_ino;
  state.bytes = ReadBytes(path);
  return state;
}
#endif

#ifdef Q_OS_WIN
const QString kUserKey = QStringLiteral("HKCU\\Software\\Quillmere");
const QString kUserRecent = kUserKey + QStringLiteral("\\Recent");

// A registry key as reg.exe shows it: each value as "name TYPE data", sorted.
struct RegQuery {
  bool found = false;
  QStringList values;
};

// Asks reg.exe because it shows the type of each value, where QSettings hands back a converted
// one. For a key that does not exist reg exits with a code other than 0, and `found` is then
// false, as it is when reg did not finish within 30 seconds.
RegQuery QueryRegistry(const QString& key) {
  QProcess reg;
  reg.start(QStringLiteral("reg"), {QStringLiteral("query"), key});
  if (!reg.waitForFinished(30000) || reg.exitStatus() != QProcess::NormalExit) {
    qWarning() << "reg query did not run:" << reg.errorString();
    return {};
  }
  RegQuery query{reg.exitCode() == 0, {}};
  // Value lines are indented while key and subkey lines begin at the margin, so only the key's own
  // values match. "    AssignMode    REG_DWORD    0x2" becomes "AssignMode REG_DWORD 0x2"; an
  // empty string leaves a trailing space after its type.
  static const QRegularExpression value(QStringLiteral(R"(^\s+(\S+)\s+(REG_\w+)\s*(.*?)\s*$)"));
  for (const QString& line : QString::fromLocal8Bit(reg.readAllStandardOutput()).split('\n')) {
    const QRegularExpressionMatch match = value.match(line);
    if (match.hasMatch()) {
      query.values << QStringList{match.captured(1), match.captured(2), match.captured(3)}.join(' ');
    }
  }
  query.values.sort();
  return query;
}

// The tests of the program's real key run only where no one's settings are in it, as in a
// fresh Wine prefix, and remove it when they end.
class UserKeyLease {
 public:
  // The registry is asked once, before the test writes to it. Asking again in the destructor would
  // find the test's own values and take them for someone's settings.
  UserKeyLease() : free_(!QueryRegistry(kUserKey).found) {}
  ~UserKeyLease() {
    // Runs on an early return from a failed check or a skip as well, and leaves alone a key that
    // was in use when the lease was taken.
    if (free_) RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmere");
  }
  bool free() const { return free_; }

 private:
  const bool free_;
};

// Starts the window on the program's real key, lets `use` work it, and closes it; returns
// the error boxes it showed.
QList<PromptCall> RunOnUserKey(const std::function<void(TForm1&)>& use = {}) {
  // The form writes to these settings as it closes, so they must outlive it; declared first, they
  // are destroyed last.
  const std::unique_ptr<QSettings> settings = quillmere::OpenUserSettings();
  // Drops what an earlier run recorded, so the errors returned belong to this start and this exit.
  TestPrompts().Reset();
  TForm1 form(*settings, TestPrompts());
  form.show();
  // Calling an empty std::function throws; without `use` the window is just started and closed.
  if (use) use(form);
  form.close();
  // Read after close(), so a box shown while the settings are being written counts too.
  return TestPrompts().Errors();
}
#endif

}  // namespace

// QTest runs the private slots in the order declared here. A slot ending in _data is no test of
// its own: it fills the table for the slot of the same name, which then runs once per row. The
// tests do not build on one another: those on a settings file start from a new Workspace, those on
// the registry use a key of their own or hold a UserKeyLease. On the other platform they skip
// themselves or have an empty body.
class WindowSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstExitWritesTheDefaults();
  void EverySettingSurvivesARestart();
  void MatchByRoleSurvivesARestartAndExcludesByType();
  void RemoveRegInfoRemovesTheKey_data();
  void RemoveRegInfoRemovesTheKey();
  void RemovingWhenNothingIsStoredChangesNothing();
  void StoredValuesAreTakenInRange_data();
  void StoredValuesAreTakenInRange();
  void HandAddedValuesAreGoneAfterExit();
  void DamagedValueIsShownOnceAndRepaired_data();
  void DamagedValueIsShownOnceAndRepaired();
  void ExitMenuStoresLikeClosing();
  void FailedWriteStillEnds();
  void UnreadableFileIsReplacedAtExit_data();
  void UnreadableFileIsReplacedAtExit();
  void FileOfOneMiBIsRead();
  void OnlyTheUsersOwnFileIsReplaced_data();
  void OnlyTheUsersOwnFileIsReplaced();
  void UserSettingsAreTheIniInTheConfigFolder();
  void ExpandableRegistryStringIsTakenAsIs();
  void RegistryHoldsItsValues();
  void RegistryKeyIsRemovedOnExit();
  void DamagedRegistryValueIsMended_data();
  void DamagedRegistryValueIsMended();
};

// Nothing was stored and nothing is changed, yet the exit writes the full set: empty paths, mode
// 0, RemoveOldAssignments 1 and the designed value for the rest.
void WindowSettingsTest::FirstExitWritesTheDefaults() {
  Workspace space;
  ExpectDesignedDefaults(space.Start());
  QVERIFY(space.Close());
  QCOMPARE(StoredRecent(space.SettingsFile()), Recent("", "", 0, 1));
}

void WindowSettingsTest::EverySettingSurvivesARestart() {
  Workspace space;
  TForm1& first = space.Start();
  // The folder name holds a dash outside ASCII and Cyrillic letters, so the test also covers such
  // a path on its way into the INI file and back.
  const QString target = space.CopyFixture("target.pch", "Ziele – Синтез");
  const QString template_dir =
      QDir::toNativeSeparators(QFileInfo(space.Fixture("template_a.pch")).absolutePath());
  const QString patch_dir = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  first.SelectTemplateFilesBt->click();
  TestPrompts().QueueFiles({target});
  // The question is still switched on at this point, so the run needs a queued answer;
  // AskBeforeRewriting is turned off further down.
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  first.AssignToPchBt->click();
  // From here on each setting is moved off its designed value. One left at its default would pass
  // the checks below even if it were never stored.
  first.AssignGroup->Item(1)->click();
  first.RemoveOld->click();
  first.KeepBackups->trigger();
  first.AskBeforeRewriting->trigger();
  first.MatchByType->trigger();

  // The first round reads what the clicks left, the second what the first round's exit wrote, so a
  // value read correctly but written back wrongly fails in the second.
  for (int start = 0; start < 2; ++start) {  // every exit writes them again
    TForm1& form = space.Restart();
    QCOMPARE(form.TemplateDir, template_dir);
    QCOMPARE(form.OpenTemplate.initial_dir, template_dir);
    QCOMPARE(form.PatchDir, patch_dir);
    QCOMPARE(form.OpenPch.initial_dir, patch_dir);
    QCOMPARE(form.AssignGroup->ItemIndex(), 1);
    QVERIFY(!form.RemoveOld->isChecked());
    QVERIFY(form.KeepBackups->isChecked());
    QVERIFY(!form.AskBeforeRewriting->isChecked());
    QVERIFY(form.MatchByType->isChecked());
    // The tooltip has native separators, while the stored list, checked at the end, keeps the path
    // as the dialog gave it.
    QCOMPARE(form.RecentTemplateItems[0]->toolTip(),
             QDir::toNativeSeparators(space.Fixture("template_a.pch")));
    QVERIFY(!form.RecentTemplateItems[1]->isVisible());
    QVERIFY(TestPrompts().calls.isEmpty());
  }
  QVERIFY(space.Close());
  // After the paths come mode 1, remove old 0, backups 1, ask 0 and by type 1, then one recent
  // list holding one path.
  QCOMPARE(StoredRecent(space.SettingsFile()),
           Recent(template_dir, patch_dir, 1, 0, 1, 0, 1, {{space.Fixture("template_a.pch")}}));
}

// The two rules for what names leave are one choice: either, or neither.
void WindowSettingsTest::MatchByRoleSurvivesARestartAndExcludesByType() {
  Workspace space;
  TForm1& first = space.Start();
  first.MatchByType->trigger();
  // Checking this item has to clear the one checked just before it.
  first.MatchByRole->trigger();
  QVERIFY(first.MatchByRole->isChecked());
  QVERIFY(!first.MatchByType->isChecked());
  TForm1& form = space.Restart();
  QVERIFY(form.MatchByRole->isChecked());
  QVERIFY(!form.MatchByType->isChecked());
  // Triggering the checked item clears it, which a plain exclusive action group would not allow.
  form.MatchByRole->trigger();  // and none again
  QVERIFY(!form.MatchByRole->isChecked());
  QVERIFY(!form.MatchByType->isChecked());
  form.MatchByRole->trigger();
  QVERIFY(space.Close());
  // Arguments are positional, so the defaults are spelled out up to the last one, by_role.
  QCOMPARE(StoredRecent(space.SettingsFile()), Recent("", "", 0, 1, 0, 1, 0, {}, 1));
}

void WindowSettingsTest::RemoveRegInfoRemovesTheKey_data() {
  QTest::addColumn<int>("clicks");
  QTest::addColumn<bool>("removed");
  // Each trigger toggles the item: one leaves it checked, two leave it unchecked, and then the
  // stored settings must stay.
  QTest::newRow("checked") << 1 << true;
  QTest::newRow("checked and unchecked") << 2 << false;
}

void WindowSettingsTest::RemoveRegInfoRemovesTheKey() {
  QFETCH(int, clicks);
  QFETCH(bool, removed);
  Workspace space;
  // Mode 2 is stored first, so that the next start can tell settings that were kept (2) from
  // settings that were removed (0).
  space.Start().AssignGroup->Item(2)->click();
  TForm1& form = space.Restart();
  QCOMPARE(form.AssignGroup->ItemIndex(), 2);
  for (int i = 0; i < clicks; ++i) form.RemoveRegInfo->trigger();

  QVERIFY(space.Close());

  QCOMPARE(!QFileInfo::exists(space.SettingsFile()), removed);
  // The folder goes together with the file when the settings are removed; otherwise both stay.
  QCOMPARE(!QFileInfo::exists(QFileInfo(space.SettingsFile()).absolutePath()), removed);
  // RemoveRegInfo itself is not remembered: the new window starts with it unchecked, so its exit
  // stores the settings as usual.
  TForm1& next = space.Start();
  QCOMPARE(next.AssignGroup->ItemIndex(), removed ? 0 : 2);
  if (removed) ExpectDesignedDefaults(next);
  QVERIFY(space.Close());  // and the key is written again
  QCOMPARE(StoredRecent(space.SettingsFile()), Recent("", "", removed ? 0 : 2, 1));
}

void WindowSettingsTest::RemovingWhenNothingIsStoredChangesNothing() {
  Workspace space;
  // With no file yet there is nothing to remove: the exit must neither create the folder on its
  // way nor report a failure.
  space.Start().RemoveRegInfo->trigger();
  QVERIFY(space.Close());
  QVERIFY(!QFileInfo::exists(QFileInfo(space.SettingsFile()).absolutePath()));
  QVERIFY(TestPrompts().calls.isEmpty());
}

void WindowSettingsTest::StoredValuesAreTakenInRange_data() {
  // The first two columns are the text in the file, the next two what the window shows, the last
  // two what the exit writes back. The mode is held to -1..2, where -1 means that no item is
  // chosen: 7 becomes 2 and -5 becomes -1. For the checkbox 0 is off and any other number on, so 5
  // and -1 are both written back as 1.
  QTest::addColumn<QString>("assign_mode");
  QTest::addColumn<QString>("remove_old");
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<int>("written_mode");
  QTest::addColumn<int>("written_remove_old");
  QTest::newRow("mode above the items") << "7"
                                        << "1" << 2 << true << 2 << 1;
  QTest::newRow("mode below none") << "-5"
                                   << "1" << -1 << true << -1 << 1;
  QTest::newRow("knobs, keep old") << "1"
                                   << "0" << 1 << false << 1 << 0;
  QTest::newRow("any other number checks") << "0"
                                           << "5" << 0 << true << 0 << 1;
  QTest::newRow("negative checks too") << "2"
                                       << "-1" << 2 << true << 2 << 1;
}

void WindowSettingsTest::StoredValuesAreTakenInRange() {
  QFETCH(QString, assign_mode);
  QFETCH(QString, remove_old);
  Workspace space;
  // Four of the eight values are left out. That is not damage: they take their defaults without a
  // box, whereas a file without AssignMode or RemoveOldAssignments gets one, as
  // DamagedValueIsShownOnceAndRepaired expects.
  space.WriteSettingsFile(QStringLiteral("[Recent]\nTemplatePath=\nPatchPath=\n"
                                         "AssignMode=%1\nRemoveOldAssignments=%2\n")
                              .arg(assign_mode, remove_old)
                              .toLatin1());

  TForm1& form = space.Start();

  QVERIFY(TestPrompts().calls.isEmpty());
  // QTEST compares with the column of that name in the current row.
  QTEST(form.AssignGroup->ItemIndex(), "item");
  QTEST(form.RemoveOld->isChecked(), "checked");
  QVERIFY(!form.KeepBackups->isChecked());  // a store from before the item: backups off
  QVERIFY(form.AskBeforeRewriting->isChecked());  // and the question asked
  QVERIFY(!form.MatchByType->isChecked());        // and names alone match
  QVERIFY(space.Close());
  QFETCH(int, written_mode);
  QFETCH(int, written_remove_old);
  // The exit writes the corrected numbers and adds the four absent values with their defaults.
  QCOMPARE(StoredRecent(space.SettingsFile()), Recent("", "", written_mode, written_remove_old));
}

void WindowSettingsTest::HandAddedValuesAreGoneAfterExit() {
  Workspace space;
  // Deeper\Value is the INI spelling of a key in a subgroup. To get rid of it and of Extra, the
  // exit has to clear names it does not know, nested ones included, and not just overwrite its
  // own.
  space.WriteSettingsFile(
      "[Recent]\nTemplatePath=/t\nPatchPath=/p\nAssignMode=1\nRemoveOldAssignments=0\n"
      "Extra=by hand\nDeeper\\Value=3\nRecentTemplates3=/c.pch\nRecentTemplates6=/f.pch\n");
  // Of the two recent lists, the one in the five values is kept, written as the first.
  space.Start();
  QVERIFY(TestPrompts().calls.isEmpty());
  QVERIFY(space.Close());
  QCOMPARE(StoredRecent(space.SettingsFile()), Recent("/t", "/p", 1, 0, 0, 1, 0, {{"/c.pch"}}));
}

// The values before the damaged one are applied; it and those after keep their defaults.
void WindowSettingsTest::DamagedValueIsShownOnceAndRepaired_data() {
  // The messages tell two cases apart: "Failed to get data" for a number that is absent or too
  // wide, "Invalid data type" for a value that is there but of the wrong kind.
  QTest::addColumn<QByteArray>("recent");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("template_dir");
  QTest::addColumn<int>("item");
  QTest::newRow("AssignMode missing")
      << QByteArray("TemplatePath=/t\nPatchPath=/p\nRemoveOldAssignments=0\n")
      << "Failed to get data for 'AssignMode'."
      << "/t" << 0;
  QTest::newRow("AssignMode not a number")
      << QByteArray("TemplatePath=/t\nPatchPath=/p\nAssignMode=two\nRemoveOldAssignments=0\n")
      << "Invalid data type for 'AssignMode'."
      << "/t" << 0;
  // 4294967296 is 2^32, one more than 32 bits can hold, so the text is a number but does not fit.
  // PatchPath is absent as well, yet the message names AssignMode: an absent path is not reported.
  QTest::newRow("AssignMode wider than 32 bits")
      << QByteArray("TemplatePath=/t\nAssignMode=4294967296\nRemoveOldAssignments=0\n")
      << "Failed to get data for 'AssignMode'."
      << "/t" << 0;
  // AssignMode comes before the damage, so its 1 is applied and item 1 is expected.
  QTest::newRow("RemoveOldAssignments missing")
      << QByteArray("TemplatePath=/t\nPatchPath=/p\nAssignMode=1\n")
      << "Failed to get data for 'RemoveOldAssignments'."
      << "/t" << 1;
  // In this row and the next two RemoveOldAssignments comes before the damaged value and is
  // applied. It has to be 1, because the test expects the box to be checked in all rows.
  QTest::newRow("KeepBackupCopies not a number")
      << QByteArray("TemplatePath=/t\nPatchPath=/p\nAssignMode=1\nRemoveOldAssignments=1\n"
                    "KeepBackupCopies=yes\n")
      << "Invalid data type for 'KeepBackupCopies'."
      << "/t" << 1;
  QTest::newRow("AskBeforeRewriting not a number")
      << QByteArray(
             "TemplatePath=/t\nPatchPath=/p\nAssignMode=1\nRemoveOldAssignments=1\n"
             "KeepBackupCopies=1\nAskBeforeRewriting=no\n")
      << "Invalid data type for 'AskBeforeRewriting'."
      << "/t" << 1;
  QTest::newRow("MatchModulesByType not a number")
      << QByteArray(
             "TemplatePath=/t\nPatchPath=/p\nAssignMode=1\nRemoveOldAssignments=1\n"
             "KeepBackupCopies=1\nAskBeforeRewriting=1\nMatchModulesByType=yes\n")
      << "Invalid data type for 'MatchModulesByType'."
      << "/t" << 1;
  // An unquoted comma makes QSettings read a list of strings instead of one string. TemplatePath
  // is the first value read, so nothing is applied and the mode stays 0 although the file says 1.
  QTest::newRow("TemplatePath a list")
      << QByteArray("TemplatePath=/a, /b\nPatchPath=/p\nAssignMode=1\nRemoveOldAssignments=0\n")
      << "Invalid data type for 'TemplatePath'."
      << "" << 0;
}

void WindowSettingsTest::DamagedValueIsShownOnceAndRepaired() {
  QFETCH(QByteArray, recent);
  QFETCH(QString, template_dir);
  QFETCH(int, item);
  Workspace space;
  space.WriteSettingsFile("[Recent]\n" + recent);

  TForm1& form = space.Start();

  const QList<PromptCall> errors = TestPrompts().Errors();
  // Reading ends at the damaged value, so the values after it cannot raise a second box.
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
  QTEST(errors[0].text, "message");
  QVERIFY(form.isVisible());
  QCOMPARE(form.TemplateDir, template_dir);
  QCOMPARE(form.AssignGroup->ItemIndex(), item);
  QVERIFY(form.RemoveOld->isChecked());  // never read: the designed state
  // The exit of the first window wrote the whole set anew, so this start has nothing to report.
  TForm1& repaired = space.Restart();
  QVERIFY(TestPrompts().calls.isEmpty());
  QCOMPARE(repaired.TemplateDir, template_dir);
  // The eight fixed values; no template was chosen, so there is no recent list.
  QCOMPARE(StoredRecent(space.SettingsFile()).size(), 8);
}

// Goes through the same session twice, ended once by closing the window and once by the Exit1
// action. Each round has a Workspace of its own, so the second does not start from what the first
// stored. The raw bytes are compared as well, since StoredRecent sorts and would hide a difference
// in order.
void WindowSettingsTest::ExitMenuStoresLikeClosing() {
  QByteArray stored[2];
  for (int way = 0; way < 2; ++way) {
    Workspace space;
    TForm1& form = space.Start();
    form.AssignGroup->Item(1)->click();
    form.RemoveOld->click();
    if (way == 0) {
      QVERIFY(space.Close());
    } else {
      form.Exit1->trigger();
    }
    QVERIFY(!form.isVisible());
    stored[way] = ReadBytes(space.SettingsFile());
    QCOMPARE(StoredRecent(space.SettingsFile()), Recent("", "", 1, 0));
  }
  QCOMPARE(stored[1], stored[0]);
}

void WindowSettingsTest::FailedWriteStillEnds() {
  Workspace space;
  // The settings folder cannot be made where a plain file stands in its way.
  QDir().mkpath(QFileInfo(QFileInfo(space.SettingsFile()).absolutePath()).absolutePath());
  // An empty file takes the name of the settings folder, so the folder cannot be created. This
  // holds for root too, whom a read-only folder would not stop.
  QFile blocker(QFileInfo(space.SettingsFile()).absolutePath());
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TForm1& form = space.Start();

  // Close() has to succeed: a failed write is reported but does not keep the window open.
  QVERIFY(space.Close());

  QVERIFY(!form.isVisible());
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
  // TemplatePath is the first value written. One box in all means that writing ends at the first
  // failure and does not complain about each value in turn.
  QCOMPARE(errors[0].text, QStringLiteral("Failed to set data for 'TemplatePath'."));
}

void WindowSettingsTest::UnreadableFileIsReplacedAtExit_data() {
  QTest::addColumn<Entry>("entry");
  QTest::addColumn<QString>("reason");
  QTest::addColumn<bool>("replaced");  // false: a link, never replaced
#ifndef Q_OS_WIN
  // These two rows exist only where MakeEntry can build their entries.
  QTest::newRow("named pipe") << Entry::kNamedPipe << "a named pipe" << true;
  QTest::newRow("link to a device") << Entry::kDevice << "a device" << false;
#endif
  QTest::newRow("folder") << Entry::kFolder << "a folder" << true;
  QTest::newRow("just over 1 MiB") << Entry::kLargeFile << "larger than 1 MiB" << true;
}

// Neither the start nor the exit opens what stands there: a named pipe would block both.
void WindowSettingsTest::UnreadableFileIsReplacedAtExit() {
  QFETCH(Entry, entry);
  QFETCH(QString, reason);
  QFETCH(bool, replaced);
  Workspace space;
  // Has to come before Start(), which reads the settings.
  MakeEntry(entry, space);
  const QString path = QDir::toNativeSeparators(space.SettingsFile());

  TForm1& form = space.Start();

  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
  // For a link the message leaves out the promise of a replacement, since the exit is going to
  // refuse it.
  QCOMPARE(errors[0].text,
           replaced ? QStringLiteral("The settings file '%1' is %2, so the defaults are used; it "
                                     "is replaced at exit.")
                          .arg(path, reason)
                    : QStringLiteral("The settings file '%1' is %2, so the defaults are used.")
                          .arg(path, reason));
  ExpectDesignedDefaults(form);
  QVERIFY(space.Close());
  const QFileInfo written(space.SettingsFile());
  if (!replaced) {
    // The box from the start is still counted, so the one from the exit is the second.
    QCOMPARE(TestPrompts().Errors().size(), 2);
    QCOMPARE(TestPrompts().Errors()[1].text,
             QStringLiteral("The settings file '%1' is a link, so it is left as it is and the "
                            "settings are kept in memory only.")
                 .arg(path));
    QVERIFY(written.isSymLink());
    return;
  }
  // Still the one box from the start: the exit replaced the entry without a word.
  QCOMPARE(TestPrompts().Errors().size(), 1);
  QVERIFY(written.isFile());
  QVERIFY(!written.isSymLink());
  QCOMPARE(StoredRecent(space.SettingsFile()), Recent("", "", 0, 1));
  // What the exit wrote must in turn be a file that the next start accepts.
  space.Start();
  QVERIFY(TestPrompts().calls.isEmpty());
}

void WindowSettingsTest::FileOfOneMiBIsRead() {
  Workspace space;
  // 1048576 bytes is the largest size still read; the row "just over 1 MiB" has one byte more and
  // is refused. The values ahead of the padding differ from the defaults, so the checks below
  // cannot pass on a file that was not read.
  space.WriteSettingsFile(SettingsOfSize(1024 * 1024));

  TForm1& form = space.Start();

  QVERIFY(TestPrompts().calls.isEmpty());
  QCOMPARE(form.TemplateDir, QStringLiteral("/t"));
  QCOMPARE(form.AssignGroup->ItemIndex(), 2);
  QVERIFY(!form.RemoveOld->isChecked());
}

void WindowSettingsTest::OnlyTheUsersOwnFileIsReplaced_data() {
#ifndef Q_OS_WIN
  QTest::addColumn<Owner>("owner");
  QTest::addColumn<QString>("reason");  // empty: the file is replaced
  QTest::newRow("the user's own file") << Owner::kOwnFile << "";
  QTest::newRow("a link to another file") << Owner::kLink << "a link";
  QTest::newRow("another user's file") << Owner::kOthersFile << "another user's";
  QTest::newRow("in another user's folder") << Owner::kOthersFolder << "in another user's folder";
#endif
}

// Whatever stands there is never written through, and another user's is never replaced: the
// window says so and leaves it.
void WindowSettingsTest::OnlyTheUsersOwnFileIsReplaced() {
#ifndef Q_OS_WIN
  QFETCH(Owner, owner);
  QFETCH(QString, reason);
  // These two rows give a file or folder away with chown, which an ordinary user may not do; the
  // other two rows run for anyone.
  if ((owner == Owner::kOthersFile || owner == Owner::kOthersFolder) && geteuid() != 0) {
    QSKIP("Only root can give a file to another user");
  }
  Workspace space;
  const QByteArray stored(
      "[Recent]\nTemplatePath=/t\nPatchPath=/p\nAssignMode=2\n"
      "RemoveOldAssignments=0\n");
  const QString path = space.SettingsFile();
  const QString folder = QFileInfo(path).absolutePath();
  if (owner == Owner::kLink) {
    const QString target = QFileInfo(folder).absolutePath() + "/someone_elses.ini";
    QVERIFY(QDir().mkpath(folder));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    file.close();
    // The target is a regular, well-formed file: the start can read through the link, while the
    // exit must not write through it.
    QVERIFY(QFile::link(target, path));
  } else {
    space.WriteSettingsFile(stored);
  }
  if (owner == Owner::kOthersFile) {
    QCOMPARE(chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser), 0);
  }
  // Only the folder changes hands. The file in it still belongs to the test's user, so the refusal
  // has to come from a look at the folder.
  if (owner == Owner::kOthersFolder) {
    QCOMPARE(chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser), 0);
  }
  const EntryState before = StateOf(path);
  // canonicalFilePath follows a link, so these are the bytes of the target; for a plain file they
  // are its own.
  const QByteArray target_before = ReadBytes(QFileInfo(path).canonicalFilePath());

  TForm1& form = space.Start();
  // Who owns the entry matters for saving alone: reading goes through without a box in all four
  // rows.
  QVERIFY(TestPrompts().calls.isEmpty());
  QCOMPARE(form.TemplateDir, QStringLiteral("/t"));  // read, as ever
  // Mode 2 becomes 1, so there is a change that the exit would have to store.
  form.AssignGroup->Item(1)->click();
  QVERIFY(space.Close());

  const EntryState after = StateOf(path);
  const QList<PromptCall> errors = TestPrompts().Errors();
  if (reason.isEmpty()) {
    QVERIFY(errors.isEmpty());
    QVERIFY(!after.is_link);
    QVERIFY(after.inode != before.inode);  // a new file, renamed over the old
    QCOMPARE(StoredRecent(path), Recent("/t", "/p", 1, 0));
    // Hidden files are listed too, so a temporary or lock file left over from the replacement
    // would show up here.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quillmere.ini")});
  } else {
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
    QCOMPARE(errors[0].text,
             QStringLiteral("The settings file '%1' is %2, so it is left as it is and the "
                            "settings are kept in memory only.")
                 .arg(path, reason));
    QCOMPARE(after.is_link, before.is_link);
    QCOMPARE(after.link_target, before.link_target);
    // The same inode means that the entry was not even swapped for an identical copy.
    QCOMPARE(after.inode, before.inode);
    QCOMPARE(after.bytes, before.bytes);
    // A write through the link would leave the link as it was and show up only in its target.
    QCOMPARE(ReadBytes(QFileInfo(path).canonicalFilePath()), target_before);
  }
#endif
}

void WindowSettingsTest::UserSettingsAreTheIniInTheConfigFolder() {
#ifdef Q_OS_WIN
  QSKIP("On Windows the user's settings are in the registry");
#else
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");  // the test's own
  // With an empty value the expected path would begin at the root of the file system, while
  // QSettings would fall back to the user's own configuration folder.
  QVERIFY(!config.isEmpty());
  QCOMPARE(quillmere::OpenUserSettings()->fileName(), config + "/Quillmere/Quillmere.ini");
#endif
}

// The registry keeps strings of a second kind, with %VARIABLES% to expand; the window takes
// one as it stands and writes it back as a plain string.
void WindowSettingsTest::ExpandableRegistryStringIsTakenAsIs() {
#ifdef Q_OS_WIN
  const wchar_t kKey[] = L"Software\\QuillmereWindowTest";
  const wchar_t kRecent[] = L"Software\\QuillmereWindowTest\\Recent";
  // Clears what a run that ended midway may have left. The key is this test's own, so it needs no
  // UserKeyLease.
  RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  QSettings settings(QStringLiteral("HKEY_CURRENT_USER\\Software\\QuillmereWindowTest"),
                     QSettings::NativeFormat);
  settings.setValue(QStringLiteral("Recent/PatchPath"), QString());
  // This number and the next have to be present, or the start would show a box for them.
  settings.setValue(QStringLiteral("Recent/AssignMode"), 1);
  settings.setValue(QStringLiteral("Recent/RemoveOldAssignments"), 0);
  settings.sync();
  const wchar_t kFolder[] = L"%TEMP%\\patches";
  // QSettings stores a QString as a plain REG_SZ, so the expandable kind is set through the
  // Windows API. sizeof counts bytes, closing null included, as the API requires for a string.
  QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, kRecent, L"TemplatePath", REG_EXPAND_SZ, kFolder,
                           sizeof kFolder),
           LONG{ERROR_SUCCESS});
  TestPrompts().Reset();
  {
    // The inner scope ends the window before the registry is read back.
    TForm1 form(settings, TestPrompts());
    QVERIFY(TestPrompts().calls.isEmpty());
    QCOMPARE(form.TemplateDir, QStringLiteral("%TEMP%\\patches"));
    QCOMPARE(form.AssignGroup->ItemIndex(), 1);
    QVERIFY(form.close());
  }
  DWORD type = 0;
  // RRF_NOEXPAND keeps the call from expanding the string, so `type` is the type as stored.
  const LONG found = RegGetValueW(HKEY_CURRENT_USER, kRecent, L"TemplatePath",
                                  RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, nullptr);
  // Comes before the comparisons, because a failed QCOMPARE returns at once and would leave the
  // key behind.
  RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  QCOMPARE(found, LONG{ERROR_SUCCESS});
  QCOMPARE(type, DWORD{REG_SZ});
#else
  QSKIP("Only Windows keeps the settings in the registry");
#endif
}

void WindowSettingsTest::RegistryHoldsItsValues() {
#ifdef Q_OS_WIN
  // Has to be taken before the first run: a key written by the test itself would look like
  // someone's settings.
  const UserKeyLease lease;
  if (!lease.free()) QSKIP("The program's registry key holds someone's settings");
  Workspace space;
  const QString target = space.CopyFixture("target.pch", "targets");
  const QString template_dir =
      QDir::toNativeSeparators(QFileInfo(space.Fixture("template_a.pch")).absolutePath());
  const QString patch_dir = QDir::toNativeSeparators(QFileInfo(target).absolutePath());

  const QList<PromptCall> errors = RunOnUserKey([&](TForm1& form) {
    TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
    form.SelectTemplateFilesBt->click();
    TestPrompts().QueueFiles({target});
    TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
    form.AssignToPchBt->click();
    form.AssignGroup->Item(2)->click();
    form.RemoveOld->click();
  });

  QVERIFY(errors.isEmpty());
  // reg shows numbers in hexadecimal. A recent list of one path is stored as that path alone, in a
  // plain string, and comes on top of the eight fixed values.
  QCOMPARE(
      QueryRegistry(kUserRecent).values,
      (QStringList{"AskBeforeRewriting REG_DWORD 0x1", "AssignMode REG_DWORD 0x2",
                   "KeepBackupCopies REG_DWORD 0x0", "MatchModulesByRole REG_DWORD 0x0",
                   "MatchModulesByType REG_DWORD 0x0",
                   "PatchPath REG_SZ " + patch_dir,
                   "RecentTemplates1 REG_SZ " + space.Fixture("template_a.pch"),
                   "RemoveOldAssignments REG_DWORD 0x0", "TemplatePath REG_SZ " + template_dir}));
  const RegQuery program_key = QueryRegistry(kUserKey);
  QVERIFY(program_key.found);
  QVERIFY(program_key.values.isEmpty());  // Recent alone
  // A failed check inside the lambda leaves only the lambda, but QTest still counts the test as
  // failed.
  QVERIFY(RunOnUserKey([&](TForm1& form) {
            QCOMPARE(form.TemplateDir, template_dir);
            QCOMPARE(form.AssignGroup->ItemIndex(), 2);
            QVERIFY(!form.RemoveOld->isChecked());
          }).isEmpty());
#else
  QSKIP("Only Windows keeps the settings in the registry");
#endif
}

void WindowSettingsTest::RegistryKeyIsRemovedOnExit() {
#ifdef Q_OS_WIN
  const UserKeyLease lease;
  if (!lease.free()) QSKIP("The program's registry key holds someone's settings");
  // An ordinary run first, so that there is something to remove.
  QVERIFY(RunOnUserKey().isEmpty());
  QCOMPARE(QueryRegistry(kUserRecent).values.size(), 8);

  QVERIFY(RunOnUserKey([](TForm1& form) { form.RemoveRegInfo->trigger(); }).isEmpty());

  QVERIFY(!QueryRegistry(kUserKey).found);
  // The parent key must outlive the removal. Finding it also shows that the query works, so the
  // false above means a key that is gone.
  QVERIFY(QueryRegistry(QStringLiteral("HKCU\\Software")).found);
#else
  QSKIP("Only Windows keeps the settings in the registry");
#endif
}

// A value of the wrong registry type, as another program or a hand in regedit leaves it.
void WindowSettingsTest::DamagedRegistryValueIsMended_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("message");
#ifdef Q_OS_WIN
  // The four bytes are "2" in UTF-16 with its closing null; the length is given because the
  // literal contains null bytes. Here the type counts: a string that reads as a number is refused,
  // whereas numbers in the INI file are text anyway.
  QTest::newRow("AssignMode as a string")
      << "AssignMode" << int{REG_SZ} << QByteArray("2\0\0\0", 4)
      << "Invalid data type for 'AssignMode'.";
  // Eight bytes of 1 make a number far beyond 32 bits. It is a number but does not fit, hence the
  // same message as for 4294967296 in the INI file.
  QTest::newRow("AssignMode of eight bytes")
      << "AssignMode" << int{REG_QWORD} << QByteArray(8, '\1')
      << "Failed to get data for 'AssignMode'.";
  QTest::newRow("TemplatePath as a number")
      << "TemplatePath" << int{REG_DWORD} << QByteArray(4, '\0')
      << "Invalid data type for 'TemplatePath'.";
#endif
}

void WindowSettingsTest::DamagedRegistryValueIsMended() {
#ifdef Q_OS_WIN
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(QByteArray, data);
  const UserKeyLease lease;
  if (!lease.free()) QSKIP("The program's registry key holds someone's settings");
  // Creates the key with the defaults; the damage then goes over one of its values.
  QVERIFY(RunOnUserKey().isEmpty());
  const QStringList written = QueryRegistry(kUserRecent).values;
  // wchar_t is 16 bits wide on Windows, so the UTF-16 text of `name` can be passed as it is.
  QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Quillmere\\Recent",
                           reinterpret_cast<const wchar_t*>(name.utf16()),
                           static_cast<DWORD>(type), data.constData(),
                           static_cast<DWORD>(data.size())),
           LONG{ERROR_SUCCESS});
  // Without visible damage the checks below would prove nothing.
  QVERIFY(QueryRegistry(kUserRecent).values != written);

  const QList<PromptCall> errors = RunOnUserKey();

  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
  QTEST(errors[0].text, "message");
  // The first run stored nothing but defaults, and the damaged value falls back to its default, so
  // the exit has to restore exactly that state.
  QCOMPARE(QueryRegistry(kUserRecent).values, written);
  QVERIFY(RunOnUserKey().isEmpty());
#else
  QSKIP("Only Windows keeps the settings in the registry");
#endif
}

// The tests create widgets and qExec makes no application object, so the caller needs a
// QApplication in place. The result is 0 when no test failed.
int RunWindowSettingsTests(int argc, char** argv) {
  WindowSettingsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_settings_test.moc"
