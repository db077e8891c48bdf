#include "history.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string_view>
#include <system_error>
#include <utility>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// A run's folder holds "run" (its time and templates) and, for each batch that replaced a
// target, NNNNNN.content (the previous contents, one after another), NNNNNN.entries (each
// target's path, place in the content, and identities), and NNNNNN.done (what the renames
// left), written after the renames; each undo adds an undone-NNNNNN.
constexpr const char* kRunFile = "run";
constexpr std::string_view kFormat = "quillmere-history 1";
constexpr std::string_view kEnd = "end";  // the last word of a file written whole
constexpr const char* kContentSuffix = ".content";
constexpr const char* kEntriesSuffix = ".entries";
constexpr const char* kDoneSuffix = ".done";
constexpr const char* kUndonePrefix = "undone-";
constexpr const char* kChangedText = "the file was changed after the run";
constexpr int kNameAttempts = 10;

fs::path PathOf(const std::string& text) { return fs::u8path(text); }

std::string Join(const std::string& folder, const std::string& name) {
  return (PathOf(folder) / PathOf(name)).u8string();
}

std::string Padded(std::size_t number) {
  std::string text = std::to_string(number);
  return std::string(text.size() < 6 ? 6 - text.size() : 0, '0') + text;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool ReadWhole(const std::string& path, std::string* bytes) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Every history file is a row of words, each written "LENGTH:BYTES\n", so any path passes.
class WordWriter {
 public:
  WordWriter& Text(std::string_view word) {
    text_ += std::to_string(word.size());
    text_ += ':';
    text_.append(word);
    text_ += '\n';
    return *this;
  }
  WordWriter& Number(std::uint64_t number) { return Text(std::to_string(number)); }
  WordWriter& Signed(std::int64_t number) { return Text(std::to_string(number)); }
  WordWriter& Identity(const FileIdentity& identity) {
    return Number(identity.device)
        .Number(identity.inode)
        .Number(identity.size)
        .Signed(identity.modified_seconds)
        .Signed(identity.modified_nanoseconds)
        .Signed(identity.changed_seconds)
        .Signed(identity.changed_nanoseconds);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

bool ParseNumber(std::string_view text, std::uint64_t* number) {
  const auto is_digit = [](char digit) { return digit >= '0' && digit <= '9'; };
  if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), is_digit)) {
    return false;
  }
  *number = std::accumulate(text.begin(), text.end(), std::uint64_t{0},
                            [](std::uint64_t sum, char digit) {
                              return sum * 10 + static_cast<std::uint64_t>(digit - '0');
                            });
  return true;
}

class WordReader {
 public:
  explicit WordReader(std::string text) : text_(std::move(text)) {}

