// Misc, "Library Controller Map…" as a user opens it: a folder chosen, the table over the
// small library of the map's fixtures, sorted by a column, a row's patches, the templates'
// column, Save as CSV, the sheet to print, and Stop.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "library_map_model.h"
#include "library_map_window.h"
#include "window_harness.h"

using quillmere::LibraryMapModel;
using quillmere::TForm1;
using quillmere::TLibraryMapWindow;

namespace {

const QString kMapData = QStringLiteral(QUILLMERE_TEST_DATA "/map/");
const QString kLibrary = kMapData + QStringLiteral("library");

// Opens the map from the menu on `folder` and waits until it is read.
TLibraryMapWindow& OpenMap(TForm1& form, const QString& folder) {
  TestPrompts().QueueFolder(folder);
  QSignalSpy mapped(form.LibraryMapWindow, &TLibraryMapWindow::Mapped);
  form.LibraryMap1->trigger();
  if (form.LibraryMapWindow->mapping()) [&] { QVERIFY(mapped.wait(10000)); }();
  return *form.LibraryMapWindow;
}

// Each row as shown: "number | drives | patches", and the templates' column when there.
QStringList ShownRows(const TLibraryMapWindow& window) {
  QStringList rows;
  const QAbstractItemModel* model = window.Table->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
    rows << cells.join(QStringLiteral(" | "));
  }
  return rows;
}

#ifdef Q_OS_WIN
// The pages of a PDF as QPdfWriter writes them; -1 for a file that is not a PDF.
int PageCount(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("%PDF-")) return -1;
  return static_cast<int>(bytes.count("/Type /Page\n"));
}
#else
// The text of a PDF as pdftotext reads it, a page after each form feed; empty when it fails.
QString PdfText(const QString& pdf) {
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  return QString::fromUtf8(reader.readAllStandardOutput());
}
#endif

}  // namespace

class WindowMapTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsWhatEachNumberDrivesSortable();
  void ShowsTheTemplatesCoverage();
  void ShowsTheCoverageOfNumbersTheLibraryDoesNotUse();
  void SavesTheTableAsCsv();
  void SavesTheSheetThatMapPdfWrites();
  void SaysWhenTheSheetCannotBeWritten();
  void StopEndsTheReading();
  void ShowsTheCoverageByTheChosenMatchRule();
};

void WindowMapTest::ShowsWhatEachNumberDrivesSortable() {
  Workspace workspace;
  TLibraryMapWindow& window = OpenMap(workspace.Start(), kLibrary);
  QVERIFY(window.isVisible());
  QCOMPARE(ShownRows(window), (QStringList{
                                  "Knob 1 | FilterE frequency | 1",
                                  "Knob 1 | FilterF frequency | 1",
                                  "Knob 1 | none | 2",
                                  "knob 23 | FilterF resonance | 1",
                                  "knob 23 | none | 3",
                                  "CC 7 | Mixer3 in sense 1 | 1",
                                  "CC 7 | none | 3",
                                  "CC 32 | FilterE resonance | 1",
                                  "CC 32 | none | 3",
                                  "CC 74 | FilterE frequency | 2",
                                  "CC 74 | FilterF frequency | 2",
                                  "CC 74 | none | 1",
                                  "CC 121 | Morph 1 | 1",
                                  "CC 121 | none | 3",
                              }));
  QVERIFY(window.Status->text().startsWith(QStringLiteral("4 patches read.")));
  QCOMPARE(window.PatchesBehind(10), (QStringList{QDir::toNativeSeparators(kLibrary + "/a.pch"),
                                                  QDir::toNativeSeparators(kLibrary + "/b.pch")}));
  QCOMPARE(window.PatchesBehind(11), QStringList{QDir::toNativeSeparators(kLibrary + "/d.pch")});

  // By count, as numbers: 3 before 2 before 1, however many digits.
  window.Table->horizontalHeader()->setSortIndicator(LibraryMapModel::kPatches,
                                                     Qt::DescendingOrder);
  const QStringList by_count = ShownRows(window);
  QVERIFY(by_count.front().endsWith(QStringLiteral("| 3")));
  QVERIFY(by_count.back().endsWith(QStringLiteral("| 1")));
}

void WindowMapTest::ShowsTheTemplatesCoverage() {
  Workspace workspace;
  TForm1& form = workspace.Start();
  form.TakeTemplates({kMapData + QStringLiteral("template.pch")});
  const QStringList rows = ShownRows(OpenMap(form, kLibrary));
  QVERIFY(rows.contains(QStringLiteral(
      "CC 74 | FilterF frequency | 2 | CC 74 (VCF frequency): lands in 1 of 4; no FilterF in 2; "
      "FilterF unmatched in 1")));
  QVERIFY(rows.contains(QStringLiteral("Knob 1 | none | 2 | ")));
}

