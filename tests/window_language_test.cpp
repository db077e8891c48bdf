// The window in the language of the system, as the program installs it (app/language.h). The
// binary runs once per language, under the LANG that a user of it would have and no other
// language setting (tests/CMakeLists.txt); its first argument names that language: en, de
// or fr. English is the source of the texts, and where the window gives the library's words
// (the run's summary, the table's headings and kinds) the command line's.
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "about_box.h"
#include "application.h"
#include "change_rows.h"
#include "change_table.h"
#include "dialog_prompts.h"
#include "forecast.h"
#include "forecast_text.h"
#include "language.h"
#include "messages.h"
#include "pair_table.h"
#include "place_words.h"
#include "radio_group.h"
#include "report_window.h"
#include "run_report.h"
#include "run_summary.h"
#include "template_table.h"
#include "window_harness.h"

using quillmere::TForm1;

namespace {

// main casts an index into its list of language codes to this type, so the order here must be that
// list's: 0 en, 1 de, 2 fr.
enum class Language { kEnglish, kGerman, kFrench };

// The language this run of the binary is in, from its first argument.
Language g_language = Language::kEnglish;

// One text in the window's three languages.
struct Words {
  // The three pointers are UTF-8 and not owned. What they point to must live until In has made its
  // QString, which matters where a test passes the bytes of a local string.
  const char* en;
  const char* de;
  const char* fr;
};

// `words` in the language of this run.
QString In(const Words& words) {
  switch (g_language) {
    case Language::kGerman:
      return QString::fromUtf8(words.de);
    case Language::kFrench:
      return QString::fromUtf8(words.fr);
    case Language::kEnglish:
      // English shares the return below, which also gives a result for a value outside the three.
      break;
  }
  return QString::fromUtf8(words.en);
}

// A text of the window, read from a window just built.
struct WindowText {
  // Names the data row, so that a failure tells which text was wrong.
  const char* what;
  // Gets the window just started. The readers for the about box ignore it and build a box of their
  // own.
  std::function<QString(TForm1&)> read;
  Words words;
};

// The texts are compared whole, with the ampersand of the mnemonic, the ellipsis and the French
// no-break space before a colon. Changing a caption in the window or in a translation therefore
// means changing its entry here. Each entry becomes one data row of WindowSpeaksTheLanguage.
const WindowText kWindowTexts[] = {
    {"File menu", [](TForm1& f) { return f.File1->title(); }, {"&File", "&Datei", "&Fichier"}},
    {"File, templates",
     [](TForm1& f) { return f.SelectTemplatePatchFiles1->text(); },
     {"Select &Template Patch Files…", "&Vorlagen-Patchdateien wählen…",
      "Choisir les fichiers &modèles…"}},
    {"File, patch files",
     [](TForm1& f) { return f.AssignToPatchFiles1->text(); },
     {"Assign To &Patch Files…", "Auf &Patchdateien übertragen…",
      "Appliquer aux fichiers de &patch…"}},
    {"File, recent templates",
     [](TForm1& f) { return f.RecentTemplates1->title(); },
     {"&Recent Templates", "&Zuletzt verwendete Vorlagen", "Modèles &récents"}},
    {"File, patch folder",
     [](TForm1& f) { return f.AssignToPatchFolder1->text(); },
     {"Assign To Patch &Folder…", "Auf &Ordner mit Patchdateien übertragen…",
      "Appliquer à un &dossier de patchs…"}},
    {"File, Exit", [](TForm1& f) { return f.Exit1->text(); }, {"E&xit", "&Beenden", "&Quitter"}},
    {"Misc menu", [](TForm1& f) { return f.Misc->title(); }, {"&Misc", "&Extras", "&Divers"}},
    {"Misc, About", [](TForm1& f) { return f.About1->text(); }, {"&About", "&Info", "À &propos"}},
    {"Misc, backups",
     [](TForm1& f) { return f.KeepBackups->text(); },
     {"Keep &Backup Copies", "&Sicherungskopien behalten", "Conserver des copies de &sauvegarde"}},
    {"Misc, report",
     [](TForm1& f) { return f.LastRunReport1->text(); },
     {"&Last Run Report…", "&Bericht des letzten Laufs…", "Rapport de la &dernière exécution…"}},
    {"Misc, template table",
     [](TForm1& f) { return f.TemplateAssignments1->text(); },
     {"&What the templates assign…", "&Was die Vorlagen zuweisen…",
      "Ce que les &modèles affectent…"}},
    {"Misc, ask",
     [](TForm1& f) { return f.AskBeforeRewriting->text(); },
     {"As&k Before Rewriting", "Vor dem Überschreiben &fragen", "&Confirmer avant de réécrire"}},
    {"Misc, undo",
     [](TForm1& f) { return f.UndoLastRun1->text(); },
     {"&Undo Last Run", "Letzten Lauf rückgängig &machen", "&Annuler la dernière exécution"}},
    {"Misc, by type",
     [](TForm1& f) { return f.MatchByType->text(); },
     {"Match Modules by &Type When Names Differ",
      "Module bei abweichenden Namen nach &Typ zuordnen",
      "Associer les modules par &type si les noms diffèrent"}},
    {"Misc, by role",
     [](TForm1& f) { return f.MatchByRole->text(); },
     {"Match Modules by R&ole, Then by Type", "Module nach R&olle, dann nach Typ zuordnen",
      "Associer les m&odules par rôle, puis par type"}},
    {"template button",
     [](TForm1& f) { return f.SelectTemplateFilesBt->text(); },
     {"Select &template patch files…", "&Vorlagen-Patchdateien wählen…",
      "Choisir les fichiers &modèles…"}},
    {"assign button",
     [](TForm1& f) { return f.AssignToPchBt->text(); },
     {"Assign to &patch files…", "Auf &Patchdateien übertragen…",
      "Appliquer aux fichiers de &patch…"}},
    {"stop button", [](TForm1& f) { return f.StopBt->text(); }, {"&Stop", "&Stopp", "&Arrêter"}},
    {"assign group",
     [](TForm1& f) { return f.AssignGroup->title(); },
     {"Assign", "Übertragen", "Appliquer"}},
    {"knobs",
     [](TForm1& f) { return f.AssignGroup->Item(1)->text(); },
     {"&Knobs", "Dreh&regler", "&Boutons"}},
    {"remove old",
     [](TForm1& f) { return f.RemoveOld->text(); },
     {"&Remove old assignments", "&Alte Zuweisungen entfernen",
      "&Supprimer les anciennes affectations"}},
    {"status box", [](TForm1& f) { return f.GroupBox2->title(); }, {"Status", "Status", "État"}},
    {"template line",
     [](TForm1& f) { return f.TemplateLine->text(); },
     {"No template chosen", "Keine Vorlage gewählt", "Aucun modèle choisi"}},
    {"report window",
     [](TForm1& f) { return f.ReportWindow->windowTitle(); },
     {"Last Run Report", "Bericht des letzten Laufs", "Rapport de la dernière exécution"}},
    {"report's changes tab",
     [](TForm1& f) { return f.ReportWindow->Views->tabText(0); },
     {"C&hanges", "Ä&nderungen", "&Modifications"}},
    {"report's Save",
     [](TForm1& f) { return f.ReportWindow->SaveBt->text(); },
     {"&Save…", "&Speichern…", "&Enregistrer…"}},
    {"report's Close",
     [](TForm1& f) { return f.ReportWindow->CloseBt->text(); },
     {"&Close", "S&chließen", "&Fermer"}},
    {"template table's knob heading",
     [](TForm1& f) { return f.TemplateTable->Table->horizontalHeaderItem(5)->text(); },
     {"Knob", "Drehregler", "Bouton"}},
    {"about box",
     [](TForm1&) { return quillmere::TAboutBox().windowTitle(); },
     {"About", "Info", "À propos"}},
    {"about box's contact",
     [](TForm1&) { return quillmere::TAboutBox().Label2->text(); },
     {"Suggestions and bug reports:", "Vorschläge und Fehlerberichte:",
      "Suggestions et rapports de bogues\u00a0:"}},
};

// The letter `text` underlines, lower case; a null character when none.
QChar Mnemonic(const QString& text) {
  // Stops before the last character, because an ampersand there has no letter after it. "Keep
  // &Backup Copies" gives b; "A && &B" passes over the pair and also gives b.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1].toLower();
    ++i;  // "&&" is an ampersand
  }
  return {};
}

