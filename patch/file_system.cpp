#include "file_system.h"

namespace quillmere {

bool ReplaceFileContent(FileSystem& file_system, const std::string& path,
                        std::string_view bytes) {
  std::string file;
  if (!file_system.ResolveLinks(path, &file) || !file_system.CanWrite(file)) return false;
  TemporaryFile temporary;
  if (!file_system.CreateTemporary(file, &temporary)) return false;
  bool written = file_system.Write(temporary, bytes) && file_system.Sync(temporary) &&
                 file_system.CopyPermissions(file, temporary);
  written = file_system.Close(&temporary) && written;
  if (written && file_system.Rename(temporary.path, file)) return true;
  file_system.Remove(temporary.path);
  return false;
}

}  // namespace quillmere
