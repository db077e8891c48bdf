// The Windows form of the file-system steps. Paths arrive as UTF-8 and go to the wide
// API, so any file name works, not only those of the ANSI code page. Bytes pass through
// ReadFile and WriteFile untouched: no C runtime stream, so no text-mode translation.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "backup.h"
#include "file_system.h"

namespace quillmere {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Attributes a rewritten file keeps from the one it replaces; it is always marked for
// backup, being new. Read-only never gets here: such a file is refused before any write.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr int kTemporaryAttempts = 100;

// Empty when `utf8` is not valid UTF-8, which no file name can then match.
std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                      static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// The system's own words for the last error ("Access is denied."), in UTF-8.
std::string LastErrorWords() {
  const DWORD code = GetLastError();
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words != nullptr ? words : L"", length);
  LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return text.empty() ? "error " + std::to_string(code) : Narrow(text);
}

// Sets `error`, where one is asked for, to the system's words for the last error; gives
// `result` back for the caller to return.
template <typename Result>
Result Failed(Result result, std::string* error) {
  if (error != nullptr) *error = LastErrorWords();
  return result;
}
bool Failed(std::string* error) { return Failed(false, error); }

HANDLE Handle(const TemporaryFile& temporary) {
  return reinterpret_cast<HANDLE>(temporary.handle);
}