// The letters that more than one of `texts` underlines.
QString SharedMnemonics(const QStringList& texts) {
  QString seen;
  QString shared;
  for (const QString& text : texts) {
    const QChar letter = Mnemonic(text);
    // A text without a mnemonic has nothing to collide with; counted, two such texts would report
    // a shared null character.
    if (letter.isNull()) continue;
    // The second test lists a letter once however many texts use it: "&Save", "&Stop" and "&Sort"
    // give "s", while "&File" and "&Misc" give an empty string.
    if (seen.contains(letter) && !shared.contains(letter)) shared += letter;
    seen += letter;
  }
  return shared;
}

QStringList ItemTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    // A submenu counts through its own action, whose text is its title. What it contains is a
    // level of its own and does not compete with these letters.
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

QStringList ButtonTexts(const QList<QAbstractButton*>& buttons) {
  QStringList texts;
  for (const QAbstractButton* button : buttons) texts << button->text();
  return texts;
}

}  // namespace

// Holds the tests for one language per process: main installs the translators once, and each test
// compares the window's texts with the entry In picks for that language. Qt Test calls a slot
// ending in _data before the slot of the same name, to fill the rows it then runs through. Tests
// that need the main window make their own Workspace, so no choice or file carries over; others
// build a report window or a text directly from values set by hand.
class WindowLanguageTest : public QObject {
  Q_OBJECT

