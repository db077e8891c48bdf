#include "history.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "content_digest.h"
#include "history_words.h"
#include "translatable.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// A run's folder holds "run" (its format, time, sequence number and templates), "lock"
// (held while the run goes or is undone) and, for each batch that replaced a target,
// NNNNNN.content (the previous contents, one after another), NNNNNN.entries (each target's
// path, place in the content, identities and the digest of what replaced it) and NNNNNN.done
// (what the renames left), written after the renames; each undo adds an undone-NNNNNN. The
// history folder's own lock is held while a run is made or runs are pruned.
constexpr const char* kRunFile = "run";
constexpr std::string_view kFirstFormat = "quillmere-history 1";  // no sequence, no digests
constexpr std::string_view kFormat = "quillmere-history 2";
constexpr std::string_view kUndoneFormat = "quillmere-undone 2";
constexpr const char* kContentSuffix = ".content";
constexpr const char* kEntriesSuffix = ".entries";
constexpr const char* kDoneSuffix = ".done";
constexpr const char* kUndonePrefix = "undone-";
// A run being pruned is renamed so first: a kill then leaves it gone, never half-listed.
constexpr const char* kGoingSuffix = ".going";
constexpr const char* kChangedText =
    QUILLMERE_TRANSLATE_NOOP("Reason", "the file was changed after the run");
constexpr int kNameAttempts = 10;
// No file of a run's but its contents comes near this; a larger one is not the program's.
constexpr std::uint64_t kMaxRecordBytes = std::uint64_t{256} * 1024 * 1024;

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

