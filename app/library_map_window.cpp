/*
 * Maps the patches below a folder on a worker thread and shows the result in a sortable table that
 * can be saved. Map joins an earlier worker, resets the reading_ members and starts a new one;
 * meanwhile a timer polls atomic counters to move the bar. When the thread ends, Finished moves
 * the result into Model and the sheet pages into a shared vector. A sheet is drawn by a second
 * thread holding its own reference to those pages, and may therefore overlap the next mapping.
 */
#include "library_map_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "controller_map_text.h"
#include "file_system.h"
#include "library_map.h"
#include "library_map_model.h"
#include "map_sheet.h"
#include "patch_files.h"
#include "prompts.h"
#include "template_coverage.h"

namespace quillmere {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Counts what the reading thread has done and asks it to stop; the window reads both. Each
// patch's page of the sheet is made while its record is at hand.
class ProgressObserver : public LibraryMapObserver {
 public:
  ProgressObserver(std::atomic<bool>& stop, std::atomic<int>& done, std::vector<SheetPage>& pages)
      : stop_(stop), done_(done), pages_(pages) {}
  bool Stopped() override { return stop_.load(); }
  void Counted(const std::string& path, const Patch& patch,
               const std::vector<NumberPlaces>& numbers,
               const std::vector<PatchProblem>&) override {
    pages_.push_back(PatchPage(path, patch, numbers));
    ++done_;
  }
  // A file that fails advances the count as well, since total_ includes it: 8 Counted and 2 Failed
  // calls bring done_ to 10.
  void Failed(const std::string&, const std::string&) override { ++done_; }