 public:
  // `installed`: what InstallTranslators gave for the system's locale.
  explicit WindowLanguageTest(QString installed) : installed_(std::move(installed)) {}

 private slots:
  void LanguageIsTheFirstTheWindowSpeaks_data();
  void LanguageIsTheFirstTheWindowSpeaks();
  void SystemLanguageIsInstalled();
  void WindowSpeaksTheLanguage_data();
  void WindowSpeaksTheLanguage();
  void MnemonicsDifferWithinEachMenuAndWindow();
  void RunSpeaksTheLanguage();
  void ReasonsSpeakTheLanguage();
  void NotesSpeakTheLanguage();
  void PairsSpeakTheLanguage();
  void UndoReportSpeaksTheLanguage();
  void ForecastNamesTheControlsAsTheyRead();
  void CountsTakeTheirPluralForm();
  void QuestionsAndQtDialogsSpeakTheLanguage();

 private:
  // Set in main before the first test; expected to be empty for English, which needs no
  // translation.
  const QString installed_;
};

void WindowLanguageTest::LanguageIsTheFirstTheWindowSpeaks_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("language");
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {{"de_AT", "de"}, {"fr_CH", "fr"}, {"en_GB", ""}, {"es_ES", ""}, {"C", ""}};
  // The territory plays no part: de_AT gives de and fr_CH gives fr. English, a language without a
  // translation and the C locale all expect the empty string, which leaves the source texts in
  // place.
  for (const auto& entry : cases) {
    QTest::newRow(entry.locale) << QString::fromLatin1(entry.locale)
                                << QString::fromLatin1(entry.language);
  }
}

void WindowLanguageTest::LanguageIsTheFirstTheWindowSpeaks() {
  QFETCH(QString, locale);
  // QTEST compares with the "language" column of the current row.
  QTEST(quillmere::WindowLanguage(QLocale(locale)), "language");
}

// The left side comes from the system's locale and the right side from the first argument, so this
// also fails when the binary is started with a LANG that does not fit its argument.
void WindowLanguageTest::SystemLanguageIsInstalled() { QCOMPARE(installed_, In({"", "de", "fr"})); }

void WindowLanguageTest::WindowSpeaksTheLanguage_data() {
  // The row carries an index because a column's type must be known to Qt's meta-type system, which
  // WindowText is not.
  QTest::addColumn<int>("index");
  for (int i = 0; i < static_cast<int>(std::size(kWindowTexts)); ++i) {
    QTest::newRow(kWindowTexts[i].what) << i;
  }
}

void WindowLanguageTest::WindowSpeaksTheLanguage() {
  QFETCH(int, index);
  const WindowText& text = kWindowTexts[index];
  // A new window for each row, since some texts hold only at the start: "No template chosen" is
  // right until a template is chosen.
  Workspace space;
  QCOMPARE(text.read(space.Start()), In(text.words));
}

// Alt and a letter reach one control: in the window (its menu bar and its controls), in
// each menu, and in the report window.
void WindowLanguageTest::MnemonicsDifferWithinEachMenuAndWindow() {
  Workspace space;
  TForm1& form = space.Start();
  // The menu titles stand in the same list as the controls, because Alt and a letter reaches both
  // from the main window.
  QStringList window = {form.File1->title(), form.Misc->title()};
  window << ButtonTexts({form.SelectTemplateFilesBt, form.AssignToPchBt, form.StopBt,
                         form.AssignGroup->Item(0), form.AssignGroup->Item(1),
                         form.AssignGroup->Item(2), form.RemoveOld});
  // Comparing with an empty string makes a failure print the letters in conflict.
  QCOMPARE(SharedMnemonics(window), QString());
  QCOMPARE(SharedMnemonics(ItemTexts(*form.File1)), QString());
  QCOMPARE(SharedMnemonics(ItemTexts(*form.Misc)), QString());
  const quillmere::TReportWindow& report = *form.ReportWindow;
  QStringList report_texts = {report.Views->tabText(0), report.Views->tabText(1)};
  // The four buttons and both tabs are compared together, whether or not they are all shown at the
  // same time.
  report_texts << ButtonTexts({report.SaveBt, report.CloseBt, report.RewriteBt, report.CancelBt});
  QCOMPARE(SharedMnemonics(report_texts), QString());
}

