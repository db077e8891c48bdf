/*
 * Plays the user of the window: scripted prompts note what the window asks and answer from queues
 * filled beforehand, while a scratch folder holds the patches, settings and undo history that a
 * run may change. A test makes a Workspace, calls Start, queues its answers and then clicks; Start
 * clears the prompts, so answers queued before it are lost. The prompts are one object for the
 * whole process, shared by the windows and the tests. The free functions read results back from
 * the files, or ask the command line program for its reason, to compare the window's wording with
 * it.
 */
#include "window_harness.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "library_text.h"
#include "patch.h"
#include "user_settings.h"

void ScriptedPrompts::Reset() {
  calls.clear();
  answers_.clear();
  folder_answers_.clear();
  save_answers_.clear();
  rewrite_answers_.clear();
  undo_answers_.clear();
  quiet_answers_.clear();
  report_answers_.clear();
  close_answers_.clear();
  in_error_box = nullptr;
  in_confirm_box = nullptr;
}

// The list goes in as one entry, so an empty list uses up one dialog instead of leaving the queue
// as it was.
void ScriptedPrompts::QueueFiles(const QStringList& files) { answers_.append(files); }

QStringList ScriptedPrompts::ChooseFiles(const quillmere::OpenDialog& dialog) {
  calls.append({PromptCall::Kind::kFiles,
                dialog.title,
                {},
                dialog.initial_dir,
                QGuiApplication::overrideCursor() != nullptr});
  // takeFirst needs an entry, hence the test before it; a dialog nobody scripted ends as cancelled
  // rather than holding up the test.
  return answers_.isEmpty() ? QStringList() : answers_.takeFirst();
}

void ScriptedPrompts::QueueFolder(const QString& folder) { folder_answers_.append(folder); }

QString ScriptedPrompts::ChooseFolder(const QString& title, const QString& initial_dir) {
  calls.append({PromptCall::Kind::kFolder,
                title,
                {},
                initial_dir,
                QGuiApplication::overrideCursor() != nullptr});
  return folder_answers_.isEmpty() ? QString() : folder_answers_.takeFirst();
}

void ScriptedPrompts::QueueSaveFile(const QString& path) { save_answers_.append(path); }

QString ScriptedPrompts::ChooseSaveFile(const QString& title, const QString& suggested,
                                        quillmere::SavedFile /*kinds*/) {
  calls.append({PromptCall::Kind::kSave,
                title,
                {},
                suggested,
                QGuiApplication::overrideCursor() != nullptr});
  return save_answers_.isEmpty() ? QString() : save_answers_.takeFirst();
}

void ScriptedPrompts::ShowError(const QString& caption, const QString& text) {
  calls.append(
      {PromptCall::Kind::kError, caption, text, {}, QGuiApplication::overrideCursor() != nullptr});
  // The call is already recorded and the caller still waits, so the action can inspect `calls` or
  // work the window in the middle of a run.
  if (in_error_box) in_error_box();
}

void ScriptedPrompts::ShowInformation(const QString& caption, const QString& text) {
  calls.append({PromptCall::Kind::kInformation,
                caption,
                text,
                {},
                QGuiApplication::overrideCursor() != nullptr});
}

void ScriptedPrompts::QueueQuiet(bool quiet) { quiet_answers_.append(quiet); }

// Recorded as kError as well, so Errors() mixes these boxes with those of ShowError; the last
// value, offers_quiet, tells them apart.
bool ScriptedPrompts::ShowRunError(const QString& caption, const QString& text) {
  calls.append({PromptCall::Kind::kError, caption, text, {},
                QGuiApplication::overrideCursor() != nullptr, true});
  if (in_error_box) in_error_box();
  return !quiet_answers_.isEmpty() && quiet_answers_.takeFirst();
}

void ScriptedPrompts::QueueAnswer(quillmere::RewriteAnswer answer) {
  rewrite_answers_.append(answer);
}

