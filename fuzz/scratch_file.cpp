#include "scratch_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quillmere {

namespace {

// A file system in memory where there is one: every rewrite syncs its file, and a disk
// would make that, not the code under test, the cost of each input.
std::string Root() {
  if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  const char* root = std::getenv("TMPDIR");
  return root != nullptr && *root != '\0' ? root : "/tmp";
}

}  // namespace

ScratchFile::ScratchFile() {
  folder_ = Root() + "/quillmere-fuzz-XXXXXX";
  if (mkdtemp(folder_.data()) == nullptr) std::abort();
  path_ = folder_ + "/input.pch";
}

ScratchFile::~ScratchFile() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void ScratchFile::Write(std::string_view bytes) const {
  std::ofstream file(path_, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) std::abort();
}

std::string ScratchFile::Read() const {
  std::ifstream file(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int ScratchFile::Strays() const {
  int strays = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (entry.path() != path_) ++strays;
  }
  return strays;
}

}  // namespace quillmere