  bool Text(std::string* word) {
    const std::size_t colon = text_.find(':', at_);
    std::uint64_t length = 0;
    if (colon == std::string::npos || !ParseNumber(text_.substr(at_, colon - at_), &length) ||
        length >= text_.size() - colon - 1 || text_[colon + 1 + length] != '\n') {
      return false;
    }
    *word = text_.substr(colon + 1, length);
    at_ = colon + 2 + length;
    return true;
  }
  bool Number(std::uint64_t* number) {
    std::string word;
    return Text(&word) && ParseNumber(word, number);
  }
  bool Count(std::size_t* number) {
    std::uint64_t wide = 0;
    if (!Number(&wide)) return false;
    *number = static_cast<std::size_t>(wide);
    return true;
  }
  bool Signed(std::int64_t* number) {
    std::string word;
    if (!Text(&word)) return false;
    const bool negative = !word.empty() && word[0] == '-';
    std::uint64_t magnitude = 0;
    if (!ParseNumber(std::string_view(word).substr(negative ? 1 : 0), &magnitude)) return false;
    *number =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
  }
  bool Identity(FileIdentity* identity) {
    return Number(&identity->device) && Number(&identity->inode) && Number(&identity->size) &&
           Signed(&identity->modified_seconds) && Signed(&identity->modified_nanoseconds) &&
           Signed(&identity->changed_seconds) && Signed(&identity->changed_nanoseconds);
  }
  // True at the word that closes a file written whole.
  bool AtEnd() {
    const std::size_t at = at_;
    std::string word;
    if (Text(&word) && word == kEnd) return true;
    at_ = at;
    return false;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Writes `bytes` to the new file `path`, left open, unsynced and owned by `file`.
bool WriteNew(FileSystem& file_system, const std::string& path, std::string_view bytes,
              TemporaryFile* file, std::string* error) {
  if (file_system.CreateNew(path, file, error) && file_system.Write(*file, bytes, error)) {
    return true;
  }
  *file = TemporaryFile();
  return false;
}

// Closes the file and keeps it; false, with the file gone, when closing fails.
bool Keep(FileSystem& file_system, TemporaryFile* file, std::string* error) {
  if (!file_system.Close(file, error)) {
    *file = TemporaryFile();
    return false;
  }
  file->Release();
  return true;
}

// The same, synced before it is kept.
bool WriteDurable(FileSystem& file_system, const std::string& path, std::string_view bytes,
                  std::string* error) {
  TemporaryFile file;
  return WriteNew(file_system, path, bytes, &file, error) && file_system.Sync(file, error) &&
         Keep(file_system, &file, error);
}

// The run's folder name: its start in UTC, to the microsecond, so names sort as runs do.
std::string RunName(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  char text[32] = {};
  const std::tm* utc = std::gmtime(&seconds);
  if (utc == nullptr || std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", utc) == 0) return "run";
  const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()) %
                     std::chrono::seconds(1);
  const std::string fraction = Padded(static_cast<std::size_t>(micro.count()));
  return std::string(text) + "-" + fraction;
}

// One target of a run as its files tell it.
struct Entry {
  enum class Outcome { kUnknown, kReplaced, kFailed };

  std::size_t batch = 0;
  std::size_t index = 0;
  std::string file;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  FileIdentity fresh;  // the new file before its rename: all but the change time hold after
  FileIdentity read;   // the target as the run read it
  Outcome outcome = Outcome::kUnknown;  // unknown after a crash before the record
  bool after_known = false;
  FileIdentity after;  // the target just after its rename
  bool put_back = false;
  FileIdentity put_back_as;
};

struct StoredRun {
  HistoryRun info;
  std::string folder;
  std::vector<Entry> entries;  // in the order the run handled them
  std::size_t undo_records = 0;
};

bool LoadDescription(const std::string& folder, HistoryRun* info) {
  std::string bytes;
  if (!ReadWhole(Join(folder, kRunFile), &bytes)) return false;
  WordReader reader(std::move(bytes));
  std::string format;
  std::size_t count = 0;
  if (!reader.Text(&format) || format != kFormat || !reader.Signed(&info->started) ||
      !reader.Count(&count)) {
    return false;
  }
  info->templates.resize(count);
  for (std::string& name : info->templates) {
    if (!reader.Text(&name)) return false;
  }
  return reader.AtEnd();
}

void LoadBatch(const std::string& folder, std::size_t batch, std::vector<Entry>* entries) {
  std::string bytes;
  if (!ReadWhole(Join(folder, Padded(batch) + kEntriesSuffix), &bytes)) return;
  WordReader reader(std::move(bytes));
  std::vector<Entry> found;
  while (!reader.AtEnd()) {
    Entry entry;
    entry.batch = batch;
    entry.index = found.size();
    if (!reader.Text(&entry.file) || !reader.Number(&entry.offset) || !reader.Number(&entry.size) ||
        !reader.Identity(&entry.fresh) || !reader.Identity(&entry.read)) {
      return;  // synced before any rename, so never cut short: not this program's file
    }
    found.push_back(std::move(entry));
  }
  std::string done_bytes;
  if (ReadWhole(Join(folder, Padded(batch) + kDoneSuffix), &done_bytes)) {
    WordReader done(std::move(done_bytes));
    std::vector<Entry> recorded = found;
    for (Entry& entry : recorded) entry.outcome = Entry::Outcome::kFailed;
    bool whole = false;
    for (;;) {
      if (done.AtEnd()) {
        whole = true;
        break;
      }
      std::size_t index = 0;
      std::uint64_t known = 0;
      FileIdentity after;
      if (!done.Count(&index) || !done.Number(&known) || !done.Identity(&after) ||
          index >= recorded.size()) {
        break;
      }
      recorded[index].outcome = Entry::Outcome::kReplaced;
      recorded[index].after_known = known != 0;
      recorded[index].after = after;
    }
    // A record cut short by a crash tells nothing: each target is then judged by its file.
    if (whole) found = std::move(recorded);
  }
  entries->insert(entries->end(), found.begin(), found.end());
}

void LoadUndone(const std::string& path, StoredRun* run) {
  std::string bytes;
  if (!ReadWhole(path, &bytes)) return;
  WordReader reader(std::move(bytes));
  std::size_t batch = 0;
  std::size_t index = 0;
  FileIdentity identity;
  while (reader.Count(&batch) && reader.Count(&index) && reader.Identity(&identity)) {
    for (Entry& entry : run->entries) {
      if (entry.batch == batch && entry.index == index) {
        entry.put_back = true;
        entry.put_back_as = identity;
      }
    }
  }
}

// False for a folder that is no run of this program's.
bool LoadRun(const std::string& folder, const std::string& name, StoredRun* run) {
  run->folder = folder;
  run->info.name = name;
  if (!LoadDescription(folder, &run->info)) return false;
  std::vector<std::size_t> batches;
  std::vector<std::string> undone;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(PathOf(folder), error)) {
    const std::string file = item.path().filename().u8string();
    std::uint64_t number = 0;
    if (EndsWith(file, kEntriesSuffix) &&
        ParseNumber(file.substr(0, file.size() - std::string_view(kEntriesSuffix).size()),
                    &number)) {
      batches.push_back(static_cast<std::size_t>(number));
    } else if (file.rfind(kUndonePrefix, 0) == 0) {
      undone.push_back(item.path().u8string());
    }
  }
  std::sort(batches.begin(), batches.end());
  for (const std::size_t batch : batches) LoadBatch(folder, batch, &run->entries);
  for (const std::string& path : undone) LoadUndone(path, run);
  run->undo_records = undone.size();
  run->info.undone = !undone.empty();
  run->info.targets = static_cast<std::size_t>(
      std::count_if(run->entries.begin(), run->entries.end(),
                    [](const Entry& entry) { return entry.outcome != Entry::Outcome::kFailed; }));
  return true;
}

// The names of the runs' folders below `folder`, oldest first.
std::vector<std::string> RunNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(PathOf(folder), error)) {
    std::error_code ignored;
    if (item.is_directory(ignored) && fs::is_regular_file(item.path() / kRunFile, ignored)) {
      names.push_back(item.path().filename().u8string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<StoredRun> LoadRuns(const std::string& folder) {
  std::vector<StoredRun> runs;
  for (const std::string& name : RunNames(folder)) {
    StoredRun run;
    if (LoadRun(Join(folder, name), name, &run)) runs.push_back(std::move(run));
  }
  return runs;
}

bool Matches(const FileIdentity& expected, bool exact, const FileIdentity& now) {
  return exact ? now.SameVersion(expected) : now.SameVersionRenamed(expected);
}

// What the file of entry `i` of run `r` should be now for its run's result to stand: what
// the run left, or, where a later run rewrote that and was undone, what that undo left.
// False when a later rewrite of it stands.
bool ExpectedVersion(const std::vector<StoredRun>& runs, std::size_t r, std::size_t i,
                     FileIdentity* expected, bool* exact) {
  const Entry& entry = runs[r].entries[i];
  *exact = entry.after_known;
  *expected = entry.after_known ? entry.after : entry.fresh;
  for (std::size_t later_run = r; later_run < runs.size(); ++later_run) {
    const std::vector<Entry>& entries = runs[later_run].entries;
    for (std::size_t j = later_run == r ? i + 1 : 0; j < entries.size(); ++j) {
      const Entry& later = entries[j];
      if (later.file != entry.file || later.outcome == Entry::Outcome::kFailed ||
          !Matches(*expected, *exact, later.read)) {
        continue;
      }
      if (!later.put_back) return false;
      *expected = later.put_back_as;
      *exact = true;
    }
  }
  return true;
}

class Undoer {
 public:
  Undoer(FileSystem& file_system, std::vector<StoredRun>& runs, std::size_t r, bool force)
      : file_system_(file_system), runs_(runs), r_(r), force_(force) {}

  // Puts entry `i` back; false, with `reason`, when it is refused or fails.
  bool PutBack(std::size_t i, std::string* reason) {
    Entry& entry = runs_[r_].entries[i];
    ReadTarget target;
    if (!ReadForRewrite(file_system_, entry.file, &target, reason)) return false;
    std::string kept;
    if (!KeptContent(entry, &kept)) {
      *reason = "its previous content is no longer in the history";
      return false;
    }
    if (target.file != entry.file) {
      *reason = "the path now leads to another file";
      return false;
    }
    FileIdentity expected;
    bool exact = false;
    const bool stands = ExpectedVersion(runs_, r_, i, &expected, &exact) &&
                        Matches(expected, exact, target.identity);
    // A run stopped before this rename left the file as it was.
    const bool never_replaced = entry.outcome == Entry::Outcome::kUnknown && target.bytes == kept;
    if (!stands && !never_replaced && !force_) {
      *reason = kChangedText;
      return false;
    }
    if (target.bytes != kept && !ReplaceFileContent(file_system_, target, kept, "", reason)) {
      return false;
    }
    entry.put_back = true;
    if (!file_system_.IdentifyPath(target.file, &entry.put_back_as, nullptr)) {
      entry.put_back_as = FileIdentity();
    }
    record_.Number(entry.batch).Number(entry.index).Identity(entry.put_back_as);
    return true;
  }

  // Writes down the targets put back, so the run counts as undone.
  bool Record(std::string* error) {
    StoredRun& run = runs_[r_];
    const std::string path = Join(run.folder, kUndonePrefix + Padded(run.undo_records + 1));
    return WriteDurable(file_system_, path, record_.text(), error);
  }

 private:
  bool KeptContent(const Entry& entry, std::string* kept) {
    auto content = contents_.find(entry.batch);
    if (content == contents_.end()) {
      std::string bytes;
      if (!ReadWhole(Join(runs_[r_].folder, Padded(entry.batch) + kContentSuffix), &bytes)) {
        return false;
      }
      content = contents_.emplace(entry.batch, std::move(bytes)).first;
    }
    if (entry.offset > content->second.size() ||
        entry.size > content->second.size() - entry.offset) {
      return false;
    }
    kept->assign(content->second, static_cast<std::size_t>(entry.offset),
                 static_cast<std::size_t>(entry.size));
    return true;
  }

  FileSystem& file_system_;
  std::vector<StoredRun>& runs_;
  const std::size_t r_;
  const bool force_;
  std::map<std::size_t, std::string> contents_;  // by batch
  WordWriter record_;
};

std::uint64_t FolderBytes(const fs::path& folder) {
  std::uint64_t bytes = 0;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    const std::uintmax_t size = item.file_size(ignored);
    if (!ignored) bytes += size;
  }
  return bytes;
}

}  // namespace

std::string DefaultHistoryFolder() {
#ifdef _WIN32
  const wchar_t* app_data = _wgetenv(L"APPDATA");
  if (app_data == nullptr || *app_data == L'\0') return {};
  return (fs::path(app_data) / "Quillmere" / "history").u8string();
#else
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') {
    return std::string(data_home) + "/Quillmere/history";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share/Quillmere/history";
#endif
}

std::string HistoryFailureText(const std::string& error) {
  return "the undo history cannot be kept: " + error;
}

std::vector<HistoryRun> ListHistory(const std::string& folder) {
  std::vector<HistoryRun> runs;
  for (StoredRun& run : LoadRuns(folder)) runs.push_back(std::move(run.info));
  return runs;
}

UndoReport UndoRun(FileSystem& file_system, const std::string& folder, const std::string& run,
                   bool force) {
  UndoReport report;
  std::vector<StoredRun> runs = LoadRuns(folder);
  std::size_t r = runs.size();
  while (r > 0 && (run.empty() ? runs[r - 1].info.undone : runs[r - 1].info.name != run)) --r;
  if (r == 0) {
    report.error = run.empty() ? "no run is left to undo" : "the history keeps no run " + run;
    return report;
  }
  --r;
  report.run = runs[r].info.name;
  Undoer undoer(file_system, runs, r, force);
  // Last first, so a file the run rewrote twice gets its first previous content last.
  for (std::size_t i = runs[r].entries.size(); i-- > 0;) {
    const Entry& entry = runs[r].entries[i];
    if (entry.outcome == Entry::Outcome::kFailed || entry.put_back) continue;
    std::string reason;
    if (undoer.PutBack(i, &reason)) {
      ++report.put_back;
    } else {
      report.failures.push_back({entry.file, reason});
    }
  }
  std::string error;
  if (!undoer.Record(&error)) report.error = "the undo cannot be recorded: " + error;
  return report;
}

struct RunHistory::Batch {
  std::size_t number = 0;
  TemporaryFile content;
  TemporaryFile entries;
  WordWriter done;
  bool any_replaced = false;
};

RunHistory::RunHistory(FileSystem& file_system, std::string folder, HistoryLimits limits)
    : file_system_(file_system), folder_(std::move(folder)), limits_(limits) {}

RunHistory::~RunHistory() {
  batch_.reset();
  // A run that replaced nothing leaves no run behind.
  if (!run_folder_.empty() && kept_ == 0) {
    std::error_code ignored;
    fs::remove_all(PathOf(run_folder_), ignored);
  }
}

bool RunHistory::Begin(const std::vector<std::string>& templates, std::string* error) {
  std::vector<std::string> names = RunNames(folder_);
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = 0;
  for (const std::string& name : names) {
    sizes.push_back(FolderBytes(PathOf(Join(folder_, name))));
    total += sizes.back();
  }
  for (std::size_t i = 0, left = names.size(); i < names.size(); ++i, --left) {
    if (left < limits_.runs && total <= limits_.bytes) break;
    std::error_code ignored;
    fs::remove_all(PathOf(Join(folder_, names[i])), ignored);
    total -= sizes[i];
  }
  // The folders above are made as any; the history's own is the user's alone.
  std::error_code ignored;
  const fs::path folder = PathOf(folder_);
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ignored);
  file_system_.CreateFolder(folder_, nullptr);  // fails when it exists
  const auto now = std::chrono::system_clock::now();
  const std::string name = RunName(now);
  for (int attempt = 0;; ++attempt) {
    const std::string candidate =
        Join(folder_, attempt == 0 ? name : name + "-" + std::to_string(attempt));
    if (file_system_.CreateFolder(candidate, error)) {
      run_folder_ = candidate;
      break;
    }
    // Another run of the same microsecond took the name; any other failure is final.
    if (!fs::exists(PathOf(candidate), ignored) || attempt + 1 == kNameAttempts) return false;
  }
  WordWriter description;
  description.Text(kFormat)
      .Signed(static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(now)))
      .Number(templates.size());
  for (const std::string& path : templates) description.Text(path);
  description.Text(kEnd);
  return WriteDurable(file_system_, Join(run_folder_, kRunFile), description.text(), error);
}