 private:
  std::atomic<bool>& stop_;
  std::atomic<int>& done_;
  std::vector<SheetPage>& pages_;
};

bool IsPdfName(const QString& path) {
  return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

}  // namespace

TLibraryMapWindow::TLibraryMapWindow(Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts), progress_timer_(new QTimer(this)) {
  setWindowTitle(tr("Library Controller Map"));
  setSizeGripEnabled(true);
  resize(760, 480);
  Model = new LibraryMapModel(this);
  Sorted = new QSortFilterProxyModel(this);
  Sorted->setSourceModel(Model);
  Sorted->setSortRole(LibraryMapModel::kSortRole);
  Table = new QTableView(this);
  Table->setModel(Sorted);
  Table->setSortingEnabled(true);
  Table->sortByColumn(LibraryMapModel::kNumber, Qt::AscendingOrder);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->horizontalHeader()->setStretchLastSection(true);
  Table->verticalHeader()->hide();
  Progress = new QProgressBar(this);
  Status = new QLabel(this);
  Status->setTextFormat(Qt::PlainText);
  StopBt = new QPushButton(tr("&Stop"), this);
  StopBt->setEnabled(false);
  SaveBt = new QPushButton(tr("&Save…"), this);
  SaveBt->setEnabled(false);
  SaveSheetBt = new QPushButton(tr("Save S&heet…"), this);
  SaveSheetBt->setEnabled(false);
  CloseBt = new QPushButton(tr("&Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Progress, 1);
  buttons->addWidget(StopBt);
  buttons->addWidget(SaveBt);
  buttons->addWidget(SaveSheetBt);
  buttons->addWidget(CloseBt);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Table, 1);
  layout->addWidget(Status);
  layout->addLayout(buttons);

  progress_timer_->setInterval(50);
  connect(progress_timer_, &QTimer::timeout, this, &TLibraryMapWindow::ShowProgress);
  connect(StopBt, &QPushButton::clicked, this, [this] { stop_ = true; });
  connect(SaveBt, &QPushButton::clicked, this, &TLibraryMapWindow::SaveBtClick);
  connect(SaveSheetBt, &QPushButton::clicked, this, &TLibraryMapWindow::SaveSheetBtClick);
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::close);
  connect(Table, &QTableView::doubleClicked, this, &TLibraryMapWindow::OpenRow);
  connect(Table, &QTableView::activated, this, &TLibraryMapWindow::OpenRow);
}

// Both threads use members through this, so both are joined before the members are destroyed. The
// sheet writer has no stop flag, so destruction during a save waits until the writing is over.
TLibraryMapWindow::~TLibraryMapWindow() {
  StopAndWait();
  if (sheet_writer_ != nullptr) {
    sheet_writer_->wait();
    delete sheet_writer_;
  }
}

void TLibraryMapWindow::ChooseAndMap(const QStringList& templates, MatchRule rule) {
  const QString folder = prompts_.ChooseFolder(tr("Library Controller Map"), {});
  if (!folder.isEmpty()) Map(folder, templates, rule);
}

void TLibraryMapWindow::Map(const QString& folder, const QStringList& templates, MatchRule rule) {
  // Comes first because a running worker still writes reading_, reading_pages_ and the counters.
  // Model is left alone until Finished, so the table keeps the previous map meanwhile.
  StopAndWait();
  show();
  raise();
  stop_ = false;
  done_ = 0;
  total_ = 0;
  reading_ = std::make_unique<LibraryMap>();
  reading_pages_.clear();
  reading_coverage_.reset();
  failed_templates_.clear();
  std::vector<std::string> template_paths;
  for (const QString& path : templates) template_paths.push_back(path.toStdString());
  if (!template_paths.empty()) {
    std::vector<std::string> failed;
    const std::vector<CoverageTemplate> read =
        ReadTemplates(SystemFileSystem(), template_paths, &failed);
    for (const std::string& path : failed) failed_templates_ += ' ' + FromUtf8(path);
    reading_coverage_ = std::make_unique<TemplateCoverage>(read, rule);
  }
  // An empty range makes the bar a busy indicator, as the number of files is unknown until the
  // walk ends.
  Progress->setRange(0, 0);
  Progress->setValue(0);
  Status->setText(tr("Reading the patches below %1…").arg(folder));
  StopBt->setEnabled(true);
  SaveBt->setEnabled(false);
  SaveSheetBt->setEnabled(false);
  // The walk and the reading both run on the thread: a large folder takes a while to list.
  worker_ = QThread::create([this, root = folder.toStdString(), template_paths] {
    // The walk is not handed the stop flag; a Stop during it can take effect only through the
    // observer, after the walk.
    const FolderTargets found = FindTargetsBelow(root, template_paths);
    total_ = static_cast<int>(found.files.size());
    ProgressObserver observer(stop_, done_, reading_pages_);
    MapLibrary(found.files, SystemFileSystem(), reading_coverage_.get(), observer, reading_.get());
  });
  connect(worker_, &QThread::finished, this, &TLibraryMapWindow::Finished);
  worker_->start();
  progress_timer_->start();
}

// Does nothing when no mapping is under way; otherwise blocks the caller until the worker has
// ended, and its partial result is not handed to Model.
void TLibraryMapWindow::StopAndWait() {
  if (worker_ == nullptr) return;
  stop_ = true;
  worker_->wait();
  delete worker_;
  worker_ = nullptr;
  progress_timer_->stop();
}

// Turns the busy bar into a measured one once the walk has set total_: 50 of 200 files stand at a
// quarter. A total of zero leaves the bar as it is.
void TLibraryMapWindow::ShowProgress() {
  const int total = total_.load();
  if (total == 0) return;
  Progress->setRange(0, total);
  Progress->setValue(done_.load());
}

void TLibraryMapWindow::Finished() {
  if (worker_ == nullptr) return;
  // The finished signal is emitted just before the thread really ends, and deleting a QThread that
  // still runs aborts the program, so it is joined first. The join also makes the plain members it
  // wrote readable here.
  worker_->wait();
  delete worker_;
  worker_ = nullptr;
  progress_timer_->stop();
  ShowProgress();
  // These are taken before the move below, which leaves reading_ null.
  const bool stopped = reading_->stopped;
  const int read = static_cast<int>(reading_->map.patch_count());
  const int failed = static_cast<int>(reading_->failed.size());
  Model->SetMap(std::move(reading_), std::move(reading_coverage_));
  // A new vector rather than a refill of the old one: a sheet still being written keeps its pages
  // through its own pointer.
  sheet_pages_ = std::make_shared<const std::vector<SheetPage>>(std::move(reading_pages_));
  reading_pages_.clear();
  QString status = stopped ? tr("Stopped: %Ln patches read.", nullptr, read)
                           : tr("%Ln patches read.", nullptr, read);
  if (failed > 0) status += ' ' + tr("%Ln files are not valid patches.", nullptr, failed);
  if (!failed_templates_.isEmpty()) {
    status += ' ' + tr("Not valid patches, left out of the templates:") + failed_templates_;
  }
  Status->setText(status);
  StopBt->setEnabled(false);
  // A sheet may still be in the making; SheetWritten then enables the buttons, so whichever thread
  // ends last does it.
  SaveBt->setEnabled(!saving_sheet());
  SaveSheetBt->setEnabled(!saving_sheet());
  Table->resizeColumnsToContents();
  emit Mapped();
}

// Sorting moves rows only in the proxy, so shown row 0 may be row 7 of Model; column 0 serves just
// to make an index.
QStringList TLibraryMapWindow::PatchesBehind(int shown_row) const {
  return Model->PatchesBehind(Sorted->mapToSource(Sorted->index(shown_row, 0)).row());
}

// The dialog is not modal and holds a copy of the paths, so several can stay open and a later
// mapping leaves their text unchanged. Each deletes itself when closed.
void TLibraryMapWindow::OpenRow(const QModelIndex& index) {
  auto* list = new QDialog(this);
  list->setAttribute(Qt::WA_DeleteOnClose);
  list->setWindowTitle(Sorted->index(index.row(), LibraryMapModel::kNumber).data().toString() +
                       ": " +
                       Sorted->index(index.row(), LibraryMapModel::kDrives).data().toString());
  auto* text = new QPlainTextEdit(PatchesBehind(index.row()).join('\n'), list);
  text->setReadOnly(true);
  auto* layout = new QVBoxLayout(list);
  layout->addWidget(text);
  list->resize(560, 320);
  list->show();
}

// Text as quillmere-cli map prints it, the templates' lines after the table; CSV by name.
QByteArray TLibraryMapWindow::SavedBytes(const QString& path) const {
  const LibraryMap& library = *Model->library();
  if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
    return QByteArray::fromStdString(MapCsv(library.map));
  }
  std::string text = MapText(library.map);
  if (const TemplateCoverage* coverage = Model->coverage()) {
    for (const TemplateCoverage::Given& given : coverage->given()) {
      text += CoverageText(given, coverage->patch_count()) + '\n';
    }
  }
  return QByteArray::fromStdString(text);
}

