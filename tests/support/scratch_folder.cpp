/*
 * Creates and removes a randomly named folder and reads and writes whole files as raw bytes.
 * Setting up throws on failure, while the destructor passes error codes and ignores them, since an
 * exception leaving it would end the program. AwaitLaterChangeTime reads through the library's
 * FileSystem and so compares the change times that the library itself sees.
 */
#include "scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "file_system.h"

namespace quillmere {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings a failed write to light; left to the stream's destructor, it would pass
  // unnoticed. A failed open is caught here as well.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void AwaitLaterChangeTime(const std::string& path) {
  FileSystem& file_system = SystemFileSystem();
  std::string bytes;
  FileIdentity reference;
  if (file_system.ReadFile(path, &bytes, &reference, nullptr) != ReadResult::kRead) {
    throw std::runtime_error("cannot read " + path);
  }
  // Beside `path`, so that both files normally get their times from the same file system.
  const std::string probe = path + ".clock";
  // Rewrites the probe without pause until its change time is later than the reference. `path`
  // itself is only read, which leaves its change time alone.
  for (FileIdentity now; !now.ChangedAfter(reference);) {
    WriteBytes(probe, "tick");
    if (file_system.ReadFile(probe, &bytes, &now, nullptr) != ReadResult::kRead) {
      throw std::runtime_error("cannot read " + probe);
    }
  }
  std::filesystem::remove(probe);
}

ScratchFolder::ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path().string()) {}

ScratchFolder::ScratchFolder(const std::string& root) {
  const std::filesystem::path temporary = root;
  std::random_device random;
  std::error_code error;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::string name = (temporary / ("quillmere-test-" + std::to_string(random()))).string();
    // create_directory returns false for a name that exists, so a folder already there is not
    // taken over, and the loop tries another name.
    if (std::filesystem::create_directory(name, error)) path_ = name;
  }
  if (path_.empty()) throw std::runtime_error("cannot create a folder under " + temporary.string());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken the write bits away; give them back so everything can go.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // is_directory follows links, so without the second test a link would change the permissions
    // of a folder outside this one. The iterator enters a folder after this body has run, so the
    // bits added here let it in.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  // The iterator does not yield the top folder itself, so it gets its bits back separately.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// Lists one level only and throws when the subfolder does not exist.
std::set<std::string> ScratchFolder::Entries(const std::string& subfolder) const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_ + "/" + subfolder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace quillmere