bool RunHistory::KeepBatch(const std::vector<const ReadTarget*>& targets,
                           const std::vector<const TemporaryFile*>& replacements,
                           std::string* error) {
  batch_ = std::make_unique<Batch>();
  batch_->number = ++batches_;
  const std::string stem = Join(run_folder_, Padded(batch_->number));
  WordWriter entries;
  std::uint64_t offset = 0;
  if (!file_system_.CreateNew(stem + kContentSuffix, &batch_->content, error)) {
    batch_.reset();
    return false;
  }
  std::vector<std::string_view> contents;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const ReadTarget& target = *targets[i];
    contents.push_back(target.bytes);
    entries.Text(target.file).Number(offset).Number(target.bytes.size());
    entries.Identity(replacements[i]->identity).Identity(target.identity);
    offset += target.bytes.size();
  }
  if (!file_system_.WriteAll(batch_->content, contents, error)) {
    batch_.reset();
    return false;
  }
  entries.Text(kEnd);
  if (!WriteNew(file_system_, stem + kEntriesSuffix, entries.text(), &batch_->entries, error)) {
    batch_.reset();
    return false;
  }
  return true;
}

std::vector<const TemporaryFile*> RunHistory::BatchFiles() const {
  if (batch_ == nullptr) return {};
  return {&batch_->content, &batch_->entries};
}

void RunHistory::Replaced(std::size_t index, const FileIdentity& after) {
  // A file that stands anywhere has a link: none is an identity not known.
  const bool known = after.links != 0;
  batch_->done.Number(index).Number(known ? 1 : 0).Identity(after);
  batch_->any_replaced = true;
  ++kept_;
}

void RunHistory::EndBatch() {
  if (batch_ == nullptr) return;
  if (batch_->any_replaced) {
    // Both are on the disk already, and stay whatever their closing says.
    file_system_.Close(&batch_->content, nullptr);
    file_system_.Close(&batch_->entries, nullptr);
    batch_->content.Release();
    batch_->entries.Release();
    // Not synced here: it reaches the disk with the next batch or the run's last sync, and
    // until then each target is judged by its file.
    batch_->done.Text(kEnd);
    TemporaryFile done;
    std::string error;
    if (WriteNew(file_system_, Join(run_folder_, Padded(batch_->number) + kDoneSuffix),
                 batch_->done.text(), &done, &error)) {
      Keep(file_system_, &done, &error);
    }
  }
  batch_.reset();
}

std::string RunHistory::AnyFile() const {
  return kept_ == 0 ? std::string() : Join(run_folder_, kRunFile);
}

}  // namespace quillmere