void TLibraryMapWindow::SaveBtClick() {
  const QString path = prompts_.ChooseSaveFile(
      tr("Save Library Controller Map"),
      QDir::home().filePath(QStringLiteral("controller-map.txt")), SavedFile::kTextCsvOrPdf);
  if (!path.isEmpty()) Save(path);
}

void TLibraryMapWindow::SaveSheetBtClick() {
  const QString path = prompts_.ChooseSaveFile(
      tr("Save Sheet"), QDir::home().filePath(QStringLiteral("controller-map.pdf")),
      SavedFile::kPdf);
  if (!path.isEmpty()) Save(path);
}

// A name ending .pdf gets the sheet as quillmere-cli map --pdf writes it, any other SavedBytes.
void TLibraryMapWindow::Save(const QString& path) {
  if (IsPdfName(path)) {
    SaveSheet(path);
    return;
  }
  // QSaveFile writes to a temporary file and replaces the target in commit(), reached only after a
  // complete write, so a failed write leaves an existing file as it was.
  QSaveFile file(path);
  const QByteArray bytes = SavedBytes(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    prompts_.ShowError(
        tr("Error Writing File"),
        tr("Unable to save the controller map to file:\n") + path + '\n' + file.errorString());
  }
}

// Both buttons are disabled while the writer runs, as there is one sheet_writer_ and one set of
// result members.
void TLibraryMapWindow::SaveSheet(const QString& path) {
  SaveBt->setEnabled(false);
  SaveSheetBt->setEnabled(false);
  Progress->setRange(0, 0);
  sheet_path_ = path;
  sheet_written_ = false;
  sheet_error_.clear();
  // The pages are captured as a shared pointer and the library page is built here, before the
  // thread starts, so a mapping that ends meanwhile can replace Model's map.
  sheet_writer_ =
      QThread::create([this, pages = sheet_pages_, library = LibraryPage(Model->library()->map),
                       file = path.toStdString()] {
        sheet_written_ = WriteMapSheet(file, library, *pages, &sheet_error_);
      });
  connect(sheet_writer_, &QThread::finished, this, &TLibraryMapWindow::SheetWritten);
  sheet_writer_->start();
}

void TLibraryMapWindow::SheetWritten() {
  if (sheet_writer_ == nullptr) return;
  sheet_writer_->wait();
  delete sheet_writer_;
  sheet_writer_ = nullptr;
  // During a mapping the bar and the buttons belong to it, and Finished enables them. Otherwise
  // ShowProgress replaces the busy bar with the last counts.
  if (!mapping()) {
    ShowProgress();
    SaveBt->setEnabled(true);
    SaveSheetBt->setEnabled(true);
  }
  if (!sheet_written_) {
    prompts_.ShowError(tr("Error Writing File"),
                       tr("Unable to save the controller map to file:\n") + sheet_path_ + '\n' +
                           FromUtf8(sheet_error_));
  }
  emit SheetSaved();
}

}  // namespace quillmere
