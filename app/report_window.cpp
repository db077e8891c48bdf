#include "report_window.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "prompts.h"

namespace quillmere {

TReportWindow::TReportWindow(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Window), prompts_(prompts) {
  setWindowTitle(tr("Last Run Report"));
  ReportText = new QPlainTextEdit(this);
  ReportText->setReadOnly(true);
  ReportText->setLineWrapMode(QPlainTextEdit::NoWrap);  // the report's lines are its columns
  ReportText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ReportText->setPlaceholderText(tr("No run yet: the report of the next run is shown here."));
  SaveBt = new QPushButton(tr("&Save..."), this);
  SaveBt->setEnabled(false);
  CloseBt = new QPushButton(tr("&Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveBt);
  buttons->addWidget(CloseBt);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ReportText);
  layout->addLayout(buttons);
  resize(640, 400);
  connect(SaveBt, &QPushButton::clicked, this, &TReportWindow::SaveBtClick);
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::close);
}

void TReportWindow::SetReport(const QString& text) {
  report_ = text;
  ReportText->setPlainText(text);
  SaveBt->setEnabled(!text.isEmpty());
}

// The file holds the report's UTF-8 bytes, as quillmere-cli would have printed them.
void TReportWindow::SaveBtClick() {
  const QString path = prompts_.ChooseSaveFile(tr("Save Last Run Report"),
                                               QDir::home().filePath(QStringLiteral("report.txt")));
  if (path.isEmpty()) return;
  QFile file(path);
  const QByteArray bytes = report_.toUtf8();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    prompts_.ShowError(tr("Error Writing File"), tr("Unable to save the report to file:\n") + path);
  }
}

}  // namespace quillmere
