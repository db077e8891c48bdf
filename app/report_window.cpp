/*
 * Draws one of two kept contents, the last run's report or the forecast of a rewrite, in the same
 * widgets. Both SetReport overloads fill report_ and draw it at once, or leave that to
 * LeaveForecast while a forecast is up. ShowForecast makes the window modal and borrows the
 * caller's widgets as tabs; Rewrite, Cancel and Escape lead to LeaveForecast, which undoes both.
 * Show points shown_ at the contents it draws, and saving reads through that pointer, so the file
 * holds what the window shows.
 */
#include "report_window.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <utility>
#include <vector>

#include "change_csv.h"
#include "change_rows.h"
#include "change_table.h"
#include "prompts.h"
#include "run_report.h"
#include "run_summary_text.h"
#include "text_filler.h"

namespace quillmere {
namespace {

// A short write leaves no reason behind, so the rest is written again: when that fails too,
// the file's error names why.
bool WriteAll(QIODevice& file, const QByteArray& bytes) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
    // Zero counts as a failure too: with no progress the loop would never end.
    if (count <= 0) return false;
    written += count;
  }
  return true;
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

}  // namespace

TReportWindow::TReportWindow(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Window), prompts_(prompts) {
  setWindowTitle(tr("Last Run Report"));
  CreateWidgets();
  resize(760, 440);
  connect(SaveBt, &QPushButton::clicked, this, &TReportWindow::SaveBtClick);
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::close);
  connect(RewriteBt, &QPushButton::clicked, this, &TReportWindow::RewriteBtClick);
  connect(CancelBt, &QPushButton::clicked, this, &QDialog::reject);
  // Drawing the still empty report_ sets the first state: no summary, no table tab, Save disabled.
  Show(report_);
}

void TReportWindow::CreateWidgets() {
  SummaryLabel = new QLabel(this);
  SummaryLabel->setTextFormat(Qt::PlainText);
  ChangeTable = new ChangeTableView(this);
  ReportText = new QPlainTextEdit(this);
  ReportText->setReadOnly(true);
  ReportText->setLineWrapMode(QPlainTextEdit::NoWrap);  // the report's lines are its columns
  ReportText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ReportText->setPlaceholderText(tr("No run yet: the report of the next run is shown here."));
  report_text_filler_ = new TextFiller(*ReportText);
  Views = new QTabWidget(this);
  Views->addTab(ChangeTable, tr("C&hanges"));
  Views->addTab(ReportText, tr("&Text"));
  SaveBt = new QPushButton(tr("&Save…"), this);
  CloseBt = new QPushButton(tr("&Close"), this);
  RewriteBt = new QPushButton(tr("Rewrite"), this);
  RewriteBt->hide();
  CancelBt = new QPushButton(tr("Cancel"), this);
  CancelBt->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveBt);
  buttons->addWidget(RewriteBt);
  buttons->addWidget(CancelBt);
  buttons->addWidget(CloseBt);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SummaryLabel);
  layout->addWidget(Views);
  layout->addLayout(buttons);
}

void TReportWindow::SetReport(const RunReport& report, const QString& ending,
                              const QString& folder) {
  QString summary = RunSummaryText(report.counts(), report.dry_run());
  QString text = FromUtf8(report.text());
  if (!ending.isEmpty()) {
    summary += QLatin1Char('\n') + ending;
    text += ending + QLatin1Char('\n');
  }
  // The rows are copied into a shared vector that no longer depends on the report. A run without
  // changes still gets a vector, an empty one, and so keeps its table tab; only null rows hide it.
  report_ = {summary, text, std::make_shared<const std::vector<ChangeRow>>(report.rows()), folder};
  if (!showing_forecast_) Show(report_);
}

void TReportWindow::SetReport(const QString& text) {
  // Null rows hide the table's tab and make Save write text whatever the file is called.
  report_ = {{}, text, nullptr, {}};
  if (!showing_forecast_) Show(report_);
}

void TReportWindow::Show(const Contents& contents) {
  // A pointer, not a copy, so `contents` must be report_ or forecast_, which live as long as the
  // window.
  shown_ = &contents;
  SummaryLabel->setText(contents.summary);
  SummaryLabel->setVisible(!contents.summary.isEmpty());
  ChangeTable->SetBaseFolder(contents.folder);
  ChangeTable->SetRows(contents.rows);
  report_text_filler_->Fill(contents.text);
  const bool has_table = contents.rows != nullptr;
  Views->setTabVisible(Views->indexOf(ChangeTable), has_table);
  // A forecast's counts come first, its table a tab away.
  const bool table_first = has_table && !contents.summary.isEmpty();
  // A run's report opens on its table; a forecast, which has no summary, and a report of text
  // alone open on the text.
  Views->setCurrentWidget(table_first ? static_cast<QWidget*>(ChangeTable) : ReportText);
  SaveBt->setEnabled(!contents.text.isEmpty());
}

