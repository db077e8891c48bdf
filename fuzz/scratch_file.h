// One file in a folder of its own, made once per fuzzing process and removed at its end:
// the readers and the writer take paths, so every input goes through a real file.
#pragma once

#include <string>
#include <string_view>

#include "scratch_folder.h"

namespace quillmere {

class ScratchFile {
 public:
  ScratchFile();

  // Replaces the file's content; aborts when it cannot, since nothing can be checked then.
  void Write(std::string_view bytes) const;
  std::string Read() const;
  // Names in the folder other than the file's own, such as a temporary file left behind.
  int Strays() const;

  const std::string& path() const { return path_; }

 private:
  ScratchFolder folder_;
  std::string path_;
};

}  // namespace quillmere
