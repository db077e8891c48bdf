// Misc, "Last Run Report…" and "Keep Backup Copies" through the real window: the report
// window's states, its text against quillmere-cli's for the same run, and its Save button.
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "change_rows.h"
#include "change_table.h"
#include "library_text.h"
#include "radio_group.h"
#include "report_window.h"
#include "run.h"
#include "run_report.h"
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

class NothingShown : public quillmere::RunObserver {
 public:
  void Progress(int /*done*/, int /*total*/) override {}
  void StatusText(const std::string& /*text*/) override {}
  void ReadError(const std::string& /*path*/, const std::string& /*reason*/) override {}
  void WriteError(const std::string& /*path*/, const std::string& /*reason*/) override {}
};

// Writes `bytes` as `path`, with every "Osc A" in them named `name`.
QString WriteRenamed(const QByteArray& bytes, const QString& path, const QByteArray& name) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(QByteArray(bytes).replace("Osc A", name));
  return path;
}

// Controllers and knobs, the target's own removed, nothing written.
quillmere::RunOptions DryRunOptions() {
  quillmere::RunOptions options;
  options.assign_mode = quillmere::AssignMode::kBoth;
  options.write_targets = false;
  return options;
}

// A run that writes nothing: the fixture target and a file that is no patch, as
// "a, "b".pch" (on Windows, which allows no quote in a file name, "a, b.pch") and "c.pch"
// beside them, their module named with a comma and quotes, against template A with a
// second knob.
#ifdef Q_OS_WIN
const QString kTargetName = QStringLiteral("/a, b.pch");
#else
const QString kTargetName = QStringLiteral("/a, \"b\".pch");
#endif

struct DryRun {
  explicit DryRun(Workspace& space) {
    TestPrompts().Reset();
    const QString folder = QFileInfo(space.Fixture("target.pch")).absolutePath();
    const QByteArray name = "Osc \"A\", left";
    const QString template_path = WriteRenamed(
        ReadBytes(space.Fixture("template_a.pch")).replace("1 1 0 3", "1 1 0 3\r\n1 1 1 11"),
        folder + "/template.pch", name);
    target = WriteRenamed(ReadBytes(space.Fixture("target.pch")), folder + kTargetName, name);
    const QString other =
        WriteRenamed(ReadBytes(space.Fixture("not_a_patch.pch")), folder + "/c.pch", name);
    quillmere::RunAssignment({quillmere::ToLibraryText(template_path)},
                             {quillmere::ToLibraryText(target), quillmere::ToLibraryText(other)},
                             options, report);
  }

  QString target;
  const quillmere::RunOptions options = DryRunOptions();
  NothingShown shown;
  quillmere::RunReport report{shown, options};
};

// A cell's text, or with `role` its tooltip.
QString Cell(const QAbstractItemModel& table, int row, int column, int role = Qt::DisplayRole) {
  return table.data(table.index(row, column), role).toString();
}

// The table's rows as they stand, each cell's text; the target's tooltip first.
QList<QStringList> TableRows(const QAbstractItemModel& table) {
  QList<QStringList> rows;
  for (int row = 0; row < table.rowCount(); ++row) {
    QStringList cells = {Cell(table, row, 0, Qt::ToolTipRole)};
    for (int column = 0; column < table.columnCount(); ++column) {
      cells << Cell(table, row, column);
    }
    rows << cells;
  }
  return rows;
}

// One column of the table, top to bottom.
QStringList Column(const QAbstractItemModel& table, int column) {
  QStringList cells;
  for (int row = 0; row < table.rowCount(); ++row) cells << Cell(table, row, column);
  return cells;
}

// Clicks the heading of `column`, as a user does to sort by it.
void ClickHeading(const quillmere::ChangeTableView& table, int column) {
  QHeaderView& header = *table.horizontalHeader();
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                    QPoint(header.sectionViewportPosition(column) + 4, header.height() / 2));
}

// RFC 4180 read back: quoted fields may hold commas, doubled quotes and line ends; every
// line ends CR LF. An empty list for anything else.
QList<QStringList> ParseCsv(const QString& csv) {
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  for (int i = 0; i < csv.size(); ++i) {
    const QChar c = csv[i];
    const QChar next = i + 1 < csv.size() ? csv[i + 1] : QChar();
    if (quoted && c == '"' && next == '"') {
      field += c;
      ++i;
    } else if (c == '"' && (quoted || field.isEmpty())) {
      quoted = !quoted;
    } else if (quoted || (c != ',' && c != '\r' && c != '\n' && c != '"')) {
      field += c;
    } else if (c == ',') {
      record << field;
      field.clear();
    } else if (c == '\r' && next == '\n') {
      records << (record << field);
      record.clear();
      field.clear();
      ++i;
    } else {
      return {};
    }
  }
  if (quoted || !record.isEmpty() || !field.isEmpty()) return {};
  return records;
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
  void RunReportIsASummaryAndATableOfChanges();
  void TableSortsByTheClickedHeading();
  void SortKeepsEqualRowsInOrderAndTheSelection();
  void SaveWritesCsvForACsvName_data();
  void SaveWritesCsvForACsvName();
  void ForecastIsTextThenItsRowsAndTheReportComesBack();
  void LongTextComesWholeByPieces();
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
  QVERIFY(!report.Views->isTabVisible(report.Views->indexOf(report.ChangeTable)));
  QVERIFY(!report.SummaryLabel->isVisible());
  // Resizable, unlike the main window.
  report.resize(report.width() + 120, report.height() + 80);
  QTRY_COMPARE(report.size(), QSize(report.width(), report.height()));
  QVERIFY(report.minimumWidth() < report.width());
  report.CloseBt->click();
  QVERIFY(!report.isVisible());
}