// Closes the handle when it goes out of scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() {
    if (valid()) CloseHandle(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

HANDLE OpenExisting(const std::string& path, DWORD access, DWORD flags) {
  const std::wstring wide = Widen(path);
  if (wide.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

std::size_t AfterFolder(const std::string& file) {
  const std::size_t separator = file.find_last_of("/\\");
  return separator == std::string::npos ? 0 : separator + 1;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string suffix(6, ' ');
  std::generate(suffix.begin(), suffix.end(), [&] { return kLetters[pick(source)]; });
  return suffix;
}

// A moment as FileIdentity keeps it.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
};

// FILETIME and the times of FILE_BASIC_INFO count 100-nanosecond steps.
FileTime TimeOf(std::uint64_t steps) {
  return {static_cast<std::int64_t>(steps / 10000000),
          static_cast<std::int64_t>(steps % 10000000 * 100)};
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  const FileTime written = TimeOf((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
  FileIdentity identity;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  identity.modified_seconds = written.seconds;
  identity.modified_nanoseconds = written.nanoseconds;
  identity.links = info.nNumberOfLinks;
  return identity;
}

bool IdentifyHandle(HANDLE handle, FileIdentity* identity, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandle(handle, &info) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    return false;
  }
  *identity = IdentityOf(info);
  const FileTime changed = TimeOf(static_cast<std::uint64_t>(basic.ChangeTime.QuadPart));
  identity->changed_seconds = changed.seconds;
  identity->changed_nanoseconds = changed.nanoseconds;
  if (attributes != nullptr) *attributes = info.dwFileAttributes;
  return true;
}

// Gives an earlier backup that stays the change time of now, so that restore sees the file
// as unchanged since this run; its other times stay as they are.
void RenewBackup(const std::string& backup) {
  const ScopedHandle handle(OpenExisting(backup, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                         FILE_FLAG_OPEN_REPARSE_POINT));
  FILE_BASIC_INFO info{};
  if (!handle.valid() ||
      !GetFileInformationByHandleEx(handle.get(), FileBasicInfo, &info, sizeof info)) {
    return;
  }
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  info.ChangeTime.QuadPart =
      static_cast<LONGLONG>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
  SetFileInformationByHandle(handle.get(), FileBasicInfo, &info, sizeof info);
}

// The longest name a folder entry may have, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

class WindowsFileSystem : public FileSystem {
 public:
  ReadResult ReadFile(const std::string& path, std::string* bytes, FileIdentity* identity,
                      std::string* error) override {
    const ScopedHandle file(OpenExisting(path, GENERIC_READ, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) return Failed(ReadResult::kCannotOpen, error);
    FileIdentity found;
    DWORD attributes = 0;
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !IdentifyHandle(file.get(), &found, &attributes) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return ReadResult::kNotRegular;
    }
    if (found.size > kMaxPatchBytes) return ReadResult::kTooLarge;
    if (identity != nullptr) *identity = found;
    bytes->clear();
    bytes->reserve(static_cast<std::size_t>(found.size));
    char buffer[1 << 16];
    DWORD count = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) {
      if (count == 0) return ReadResult::kRead;
      if (bytes->size() + count > kMaxPatchBytes) return ReadResult::kTooLarge;
      bytes->append(buffer, count);
    }
    return Failed(ReadResult::kReadError, error);
  }

  // No access is asked for, so a file that another program holds without sharing still
  // resolves; RewriteRefusal is where that file is refused.
  // Only an administrator makes links here by default, so every link is taken as trusted.
  ReadResult ResolveLinks(const std::string& path, std::string* file,
                          std::string* error) override {
    const ScopedHandle handle(OpenExisting(path, 0, FILE_FLAG_BACKUP_SEMANTICS));
    if (!handle.valid()) return Failed(ReadResult::kCannotOpen, error);
    std::wstring final_path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetFinalPathNameByHandleW(handle.get(), final_path.data(),
                                               static_cast<DWORD>(final_path.size()),
                                               FILE_NAME_NORMALIZED)) >= final_path.size()) {
      final_path.resize(length);
    }
    if (length == 0) return Failed(ReadResult::kCannotOpen, error);
    final_path.resize(length);
    // The final path comes as \\?\C:\...; the plain form, which names the same file while it
    // is short enough for every call, is the one a user reads in the report.
    if (final_path.size() - 4 < MAX_PATH && final_path.rfind(L"\\\\?\\", 0) == 0 &&
        final_path.size() > 6 && final_path[5] == L':') {
      final_path.erase(0, 4);
    }
    file->assign(Narrow(final_path));
    return file->empty() ? Failed(ReadResult::kCannotOpen, error) : ReadResult::kRead;
  }

  // Whether the backup's name is a second name of `file`, as a stopped run leaves it.
  bool IsOwnBackup(const std::string& file, const FileIdentity& identity) {
    FileIdentity backup;
    return Identify(BackupPath(file), &backup) && backup.SameFile(identity);
  }

  // What `file` is now, its own last link not followed.
  bool Identify(const std::string& file, FileIdentity* identity) {
    const ScopedHandle handle(
        OpenExisting(file, 0, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    return handle.valid() && IdentifyHandle(handle.get(), identity, nullptr);
  }

  Refusal RewriteRefusal(const std::string& file, const FileIdentity& identity,
                         FileBatch* /*batch*/, std::string* detail) override {
    FileIdentity now;
    if (!Identify(file, &now)) return Failed(Refusal::kGone, detail);
    if (!now.SameVersion(identity)) return Refusal::kChanged;
    if (now.links > 1 && !(now.links == 2 && IsOwnBackup(file, now))) {
      return Refusal::kOtherHardLinks;
    }
    const DWORD attributes = GetFileAttributesW(Widen(file).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(Refusal::kGone, detail);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Refusal::kNotRegular;
    if (attributes & FILE_ATTRIBUTE_READONLY) return Refusal::kReadOnly;
    // Fails with a sharing violation while another program holds the file open.
    if (!ScopedHandle(OpenExisting(file, GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL)).valid()) {
      return Failed(Refusal::kNotWritable, detail);
    }
    return Refusal::kNone;
  }

  bool CreateTemporary(const std::string& file, const FileIdentity& /*original*/, FileBatch* batch,
                       TemporaryFile* temporary, std::string* error) override {
    const std::size_t name_start = AfterFolder(file);
    std::string name = "." + file.substr(name_start) + ".quillmere-";
    if (Widen(name).size() + 6 > kLongestName) name = ".quillmere-";
    const std::string prefix = file.substr(0, name_start) + name;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
      const std::string candidate = prefix + RandomSuffix();
      const std::wstring wide = Widen(candidate);
      if (wide.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return Failed(error);
      }
      // CREATE_NEW fails on any existing name, a link included, so nothing else is opened.
      const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        *temporary =
            TemporaryFile(*this, candidate, reinterpret_cast<std::intptr_t>(handle), false, batch);
        return true;
      }
      if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
        return Failed(error);
      }
    }
    return Failed(error);
  }

  bool Write(const TemporaryFile& temporary, std::string_view bytes,
             std::string* error) override {
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD count = 0;
      if (!WriteFile(Handle(temporary), bytes.data(), chunk, &count, nullptr)) return Failed(error);
      if (count == 0) {
        SetLastError(ERROR_DISK_FULL);
        return Failed(error);
      }
      bytes.remove_prefix(count);
    }
    return true;
  }

  // Windows keeps no permission bits; what a rewrite carries over are the attributes.
  bool CopyAttributes(const std::string& file, const FileIdentity& /*original*/,
                      TemporaryFile* temporary, std::string* error) override {
    const DWORD attributes = GetFileAttributesW(Widen(file).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(error);
    FILE_BASIC_INFO info{};  // zero times stay as they are
    info.FileAttributes = (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    return (SetFileInformationByHandle(Handle(*temporary), FileBasicInfo, &info, sizeof info) !=
                0 &&
            IdentifyHandle(Handle(*temporary), &temporary->identity, nullptr)) ||
           Failed(error);
  }

  // FileIdentity counts the time as FILETIME does, from 1601; the other times stay.
  bool SetModified(TemporaryFile* temporary, std::int64_t seconds, std::int64_t nanoseconds,
                   std::string* error) override {
    const std::uint64_t steps = static_cast<std::uint64_t>(seconds) * 10000000 +
                                static_cast<std::uint64_t>(nanoseconds) / 100;
    FILETIME written{};
    written.dwLowDateTime = static_cast<DWORD>(steps & 0xFFFFFFFF);
    written.dwHighDateTime = static_cast<DWORD>(steps >> 32);
    return (SetFileTime(Handle(*temporary), nullptr, nullptr, &written) != 0 &&
            IdentifyHandle(Handle(*temporary), &temporary->identity, nullptr)) ||
           Failed(error);
  }

  bool Sync(const TemporaryFile& temporary, std::string* error) override {
    return FlushFileBuffers(Handle(temporary)) != 0 || Failed(error);
  }

  // The folder takes the ACL of the user's own folder it is made in.
  // Handles are not counted against a limit that a batch could reach.
  std::size_t MaxOpenTemporaries() override { return SIZE_MAX; }

  // Each rename was written through (MOVEFILE_WRITE_THROUGH): nothing is left to flush.
  bool SyncNames(const std::vector<std::string>& /*files*/) override { return true; }

  bool CreateFolder(const std::string& path, std::string* error) override {
    const std::wstring wide = Widen(path);
    if (wide.empty()) {
      SetLastError(ERROR_INVALID_NAME);
      return Failed(error);
    }
    return CreateDirectoryW(wide.c_str(), nullptr) != 0 || Failed(error);
  }

  bool CreateNew(const std::string& path, TemporaryFile* file, std::string* error) override {
    const std::wstring wide = Widen(path);
    if (wide.empty()) {
      SetLastError(ERROR_INVALID_NAME);
      return Failed(error);
    }
    // CREATE_NEW fails on any existing name, a link included.
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Failed(error);
    *file = TemporaryFile(*this, path, reinterpret_cast<std::intptr_t>(handle), false);
    return true;
  }

  bool IdentifyPath(const std::string& path, FileIdentity* identity, std::string* error) override {
    return Identify(path, identity) || Failed(error);
  }

  bool IdentifyFile(const std::string& path, FileIdentity* identity, std::string* error) override {
    const ScopedHandle handle(OpenExisting(path, 0, FILE_FLAG_BACKUP_SEMANTICS));
    return (handle.valid() && IdentifyHandle(handle.get(), identity, nullptr)) || Failed(error);
  }

  bool Close(TemporaryFile* temporary, std::string* error) override {
    if (!IdentifyHandle(Handle(*temporary), &temporary->identity, nullptr)) return Failed(error);
    const bool closed = CloseHandle(Handle(*temporary)) != 0;
    temporary->handle = -1;
    return closed || Failed(error);
  }


  // Windows has no exchange of two names: the file is checked just before the move.
  ReplaceResult ReplaceIfSame(const std::string& from, const std::string& to,
                              const FileIdentity& expected, const FileIdentity& replacement,
                              const std::string& backup, FileBatch* /*batch*/, FileIdentity* placed,
                              std::string* error) override {
    FileIdentity now;
    FileIdentity source;
    if (!Identify(to, &now) || !now.SameVersion(expected) || !Identify(from, &source) ||
        !source.SameVersion(replacement)) {
      return ReplaceResult::kChanged;
    }
    const std::wstring wide_from = Widen(from);
    const std::wstring wide_to = Widen(to);
    if (wide_from.empty() || wide_to.empty()) {
      SetLastError(ERROR_INVALID_NAME);
      return Failed(ReplaceResult::kFailed, error);
    }
    // Two names of one file: putting one in the other's place is removing it.
    if (source.SameFile(now)) {
      if (!DeleteFileW(wide_from.c_str())) return Failed(ReplaceResult::kFailed, error);
      if (placed != nullptr) Identify(to, placed);
      return ReplaceResult::kReplaced;
    }
    // A backup that exists stays; a stop after the new link leaves it as the file's second
    // name, which a later run and restore take for what it is.
    bool linked = false;
    if (!backup.empty()) {
      linked = CreateHardLinkW(Widen(backup).c_str(), wide_to.c_str(), nullptr) != 0;
      if (!linked && GetLastError() != ERROR_ALREADY_EXISTS &&
          GetLastError() != ERROR_FILE_EXISTS) {
        return Failed(ReplaceResult::kFailed, error);
      }
    }
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      if (!backup.empty()) RenewBackup(backup);
      if (placed != nullptr) Identify(to, placed);
      return ReplaceResult::kReplaced;
    }
    Failed(error);
    if (linked) DeleteFileW(Widen(backup).c_str());
    return ReplaceResult::kFailed;
  }

  bool InspectBackup(const std::string& file, const std::string& backup, BackupKind* kind,
                     FileIdentity* found, std::string* error) override {
    const ScopedHandle handle(OpenExisting(
        backup, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    DWORD attributes = 0;
    if (!handle.valid()) {
      *kind = BackupKind::kNone;
      return GetLastError() == ERROR_FILE_NOT_FOUND || Failed(error);
    }
    FileIdentity patch;
    if (!IdentifyHandle(handle.get(), found, &attributes) || !Identify(file, &patch)) {
      return Failed(error);
    }
    const bool regular =
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    *kind = regular && found->links == 1 ? BackupKind::kBackup : BackupKind::kOther;
    return true;
  }

  // No record is kept on the backup here, so a restore asks the run's history for what the
  // run wrote; one kept in a stream of the backup would be lost unseen by tools that copy
  // files without their streams.
  bool KeepWrittenDigest(const std::string& /*backup*/, const FileIdentity& /*expected*/,
                         const std::string& /*digest*/, std::string* error) override {
    if (error != nullptr) *error = "The request is not supported.";
    return false;
  }
  WrittenRecord ReadWrittenDigest(const std::string& /*backup*/, std::string* /*digest*/,
                                  std::string* /*error*/) override {
    return WrittenRecord::kNotKept;
  }

 private:
  void Discard(TemporaryFile* temporary) override {
    if (temporary->handle != -1) CloseHandle(Handle(*temporary));
    temporary->handle = -1;
    if (!temporary->path.empty()) DeleteFileW(Widen(temporary->path).c_str());
    temporary->path.clear();
  }
};

}  // namespace

// Every step asks the system anew, so a batch keeps nothing.
struct FileBatch::State {};

FileBatch::FileBatch() : state_(std::make_unique<State>()) {}
FileBatch::FileBatch(FileBatch&& other) noexcept = default;
FileBatch& FileBatch::operator=(FileBatch&& other) noexcept = default;
FileBatch::~FileBatch() = default;
FileBatch FileBatch::Next() { return FileBatch(); }

FileSystem& SystemFileSystem() {
  static WindowsFileSystem file_system;
  return file_system;
}

}  // namespace quillmere
