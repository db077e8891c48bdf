// The report of the last run: plain text in a read-only, resizable window of its own, in the
// words of quillmere-cli assign --verbose (batch/run_report.h), with a Save button.
#pragma once

#include <QDialog>
#include <QString>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

namespace quillmere {

class Prompts;

class TReportWindow : public QDialog {
  Q_OBJECT

 public:
  // `prompts` asks for the file to save to and shows a failed save; it must outlive the window.
  TReportWindow(Prompts& prompts, QWidget* parent);

  // Replaces what is shown with the report of the run just ended.
  void SetReport(const QString& text);

  // Empty before any run; the window then says so.
  QPlainTextEdit* ReportText;
  QPushButton* SaveBt;
  QPushButton* CloseBt;

 private:
  void SaveBtClick();

  Prompts& prompts_;
  QString report_;
};

}  // namespace quillmere