// Reads a record of the history; why not, in words, when it cannot.
std::string ReadRecord(const std::string& path, std::string* bytes) {
  std::string error;
  const ReadResult result = ReadOwnFile(path, 0, kMaxRecordBytes, kMaxRecordBytes, bytes, &error);
  return result == ReadResult::kRead            ? std::string()
         : result == ReadResult::kUntrustedLink ? "a link"
                                                : ReadFailureText(result, error);
}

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
[[nodiscard]] bool Keep(FileSystem& file_system, TemporaryFile* file, std::string* error) {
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

// The run's folder name: its start in UTC, to the microsecond. Only a name: runs are
// ordered by their sequence number, as the clock may be wrong.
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

// What a file should be for a result to stand: its identity, compared whole or, for a file
// renamed since, without its change time; and, where known, the digest of its content.
struct Version {
  FileIdentity identity;
  bool exact = false;
  std::string digest;
};

// One target of a run as its files tell it.
struct Entry {
  enum class Outcome { kUnknown, kReplaced, kFailed };

  std::size_t batch = 0;
  std::size_t index = 0;
  std::string file;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  FileIdentity fresh;          // the new file before its rename: all but the change time hold
  FileIdentity read;           // the target as the run read it
  std::string written_digest;  // of the new content; empty in the first format
  Outcome outcome = Outcome::kUnknown;  // unknown after a crash before the record
  bool after_known = false;
  FileIdentity after;  // the target just after its rename
  bool put_back = false;
  Version put_back_as;
};

struct StoredRun {
  HistoryRun info;
  std::string folder;
  bool first_format = false;
  std::vector<Entry> entries;  // in the order the run handled them
  std::size_t undo_records = 0;
};

// Why the description cannot be read, or empty.
std::string LoadDescription(const std::string& folder, StoredRun* run) {
  std::string bytes;
  const std::string problem = ReadRecord(Join(folder, kRunFile), &bytes);
  if (!problem.empty()) return "its description: " + problem;
  WordReader reader(std::move(bytes));
  HistoryRun& info = run->info;
  std::string format;
  std::size_t count = 0;
  if (!reader.Text(&format) || (format != kFormat && format != kFirstFormat)) {
    return "its description is not of this program";
  }
  run->first_format = format == kFirstFormat;
  if (!reader.Signed(&info.started) || (!run->first_format && !reader.Number(&info.sequence)) ||
      !reader.Count(&count)) {
    return "its description is damaged";
  }
  for (std::size_t t = 0; t < count; ++t) {
    std::string name;
    if (!reader.Text(&name)) return "its description is damaged";
    info.templates.push_back(std::move(name));
  }
  return reader.AtEnd() ? std::string() : "its description is damaged";
}

void LoadDone(const std::string& folder, std::size_t batch, std::vector<Entry>* found) {
  std::string bytes;
  if (!ReadRecord(Join(folder, Padded(batch) + kDoneSuffix), &bytes).empty()) return;
  WordReader done(std::move(bytes));
  std::vector<Entry> recorded = *found;
  for (Entry& entry : recorded) entry.outcome = Entry::Outcome::kFailed;
  for (;;) {
    if (done.AtEnd()) break;
    std::uint64_t index = 0;
    std::uint64_t known = 0;
    FileIdentity after;
    // A record cut short by a crash tells nothing: each target is then judged by its file.
    if (!done.Number(&index) || !done.Number(&known) || !done.Identity(&after) ||
        index >= recorded.size()) {
      return;
    }
    recorded[index].outcome = Entry::Outcome::kReplaced;
    recorded[index].after_known = known != 0;
    recorded[index].after = after;
  }
  *found = std::move(recorded);
}

// Why the batch's entries cannot be read, or empty.
std::string LoadBatch(const StoredRun& run, std::size_t batch, std::vector<Entry>* entries) {
  std::string bytes;
  const std::string problem = ReadRecord(Join(run.folder, Padded(batch) + kEntriesSuffix), &bytes);
  if (!problem.empty()) return "batch " + std::to_string(batch) + ": " + problem;
  WordReader reader(std::move(bytes));
  std::vector<Entry> found;
  while (!reader.AtEnd()) {
    Entry entry;
    entry.batch = batch;
    entry.index = found.size();
    // Synced before any rename, so never cut short: not this program's file.
    if (!reader.Text(&entry.file) || !reader.Number(&entry.offset) || !reader.Number(&entry.size) ||
        !reader.Identity(&entry.fresh) || !reader.Identity(&entry.read) ||
        (!run.first_format && !reader.Text(&entry.written_digest))) {
      return "batch " + std::to_string(batch) + " is damaged";
    }
    found.push_back(std::move(entry));
  }
  LoadDone(run.folder, batch, &found);
  entries->insert(entries->end(), found.begin(), found.end());
  return {};
}

// The first format kept what stood after the undo, as found then; this one keeps the
// undo's own new file and the digest of what it put back.
void LoadUndone(const std::string& path, StoredRun* run) {
  std::string bytes;
  if (!ReadRecord(path, &bytes).empty()) return;
  WordReader reader(std::move(bytes));
  const bool digests = reader.Take(kUndoneFormat);
  std::uint64_t batch = 0;
  std::uint64_t index = 0;
  Version version;
  std::uint64_t exact = 1;
  while (reader.Number(&batch) && reader.Number(&index) && reader.Identity(&version.identity) &&
         (!digests || (reader.Number(&exact) && reader.Text(&version.digest)))) {
    version.exact = exact != 0;
    for (Entry& entry : run->entries) {
      if (entry.batch == batch && entry.index == index) {
        entry.put_back = true;
        entry.put_back_as = version;
      }
    }
  }
}

void Summarize(StoredRun* run) {
  HistoryRun& info = run->info;
  info.targets = 0;
  info.left = 0;
  for (const Entry& entry : run->entries) {
    if (entry.outcome == Entry::Outcome::kFailed) continue;
    ++info.targets;
    if (!entry.put_back) ++info.left;
  }
  info.undone = info.damaged.empty() && info.left == 0 && run->undo_records > 0;
}

// What of a run is read: its description only, for ordering and pruning, or all of it.
enum class Depth { kDescription, kWhole };

// Reads the run in `folder`; a run that cannot be read is kept with the reason.
StoredRun LoadRun(const std::string& folder, const std::string& name, Depth depth) {
  StoredRun run;
  run.folder = folder;
  run.info.name = name;
  run.info.damaged = LoadDescription(folder, &run);
  if (!run.info.damaged.empty() || depth == Depth::kDescription) return run;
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
  std::sort(undone.begin(), undone.end());
  for (const std::size_t batch : batches) {
    const std::string problem = LoadBatch(run, batch, &run.entries);
    if (!problem.empty() && run.info.damaged.empty()) run.info.damaged = problem;
  }
  for (const std::string& path : undone) LoadUndone(path, &run);
  run.undo_records = undone.size();
  Summarize(&run);
  return run;
}

bool RunsInOrder(const StoredRun& first, const StoredRun& second) {
  return std::tie(first.info.sequence, first.info.name) <
         std::tie(second.info.sequence, second.info.name);
}

// Every entry of the history folder but its lock and the runs being pruned, oldest first;
// anything that is not a run's folder is a damaged run, never followed.
std::vector<StoredRun> LoadRuns(const std::string& folder, Depth depth = Depth::kWhole) {
  std::vector<StoredRun> runs;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(PathOf(folder), error)) {
    const std::string name = item.path().filename().u8string();
    if (name == kLockFileName || EndsWith(name, kGoingSuffix)) continue;
    std::error_code ignored;
    const fs::file_status status = item.symlink_status(ignored);
    if (fs::is_directory(status)) {
      runs.push_back(LoadRun(item.path().u8string(), name, depth));
      continue;
    }
    StoredRun planted;
    planted.info.name = name;
    planted.info.damaged = fs::is_symlink(status) ? "a link, not a run's folder" : "not a folder";
    runs.push_back(std::move(planted));
  }
  std::sort(runs.begin(), runs.end(), RunsInOrder);
  return runs;
}