// Modal, so that nothing in the main window changes what the forecast was made for.
void TReportWindow::ShowForecast(const QString& text, std::vector<ChangeRow> rows,
                                 const QString& folder, QWidget* banks, QWidget* pairs) {
  // Only the first of several calls may note this: a later one would find the window visible
  // because of the forecast itself and show it again afterwards for no reason.
  if (!showing_forecast_) shown_before_forecast_ = isVisible();
  // A repeated call keeps the tabs already borrowed, whose parent is by now inside the tab widget
  // and no longer their owner.
  if (borrowed_.empty()) {
    const std::pair<QWidget*, QString> tabs[] = {{banks, tr("&Banks")}, {pairs, tr("&Pairs")}};
    for (const auto& [widget, title] : tabs) {
      if (widget == nullptr) continue;
      // The owner is noted before addTab, which gives the widget a new parent.
      borrowed_.push_back({widget, widget->parentWidget()});
      Views->addTab(widget, title);
    }
  }
  showing_forecast_ = true;
  hide();  // modality changes only while hidden
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(tr("What the Rewrite Would Do"));
  forecast_ = {{}, text, std::make_shared<const std::vector<ChangeRow>>(std::move(rows)), folder};
  Show(forecast_);
  CloseBt->hide();
  RewriteBt->show();
  CancelBt->show();
  RewriteBt->setDefault(true);
  show();
  raise();
  activateWindow();
}

void TReportWindow::UpdateForecast(const QString& text, std::vector<ChangeRow> rows) {
  // An update that comes after the user has left the forecast is dropped, so that it does not
  // cover the last run's report.
  if (!showing_forecast_) return;
  // Show chooses a tab by the contents, so the user's choice is kept here and put back after it.
  QWidget* const in_front = Views->currentWidget();
  forecast_.text = text;
  forecast_.rows = std::make_shared<const std::vector<ChangeRow>>(std::move(rows));
  Show(forecast_);
  Views->setCurrentWidget(in_front);
}

void TReportWindow::LeaveForecast() {
  showing_forecast_ = false;
  hide();
  setWindowModality(Qt::NonModal);
  setWindowTitle(tr("Last Run Report"));
  RewriteBt->hide();
  RewriteBt->setDefault(false);
  CancelBt->hide();
  CloseBt->show();
  for (const Borrowed& borrowed : borrowed_) {
    // removeTab takes the page out without deleting it, so it can go back to its owner.
    Views->removeTab(Views->indexOf(borrowed.widget));
    borrowed.widget->hide();
    borrowed.widget->setParent(borrowed.owner);  // back with its owner, who reads it after Rewrite
  }
  borrowed_.clear();
  // Draws a report that came in during the forecast as well. It must come before forecast_ is
  // emptied, as it moves shown_ off it.
  Show(report_);
  forecast_ = {};
  if (shown_before_forecast_) show();
}

void TReportWindow::RewriteBtClick() {
  if (!showing_forecast_) return;
  // Leaving first means that whoever receives the signal finds the borrowed widgets back with
  // their owner, and a report set from there is drawn at once.
  LeaveForecast();
  emit RewriteChosen();
}

// QDialog sends Escape and the close box here as well. When LeaveForecast shows the window again,
// QDialog finds it visible after a close and ignores that close, so the window stays with the last
// run's report.
void TReportWindow::reject() {
  if (showing_forecast_) {
    LeaveForecast();
    return;
  }
  QDialog::reject();
}

// The text is the shown report's UTF-8 bytes, as quillmere-cli would have printed them.
QByteArray TReportWindow::SavedBytes(const QString& path) const {
  // The case of the ending does not matter: "report.CSV" gets the rows too. Without rows, even a
  // ".csv" name gets the text.
  if (shown_->rows && path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
    return QByteArray::fromStdString(ChangeRowsCsv(*shown_->rows));
  }
  return shown_->text.toUtf8();
}

// The bytes are written beside the file first, so a failed save leaves the file that was
// there whole.
void TReportWindow::SaveBtClick() {
  const QString path = prompts_.ChooseSaveFile(
      showing_forecast_ ? tr("Save Report") : tr("Save Last Run Report"),
      QDir::home().filePath(QStringLiteral("report.txt")), SavedFile::kTextOrCsv);
  if (path.isEmpty()) return;
  QSaveFile file(path);
  // Unbuffered, a write fails where it happens; a buffered one falling short at commit goes
  // unnoticed.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      !WriteAll(file, SavedBytes(path)) || !file.commit()) {
    // The steps stop at the first failure, so errorString tells of that one. Without a commit,
    // QSaveFile drops what it wrote when it goes out of scope.
    prompts_.ShowError(tr("Error Writing File"), tr("Unable to save the report to file:\n") + path +
                                                     '\n' + file.errorString());
  }
}

}  // namespace quillmere
