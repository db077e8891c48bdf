#include "dialog_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace quillmere {
namespace {

// The first chosen file that cannot be rewritten in place, or an empty string.
QString FirstReadOnly(const QStringList& files) {
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()) return file;
  }
  return {};
}

// An application-modal box of plain text with two buttons, their texts still to translate;
// true for `yes`. Escape and the close box answer `no`, Return the default.
bool AskTwoWays(QMessageBox::Icon icon, const QString& caption, const QString& text,
                const char* yes, const char* no, bool yes_by_default) {
  QMessageBox box(icon, caption, text);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  QPushButton* yes_button =
      box.addButton(QCoreApplication::translate("DialogPrompts", yes), QMessageBox::AcceptRole);
  QPushButton* no_button =
      box.addButton(QCoreApplication::translate("DialogPrompts", no), QMessageBox::RejectRole);
  box.setDefaultButton(yes_by_default ? yes_button : no_button);
  box.setEscapeButton(no_button);
  box.exec();
  return box.clickedButton() == yes_button;
}

}  // namespace

QStringList DialogPrompts::ChooseFiles(const OpenDialog& dialog) {
  const QString filter = QCoreApplication::translate("DialogPrompts", kPatchFileFilter);
  const QString refusal = QCoreApplication::translate(
      "DialogPrompts", "\nThis file is write-protected. Choose another file.");
  // Qt's dialog cannot refuse a read-only file itself, so it is asked again instead.
  for (;;) {
    const QStringList files =
        QFileDialog::getOpenFileNames(nullptr, dialog.title, dialog.initial_dir, filter);
    const QString read_only = dialog.refuse_read_only ? FirstReadOnly(files) : QString();
    if (read_only.isEmpty()) return files;
    QMessageBox box(QMessageBox::Warning, dialog.title, read_only + refusal, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

QString DialogPrompts::ChooseFolder(const QString& title, const QString& initial_dir) {
  return QFileDialog::getExistingDirectory(nullptr, title, initial_dir);
}

QString DialogPrompts::ChooseSaveFile(const QString& title, const QString& suggested,
                                      SavedFile kinds) {
  // A report saved under a name ending .csv is its table as CSV, one ending .pdf a sheet.
  const QString text_or_csv =
      QCoreApplication::translate("DialogPrompts", "Text Files (*.txt);;CSV Files (*.csv)");
  const QString pdf = QCoreApplication::translate("DialogPrompts", "PDF Files (*.pdf)");
  const QString filter = kinds == SavedFile::kTextOrCsv ? text_or_csv
                         : kinds == SavedFile::kPdf     ? pdf
                                                        : text_or_csv + QStringLiteral(";;") + pdf;
  return QFileDialog::getSaveFileName(nullptr, title, suggested, filter);
}

void DialogPrompts::ShowError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void DialogPrompts::ShowInformation(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// Not modal, so that the window's Stop button can be pressed while it is open; the run
// waits for the box all the same, and every other control of a run is disabled meanwhile.
bool DialogPrompts::ShowRunError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::NonModal);  // a message box is modal by its own default
  auto* quiet = new QCheckBox(
      QCoreApplication::translate("DialogPrompts", "Do not show further errors in this run"));
  box.setCheckBox(quiet);  // the box owns it
  QEventLoop closed;
  QObject::connect(&box, &QDialog::finished, &closed, &QEventLoop::quit);
  box.show();
  closed.exec();
  return quiet->isChecked();
}

RewriteAnswer DialogPrompts::ConfirmRewrite(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  QPushButton* rewrite = box.addButton(QCoreApplication::translate("DialogPrompts", "Rewrite"),
                                       QMessageBox::AcceptRole);
  QPushButton* details = box.addButton(
      QCoreApplication::translate("DialogPrompts", "Show Details…"), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(QCoreApplication::translate("DialogPrompts", "Cancel"),
                                      QMessageBox::RejectRole);
  box.setDefaultButton(rewrite);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == rewrite) return RewriteAnswer::kRewrite;
  if (box.clickedButton() == details) return RewriteAnswer::kShowDetails;
  return RewriteAnswer::kCancel;
}

bool DialogPrompts::OfferReport(const QString& caption, const QString& text) {
  return AskTwoWays(QMessageBox::Information, caption, text,
                    QT_TRANSLATE_NOOP("DialogPrompts", "Show Report"),
                    QT_TRANSLATE_NOOP("DialogPrompts", "Close"), true);
}

bool DialogPrompts::ConfirmUndo(const QString& caption, const QString& text) {
  // Undo rewrites patches too, so it is not the answer a stray Return gives.
  return AskTwoWays(QMessageBox::Question, caption, text,
                    QT_TRANSLATE_NOOP("DialogPrompts", "Undo"),
                    QT_TRANSLATE_NOOP("DialogPrompts", "Cancel"), false);
}

bool DialogPrompts::ConfirmStopAndClose(const QString& caption, const QString& text) {
  // The run goes on unless the user means to stop it.
  return AskTwoWays(QMessageBox::Question, caption, text,
                    QT_TRANSLATE_NOOP("DialogPrompts", "Stop and Close"),
                    QT_TRANSLATE_NOOP("DialogPrompts", "Keep Running"), false);
}

}  // namespace quillmere