// Where the checks of a history folder begin.
std::string TrustedTop(const std::string& folder) {
  const std::string standard = DefaultHistoryFolder();
  if (!standard.empty() && folder == standard) {
    return PathOf(standard).parent_path().parent_path().u8string();
  }
  return PathOf(folder).parent_path().u8string();
}

std::string FolderProblemMaking(const std::string& folder, bool make) {
  const std::string problem = OwnFolderProblem(TrustedTop(folder), folder, make);
  if (problem.empty()) return {};
  return QUILLMERE_TRANSLATE_NOOP("Reason", "the undo history folder ") + folder +
         QUILLMERE_TRANSLATE_NOOP("Reason", " is not the user's own (") + problem + ")";
}

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return fs::symlink_status(PathOf(folder), error).type() != fs::file_type::not_found;
}

bool Matches(const Version& expected, const FileIdentity& now, const std::string& now_digest) {
  const bool same = expected.exact ? now.SameVersion(expected.identity)
                                   : now.SameVersionRenamed(expected.identity);
  return same && (expected.digest.empty() || expected.digest == now_digest);
}

// Every entry of the runs, as its run and its place there, ordered by file and then as the
// runs and their entries come; the paths stay the entries' own, never copied per entry.
using EntriesByFile = std::vector<std::pair<std::size_t, std::size_t>>;

const std::string& FileOf(const std::vector<StoredRun>& runs,
                          const std::pair<std::size_t, std::size_t>& place) {
  return runs[place.first].entries[place.second].file;
}

EntriesByFile IndexEntries(const std::vector<StoredRun>& runs) {
  EntriesByFile index;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    for (std::size_t i = 0; i < runs[r].entries.size(); ++i) index.emplace_back(r, i);
  }
  std::stable_sort(index.begin(), index.end(), [&runs](const auto& a, const auto& b) {
    return FileOf(runs, a) < FileOf(runs, b);
  });
  return index;
}

// What the file of entry `i` of run `r` should be now for its run's result to stand: what
// the run left, or, where a later run rewrote that and was undone, what that undo left.
// False when a later rewrite of it stands.
bool ExpectedVersion(const std::vector<StoredRun>& runs, const EntriesByFile& index, std::size_t r,
                     std::size_t i, Version* expected) {
  const Entry& entry = runs[r].entries[i];
  expected->exact = entry.after_known;
  expected->identity = entry.after_known ? entry.after : entry.fresh;
  expected->digest = entry.written_digest;
  auto place = std::upper_bound(
      index.begin(), index.end(), std::pair{r, i}, [&runs](const auto& a, const auto& b) {
        return std::tie(FileOf(runs, a), a) < std::tie(FileOf(runs, b), b);
      });
  for (; place != index.end() && FileOf(runs, *place) == entry.file; ++place) {
    const Entry& later = runs[place->first].entries[place->second];
    const Version read{expected->identity, expected->exact, {}};
    if (later.outcome == Entry::Outcome::kFailed || !Matches(read, later.read, {})) continue;
    if (!later.put_back) return false;
    *expected = later.put_back_as;
  }
  return true;
}

