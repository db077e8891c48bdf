// A fresh folder for one test, removed with everything in it at the end, and the few file
// helpers the tests share. Failures to make the folder or write a file throw, which fails
// the test that asked.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace quillmere {

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);
// Returns once a file changed now gets a later change time than `path` has: file systems
// keep change times in steps of a few milliseconds.
void AwaitLaterChangeTime(const std::string& path);

class ScratchFolder {
 public:
  // Under the system's folder for temporary files, or under `root`.
  ScratchFolder();
  explicit ScratchFolder(const std::string& root);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // The names in the folder, hidden ones included: a temporary file left behind shows here.
  std::set<std::string> Entries(const std::string& subfolder = "") const;

 private:
  std::string path_;
};

}  // namespace quillmere