quillmere::RewriteAnswer ScriptedPrompts::ConfirmRewrite(const QString& caption,
                                                         const QString& text) {
  calls.append({PromptCall::Kind::kConfirm,
                caption,
                text,
                {},
                QGuiApplication::overrideCursor() != nullptr});
  // The action comes before the answer is taken, so with an empty queue it can still supply the
  // answer to this very question.
  if (in_confirm_box) in_confirm_box();
  return rewrite_answers_.isEmpty() ? quillmere::RewriteAnswer::kCancel
                                    : rewrite_answers_.takeFirst();
}

void ScriptedPrompts::QueueUndoAnswer(bool undo) { undo_answers_.append(undo); }

bool ScriptedPrompts::ConfirmUndo(const QString& caption, const QString& text) {
  calls.append({PromptCall::Kind::kConfirmUndo,
                caption,
                text,
                {},
                QGuiApplication::overrideCursor() != nullptr});
  return !undo_answers_.isEmpty() && undo_answers_.takeFirst();
}

void ScriptedPrompts::QueueShowReport(bool show) { report_answers_.append(show); }

bool ScriptedPrompts::OfferReport(const QString& caption, const QString& text) {
  calls.append({PromptCall::Kind::kOfferReport, caption, text, {},
                QGuiApplication::overrideCursor() != nullptr});
  return !report_answers_.isEmpty() && report_answers_.takeFirst();
}

void ScriptedPrompts::QueueStopAndClose(bool stop) { close_answers_.append(stop); }

bool ScriptedPrompts::ConfirmStopAndClose(const QString& caption, const QString& text) {
  calls.append({PromptCall::Kind::kConfirmClose,
                caption,
                text,
                {},
                QGuiApplication::overrideCursor() != nullptr});
  return !close_answers_.isEmpty() && close_answers_.takeFirst();
}

QList<PromptCall> ScriptedPrompts::Errors() const { return OfKind(PromptCall::Kind::kError); }

QList<PromptCall> ScriptedPrompts::Confirmations() const {
  return OfKind(PromptCall::Kind::kConfirm);
}

QList<PromptCall> ScriptedPrompts::UndoConfirmations() const {
  return OfKind(PromptCall::Kind::kConfirmUndo);
}

QList<PromptCall> ScriptedPrompts::OfKind(PromptCall::Kind kind) const {
  QList<PromptCall> found;
  for (const PromptCall& call : calls) {
    if (call.kind == kind) found.append(call);
  }
  return found;
}

ScriptedPrompts& TestPrompts() {
  // Built on the first call and kept until the process ends, so it outlives the windows that hold
  // a reference to it.
  static ScriptedPrompts prompts;
  return prompts;
}

Workspace::Workspace() {
  QDir().mkpath(dir_.filePath(QStringLiteral("patches")));
  // The window's runs keep their undo history here, never in the user's own.
  const QByteArray data = QDir::toNativeSeparators(dir_.filePath(QStringLiteral("data"))).toLocal8Bit();
  // Linux looks at the first variable and Windows at the second; setting both saves a platform
  // switch. They belong to the process and stay set after this object, until the next Workspace
  // points them at its own folder.
  qputenv("XDG_DATA_HOME", data);
  qputenv("APPDATA", data);
  const QDir fixtures(QStringLiteral(QUILLMERE_WINDOW_DATA));
  for (const QString& name : fixtures.entryList({QStringLiteral("*.pch")}, QDir::Files)) {
    CopyFixture(name, QStringLiteral("patches"));
  }
}

Workspace::~Workspace() {
  window_.reset();  // without closing: nothing more is stored
  // The window was built on a reference to these settings, so they may go only after it.
  settings_.reset();
}

QString Workspace::Fixture(const QString& name, const QString& folder) const {
  return dir_.filePath(folder + '/' + name);
}

