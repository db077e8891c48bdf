// Misc, "Library Controller Map…": what every knob and controller drives across the
// patches below a folder, read on a thread of its own so that the window stays responsive,
// with a progress bar and Stop; a row opens the patches behind it; "Save…" writes the
// table as text, CSV or the sheet to print, and "Save Sheet…" the sheet. The sheet's pages
// are kept as text while the patches are read, never the patches' records, and the sheet is
// drawn on a thread of its own too: thousands of pages take seconds.
#pragma once

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "patch.h"
#include "sheet_pages.h"

QT_BEGIN_NAMESPACE
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QThread;
class QTimer;
QT_END_NAMESPACE

namespace quillmere {

class LibraryMapModel;
class Prompts;
struct LibraryMap;
class TemplateCoverage;

class TLibraryMapWindow : public QDialog {
  Q_OBJECT

 public:
  TLibraryMapWindow(Prompts& prompts, QWidget* parent);
  ~TLibraryMapWindow() override;

  // Asks for a folder and maps it, with the coverage of `templates` when there are any.
  void ChooseAndMap(const QStringList& templates, MatchRule rule);
  // Shows the window and maps the patches below `folder`; a mapping under way is stopped.
  void Map(const QString& folder, const QStringList& templates, MatchRule rule);
  bool mapping() const { return worker_ != nullptr; }
  bool saving_sheet() const { return sheet_writer_ != nullptr; }

  // The patches behind a row of the table as it is sorted.
  QStringList PatchesBehind(int shown_row) const;

  LibraryMapModel* Model;
  QSortFilterProxyModel* Sorted;
  QTableView* Table;
  QProgressBar* Progress;
  QLabel* Status;
  QPushButton* StopBt;
  QPushButton* SaveBt;
  QPushButton* SaveSheetBt;
  QPushButton* CloseBt;

 signals:
  // A mapping ended, stopped or not; the table shows what it read.
  void Mapped();
  // A sheet was written, or why it was not was shown.
  void SheetSaved();

 private:
  void StopAndWait();
  void Finished();
  void ShowProgress();
  void OpenRow(const QModelIndex& index);
  void SaveBtClick();
  void SaveSheetBtClick();
  void Save(const QString& path);
  void SaveSheet(const QString& path);
  void SheetWritten();
  QByteArray SavedBytes(const QString& path) const;

  Prompts& prompts_;
  QThread* worker_ = nullptr;
  QTimer* progress_timer_;
  std::atomic<bool> stop_{false};
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  std::unique_ptr<LibraryMap> reading_;
  std::vector<SheetPage> reading_pages_;  // filled by the reading thread
  // Of the map shown, a page per patch; a sheet being written holds them too.
  std::shared_ptr<const std::vector<SheetPage>> sheet_pages_;
  QThread* sheet_writer_ = nullptr;
  QString sheet_path_;
  std::string sheet_error_;  // set by the writing thread
  bool sheet_written_ = false;
  std::unique_ptr<TemplateCoverage> reading_coverage_;
  QString failed_templates_;
};

}  // namespace quillmere