// The window's report is what quillmere-cli assign --verbose prints on its two streams
// together for the same run, without its closing summary line. With
// QUILLMERE_SCREENSHOT_DIR set, the report window is saved there as report.png.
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
  const QString screenshots = qEnvironmentVariable("QUILLMERE_SCREENSHOT_DIR");
  if (!screenshots.isEmpty()) {
    form.ReportWindow->resize(760, 420);
    QVERIFY(form.ReportWindow->grab().save(QDir(screenshots).filePath("report.png")));
  }
  for (int i = 0; i < targets.size(); ++i) {       // the same files for the second run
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
  // The counts the forecast has too, which the window's report leaves to the forecast.
  QVERIFY(printed.takeLast().startsWith(QStringLiteral("Targets whose only change")));
  for (int line = 0; line < 5; ++line) printed.takeLast();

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
  QCOMPARE(backup_lines, QStringList{"  backup kept as " + QDir::toNativeSeparators(target) + "~"});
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

void WindowReportTest::RunReportIsASummaryAndATableOfChanges() {
  Workspace space;
  const DryRun run(space);
  quillmere::TReportWindow report(TestPrompts(), nullptr);

  report.SetReport(run.report);
  report.show();

  QVERIFY(report.SummaryLabel->isVisible());
  QCOMPARE(report.SummaryLabel->text(),
           QStringLiteral("Dry run, no file changed. Targets that would be rewritten: 1, "
                          "unchanged: 0, not valid patches: 1, could not be written: 0"));
  QCOMPARE(report.Views->currentWidget(), report.ChangeTable);
  const QAbstractItemModel& table = *report.ChangeTable->model();
  QStringList headings;
  for (int column = 0; column < table.columnCount(); ++column) {
    headings << table.headerData(column, Qt::Horizontal).toString();
  }
  QCOMPARE(headings, (QStringList{"Target", "Module", "Type", "Parameter", "Kind", "Before",
                                  "After", "Note"}));
  const QString t = run.target;
  const QString file = QFileInfo(t).fileName();
  const QString osc = QStringLiteral("Osc \"A\", left");
  const QList<QStringList> expected = {
      {t, file, osc, "OscA", "freq coarse", "knob", "none", "Knob 4", ""},
      {t, file, osc, "OscA", "freq fine", "knob", "none", "Knob 12", ""},
      {t, file, osc, "OscA", "Pulse width", "knob", "Knob 10", "none", ""},
      {t, file, osc, "OscA", "freq coarse", "controller", "none", "CC 20", ""},
      {t, file, osc, "OscA", "freq KBT", "controller", "CC 40", "none", ""},
  };
  QCOMPARE(TableRows(table), expected);
  // The text tab holds the run's whole report, the failure too, in the same words.
  const QString text = report.ReportText->toPlainText();
  QCOMPARE(text, QString::fromStdString(run.report.text()));
  QVERIFY(text.startsWith(t + "\n  " + osc + " (OscA) freq coarse: none -> Knob 4\n"));
  QVERIFY(text.contains("File is not a valid Nord Modular 3.0 patch: "));
}

// A click on a heading orders the rows by it, in the words' numeric order, and keeps each
// row whole; a second click reverses it.
void WindowReportTest::TableSortsByTheClickedHeading() {
  Workspace space;
  const DryRun run(space);
  quillmere::TReportWindow report(TestPrompts(), nullptr);
  report.SetReport(run.report);
  report.show();
  const QAbstractItemModel& table = *report.ChangeTable->model();
  const int after = 6;
  const int parameter = 3;

  ClickHeading(*report.ChangeTable, after);
  QCOMPARE(Column(table, after), (QStringList{"CC 20", "Knob 4", "Knob 12", "none", "none"}));
  QCOMPARE(Column(table, parameter).mid(0, 3),
           (QStringList{"freq coarse", "freq coarse", "freq fine"}));
  ClickHeading(*report.ChangeTable, after);
  QCOMPARE(Column(table, after), (QStringList{"none", "none", "Knob 12", "Knob 4", "CC 20"}));

  // A new report comes in its own order.
  report.SetReport(run.report);
  QCOMPARE(Column(table, parameter),
           (QStringList{"freq coarse", "freq fine", "Pulse width", "freq coarse", "freq KBT"}));
}

// Equal rows keep the order they stood in, either way, and the selected row stays selected
// where the sort moves it.
void WindowReportTest::SortKeepsEqualRowsInOrderAndTheSelection() {
  Workspace space;
  const DryRun run(space);
  quillmere::TReportWindow report(TestPrompts(), nullptr);
  report.SetReport(run.report);
  report.show();
  const QAbstractItemModel& table = *report.ChangeTable->model();
  const int after = 6;
  const int parameter = 3;
  report.ChangeTable->selectRow(1);  // freq fine: none -> Knob 12

  ClickHeading(*report.ChangeTable, after);
  ClickHeading(*report.ChangeTable, after);

  QCOMPARE(Column(table, parameter),
           (QStringList{"Pulse width", "freq KBT", "freq fine", "freq coarse", "freq coarse"}));
  const QModelIndexList selected = report.ChangeTable->selectionModel()->selectedRows();
  QCOMPARE(selected.size(), 1);
  QCOMPARE(selected[0].row(), 2);
}

void WindowReportTest::SaveWritesCsvForACsvName_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("csv") << "report.csv";
  QTest::newRow("CSV in capitals") << "REPORT.CSV";
}