QStringList Workspace::Fixtures(const QStringList& names) const {
  QStringList paths;
  for (const QString& name : names) paths << Fixture(name);
  return paths;
}

QString Workspace::CopyFixture(const QString& name, const QString& folder, const QString& as) {
  QDir().mkpath(dir_.filePath(folder));
  const QString copy = Fixture(as.isEmpty() ? name : as, folder);
  QFile::copy(QStringLiteral(QUILLMERE_WINDOW_DATA) + '/' + name, copy);
  // QFile::copy carries the source's permissions over, and a read-only fixture would give a copy
  // that no run could rewrite.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  return copy;
}

QString Workspace::SettingsFile() const {
  return dir_.filePath(QStringLiteral("config/Quillmere/Quillmere.ini"));
}

void Workspace::WriteSettingsFile(const QByteArray& ini) {
  // Opening a file for writing does not create its folder.
  QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
  QFile file(SettingsFile());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(ini);
}

quillmere::TForm1& Workspace::Start() {
  // The old window goes before its settings are replaced, as it refers to them; the prompts are
  // cleared before the new one is built, so boxes it shows while starting are kept in `calls`.
  window_.reset();
  settings_ = quillmere::OpenSettingsFile(SettingsFile());
  TestPrompts().Reset();
  window_ = std::make_unique<quillmere::TForm1>(*settings_, TestPrompts());
  window_->show();
  return *window_;
}

bool Workspace::Close() { return window_->close(); }

quillmere::TForm1& Workspace::Restart() {
  // Start replaces the window even if it refused to close. References to the former window are
  // invalid from here on.
  Close();
  return Start();
}

QString ReasonLine(const QString& path, bool as_template) {
  const QString data = QStringLiteral(QUILLMERE_WINDOW_DATA);
  QProcess cli;
  cli.setProcessChannelMode(QProcess::MergedChannels);
  // `path` takes one role and a fixture the other: as a template it is "-t path -- target.pch", as
  // a target "-t template_a.pch -- path". The "--" ends the options, so a path with a leading dash
  // still counts as a file.
  cli.start(QStringLiteral(QUILLMERE_CLI),
            {"assign", "--dry-run", "-t", as_template ? path : data + "/template_a.pch", "--",
             as_template ? data + "/target.pch" : path});
  // Also false when the program could not be started; the text then makes the caller's comparison
  // fail visibly.
  if (!cli.waitForFinished(60000)) return QStringLiteral("(quillmere-cli did not finish)");
  const QStringList lines = QString::fromUtf8(cli.readAll()).remove('\r').split('\n');
  // Stops one line early, since a reason is looked for on the line after the name.
  for (int i = 0; i + 1 < lines.size(); ++i) {
    // The path as given, or in the system's form (Windows' separators) when it was resolved.
    const bool named = lines[i].endsWith(": " + path) ||
                       lines[i].endsWith(": " + QDir::toNativeSeparators(path));
    if (named && lines[i + 1].startsWith("  ")) {
      // Drops the two spaces of indent: "  reason" becomes a line break and "reason".
      return '\n' + lines[i + 1].mid(2);
    }
  }
  return {};
}

void ChooseTemplates(quillmere::TForm1& form, const QStringList& templates) {
  TestPrompts().QueueFiles(templates);
  form.SelectTemplateFilesBt->click();
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // A file that cannot be opened looks the same as an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint16_t CtrlAt(const QString& path, int section, int module, int parameter) {
  // Each call reads the file into a new record, so the value is the one on disk now, for instance
  // after a run.
  auto record = std::make_unique<quillmere::Patch>();
  record->ReadCtrlMap(quillmere::ToLibraryText(path));
  return record->CtrlMap[section][module][parameter];
}

std::uint16_t KnobAt(const QString& path, int section, int module, int parameter) {
  auto record = std::make_unique<quillmere::Patch>();
  record->ReadKnobMap(quillmere::ToLibraryText(path));
  return record->KnobMap[section][module][parameter];
}
