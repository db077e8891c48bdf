// Misc, "Last Run Report..." and "Keep Backup Copies" through the real window: the report
// window's states, its text against quillmere-cli's for the same run, and its Save button.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "radio_group.h"
#include "report_window.h"
#include "window_harness.h"

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

using quillmere::TForm1;

namespace {

// Runs the window's assignment on `targets`, rewriting them when asked.
void AssignTo(TForm1& form, const QStringList& targets) {
  TestPrompts().QueueFiles(targets);
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  form.AssignToPchBt->click();
}

// Runs the window's assignment on `targets` with `templates`.
void RunOn(TForm1& form, const QStringList& templates, const QStringList& targets) {
  TestPrompts().QueueFiles(templates);
  form.SelectTemplateFilesBt->click();
  AssignTo(form, targets);
}

QString ShownReport(TForm1& form) {
  form.LastRunReport1->trigger();
  return form.ReportWindow->ReportText->toPlainText();
}

// What makes a save fail.
enum class SaveFailure { kFolderIsAFile, kFileSizeLimit, kReadOnlyFolder };

#ifndef Q_OS_WIN
// While it lives, no file grows past `bytes`: a write beyond fails instead of ending the
// process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit saved_{};
  void (*const handler_)(int);
};
#endif

// Clicks Save, answering `path`, while `failure` holds.
void SaveFailingBy(SaveFailure failure, quillmere::TReportWindow& report, const QString& path) {
  TestPrompts().QueueSaveFile(path);
  switch (failure) {
    case SaveFailure::kFolderIsAFile:
      report.SaveBt->click();
      break;
    case SaveFailure::kFileSizeLimit: {
#ifndef Q_OS_WIN
      const FileSizeLimit limit(8);
#endif
      report.SaveBt->click();
      break;
    }
    case SaveFailure::kReadOnlyFolder: {
      const QString folder = QFileInfo(path).absolutePath();
      const QFile::Permissions permissions = QFile::permissions(folder);
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
      report.SaveBt->click();
      QFile::setPermissions(folder, permissions);
      break;
    }
  }
}

}  // namespace

class WindowReportTest : public QObject {
  Q_OBJECT

 private slots:
  void BeforeAnyRunTheReportIsEmptyAndSaysSo();
  void ReportIsWhatTheCommandLinePrints();
  void NewRunReplacesTheReport();
  void BackupLinesFollowTheCheckBox();
  void SaveWritesTheReport();
  void FailedSaveKeepsTheFileAndSaysWhy_data();
  void FailedSaveKeepsTheFileAndSaysWhy();
};

void WindowReportTest::BeforeAnyRunTheReportIsEmptyAndSaysSo() {
  Workspace space;
  TForm1& form = space.Start();
  quillmere::TReportWindow& report = *form.ReportWindow;
  QVERIFY(!report.isVisible());

  form.LastRunReport1->trigger();

  QVERIFY(report.isVisible());
  QVERIFY(report.ReportText->toPlainText().isEmpty());
  QVERIFY(report.ReportText->placeholderText().startsWith(QStringLiteral("No run yet")));
  QVERIFY(report.ReportText->isReadOnly());
  QVERIFY(!report.SaveBt->isEnabled());
  // Resizable, unlike the main window.
  report.resize(report.width() + 120, report.height() + 80);
  QTRY_COMPARE(report.size(), QSize(report.width(), report.height()));
  QVERIFY(report.minimumWidth() < report.width());
  report.CloseBt->click();
  QVERIFY(!report.isVisible());
}

