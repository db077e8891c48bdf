// The report of the last run, in a resizable window of its own: the run's summary line above
// a table of its changes (change_table.h), and its whole text, in the words of quillmere-cli
// assign --verbose (batch/run_report.h), under a tab of its own; a Save button for either
// form. It also shows a forecast, modal, with Rewrite and Cancel in place of Close.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "change_table_model.h"

QT_BEGIN_NAMESPACE
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
QT_END_NAMESPACE

namespace quillmere {

class ChangeTableView;
class Prompts;
class RunReport;
class TextFiller;

class TReportWindow : public QDialog {
  Q_OBJECT

 public:
  // `prompts` asks for the file to save to and shows a failed save; it must outlive the window.
  TReportWindow(Prompts& prompts, QWidget* parent);

  // Replaces what is shown with the report of the run just ended: its summary line, its
  // changes in the table, and its text. `ending`, when not empty, says how a run that did
  // not finish ended, on a line below the summary and at the end of the text. `folder`, when
  // not empty, is the one a folder run took its targets from (ChangeTableModel::SetBaseFolder).
  void SetReport(const RunReport& report, const QString& ending = {}, const QString& folder = {});
  // The same for a report that is text alone (an undo's): no summary, no table.
  void SetReport(const QString& text);
  // Shows `text`, what a rewrite would do, and the dry run's `rows` in the table, until the
  // user chooses Rewrite, which emits RewriteChosen, or Cancel, the close box or Escape,
  // which emit nothing. Either way the report of the last run comes back, in the window as
  // it was before. `folder` as for SetReport; `banks` and `pairs`, when not null, are shown
  // under tabs of their own meanwhile; they stay the caller's.
  void ShowForecast(const QString& text, std::vector<ChangeRow> rows = {},
                    const QString& folder = {}, QWidget* banks = nullptr,
                    QWidget* pairs = nullptr);
  // A forecast shown made again: its text and rows become these, and the tab in front stays.
  void UpdateForecast(const QString& text, std::vector<ChangeRow> rows);
  bool ShowsForecast() const { return showing_forecast_; }

  // Hidden when what is shown has no summary line.
  QLabel* SummaryLabel;
  // The table's tab and the text's; the table's only while a run's report is shown.
  QTabWidget* Views;
  ChangeTableView* ChangeTable;
  // Empty before any run; the window then says so. A long text comes whole a few turns of
  // the event loop after it is set.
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
  // What the window can show: a run's report has a summary and rows (perhaps none), other
  // text neither (its rows null); a forecast has rows but no summary.
  struct Contents {
    QString summary;
    QString text;
    SharedChangeRows rows;
    QString folder;  // the targets' folder, in a folder run
  };

  void CreateWidgets();
  void SaveBtClick();
  void RewriteBtClick();
  // Back to the last run's report; shown again only if it was shown before the forecast.
  void LeaveForecast();
  void Show(const Contents& contents);
  // What Save writes to `path`: CSV of the rows for a name ending ".csv", when there is a
  // table; the text otherwise.
  QByteArray SavedBytes(const QString& path) const;

  Prompts& prompts_;
  TextFiller* report_text_filler_ = nullptr;
  Contents report_;
  Contents forecast_;
  const Contents* shown_ = &report_;
  bool showing_forecast_ = false;
  bool shown_before_forecast_ = false;
  // The caller's widgets a forecast shows under tabs of their own, with their owners.
  struct Borrowed {
    QWidget* widget;
    QWidget* owner;
  };
  std::vector<Borrowed> borrowed_;
};

}  // namespace quillmere