// A run on a target and a file that is no patch: the question, the file's error box, the
// status and the report window's summary and table.
void WindowLanguageTest::RunSpeaksTheLanguage() {
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->SetItemIndex(2);  // knobs too, so that the table holds both kinds
  // Answers are queued before each click, because the window asks for them while the click is
  // being handled.
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  const QString not_a_patch = space.Fixture("not_a_patch.pch");
  TestPrompts().QueueFiles({space.Fixture("target.pch"), not_a_patch});
  // Answers the one question that covers both targets; without it the queue would be empty and the
  // run cancelled.
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  form.AssignToPchBt->click();

  const QList<PromptCall> questions = TestPrompts().Confirmations();
  QCOMPARE(questions.size(), 1);
  QCOMPARE(questions[0].title, In({"Rewrite Patch Files", "Patchdateien überschreiben",
                                   "Réécrire les fichiers de patch"}));
  // Just the first line, which holds the question; what follows depends on the forecast.
  QCOMPARE(questions[0].text.section('\n', 0, 0),
           In({"Rewrite the 2 chosen target patch files?",
               "Die 2 gewählten Ziel-Patchdateien überschreiben?",
               "Réécrire les 2 fichiers de patch cibles choisis\u00a0?"}));
  // The forecast named the file that is no patch: no box for it, a line in the last one.
  QVERIFY(TestPrompts().Errors().isEmpty());
  const QList<PromptCall> offers = TestPrompts().OfKind(PromptCall::Kind::kOfferReport);
  QCOMPARE(offers.size(), 1);
  QCOMPARE(offers[0].title, In({"Run Finished", "Lauf beendet", "Exécution terminée"}));
  // Section -1 is the last line of the box.
  QCOMPARE(offers[0].text.section('\n', -1),
           In({"1 file was not a patch.", "1 Datei war kein Patch.",
               "1 fichier n’était pas un patch."}));
  QCOMPARE(form.StatusLabel->text(), In({quillmere::kDoneText, "Fertig.", "Terminé."}));

  const quillmere::TReportWindow& report = *form.ReportWindow;
  // The outcome expected of this run: target.pch rewritten and not_a_patch.pch refused. The
  // English line is made from these counts by the library's own function, so it is not spelled out
  // a second time here; the German and French lines are.
  quillmere::RunCounts counts;
  counts.rewritten = 1;
  counts.not_valid = 1;
  const std::string summary = quillmere::RunSummaryLine(counts, false);
  QCOMPARE(report.SummaryLabel->text(),
           In({summary.c_str(),
               "Ziele überschrieben: 1, unverändert: 0, keine Patches: 1, nicht schreibbar: 0",
               "Cibles réécrites\u00a0: 1, inchangées\u00a0: 0, patchs non valides\u00a0: 1, "
               "impossibles à écrire\u00a0: 0"}));
  const QAbstractItemModel& table = *report.ChangeTable->model();
  // Joined into one string, the headings are checked for number, order and wording in a single
  // comparison.
  QStringList headings;
  for (int column = 0; column < table.columnCount(); ++column) {
    headings << table.headerData(column, Qt::Horizontal).toString();
  }
  QStringList english_headings;
  for (const char* heading : quillmere::kChangeColumns) english_headings << heading;
  // A named array, so that the pointer handed to In stays valid during the call.
  const QByteArray english = english_headings.join(',').toUtf8();
  QCOMPARE(headings.join(','),
           In({english.constData(), "Ziel,Modul,Typ,Parameter,Art,Vorher,Nachher,Hinweis",
               "Cible,Module,Type,Paramètre,Nature,Avant,Après,Remarque"}));
  // The fifth heading above, "Art" in German and "Nature" in French.
  const int kind = 4;
  QStringList kinds;
  for (int row = 0; row < table.rowCount(); ++row) {
    const QString text = table.data(table.index(row, kind)).toString();
    // Each kind is kept once, so the result does not depend on how many rows a kind has.
    if (!kinds.contains(text)) kinds << text;
  }
  kinds.sort();
  // The numbers in the window's words, "CC 20" as the instrument says it.
  QStringList values;
  for (int row = 0; row < table.rowCount(); ++row) {
    // The columns before and after the change, "Vorher" and "Nachher" in German.
    for (int column : {5, 6}) values << table.data(table.index(row, column)).toString();
  }
  // The three checks ask whether a value occurs somewhere, not in which row, so other changes in
  // the fixtures do not disturb them. The joined list is printed when one is missing.
  QVERIFY2(values.contains(In({"none", "keine", "aucun"})), qPrintable(values.join('|')));
  QVERIFY2(values.contains(In({"Knob 4", "Drehregler 4", "Bouton 4"})),
           qPrintable(values.join('|')));
  QVERIFY2(values.contains(QStringLiteral("CC 20")), qPrintable(values.join('|')));
  QStringList expected = {
      In({quillmere::KindWords(quillmere::AssignmentKind::kKnob), "Drehregler", "bouton"}),
      In({quillmere::KindWords(quillmere::AssignmentKind::kCtrl), "Controller", "contrôleur"})};
  // Both lists are sorted, as the alphabetical order changes with the language: in German
  // "Controller" comes before "Drehregler", although the knob is listed first here.
  expected.sort();
  QCOMPARE(kinds, expected);
}