// Puts a run's entries back a batch at a time, as the run wrote them: each batch's new files
// are made durable in one step before any of them is renamed into place.
class Undoer {
 public:
  // At most this many new files, and about this many bytes, wait for one sync.
  static constexpr std::size_t kBatchFiles = 256;
  static constexpr std::size_t kBatchBytes = 64 * 1024 * 1024;

  Undoer(FileSystem& file_system, std::vector<StoredRun>& runs, std::size_t r, bool force,
         UndoReport* report)
      : file_system_(file_system),
        runs_(runs),
        index_(IndexEntries(runs)),
        r_(r),
        force_(force),
        report_(*report),
        batch_files_(std::min(kBatchFiles, file_system.MaxOpenTemporaries())) {
    record_.Text(kUndoneFormat);
  }

  // Puts entry `i` back, or takes it into the batch to be put back; a refusal or failure
  // goes to the report.
  void PutBack(std::size_t i) {
    Entry& entry = runs_[r_].entries[i];
    // A file the batch holds already is read again once the batch is in place.
    if (std::any_of(pending_.begin(), pending_.end(),
                    [&](const Pending& held) { return held.target.file == entry.file; })) {
      Flush();
    }
    std::string reason;
    if (!Prepare(i, &reason)) report_.failures.push_back({entry.file, reason, reason == kChangedText});
    if (pending_.size() >= batch_files_ || pending_bytes_ >= kBatchBytes) Flush();
  }

  // Makes the batch durable, renames each into place that is still as read, and records it.
  void Flush() {
    std::vector<const TemporaryFile*> files;
    for (const Pending& held : pending_) files.push_back(&held.temporary);
    const std::vector<std::string> errors =
        files.empty() ? std::vector<std::string>() : file_system_.SyncAll(files);
    for (std::size_t k = 0; k < pending_.size(); ++k) {
      Pending& held = pending_[k];
      Entry& entry = runs_[r_].entries[held.entry];
      std::string reason = errors[k].empty() ? std::string() : SyncFailureText(errors[k]);
      if (reason.empty() &&
          CommitReplacement(file_system_, held.target, &held.temporary, "", &reason)) {
        Record(entry, {held.own, false, held.kept_digest});
        renamed_on_.emplace(held.own.device, held.target.file);
      } else {
        held.temporary = TemporaryFile();
        report_.failures.push_back({entry.file, reason, false});
      }
    }
    pending_.clear();
    pending_bytes_ = 0;
    // The next batch asks the folders again: any answer may have changed meanwhile.
    batch_ = batch_.Next();
  }

  // Makes the renames so far survive a power cut, then writes down the targets put back.
  bool WriteRecord(std::string* error) {
    std::vector<std::string> files;
    for (const auto& [device, file] : renamed_on_) files.push_back(file);
    if (!files.empty() && !file_system_.SyncNames(files)) {
      *error = "the renames cannot be made durable";
      return false;
    }
    StoredRun& run = runs_[r_];
    const std::string path = Join(run.folder, kUndonePrefix + Padded(run.undo_records + 1));
    return WriteDurable(file_system_, path, record_.text(), error);
  }

 private:
  struct Pending {
    std::size_t entry = 0;
    ReadTarget target;
    TemporaryFile temporary;
    FileIdentity own;  // the new file as the undo wrote it
    std::string kept_digest;
  };