// The sample template chosen as a player chooses it: each number it gives has its coverage,
// those that no patch of the library uses too, in the panel's order.
void WindowMapTest::ShowsTheCoverageOfNumbersTheLibraryDoesNotUse() {
  Workspace workspace;
  TForm1& form = workspace.Start();
  ChooseTemplates(form, {QStringLiteral(QUILLMERE_EXAMPLES "/template.pch")});
  TLibraryMapWindow& window = OpenMap(form, kLibrary);
  QStringList templates;
  for (const QString& row : ShownRows(window)) {
    if (!row.endsWith(QStringLiteral(" | "))) templates << row;
  }
  QCOMPARE(templates,
           (QStringList{
               "Knob 1 | FilterE frequency | 1 | Knob 1 (Osc A freq coarse): lands in 0 of 4; "
               "no OscA in 3; OscA unmatched in 1",
               "Knob 1 | FilterF frequency | 1 | Knob 1 (Osc A freq coarse): lands in 0 of 4; "
               "no OscA in 3; OscA unmatched in 1",
               "Knob 1 | none | 2 | Knob 1 (Osc A freq coarse): lands in 0 of 4; no OscA in 3; "
               "OscA unmatched in 1",
               "Knob 2 | none | 4 | Knob 2 (Filter frequency): lands in 1 of 4; no FilterF in 2; "
               "FilterF unmatched in 1",
               "Knob 3 | none | 4 | Knob 3 (Filter resonance): lands in 1 of 4; no FilterF in 2; "
               "FilterF unmatched in 1",
               "Knob 4 | none | 4 | Knob 4 (Amp Env decay): lands in 0 of 4; no Mod-Env in 4",
               "CC 7 | Mixer3 in sense 1 | 1 | CC 7 (Morph 1): lands in 4 of 4",
               "CC 7 | none | 3 | CC 7 (Morph 1): lands in 4 of 4",
               "CC 20 | none | 4 | CC 20 (Osc A freq coarse): lands in 0 of 4; no OscA in 3; "
               "OscA unmatched in 1",
               "CC 71 | none | 4 | CC 71 (Filter resonance): lands in 1 of 4; no FilterF in 2; "
               "FilterF unmatched in 1",
               "CC 74 | FilterE frequency | 2 | CC 74 (Filter frequency): lands in 1 of 4; "
               "no FilterF in 2; FilterF unmatched in 1",
               "CC 74 | FilterF frequency | 2 | CC 74 (Filter frequency): lands in 1 of 4; "
               "no FilterF in 2; FilterF unmatched in 1",
               "CC 74 | none | 1 | CC 74 (Filter frequency): lands in 1 of 4; no FilterF in 2; "
               "FilterF unmatched in 1",
           }));
  // Such a row opens every patch, none of which uses the number.
  const QStringList shown = ShownRows(window);
  const int knob_2 = static_cast<int>(shown.indexOf(QRegularExpression("Knob 2 \\| .*")));
  QCOMPARE(window.PatchesBehind(knob_2).size(), 4);
}

void WindowMapTest::SavesTheTableAsCsv() {
  Workspace workspace;
  TLibraryMapWindow& window = OpenMap(workspace.Start(), kLibrary);
  const QString path = workspace.Fixture(QStringLiteral("map.csv"));
  TestPrompts().QueueSaveFile(path);
  window.SaveBt->click();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray csv = file.readAll();
  QVERIFY(
      csv.startsWith("number,kind,value,drives,patches\r\nKnob 1,knob,0,FilterE frequency,1\r\n"));
  QVERIFY(csv.contains("CC 74,controller,74,FilterF frequency,2\r\n"));
}

// "Save Sheet…" and "Save…" under a name ending .pdf both write what quillmere-cli map
// --pdf writes for the same folder: the library's table, then a page per patch.
void WindowMapTest::SavesTheSheetThatMapPdfWrites() {
#ifndef Q_OS_WIN
  if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) QSKIP("no pdftotext (poppler-utils)");
#endif
  Workspace workspace;
  TLibraryMapWindow& window = OpenMap(workspace.Start(), kLibrary);
  const QString by_sheet = workspace.Fixture(QStringLiteral("sheet.pdf"));
  const QString by_save = workspace.Fixture(QStringLiteral("saved.PDF"));
  QSignalSpy saved(&window, &TLibraryMapWindow::SheetSaved);
  TestPrompts().QueueSaveFile(by_sheet);
  window.SaveSheetBt->click();
  // Drawn on a thread of its own, while the window goes on.
  QVERIFY(window.saving_sheet());
  QVERIFY(!window.SaveSheetBt->isEnabled());
  QVERIFY(saved.wait(60000));
  QVERIFY(window.SaveSheetBt->isEnabled());
  TestPrompts().QueueSaveFile(by_save);
  window.SaveBt->click();
  QVERIFY(saved.wait(60000));
  QVERIFY(TestPrompts().Errors().isEmpty());
  const QString cli_sheet = workspace.Fixture(QStringLiteral("cli.pdf"));
  QProcess cli;
  cli.start(QStringLiteral(QUILLMERE_CLI), {QStringLiteral("map"), QStringLiteral("--pdf"),
                                            cli_sheet, QStringLiteral("-r"), kLibrary});
  QVERIFY(cli.waitForFinished(60000));
  QCOMPARE(cli.exitCode(), 0);
