#include "scratch_file.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>

namespace quillmere {

namespace {

const std::string kName = "input.pch";

// A file system in memory where there is one: every rewrite syncs its file, and a disk
// would make that, not the code under test, the cost of each input.
std::string Root() {
  if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  return std::filesystem::temp_directory_path().string();
}

}  // namespace

ScratchFile::ScratchFile() : folder_(Root()), path_(folder_.File(kName)) {}

void ScratchFile::Write(std::string_view bytes) const {
  try {
    WriteBytes(path_, bytes);
  } catch (const std::exception&) {
    std::abort();
  }
}

std::string ScratchFile::Read() const { return ReadBytes(path_); }

int ScratchFile::Strays() const {
  std::set<std::string> names = folder_.Entries();
  names.erase(kName);
  return static_cast<int>(names.size());
}

}  // namespace quillmere