  // False, with `reason`, when entry `i` is refused or fails before its rename.
  bool Prepare(std::size_t i, std::string* reason) {
    Entry& entry = runs_[r_].entries[i];
    Pending held;
    held.entry = i;
    ReadTarget& target = held.target;
    if (!ReadForRewrite(file_system_, entry.file, &target, reason, &batch_)) return false;
    std::string kept;
    if (!KeptContent(entry, &kept)) {
      *reason =
          QUILLMERE_TRANSLATE_NOOP("Reason", "its previous content is no longer in the history");
      return false;
    }
    if (target.file != entry.file) {
      *reason = QUILLMERE_TRANSLATE_NOOP("Reason", "the path now leads to another file");
      return false;
    }
    held.kept_digest = ContentDigest(kept);
    // Already as it was: a run stopped before this rename, or an undo whose record was lost.
    if (target.bytes == kept) {
      Record(entry, {target.identity, true, held.kept_digest});
      return true;
    }
    Version expected;
    const bool stands = ExpectedVersion(runs_, index_, r_, i, &expected) &&
                        Matches(expected, target.identity,
                                expected.digest.empty() ? std::string()
                                                        : ContentDigest(target.bytes));
    if (!stands && !force_) {
      *reason = kChangedText;
      return false;
    }
    if (!PrepareReplacement(file_system_, target, kept, &batch_, &held.temporary, reason)) {
      return false;
    }
    std::string error;
    if (!file_system_.SetModified(&held.temporary, entry.read.modified_seconds,
                                  entry.read.modified_nanoseconds, &error)) {
      held.temporary = TemporaryFile();
      *reason =
          QUILLMERE_TRANSLATE_NOOP("Reason", "its modification time cannot be put back: ") + error;
      return false;
    }
    // The undo's own file as it wrote it: whatever stands there later may be another's.
    held.own = held.temporary.identity;
    pending_bytes_ += kept.size();
    target.bytes.clear();  // only its identity is needed from here on
    pending_.push_back(std::move(held));
    return true;
  }

  void Record(Entry& entry, const Version& version) {
    entry.put_back = true;
    entry.put_back_as = version;
    ++report_.put_back;
    report_.put_back_files.push_back(entry.file);
    record_.Number(entry.batch).Number(entry.index).Identity(version.identity);
    record_.Number(version.exact ? 1 : 0).Text(version.digest);
  }

  // Only the entry's own part of the batch's content is read.
  bool KeptContent(const Entry& entry, std::string* kept) {
    const std::string path = Join(runs_[r_].folder, Padded(entry.batch) + kContentSuffix);
    return ReadOwnFile(path, entry.offset, entry.size, UINT64_MAX, kept, nullptr) ==
               ReadResult::kRead &&
           kept->size() == entry.size;
  }

  FileSystem& file_system_;
  std::vector<StoredRun>& runs_;
  const EntriesByFile index_;
  const std::size_t r_;
  const bool force_;
  UndoReport& report_;
  const std::size_t batch_files_;
  // What the file system keeps for the batch, before the new files made in it.
  FileBatch batch_;
  std::vector<Pending> pending_;
  std::size_t pending_bytes_ = 0;
  std::map<std::uint64_t, std::string> renamed_on_;  // a file put back per device
  WordWriter record_;
};

std::uint64_t FolderBytes(const fs::path& folder) {
  std::uint64_t bytes = 0;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (!item.is_regular_file(ignored)) continue;
    const std::uintmax_t size = item.file_size(ignored);
    if (!ignored) bytes += size;
  }
  return bytes;
}

// Removes a run's folder whole: renamed first, so that a kill leaves it whole or gone.
void RemoveRun(const std::string& folder) {
  std::error_code ignored;
  const std::string going = folder + kGoingSuffix;
  fs::rename(PathOf(folder), PathOf(going), ignored);
  if (!ignored) fs::remove_all(PathOf(going), ignored);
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
  return QUILLMERE_TRANSLATE_NOOP("Reason", "the undo history cannot be kept: ") + error;
}

std::string HistoryFolderProblem(const std::string& folder) {
  return FolderProblemMaking(folder, false);
}

std::vector<HistoryRun> ListHistory(const std::string& folder) {
  std::vector<HistoryRun> runs;
  FolderLock lock;
  if (!FolderExists(folder) || !HistoryFolderProblem(folder).empty() ||
      !lock.Lock(folder, false, FolderLock::Wait::kUntilFree, nullptr)) {
    return runs;
  }
  for (StoredRun& run : LoadRuns(folder)) runs.push_back(std::move(run.info));
  return runs;
}