// Why a file is not a patch, in the box that refuses it as a template and in the forecast's
// list of the targets that are none: the window's words, the version as the file says it.
void WindowLanguageTest::ReasonsSpeakTheLanguage() {
  Workspace space;
  TForm1& form = space.Start();
  const QString reason = In({"a Nord Modular patch of version 2.0; only 3.0 patches can be read",
                             "ein Nord-Modular-Patch der Version 2.0; nur Patches der Version "
                             "3.0 lassen sich lesen",
                             "un patch Nord Modular de version 2.0\u00a0; seuls les patchs 3.0 "
                             "peuvent être lus"});
  const QString not_a_patch = space.Fixture("not_a_patch.pch");
  // First as a template: the file is refused in an error box, and the last line of that box is the
  // reason.
  TestPrompts().QueueFiles({not_a_patch});
  form.SelectTemplateFilesBt->click();
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].text.section('\n', -1), reason);

  // A template that can be read is needed before the target files can be asked for, so the second
  // half starts with one.
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  TestPrompts().QueueFiles({space.Fixture("target.pch"), not_a_patch});
  // Asks for the details instead of the rewrite, which brings up the report window with the
  // forecast.
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kShowDetails);
  form.AssignToPchBt->click();
  quillmere::TReportWindow& details = *form.ReportWindow;
  QVERIFY(details.ShowsForecast());
  // The raw text, whose no-break spaces the French put before a semicolon are kept.
  QTRY_VERIFY(details.ReportText->document()->toRawText().contains(QStringLiteral("    ") + reason +
                                                                   QChar::ParagraphSeparator));
  details.CancelBt->click();
}

// A number left out as a duplicate and one taken for a template's place, in the Note column:
// the window's words and numbers, the module's name and type as the patch has them.
void WindowLanguageTest::NotesSpeakTheLanguage() {
  // The two rows are made by hand, so the test needs neither a window nor fixtures that would lead
  // to these cases.
  quillmere::ChangeRow left_out;
  left_out.place = {"VCF", "FilterF", "resonance"};
  left_out.left_out = "Knob 7";
  // Module and type are empty, and the note then has to name the place by its last part alone,
  // "Morph 4". The row below has all three parts and reads "VCF (FilterF) resonance".
  left_out.first_use = {"", "", "Morph 4"};
  quillmere::ChangeRow taking;
  taking.kind = quillmere::AssignmentKind::kCtrl;
  taking.place = {"LFO", "LFOA", "rate"};
  taking.taken = "CC 20";
  taking.taken_for = {"VCF", "FilterF", "resonance"};
  quillmere::TReportWindow report(TestPrompts(), nullptr);

  report.ShowForecast(QString(), {left_out, taking});

  const QAbstractItemModel& table = *report.ChangeTable->model();
  // The last column, counted from 0.
  const int note = 7;
  // Row 0 is `left_out` and row 1 `taking`, in the order given to ShowForecast.
  QCOMPARE(table.data(table.index(0, note)).toString(),
           In({"Knob 7 left out: already used at Morph 4",
               "Drehregler 7 ausgelassen: schon vergeben an Morph 4",
               "Bouton 7 omis\u00a0: déjà attribué à Morph 4"}));
  QCOMPARE(
      table.data(table.index(1, note)).toString(),
      In({"CC 20 taken for VCF (FilterF) resonance", "CC 20 abgegeben an VCF (FilterF) resonance",
          "CC 20 cédé à VCF (FilterF) resonance"}));
  report.CancelBt->click();
}

