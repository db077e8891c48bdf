// Rewrites among the things a shared or hostile folder holds: special files, links that
// change, ACLs and extended attributes, hard links, names at the length limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "error_log.h"
#include "failing_file_system.h"
#include "patch.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";

struct Library {
  Library() { WriteBytes(folder.File("template.pch"), ReadBytes(kData + "template_a.pch")); }

  std::string Target(const std::string& name) {
    const std::string path = folder.File(name);
    WriteBytes(path, original);
    return path;
  }

  std::vector<std::string> Run(const std::vector<std::string>& targets,
                               FileSystem* file_system = nullptr) {
    RunOptions options;
    options.file_system = file_system;
    RunLog log;
    RunAssignment({folder.File("template.pch")}, targets, options, log);
    return log.Outcomes();
  }

  ScratchFolder folder;
  const std::string original = ReadBytes(kData + "target.pch");
};

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
  return info;
}

// Every extended attribute of `path` (an ACL is one), by name.
std::map<std::string, std::string> Attributes(const std::string& path) {
  std::map<std::string, std::string> attributes;
  char names[4096];
  const ssize_t size = llistxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::string(names + at).size()) + 1) {
    char value[4096];
    const ssize_t length = lgetxattr(path.c_str(), names + at, value, sizeof value);
    attributes[names + at] = std::string(value, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return attributes;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST(HostileFolderTest, SpecialFilesAreNotPatchesAndNeverBlock) {
  Library library;
  const std::string fifo = library.folder.File("fifo.pch");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
  const std::string large = library.folder.File("large.pch");
  WriteBytes(large, library.original);
  ASSERT_EQ(0, truncate(large.c_str(), kMaxPatchBytes + 1));
  const std::string after = library.Target("after.pch");
  // A FIFO template as well: opening it must not wait for a writer either.
  RunOptions options;
  RunLog log;
  RunAssignment({fifo, library.folder.File("template.pch")},
                {fifo, "/dev/zero", library.folder.path(), large, after}, options, log);
  EXPECT_EQ((std::vector<std::string>{
                "read error " + fifo + ": not a regular file",
                "read error " + fifo + ": not a regular file",
                "read error /dev/zero: not a regular file",
                "read error " + library.folder.path() + ": not a regular file",
                "read error " + large + ": larger than 16 MiB",
                "rewritten " + after,
            }),
            log.Outcomes());
  EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
}

TEST(HostileFolderTest, ALinkRepointedMeanwhileLeavesItsNewFileAlone) {
  Library library;
  const std::string target = library.Target("target.pch");
  const std::string victim = library.Target("victim.pch");
  const std::string link = library.folder.File("link.pch");
  ASSERT_EQ(0, symlink("target.pch", link.c_str()));
  FailingFileSystem file_system;
  file_system.Before(Step::kRewriteRefusal, 1, [&] {
    ASSERT_EQ(0, unlink(link.c_str()));
    ASSERT_EQ(0, symlink("victim.pch", link.c_str()));
  });
  EXPECT_EQ(std::vector<std::string>{"rewritten " + link}, library.Run({link}, &file_system));
  // The file that was read is the one rewritten; the link's new file is not touched.
  EXPECT_NE(library.original, ReadBytes(target));
  EXPECT_EQ(library.original, ReadBytes(victim));
}

TEST(HostileFolderTest, TheFileReplacedByALinkMeanwhileIsNotWrittenThrough) {
  Library library;
  const std::string target = library.Target("target.pch");
  const std::string victim = library.Target("victim.pch");
  FailingFileSystem file_system;
  file_system.Before(Step::kReplace, 1, [&] {
    ASSERT_EQ(0, unlink(target.c_str()));
    ASSERT_EQ(0, symlink("victim.pch", target.c_str()));
  });
  EXPECT_EQ(std::vector<std::string>{"write error " + target +
                                     ": the file changed after it was read"},
            library.Run({target}, &file_system));
  EXPECT_EQ(library.original, ReadBytes(victim));
  EXPECT_EQ(library.original, ReadBytes(target));
}

TEST(HostileFolderTest, AclAndExtendedAttributesAreKeptExactly) {
  Library library;
  const std::string target = library.Target("target.pch");
  const std::string path = "'" + target + "'";
  // The folder's default ACL would give a new file entries the original lacks.
  if (!Shell("setfacl -m u:65534:r--,g::---,m::rw- " + path + " 2>/dev/null") ||
      !Shell("setfattr -n user.origin -v 'from the synthesizer' " + path + " 2>/dev/null") ||
      !Shell("setfacl -d -m u:65534:rwx,g:65534:rwx '" + library.folder.path() + "' 2>/dev/null")) {
    GTEST_SKIP() << "no setfacl/setfattr, or no ACLs and attributes on this file system";
  }
  const std::map<std::string, std::string> before = Attributes(target);
  ASSERT_EQ(1u, before.count("system.posix_acl_access"));
  ASSERT_EQ(1u, before.count("user.origin"));
  const mode_t mode = StatOf(target).st_mode;
  EXPECT_EQ(std::vector<std::string>{"rewritten " + target}, library.Run({target}));
  EXPECT_NE(library.original, ReadBytes(target));
  EXPECT_EQ(before, Attributes(target));
  EXPECT_EQ(mode, StatOf(target).st_mode);
}

TEST(HostileFolderTest, WithoutAnAclTheFolderDefaultAddsNone) {
  Library library;
  const std::string target = library.Target("target.pch");
  ASSERT_EQ(0, chmod(target.c_str(), 0640));
  if (!Shell("setfacl -d -m u:65534:rwx '" + library.folder.path() + "' 2>/dev/null")) {
    GTEST_SKIP() << "no setfacl, or no ACLs on this file system";
  }
  EXPECT_EQ(std::vector<std::string>{"rewritten " + target}, library.Run({target}));
  EXPECT_EQ(0u, Attributes(target).count("system.posix_acl_access"));
  EXPECT_EQ(0640u, StatOf(target).st_mode & 07777);
}

TEST(HostileFolderTest, AFileWithOtherHardLinksIsRefused) {
  Library library;
  const std::string target = library.Target("target.pch");
  const std::string other = library.folder.File("other name.pch");
  ASSERT_EQ(0, link(target.c_str(), other.c_str()));
  EXPECT_EQ(std::vector<std::string>{"write error " + target + ": the file has other hard links"},
            library.Run({target}));
  EXPECT_EQ(StatOf(target).st_ino, StatOf(other).st_ino);
  EXPECT_EQ(library.original, ReadBytes(target));
}

TEST(HostileFolderTest, ANameAtTheLengthLimitIsRewritten) {
  for (const std::size_t length : {237u, 238u, 251u, 255u}) {
    SCOPED_TRACE(length);
    Library library;
    const std::string target = library.Target(std::string(length - 4, 'n') + ".pch");
    EXPECT_EQ(std::vector<std::string>{"rewritten " + target}, library.Run({target}));
    EXPECT_NE(library.original, ReadBytes(target));
    EXPECT_EQ(2u, library.folder.Entries().size()) << "a temporary file is left";
  }
}

TEST(HostileFolderTest, AnUnchangedTargetKeepsItsFileAndTime) {
  Library library;
  const std::string target = library.Target("target.pch");
  const std::string other = library.Target("other.pch");
  ASSERT_EQ(std::vector<std::string>({"rewritten " + target, "rewritten " + other}),
            library.Run({target, other}));
  const struct stat first = StatOf(target);
  EXPECT_EQ(std::vector<std::string>({"unchanged " + target, "unchanged " + other}),
            library.Run({target, other}));
  const struct stat second = StatOf(target);
  EXPECT_EQ(first.st_ino, second.st_ino);
  EXPECT_EQ(first.st_mtim.tv_sec, second.st_mtim.tv_sec);
  EXPECT_EQ(first.st_mtim.tv_nsec, second.st_mtim.tv_nsec);
}

}  // namespace
}  // namespace quillmere