// The window's report is what quillmere-cli assign --verbose prints on its two streams
// together for the same run, without its closing summary line.
void WindowReportTest::ReportIsWhatTheCommandLinePrints() {
  Workspace space;
  TForm1& form = space.Start();
  const QStringList templates = {space.Fixture("template_a.pch"), space.Fixture("template_b.pch")};
  const QStringList targets = {space.Fixture("target.pch"), space.Fixture("not_a_patch.pch"),
                               space.Fixture("no_name_dump.pch"), space.Fixture("template_b.pch")};
  QList<QByteArray> before;
  for (const QString& target : targets) before << ReadBytes(target);
  form.AssignGroup->Item(2)->click();
  form.RemoveOld->click();  // unchecked: keep old
  form.KeepBackups->trigger();
  RunOn(form, templates, targets);
  QCOMPARE(form.StatusLabel->text(), QStringLiteral("Done."));
  QVERIFY(!form.ReportWindow->isVisible());  // there when asked for
  const QString shown = ShownReport(form);
  for (int i = 0; i < targets.size(); ++i) {  // the same files for the second run
    QFile::remove(targets[i] + QLatin1Char('~'));  // an earlier backup would be kept
    QFile file(targets[i]);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(before[i]);
  }

  QStringList args = {"assign", "--verbose", "--backup", "--keep-old", "--mode", "both"};
  for (const QString& path : templates) args << "-t" << path;
  QProcess cli;
  cli.setProcessChannelMode(QProcess::MergedChannels);
  cli.start(QStringLiteral(QUILLMERE_CLI), args << "--" << targets);
  QVERIFY(cli.waitForFinished(60000));
  // Windows' C runtime writes the program's line ends as CR LF.
  QStringList printed = QString::fromUtf8(cli.readAll()).remove('\r').split('\n');
  QCOMPARE(printed.takeLast(), QString());  // after the last line end
  QVERIFY(printed.takeLast().startsWith(QStringLiteral("Targets rewritten: ")));

  QCOMPARE(shown.split('\n'), printed << QString());
  // Not an empty agreement: every kind of piece is there.
  QVERIFY(shown.contains("File is not a valid Nord Modular 3.0 patch: " + targets[1]));
  QVERIFY(
      shown.contains("Unable to write new controller and knob assignments to file: " + targets[2]));
  // The backup is named beside the file the target's path resolves to, in the system's form.
  QVERIFY(shown.contains("  backup kept as " + QDir::toNativeSeparators(targets[0]) + "~\n"));
  QVERIFY(shown.contains(QStringLiteral("  Osc A (OscA) freq coarse: none -> CC 30\n")));
}

void WindowReportTest::NewRunReplacesTheReport() {
  Workspace space;
  TForm1& form = space.Start();
  const QString first = space.Fixture("target.pch");
  const QString second = space.CopyFixture("target.pch", "second");
  RunOn(form, {space.Fixture("template_a.pch")}, {first});
  QVERIFY(ShownReport(form).startsWith(first + '\n'));

  TestPrompts().QueueFiles({});  // a cancelled target dialog is no run
  form.AssignToPchBt->click();
  QVERIFY(form.ReportWindow->ReportText->toPlainText().startsWith(first + '\n'));

  AssignTo(form, {second});  // while the report window is open
  const QString shown = form.ReportWindow->ReportText->toPlainText();
  QVERIFY(shown.startsWith(second + '\n'));
  QVERIFY(!shown.contains(first));
}

void WindowReportTest::BackupLinesFollowTheCheckBox() {
  Workspace space;
  TForm1& form = space.Start();
  const QString target = space.Fixture("target.pch");
  const QString unwritable = space.Fixture("no_name_dump.pch");
  RunOn(form, {space.Fixture("template_a.pch")}, {target, unwritable});
  QVERIFY(!ShownReport(form).contains(QStringLiteral("backup")));

  form.KeepBackups->trigger();
  RunOn(form, {space.Fixture("template_b.pch")}, {target, unwritable});

  QStringList backup_lines = ShownReport(form).split('\n').filter(QStringLiteral("backup"));
  QCOMPARE(backup_lines,
           QStringList{"  backup kept as " + QDir::toNativeSeparators(target) + "~"});
}

