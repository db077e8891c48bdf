// The report of the last run: plain text in a read-only, resizable window of its own, in the
// words of quillmere-cli assign --verbose (batch/run_report.h), with a Save button. It also
// shows a forecast, modal, with Rewrite and Cancel in place of Close.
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
  // Shows `text`, what a rewrite would do, until the user chooses Rewrite, which emits
  // RewriteChosen, or Cancel, the close box or Escape, which emit nothing. Either way the
  // report of the last run comes back, in the window as it was before.
  void ShowForecast(const QString& text);
  bool ShowsForecast() const { return showing_forecast_; }

  // Empty before any run; the window then says so.
  QPlainTextEdit* ReportText;
  QPushButton* SaveBt;
  QPushButton* CloseBt;
  QPushButton* RewriteBt;
  QPushButton* CancelBt;

 signals:
  void RewriteChosen();

 public slots:
  void reject() override;

 private:
  void SaveBtClick();
  void RewriteBtClick();
  // Back to the last run's report; shown again only if it was shown before the forecast.
  void LeaveForecast();
  void ShowText(const QString& text);

  Prompts& prompts_;
  QString report_;
  QString shown_;
  bool showing_forecast_ = false;
  bool shown_before_forecast_ = false;
};

}  // namespace quillmere