// How each pair was made, in the forecast's Pairs tab and in a pair's row of the table, a
// module without a name, and the template's roles and knobs in What the templates assign:
// the window's words, the patches' names and the instrument's labels as they are.
void WindowLanguageTest::PairsSpeakTheLanguage() {
  Workspace space;
  TForm1& form = space.Start();
  form.AssignGroup->SetItemIndex(1);  // the template gives knobs
  // Set before the files are assigned, as the forecast pairs the modules by the options in force
  // at that moment.
  form.MatchByRole->setChecked(true);
  TestPrompts().QueueFiles({space.Fixture("roles_template.pch")});
  form.SelectTemplateFilesBt->click();
  TestPrompts().QueueFiles({space.Fixture("roles_target.pch")});
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kShowDetails);
  form.AssignToPchBt->click();
  const quillmere::PairTable& pairs = *form.PairChoice;
  // In the order of the table's rows: three pairs found by role, then the one left to be matched
  // by type.
  const Words kHows[] = {
      {"by role: main filter", "nach Rolle: Hauptfilter", "par rôle: filtre principal"},
      {"by role: filter envelope", "nach Rolle: Filterhüllkurve", "par rôle: enveloppe de filtre"},
      {"by role: amp envelope", "nach Rolle: Lautstärkehüllkurve",
       "par rôle: enveloppe d’amplitude"},
      {"by type", "nach Typ", "par type"}};
  // Checked before the loop, because item() gives a null pointer for a row that does not exist.
  QCOMPARE(pairs.rowCount(), static_cast<int>(std::size(kHows)));
  for (int row = 0; row < pairs.rowCount(); ++row) {
    QCOMPARE(pairs.item(row, quillmere::PairTable::kHow)->text(), In(kHows[row]));
  }
  QCOMPARE(pairs.item(3, quillmere::PairTable::kTemplateModule)->text(),
           QStringLiteral("Loudness"));  // a name stays as the patch has it
  // The forecast is dismissed before the other table is opened.
  form.ReportWindow->CancelBt->click();
  form.TemplateAssignments1->trigger();
  const QTableWidget& assigned = *form.TemplateTable->Table;
  // Again a guard for the item() calls below, which read row 1.
  QCOMPARE(assigned.rowCount(), 4);
  QStringList amp_row;
  // Columns 1 to 5 are module, type, role, parameter and knob. Role and knob are the window's
  // words and change with the language; "ENV1", "ADSR-Env" and "attack" must come through as they
  // are.
  for (int column = 1; column <= 5; ++column) amp_row << assigned.item(1, column)->text();
  QCOMPARE(amp_row,
           (QStringList{"ENV1", "ADSR-Env",
                        In({"amp envelope", "Lautstärkehüllkurve", "enveloppe d’amplitude"}),
                        "attack", In({"Knob 2", "Drehregler 2", "Bouton 2"})}));
  form.TemplateTable->CloseBt->click();

  // A row that stands for a pair instead of an assignment: the parameter is empty, `after` holds
  // the partner module and `how` the way the pair was made. Both modules go by section and number,
  // the form used for one without a name.
  quillmere::ChangeRow chosen;
  chosen.place = {"poly module 3", "ADSR-Env", ""};
  chosen.after = "common module 12";
  chosen.how = "by choice";
  quillmere::TReportWindow report(TestPrompts(), nullptr);
  report.ShowForecast(QString(), {chosen});
  const QAbstractItemModel& table = *report.ChangeTable->model();
  // Columns 1, 6 and 7 are module, after and note, so `how` is expected in the note column.
  const QStringList shown = {table.data(table.index(0, 1)).toString(),
                             table.data(table.index(0, 6)).toString(),
                             table.data(table.index(0, 7)).toString()};
  QCOMPARE(shown, (QStringList{In({"poly module 3", "Poly-Modul 3", "module poly 3"}),
                               In({"common module 12", "Common-Modul 12", "module common 12"}),
                               In({"by choice", "nach Wahl", "par choix"})}));
  report.CancelBt->click();
}