#ifdef Q_OS_WIN
  // No PDF text tool here: the three are PDFs of the same pages.
  QCOMPARE(PageCount(by_sheet), 5);
  QCOMPARE(PageCount(cli_sheet), 5);
  QCOMPARE(PageCount(by_save), 5);
#else
  const QString text = PdfText(by_sheet);
  const QStringList pages = text.split('\f');
  QVERIFY2(pages.size() >= 5, qPrintable(text));
  QVERIFY(pages[0].contains(
      QStringLiteral("CC 74: FilterE frequency in 2 patches, FilterF frequency in 2; none in 1")));
  // The folder as named, then the file with the system's separator.
  QVERIFY(pages[2].contains(kLibrary + QDir::separator() + QStringLiteral("b.pch")));
  QVERIFY(pages[2].contains(
      QStringLiteral("CC 74: Filter (FilterF) frequency, LP (FilterE) frequency")));
  QCOMPARE(text, PdfText(cli_sheet));
  QCOMPARE(PdfText(by_save), text);
#endif
}

void WindowMapTest::SaysWhenTheSheetCannotBeWritten() {
  Workspace workspace;
  TLibraryMapWindow& window = OpenMap(workspace.Start(), kLibrary);
  const QString path = workspace.Fixture(QStringLiteral("sheet.pdf"), QStringLiteral("missing"));
  QSignalSpy saved(&window, &TLibraryMapWindow::SheetSaved);
  TestPrompts().QueueSaveFile(path);
  window.SaveSheetBt->click();
  QVERIFY(saved.wait(60000));
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Error Writing File"));
  QVERIFY2(errors[0].text.startsWith(
               QStringLiteral("Unable to save the controller map to file:\n") + path + '\n'),
           qPrintable(errors[0].text));
  QVERIFY(!QFile::exists(path));
}

void WindowMapTest::StopEndsTheReading() {
  Workspace workspace;
  for (int i = 0; i < 3000; ++i) {
    workspace.CopyFixture(QStringLiteral("target.pch"), QStringLiteral("big"),
                          QStringLiteral("p%1.pch").arg(i));
  }
  TForm1& form = workspace.Start();
  TestPrompts().QueueFolder(workspace.Fixture(QString(), QStringLiteral("big")));
  QSignalSpy mapped(form.LibraryMapWindow, &TLibraryMapWindow::Mapped);
  form.LibraryMap1->trigger();
  TLibraryMapWindow& window = *form.LibraryMapWindow;
  QVERIFY(window.StopBt->isEnabled());
  window.StopBt->click();
  QVERIFY(mapped.count() == 1 || mapped.wait(10000));
  QVERIFY2(window.Status->text().startsWith(QStringLiteral("Stopped: ")),
           qPrintable(window.Status->text()));
  QVERIFY(!window.StopBt->isEnabled());
}

// The templates' column follows Misc's match rule as a run would: over the fixtures of
// quillmere-cli map's test by role, CC 21 is AmpEnv's, which only the amp envelopes take.
void WindowMapTest::ShowsTheCoverageByTheChosenMatchRule() {
  const struct {
    bool by_type;
    bool by_role;
    const char* lands;
  } cases[] = {
      {false, false, "lands in 0 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 3"},
      {true, false, "lands in 3 of 4; no ADSR-Env in 1"},
      {false, true, "lands in 2 of 4; no ADSR-Env in 1; ADSR-Env unmatched in 1"},
  };
  for (const auto& c : cases) {
    Workspace workspace;
    TForm1& form = workspace.Start();
    form.MatchByType->setChecked(c.by_type);
    form.MatchByRole->setChecked(c.by_role);
    form.TakeTemplates({kMapData + QStringLiteral("roles/template.pch")});
    const QStringList rows = ShownRows(OpenMap(form, kMapData + QStringLiteral("roles/library")));
    const QString row = QStringLiteral("CC 21 | none | 3 | CC 21 (AmpEnv attack): ") + c.lands;
    QVERIFY2(rows.contains(row), qPrintable(rows.join('\n')));
  }
}

int RunWindowMapTests(int argc, char** argv) {
  WindowMapTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_map_test.moc"
