/*
 * Turns failed set-up calls into exceptions that carry the text of errno, and file status into
 * strings and maps that a test can compare whole. PlantLink builds on OwnedBy and both on Must,
 * while Snapshots builds on Snapshot. Ownership, status and attributes go through the l-variants
 * of the calls, so a link is changed or described itself, not what it points to.
 */
#include "planted_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "scratch_folder.h"

namespace quillmere {

void Must(bool done, const std::string& what) {
  if (!done) throw std::runtime_error(what + ": " + std::strerror(errno));
}

void OwnedBy(const std::string& path, uid_t user) {
  Must(lchown(path.c_str(), user, user) == 0, "lchown " + path);
}

void PlantLink(const std::string& to, const std::string& link, uid_t owner) {
  Must(symlink(to.c_str(), link.c_str()) == 0, "symlink " + link);
  OwnedBy(link, owner);
}

std::string Snapshot(const std::string& path) {
  struct stat info {};
  // Any failure of lstat reads as missing, so a file that vanishes changes the snapshot instead of
  // throwing.
  if (lstat(path.c_str(), &info) != 0) return "missing";
  std::ostringstream text;
  text << "inode " << info.st_ino << " mode " << std::oct << info.st_mode << std::dec << " owner "
       << info.st_uid << ":" << info.st_gid << " links " << info.st_nlink << " modified "
       << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
  if (S_ISLNK(info.st_mode)) {
    text << " -> " << std::filesystem::read_symlink(path).string();
  } else if (S_ISREG(info.st_mode)) {
    text << " bytes " << std::hash<std::string>{}(ReadBytes(path));
  }
  return text.str();
}

std::map<std::string, std::string> Snapshots(const std::string& folder) {
  std::map<std::string, std::string> snapshots;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    snapshots[entry.path().filename().string()] = Snapshot(entry.path().string());
  }
  return snapshots;
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
  return info;
}

std::map<std::string, std::string> Attributes(const std::string& path) {
  std::map<std::string, std::string> attributes;
  char names[4096];
  const ssize_t size = llistxattr(path.c_str(), names, sizeof names);
  // The names lie end to end, each closed by a zero byte: for user.a and user.bc the size is 15
  // and at goes 0, 7, 15. A failed listing gives -1, so the loop never starts.
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::string(names + at).size()) + 1) {
    char value[4096];
    const ssize_t length = lgetxattr(path.c_str(), names + at, value, sizeof value);
    attributes[names + at] = std::string(value, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return attributes;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace quillmere