// An undo that puts one patch back and refuses one changed since the run: its report in the
// window's words, the paths as they are.
void WindowLanguageTest::UndoReportSpeaksTheLanguage() {
  Workspace space;
  TForm1& form = space.Start();
  const QString changed = space.Fixture("target.pch");
  const QString other = space.Fixture("template_b.pch");
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  // Both files are rewritten by the one run, so the undo has two patches to deal with.
  TestPrompts().QueueFiles({changed, other});
  TestPrompts().QueueAnswer(quillmere::RewriteAnswer::kRewrite);
  form.AssignToPchBt->click();
  {
    // The inner block closes the file, and with that flushes it, before the undo looks at it. The
    // new content makes the file differ from what the run left there.
    QFile file(changed);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write("saved by another program") > 0);
  }

  TestPrompts().QueueUndoAnswer(true);
  form.UndoLastRun1->trigger();

  form.LastRunReport1->trigger();
  // The raw text is used because the plain text would turn the French no-break spaces into
  // ordinary ones. It parts lines with paragraph separators, which are made into line breaks to
  // match the strings below.
  const QString report = form.ReportWindow->ReportText->document()->toRawText().replace(
      QChar::ParagraphSeparator, QLatin1Char('\n'));
  // Two lines: the sentence with the path in the system's form, then the reason indented by two
  // spaces.
  const QString refused =
      In({"Unable to undo the run for file:",
          "Der Lauf konnte für diese Datei nicht rückgängig gemacht werden:",
          "Impossible d’annuler l’exécution pour le fichier\u00a0:"}) +
      ' ' + QDir::toNativeSeparators(changed) + "\n  " +
      In({"the file was changed after the run", "die Datei wurde nach dem Lauf geändert",
          "le fichier a été modifié après l’exécution"}) +
      '\n';
  QVERIFY2(report.contains(refused), qPrintable(report));
  QVERIFY2(report.contains(In({"Put back: ", "Wiederhergestellt: ", "Restauré\u00a0: "}) +
                           QDir::toNativeSeparators(other) + '\n'),
           qPrintable(report));
  // One patch was put back and one refused. The totals must close the report, hence endsWith.
  QVERIFY2(report.endsWith(In({"Patches put back: 1, failed: 1\n",
                               "Wiederhergestellte Patchdateien: 1, fehlgeschlagen: 1\n",
                               "Fichiers de patch restaurés\u00a0: 1, échecs\u00a0: 1\n"})),
           qPrintable(report));
  form.ReportWindow->CloseBt->click();
}

// The forecast names a check box and a menu item, as the window shows them.
void WindowLanguageTest::ForecastNamesTheControlsAsTheyRead() {
  Workspace space;
  // The window is started for the controls' real captions; the forecast itself is made by hand.
  TForm1& form = space.Start();
  quillmere::Forecast forecast;
  // One target that shares no module, together with the option to remove old assignments, is the
  // case in which the text is expected to name all three controls.
  forecast.counts.sharing_no_module = 1;
  quillmere::RunOptions options;
  options.remove_old = true;

  const QString text = quillmere::ForecastText(forecast, options);

  for (const QString& name :
       {form.RemoveOld->text(), form.Misc->title(), form.UndoLastRun1->text()}) {
    // Running text shows no mnemonic, so "&Misc" is looked for as "Misc". The copy is needed
    // because remove() changes the string it is called on.
    QVERIFY2(text.contains(QString(name).remove('&')), qPrintable(name + " in:\n" + text));
  }
}

// One and many, in each language's own forms rather than "file(s)".
void WindowLanguageTest::CountsTakeTheirPluralForm() {
  quillmere::Forecast forecast;
  quillmere::RunOptions options;
  QStringList lines;
  // One and three call for the singular and the plural in all three languages.
  for (int count : {1, 3}) {
    forecast.targets = count;
    forecast.counts.own_taken = count;
    const QStringList text = quillmere::ForecastText(forecast, options).split('\n');
    // The first line is the question, taken by its position because it does not begin with the
    // number.
    lines << text[0];
    for (const QString& line : text) {
      // The space after the number keeps 1 from matching a line that begins with 10.
      if (line.startsWith(QStringLiteral("%1 ").arg(count))) lines << line;
    }
  }
  // Four lines are expected: question and own assignments for 1, then the same for 3. The bar
  // separates them in the expected text, as none of them contains one.
  QCOMPARE(lines,
           In({"Rewrite the 1 chosen target patch file?|1 own assignment gives way to the "
               "templates' numbers|Rewrite the 3 chosen target patch files?|3 own assignments "
               "give way to the templates' numbers",
               "Die 1 gewählte Ziel-Patchdatei überschreiben?|1 eigene Zuweisung weicht den "
               "Nummern der Vorlagen|Die 3 gewählten Ziel-Patchdateien überschreiben?|3 eigene "
               "Zuweisungen weichen den Nummern der Vorlagen",
               "Réécrire 1 fichier de patch cible choisi\u00a0?|1 affectation propre cède la "
               "place aux numéros des modèles|Réécrire les 3 fichiers de patch cibles "
               "choisis\u00a0?|3 affectations propres cèdent la place aux numéros des modèles"})
               .split('|'));
}

