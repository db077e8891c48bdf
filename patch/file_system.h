// The few file-system steps that reading and rewriting a patch need, behind one interface:
// the system's own form for each platform, and fakes in tests that make any step fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere {

enum class ReadResult { kRead, kCannotOpen, kReadError };

// A new file that is open for writing; `path` names it once it exists.
struct TemporaryFile {
  std::string path;
  std::intptr_t handle = -1;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads the whole file into `bytes`, following links.
  virtual ReadResult ReadFile(const std::string& path, std::string* bytes) = 0;

  // The path of the file that `path` names once every link is followed; false when there is
  // no such file.
  virtual bool ResolveLinks(const std::string& path, std::string* file) = 0;

  // True when the existing `file` can be opened for writing; it is opened without truncating
  // and closed again, so nothing changes.
  virtual bool CanWrite(const std::string& file) = 0;

  // Creates, exclusively and never through a link, a new empty file beside `file` whose name
  // shows which file it belongs to (".NAME.quillmere-XXXXXX").
  virtual bool CreateTemporary(const std::string& file, TemporaryFile* temporary) = 0;
  virtual bool Write(const TemporaryFile& temporary, std::string_view bytes) = 0;
  // Forces the written bytes to the disk.
  virtual bool Sync(const TemporaryFile& temporary) = 0;
  // Gives `temporary` the permission bits of `file`, and its owner where the system allows.
  virtual bool CopyPermissions(const std::string& file, const TemporaryFile& temporary) = 0;
  virtual bool Close(TemporaryFile* temporary) = 0;
  // Atomically puts `from` in the place of `to`.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
};

// The running system's file system. Lives for the whole program.
FileSystem& SystemFileSystem();

// Replaces the content of the existing file `path` (links followed) by `bytes`: written to a
// temporary file beside it, synced, given the original's permissions and renamed over it.
// On any failure the temporary file is removed, `path` is left as it was, and this is false.
[[nodiscard]] bool ReplaceFileContent(FileSystem& file_system, const std::string& path,
                                      std::string_view bytes);

}  // namespace quillmere