WrittenDigestSource HistoryDigests(const std::string& folder) {
  auto digests = std::make_shared<std::optional<std::map<std::string, std::string>>>();
  return [folder, digests](const std::string& file) -> std::optional<std::string> {
    if (!digests->has_value()) {
      auto& found = digests->emplace();
      FolderLock lock;
      if (FolderExists(folder) && HistoryFolderProblem(folder).empty() &&
          lock.Lock(folder, false, FolderLock::Wait::kUntilFree, nullptr)) {
        // Oldest first, so each file ends with its newest run's.
        for (const StoredRun& run : LoadRuns(folder)) {
          if (!run.info.damaged.empty()) continue;
          for (const Entry& entry : run.entries) {
            if (entry.outcome == Entry::Outcome::kFailed) continue;
            found[entry.file] = entry.put_back ? entry.put_back_as.digest : entry.written_digest;
          }
        }
      }
    }
    const auto digest = (*digests)->find(file);
    if (digest == (*digests)->end() || digest->second.empty()) return std::nullopt;
    return digest->second;
  };
}

UndoReport UndoRun(FileSystem& file_system, const std::string& folder, const std::string& run,
                   bool force, const UndoWatch& watch) {
  UndoReport report;
  if (!FolderExists(folder)) {
    report.error = run.empty()
                       ? QUILLMERE_TRANSLATE_NOOP("Reason", "no run is left to undo")
                       : QUILLMERE_TRANSLATE_NOOP("Reason", "the history keeps no run ") + run;
    return report;
  }
  report.error = HistoryFolderProblem(folder);
  FolderLock history_lock;
  if (report.error.empty()) {
    history_lock.Lock(folder, false, FolderLock::Wait::kUntilFree, &report.error);
  }
  if (!report.error.empty()) return report;
  std::vector<StoredRun> runs = LoadRuns(folder);
  std::size_t r = runs.size();
  const auto skipped = [&](const StoredRun& stored) {
    return run.empty() ? stored.info.undone || !stored.info.damaged.empty()
                       : stored.info.name != run;
  };
  while (r > 0 && skipped(runs[r - 1])) --r;
  if (r == 0) {
    report.error = run.empty()
                       ? QUILLMERE_TRANSLATE_NOOP("Reason", "no run is left to undo")
                       : QUILLMERE_TRANSLATE_NOOP("Reason", "the history keeps no run ") + run;
    return report;
  }
  --r;
  report.run = runs[r].info.name;
  if (!runs[r].info.damaged.empty()) {
    report.error = QUILLMERE_TRANSLATE_NOOP("Reason", "the run ") + run +
                   QUILLMERE_TRANSLATE_NOOP("Reason", " cannot be read: ") + runs[r].info.damaged;
    return report;
  }
  FolderLock run_lock;
  if (!run_lock.Lock(runs[r].folder, true, FolderLock::Wait::kNot, &report.error)) {
    if (run_lock.busy()) {
      report.error = QUILLMERE_TRANSLATE_NOOP("Reason", "the run ") + report.run +
                     QUILLMERE_TRANSLATE_NOOP("Reason", " is going on or being undone");
    }
    return report;
  }
  Undoer undoer(file_system, runs, r, force, &report);
  const auto waiting = [](const Entry& entry) {
    return entry.outcome != Entry::Outcome::kFailed && !entry.put_back;
  };
  const auto& entries = runs[r].entries;
  const auto total =
      static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), waiting));
  std::size_t done = 0;
  std::size_t batch = 0;
  // Last first, so a file the run rewrote twice gets its first previous content last.
  for (std::size_t i = entries.size(); i-- > 0;) {
    const Entry& entry = entries[i];
    if (!waiting(entry)) continue;
    if (done > 0 && entry.batch != batch && watch.should_stop && watch.should_stop()) {
      report.stopped = true;
      break;
    }
    batch = entry.batch;
    undoer.PutBack(i);
    if (watch.progress) watch.progress(++done, total);
  }
  undoer.Flush();
  report.left = static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), waiting));
  std::string error;
  if (!undoer.WriteRecord(&error))
    report.error = QUILLMERE_TRANSLATE_NOOP("Reason", "the undo cannot be recorded: ") + error;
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
  if (run_folder_.empty()) return;
  // A run that replaced nothing leaves no run behind, and prunes none.
  if (kept_ == 0) {
    RemoveRun(run_folder_);
    return;
  }
  FolderLock history_lock;
  if (!history_lock.Lock(folder_, true, FolderLock::Wait::kUntilFree, nullptr)) return;
  std::vector<StoredRun> runs = LoadRuns(folder_, Depth::kDescription);
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = 0;
  for (const StoredRun& run : runs) {
    sizes.push_back(run.folder.empty() ? 0 : FolderBytes(PathOf(run.folder)));
    total += sizes.back();
  }
  std::size_t left = runs.size();
  for (std::size_t i = 0; i < runs.size() && (left > limits_.runs || total > limits_.bytes); ++i) {
    // Only whole runs of this program's go, never this one, nor one going on or being undone.
    if (runs[i].folder.empty() || runs[i].folder == run_folder_) continue;
    FolderLock run_lock;
    if (!run_lock.Lock(runs[i].folder, true, FolderLock::Wait::kNot, nullptr)) continue;
    RemoveRun(runs[i].folder);
    --left;
    total -= sizes[i];
  }
}