// The program's own buttons in a question, and Qt's in its file dialog, which also offers
// the program's file type.
void WindowLanguageTest::QuestionsAndQtDialogsSpeakTheLanguage() {
  // The real prompts instead of the scripted ones, since the buttons of actual dialogs are to be
  // read.
  quillmere::DialogPrompts prompts;
  QStringList buttons;
  QVERIFY(WithModal([&] { prompts.ConfirmUndo(QStringLiteral("Undo"), QString()); },
                    [&](QWidget* modal) {
                      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                        // The texts are copied while the box is open; the box may be gone once the
                        // call has returned.
                        buttons = ButtonTexts(box->buttons());
                      }
                      // Done for whatever dialog came up, even an unexpected one, because
                      // ConfirmUndo returns only when its box is closed.
                      qobject_cast<QDialog*>(modal)->reject();
                    }));
  // The order of the buttons depends on the platform's style, so both lists are sorted before they
  // are compared.
  buttons.sort();
  QStringList expected =
      In({"Undo|Cancel", "Rückgängig machen|Abbrechen", "Restaurer|Annuler"}).split('|');
  expected.sort();
  QCOMPARE(buttons, expected);

  QString cancel;
  QStringList filters;
  quillmere::OpenDialog dialog;
  dialog.title = QStringLiteral("Open");
  QVERIFY(WithModal([&] { prompts.ChooseFiles(dialog); },
                    [&](QWidget* modal) {
                      const auto* files = qobject_cast<QFileDialog*>(modal);
                      const auto* box = modal->findChild<QDialogButtonBox*>();
                      // If another window came up, both results stay empty and the comparisons
                      // below fail, instead of a null pointer being used here.
                      if (files != nullptr && box != nullptr) {
                        filters = files->nameFilters();
                        cancel = box->button(QDialogButtonBox::Cancel)->text();
                      }
                      qobject_cast<QDialog*>(modal)->reject();
                    }));
  QCOMPARE(cancel, In({"Cancel", "Abbrechen", "Annuler"}));
  // A list of one entry: the dialog must offer the patch files and no other filter.
  QCOMPARE(filters, QStringList{In({quillmere::kPatchFileFilter, "Modular-Patchdateien (*.pch)",
                                    "Fichiers de patch Modular (*.pch)"})});
}

int main(int argc, char** argv) {
  const QStringList languages = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")};
  // -1 stands for a missing argument as well as for an unknown language; both end with the usage
  // line.
  const qsizetype language = argc > 1 ? languages.indexOf(QString::fromLatin1(argv[1])) : -1;
  if (language < 0) {
    qCritical("usage: window_language_test en|de|fr [Qt Test options]");
    return 2;
  }
  g_language = static_cast<Language>(language);
  // Qt Test and the application take the other arguments.
  std::vector<char*> arguments = {argv[0]};
  // The language is left out, because Qt Test would take it for the name of a test: "test de -v2"
  // is passed on as "test -v2", with a count of 2.
  arguments.insert(arguments.end(), argv + 2, argv + argc);
  // A variable of its own, since QApplication keeps references to the count and the array. Both
  // are declared before the application and so outlive it.
  int count = static_cast<int>(arguments.size());

  QTemporaryDir user_home;  // the real user's configuration is never read
  // The variable and the path are set before the application exists, so settings opened while it
  // starts already go to the temporary folder.
  qputenv("XDG_CONFIG_HOME", user_home.path().toLocal8Bit());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user_home.path());
  // Qt's own file dialog, which Linux shows without a desktop's own, on every system: its
  // buttons are Qt's translation.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  // Gets the scripted prompts too, so a box raised by the application itself is recorded instead
  // of waiting for a user.
  quillmere::Application app(count, arguments.data(), TestPrompts());
  // The tests close and destroy windows again and again; by default the last one to close would
  // ask the application to quit while tests are still to run.
  QApplication::setQuitOnLastWindowClosed(false);
  // The translators need the application object and must be in place before the first window is
  // built, because its texts are looked up while it is being built.
  WindowLanguageTest test(quillmere::InstallTranslators(QLocale::system()));
  // The number of failed tests becomes the exit code, 0 when all passed.
  return QTest::qExec(&test, count, arguments.data());
}

#include "window_language_test.moc"