// The CSV reads back as the table: the target's full path, then the cells in their order.
void WindowReportTest::SaveWritesCsvForACsvName() {
  QFETCH(QString, name);
  Workspace space;
  const DryRun run(space);
  quillmere::TReportWindow report(TestPrompts(), nullptr);
  report.SetReport(run.report);
  const QString saved = space.Fixture(name, "saved");
  QVERIFY(QDir().mkpath(QFileInfo(saved).absolutePath()));
  TestPrompts().QueueSaveFile(saved);

  report.SaveBt->click();

  QVERIFY(TestPrompts().Errors().isEmpty());
  const QList<QStringList> records = ParseCsv(QString::fromUtf8(ReadBytes(saved)));
  QVERIFY(!records.isEmpty());
  QStringList headings;
  for (const char* heading : quillmere::kChangeColumns) headings << heading;
  QCOMPARE(records[0], headings);
  QList<QStringList> table_rows;
  for (QStringList row : TableRows(*report.ChangeTable->model())) {
    row.removeAt(1);  // the file name, which the tooltip's path holds
    table_rows << row;
  }
  QCOMPARE(records.mid(1), table_rows);
}

void WindowReportTest::ForecastIsTextThenItsRowsAndTheReportComesBack() {
  Workspace space;
  const DryRun run(space);
  quillmere::TReportWindow report(TestPrompts(), nullptr);
  report.SetReport(run.report);
  const int table_tab = report.Views->indexOf(report.ChangeTable);

  const std::vector<quillmere::ChangeRow> forecast_rows(run.report.rows().begin(),
                                                        run.report.rows().begin() + 2);

  report.ShowForecast(QStringLiteral("Would be rewritten: 1"), forecast_rows);

  // The counts first, the dry run's rows a tab away.
  QVERIFY(report.Views->isTabVisible(table_tab));
  QCOMPARE(report.ChangeTable->model()->rowCount(), 2);
  QVERIFY(!report.SummaryLabel->isVisible());
  QCOMPARE(report.Views->currentWidget(), report.ReportText);
  QCOMPARE(report.ReportText->toPlainText(), QStringLiteral("Would be rewritten: 1"));
  report.CancelBt->click();
  QVERIFY(report.Views->isTabVisible(table_tab));
  QCOMPARE(report.Views->currentWidget(), report.ChangeTable);
  QCOMPARE(report.ChangeTable->model()->rowCount(), 5);
  QCOMPARE(report.ReportText->toPlainText(), QString::fromStdString(run.report.text()));
}

// A long text goes into its tab by pieces, the window answering between them, and ends there
// whole; Save writes it whole before that, and a text set meanwhile takes its place.
void WindowReportTest::LongTextComesWholeByPieces() {
  Workspace space;
  quillmere::TReportWindow report(TestPrompts(), nullptr);
  QString first;
  for (int line = 0; line < 20000; ++line) first += QStringLiteral("first, line %1\n").arg(line);
  first += QStringLiteral("last line, with no line end");
  const QString second = QString(first).replace(QStringLiteral("first"), QStringLiteral("second"));
  const QString saved = space.Fixture("report.txt", "saved");
  QVERIFY(QDir().mkpath(QFileInfo(saved).absolutePath()));

  report.SetReport(first);
  const QString at_once = report.ReportText->toPlainText();
  TestPrompts().QueueSaveFile(saved);
  report.SaveBt->click();

  QVERIFY(at_once.size() < first.size());
  QVERIFY(first.startsWith(at_once));
  QCOMPARE(ReadBytes(saved), first.toUtf8());
  QTRY_COMPARE(report.ReportText->toPlainText(), first);
  report.SetReport(first);
  report.SetReport(second);
  QTRY_COMPARE(report.ReportText->toPlainText(), second);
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