void WindowReportTest::SaveWritesTheReport() {
  Workspace space;
  TForm1& form = space.Start();
  RunOn(form, {space.Fixture("template_a.pch")}, {space.Fixture("target.pch")});
  const QString shown = ShownReport(form);
  quillmere::TReportWindow& report = *form.ReportWindow;
  QVERIFY(report.SaveBt->isEnabled());
  const QString saved = space.Fixture("report.txt", "saved");
  QVERIFY(QDir().mkpath(QFileInfo(saved).absolutePath()));
  TestPrompts().calls.clear();

  report.SaveBt->click();  // cancelled
  TestPrompts().QueueSaveFile(saved);
  report.SaveBt->click();
  TestPrompts().QueueSaveFile(space.Fixture("report.txt", "missing/folder"));
  report.SaveBt->click();

  QCOMPARE(ReadBytes(saved), shown.toUtf8());
  const QList<PromptCall> calls = TestPrompts().calls;
  QCOMPARE(calls.size(), 4);
  QCOMPARE(calls[0].kind, PromptCall::Kind::kSave);
  QCOMPARE(calls[0].title, QStringLiteral("Save Last Run Report"));
  QCOMPARE(calls[3].kind, PromptCall::Kind::kError);
  QCOMPARE(calls[3].title, QStringLiteral("Error Writing File"));
  QCOMPARE(calls[3].text.split('\n').value(1), space.Fixture("report.txt", "missing/folder"));
}

// `chosen`: the file named in the save dialog, below saved/; `kept`: the one in saved/ that
// was there before. The reasons are the C library's; Windows words its own.
void WindowReportTest::FailedSaveKeepsTheFileAndSaysWhy_data() {
  QTest::addColumn<SaveFailure>("failure");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("kept");
  QTest::addColumn<QString>("reason");
#ifdef Q_OS_WIN
  QTest::newRow("folder is a file") << SaveFailure::kFolderIsAFile << "reports/report.txt"
                                    << "reports" << QString();
#else
  QTest::newRow("folder is a file") << SaveFailure::kFolderIsAFile << "reports/report.txt"
                                    << "reports"
                                    << "Not a directory";
  QTest::newRow("write past the file size limit") << SaveFailure::kFileSizeLimit << "report.txt"
                                                  << "report.txt"
                                                  << "File too large";
  QTest::newRow("read-only folder") << SaveFailure::kReadOnlyFolder << "report.txt"
                                    << "report.txt"
                                    << "Permission denied";
#endif
}

void WindowReportTest::FailedSaveKeepsTheFileAndSaysWhy() {
  QFETCH(SaveFailure, failure);
  QFETCH(QString, chosen);
  QFETCH(QString, kept);
  QFETCH(QString, reason);
#ifndef Q_OS_WIN
  if (failure == SaveFailure::kReadOnlyFolder && geteuid() == 0) {
    QSKIP("Root writes in a read-only folder");
  }
#endif
  Workspace space;
  TForm1& form = space.Start();
  RunOn(form, {space.Fixture("template_a.pch")}, {space.Fixture("target.pch")});
  QVERIFY(!ShownReport(form).isEmpty());
  const QString path = space.Fixture(chosen, "saved");
  const QString kept_path = space.Fixture(kept, "saved");
  const QString saved = QFileInfo(kept_path).absolutePath();
  QVERIFY(QDir().mkpath(saved));
  const QByteArray earlier("An earlier report\n");
  QFile file(kept_path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(earlier), earlier.size());
  file.close();
  TestPrompts().calls.clear();

  SaveFailingBy(failure, *form.ReportWindow, path);

  QCOMPARE(ReadBytes(kept_path), earlier);
  QCOMPARE(QDir(saved).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{kept});  // and no half-written copy beside it
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Error Writing File"));
  const QStringList lines = errors[0].text.split('\n');
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QStringLiteral("Unable to save the report to file:"));
  QCOMPARE(lines[1], path);
  if (reason.isEmpty()) {
    QVERIFY(!lines[2].isEmpty());
  } else {
    QCOMPARE(lines[2], reason);
  }
}

int RunWindowReportTests(int argc, char** argv) {
  WindowReportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_report_test.moc"
