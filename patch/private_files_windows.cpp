// The Windows form: the history lives in the user's own %APPDATA%, whose ACL Windows keeps
// to that user, so the folders are checked only for links (reparse points).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "private_files.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself, not at what a link points to, so a link to a folder is reported as a
// link.
std::string FolderProblem(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  const std::string path = folder.u8string();
  if (error) return "the folder " + path + " cannot be read: " + error.message();
  if (fs::is_symlink(status)) return "the folder " + path + " is a link";
  if (!fs::is_directory(status)) return path + " is not a folder";
  return {};
}

}  // namespace

std::string OwnFolderProblem(const std::string& top, const std::string& folder, bool make) {
  const fs::path top_path = fs::u8path(top);
  const fs::path relative = fs::u8path(folder).lexically_relative(top_path);
  if (relative.empty() || *relative.begin() == "..") {
    return "the folder " + folder + " is not below " + top;
  }
  fs::path path = top_path;
  std::error_code failure;
  // `failure` is not read: if the folder could not be made, FolderProblem finds that out and words
  // it.
  if (make) fs::create_directories(path, failure);
  // A link whose target is gone still counts as existing here, so it is reported and not taken for
  // a missing folder.
  if (!make && !fs::exists(fs::symlink_status(path, failure))) return {};
  std::string problem = FolderProblem(path);
  for (const fs::path& name : relative) {
    if (!problem.empty()) return problem;
    if (name == ".") continue;
    path /= name;
    // Made one level at a time, after the parent has passed, so nothing is made beneath a link
    // found on the way.
    if (make) fs::create_directory(path, failure);
    if (!make && !fs::exists(fs::symlink_status(path, failure))) return {};
    problem = FolderProblem(path);
  }
  return problem;
}

ReadResult ReadOwnFile(const std::string& path, std::uint64_t offset, std::uint64_t length,
                       std::uint64_t limit, std::string* bytes, std::string* error) {
  bytes->clear();
  std::error_code failure;
  // Has to come before the stream is opened, because ifstream follows links.
  const fs::file_status status = fs::symlink_status(fs::u8path(path), failure);
  if (failure) {
    if (error != nullptr) *error = failure.message();
    return ReadResult::kCannotOpen;
  }
  if (fs::is_symlink(status)) return ReadResult::kUntrustedLink;
  if (!fs::is_regular_file(status)) return ReadResult::kNotRegular;
  const std::uintmax_t size = fs::file_size(fs::u8path(path), failure);
  // On failure file_size returns the largest value, which would look too large, so `failure`
  // decides the result first.
  if (failure || size > limit) return failure ? ReadResult::kReadError : ReadResult::kTooLarge;
  if (offset > size) return ReadResult::kReadError;
  std::ifstream in(fs::u8path(path), std::ios::binary);
  bytes->resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, size - offset)));
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  // A read that gets fewer bytes than asked sets the stream's fail state, so a short read is never
  // returned as kRead.
  if (!in) {
    if (error != nullptr) *error = "the file ends early";
    return ReadResult::kReadError;
  }
  return ReadResult::kRead;
}

bool FolderLock::Lock(const std::string& folder, bool exclusive, Wait wait, std::string* error) {
  Unlock();
  busy_ = false;
  const fs::path path = fs::u8path(folder) / kLockFileName;
  // Sharing everything lets rivals open the file too and meet at LockFileEx, where a held lock can
  // be told from a real error. The reparse flag opens a link itself, not its target.
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = path.u8string() + ": cannot be opened";
    return false;
  }
  OVERLAPPED start{};
  const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
                      (wait == Wait::kNot ? LOCKFILE_FAIL_IMMEDIATELY : 0);
  // Locks one byte at offset 0, which works on an empty file too, as a locked range may lie past
  // the end.
  if (!LockFileEx(file, flags, 0, 1, 0, &start)) {
    // The error code is read before any other call can replace it.
    busy_ = GetLastError() == ERROR_LOCK_VIOLATION;
    if (error != nullptr) *error = busy_ ? std::string() : path.u8string() + ": cannot be locked";
    CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

void FolderLock::Unlock() {
  // -1 is also the value of INVALID_HANDLE_VALUE, so it can mark "no lock". Closing the handle
  // releases the lock.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace quillmere