bool RunHistory::Begin(const std::vector<std::string>& templates, std::string* error) {
  *error = FolderProblemMaking(folder_, true);
  if (!error->empty()) return false;
  FolderLock history_lock;
  if (!history_lock.Lock(folder_, true, FolderLock::Wait::kUntilFree, error)) return false;
  // The next number under the lock, so that two runs starting at once get two.
  std::uint64_t sequence = 0;
  for (const StoredRun& run : LoadRuns(folder_, Depth::kDescription)) {
    sequence = std::max(sequence, run.info.sequence);
  }
  const auto now = std::chrono::system_clock::now();
  const std::string name = RunName(now);
  for (int attempt = 0;; ++attempt) {
    const std::string candidate =
        Join(folder_, attempt == 0 ? name : name + "-" + std::to_string(attempt));
    if (file_system_.CreateFolder(candidate, error)) {
      run_folder_ = candidate;
      break;
    }
    // A run of the same microsecond, or a clock put back, took the name.
    std::error_code ignored;
    if (!fs::exists(PathOf(candidate), ignored) || attempt + 1 == kNameAttempts) return false;
  }
  if (!run_lock_.Lock(run_folder_, true, FolderLock::Wait::kNot, error)) return false;
  WordWriter description;
  description.Text(kFormat)
      .Signed(static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(now)))
      .Number(sequence + 1)
      .Number(templates.size());
  for (const std::string& path : templates) description.Text(path);
  description.Text(kEndWord);
  return WriteDurable(file_system_, Join(run_folder_, kRunFile), description.text(), error);
}

bool RunHistory::KeepBatch(const std::vector<KeptTarget>& targets, std::string* error) {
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
  for (const KeptTarget& kept : targets) {
    const ReadTarget& target = *kept.read;
    contents.push_back(target.bytes);
    entries.Text(target.file).Number(offset).Number(target.bytes.size());
    entries.Identity(kept.replacement->identity).Identity(target.identity);
    entries.Text(kept.written_digest);
    offset += target.bytes.size();
  }
  if (!file_system_.WriteAll(batch_->content, contents, error)) {
    batch_.reset();
    return false;
  }
  entries.Text(kEndWord);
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
    static_cast<void>(file_system_.Close(&batch_->content, nullptr));
    static_cast<void>(file_system_.Close(&batch_->entries, nullptr));
    batch_->content.Release();
    batch_->entries.Release();
    // Not synced here: it reaches the disk with the next batch or the run's last sync, and
    // until then each target is judged by its file.
    batch_->done.Text(kEndWord);
    TemporaryFile done;
    std::string error;
    // Without it, as before it reaches the disk, undo judges each target by its file.
    if (WriteNew(file_system_, Join(run_folder_, Padded(batch_->number) + kDoneSuffix),
                 batch_->done.text(), &done, &error)) {
      static_cast<void>(Keep(file_system_, &done, &error));
    }
  }
  batch_.reset();
}

std::string RunHistory::AnyFile() const {
  return kept_ == 0 ? std::string() : Join(run_folder_, kRunFile);
}

}  // namespace quillmere
