// Rewrites among the things a shared or hostile folder holds: special files, links that
// change or that other users planted, ACLs and extended attributes, hard links, names at the
// length limit, backups that are not what their names say.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backup.h"
#include "error_log.h"
#include "failing_file_system.h"
#include "patch.h"
#include "run.h"
#include "run_report.h"
#include "planted_files.h"
#include "run_library.h"
#include "scratch_folder.h"
#include "content_digest.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";

// Other users, by number: 65534 is `nobody`; neither needs an entry in the user database.
const std::string kNotABackup =
    "is not a regular file of the patch's owner and group with one link";

bool IsRoot() { return geteuid() == 0; }

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  Must(realpath(path.c_str(), resolved) != nullptr, "realpath " + path);
  return resolved;
}

std::vector<std::string> Outcomes(const std::vector<std::string>& templates,
                                  const std::vector<std::string>& targets,
                                  const RunOptions& options = RunOptions()) {
  RunLog log;
  RunAssignment(templates, targets, options, log);
  return log.Outcomes();
}

RunOptions WithBackups(bool write_targets = true) {
  RunOptions options;
  options.keep_backups = true;
  options.write_targets = write_targets;
  return options;
}

// Rewrites `path` with template_b in a run that keeps its backup beside it.
void BackUp(const std::string& path) {
  Must(Outcomes({kData + "template_b.pch"}, {path}, WithBackups()) ==
           std::vector<std::string>{"rewritten " + path},
       "backing up " + path);
}

// Changes one byte of `path` in place and puts its modification time back exactly, as
// `touch -r` would, so that only its change time tells; returns the bytes it now has.
std::string EditKeepingTheTime(const std::string& path) {
  struct stat before {};
  Must(lstat(path.c_str(), &before) == 0, "lstat " + path);
  AwaitLaterChangeTime(path);
  std::string bytes = ReadBytes(path);
  const std::size_t at = bytes.size() / 2;
  bytes[at] = bytes[at] == 'x' ? 'y' : 'x';
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  Must(fd >= 0, "open " + path);
  const bool written = pwrite(fd, bytes.data() + at, 1, static_cast<off_t>(at)) == 1;
  close(fd);
  Must(written, "pwrite " + path);
  const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  Must(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat " + path);
  struct stat after {};
  Must(lstat(path.c_str(), &after) == 0 && after.st_ino == before.st_ino &&
           after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec,
       "an edit that keeps the size and the time of " + path);
  return bytes;
}

// Another program's save: a new file with an older date renamed over `path`.
void SaveWithAnOlderDate(const std::string& path) {
  struct stat before {};
  Must(lstat(path.c_str(), &before) == 0, "lstat " + path);
  AwaitLaterChangeTime(path);
  const std::string saved = path + ".saved";
  WriteBytes(saved, ReadBytes(path) + "; saved");
  const timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec - 3600, 0}};
  Must(utimensat(AT_FDCWD, saved.c_str(), times, 0) == 0, "utimensat " + saved);
  Must(rename(saved.c_str(), path.c_str()) == 0, "rename " + saved);
}

TEST(HostileFolderTest, SpecialFilesAreNotPatchesAndNeverBlock) {
  Library library;
  const std::string fifo = library.folder.File("fifo.pch");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
  const std::string large = library.folder.File("large.pch");
  WriteBytes(large, library.original);
  ASSERT_EQ(0, truncate(large.c_str(), kMaxPatchBytes + 1));
  const std::string after = library.Target("after.pch");
  const std::vector<std::string> targets = {fifo, "/dev/zero", library.folder.path(), large,
                                             after};
  RunOptions options;
  // A FIFO template: opening it must not wait for a writer either, and it ends the run.
  RunLog refused;
  EXPECT_EQ(RunEnd::kTemplateNotValid,
            RunAssignment({fifo, library.folder.File("template.pch")}, targets, options, refused));
  EXPECT_EQ(std::vector<std::string>{"read error " + fifo + ": not a regular file"},
            refused.Outcomes());
  RunLog log;
  RunAssignment({library.folder.File("template.pch")}, targets, options, log);
  EXPECT_EQ((std::vector<std::string>{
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

// A link is followed only when its owner could have made the change it makes: it is the
// running user's, root's, or that of the file it names. So a link another user planted in a
// folder they may write never leads root's run to a file of someone else, at any step.
TEST(HostileFolderTest, ALinkIsFollowedOnlyForItsOwnerRootOrTheFilesOwner) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to make links of other users";
  enum class Way { kLinkToFile, kLinkToFolder, kRootsLinkToIt };
  const struct {
    const char* name;
    Way way;
    uid_t link_owner;
    uid_t file_owner;
    bool followed;
  } kCases[] = {
      {"another user's link to root's patch", Way::kLinkToFile, kOtherUser, 0, false},
      {"another user's link to a third user's patch", Way::kLinkToFile, kOtherUser, kThirdUser,
       false},
      {"another user's link to root's folder", Way::kLinkToFolder, kOtherUser, 0, false},
      {"root's link to another user's link", Way::kRootsLinkToIt, kOtherUser, 0, false},
      {"root's link to another user's patch", Way::kLinkToFile, 0, kOtherUser, true},
      {"a user's link to that user's own patch", Way::kLinkToFile, kOtherUser, kOtherUser, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Library library;
    // The patch, with the backup of an earlier run, lies in a folder that only root enters.
    const std::string outside = library.folder.File("outside");
    Must(mkdir(outside.c_str(), 0700) == 0, "mkdir " + outside);
    const std::string secret = RealPath(outside) + "/secret.pch";
    WriteBytes(secret, library.original);
    BackUp(secret);
    OwnedBy(secret, test.file_owner);
    OwnedBy(BackupPath(secret), test.file_owner);
    const std::string tree = library.folder.File("tree");
    Must(mkdir(tree.c_str(), 0777) == 0 && chmod(tree.c_str(), 0777) == 0, "mkdir " + tree);
    std::string path = tree + "/link.pch";
    switch (test.way) {
      case Way::kLinkToFile:
        PlantLink(secret, path, test.link_owner);
        break;
      case Way::kLinkToFolder:
        PlantLink(outside, tree + "/folder", test.link_owner);
        path = tree + "/folder/secret.pch";
        break;
      case Way::kRootsLinkToIt:
        PlantLink(secret, tree + "/planted.pch", test.link_owner);
        PlantLink("planted.pch", path, 0);
        break;
    }
    const std::map<std::string, std::string> before = Snapshots(outside);
    const std::string refused = "read error " + path + ": a link owned by another user";

    std::string bytes;
    EXPECT_EQ(test.followed ? ReadResult::kRead : ReadResult::kUntrustedLink,
              SystemFileSystem().ReadFile(path, &bytes, nullptr, nullptr));
    std::string file;
    EXPECT_EQ(test.followed ? ReadResult::kRead : ReadResult::kUntrustedLink,
              SystemFileSystem().ResolveLinks(path, &file, nullptr));
    if (test.followed) {
      EXPECT_EQ(secret, file);
    }
    // As a template, then as a target of a run that keeps backups.
    EXPECT_EQ(test.followed ? std::vector<std::string>{} : std::vector<std::string>{refused},
              Outcomes({path}, {}));
    EXPECT_EQ(std::vector<std::string>{test.followed ? "rewritten " + path + ", earlier backup kept"
                                                     : refused},
              Outcomes({library.folder.File("template.pch")}, {path}, WithBackups()));
    std::string reason;
    EXPECT_EQ(test.followed, RestoreBackup(SystemFileSystem(), path, false, {}, &reason)) << reason;
    if (test.followed) {
      EXPECT_EQ(library.original, ReadBytes(secret));
      EXPECT_EQ(std::set<std::string>{"secret.pch"}, library.folder.Entries("outside"));
    } else {
      EXPECT_EQ("a link owned by another user", reason);
      EXPECT_EQ(before, Snapshots(outside));
      // Named without the link, the backup goes back: only the link stopped it.
      EXPECT_TRUE(RestoreBackup(SystemFileSystem(), secret, false, {}, &reason)) << reason;
    }
  }
}

// Another user flips her link, as fast as she can, between her own patch and a third user's
// (or between folders of each): whatever the link named when it was judged is what a read by
// root reaches, so the third user's patch is never read for a rewrite.
TEST(HostileFolderTest, ALinkFlippedMeanwhileIsFollowedAsItWasJudged) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to make links and files of other users";
  const struct {
    const char* name;
    bool to_folders;
  } kCases[] = {
      {"a link flipped between two patches", false},
      {"a link flipped between two folders", true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Library library;
    const std::string hers = library.folder.File("hers");
    const std::string theirs = library.folder.File("theirs");
    for (const auto& [folder, owner] :
         {std::pair{hers, kOtherUser}, std::pair{theirs, kThirdUser}}) {
      Must(mkdir(folder.c_str(), 0700) == 0, "mkdir " + folder);
      WriteBytes(folder + "/patch.pch", folder == hers ? library.original : "the third user's");
      OwnedBy(folder + "/patch.pch", owner);
      OwnedBy(folder, owner);
    }
    const std::string tree = library.folder.File("tree");
    Must(mkdir(tree.c_str(), 0777) == 0 && chmod(tree.c_str(), 0777) == 0, "mkdir " + tree);
    const std::string link = tree + (test.to_folders ? "/folder" : "/link.pch");
    const std::string path = test.to_folders ? link + "/patch.pch" : link;
    const std::string to_hers = test.to_folders ? hers : hers + "/patch.pch";
    const std::string to_theirs = test.to_folders ? theirs : theirs + "/patch.pch";
    PlantLink(to_hers, link, kOtherUser);

    const std::string owner = std::to_string(kOtherUser);
    const char* words[] = {QUILLMERE_LINK_FLIPPER, link.c_str(),      owner.c_str(), "1",
                           to_hers.c_str(),        to_theirs.c_str(), nullptr};
    pid_t flipper = 0;
    ASSERT_EQ(
        0, posix_spawn(&flipper, words[0], nullptr, nullptr, const_cast<char**>(words), environ));
    std::set<std::string> seen;
    int status = 0;
    while (waitpid(flipper, &status, WNOHANG) == 0) {
      ReadTarget target;
      std::string reason;
      if (!ReadForRewrite(SystemFileSystem(), path, &target, &reason)) {
        seen.insert(reason);
      } else if (target.file == RealPath(hers) + "/patch.pch" && target.bytes == library.original) {
        seen.insert("hers");
      } else {
        seen.insert("read " + target.file);
      }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the flipper failed";
    EXPECT_EQ((std::set<std::string>{"hers", "a link owned by another user"}), seen);
    EXPECT_EQ("the third user's", ReadBytes(theirs + "/patch.pch"));
  }
}

// The target's folder is swapped for a link to another folder once the run has opened it:
// the steps after that take the folder opened, so nothing is made or removed in the other
// folder and the attributes of the file there are not copied onto the new one.
TEST(HostileFolderTest, AFolderSwappedForALinkMeanwhileIsNotEntered) {
  const struct {
    const char* name;
    Step swapped;  // just before this step, and back just before `back` or after the run
    Step back;
    Step failing;  // none, or a step that fails, so that the new file is removed
  } kCases[] = {
      {"while the attributes are copied", Step::kCopyAttributes, Step::kClose, Step::kNone},
      {"while the new file is named", Step::kClose, Step::kReplace, Step::kNone},
      {"while a new file that failed is removed", Step::kReplace, Step::kNone, Step::kReplace},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Library library;
    const std::string mine = library.folder.File("mine");
    const std::string theirs = library.folder.File("theirs");
    Must(mkdir(mine.c_str(), 0755) == 0 && mkdir(theirs.c_str(), 0755) == 0, "mkdir");
    const std::string target = mine + "/patch.pch";
    WriteBytes(target, library.original);
    WriteBytes(theirs + "/patch.pch", library.original);
    if (setxattr(target.c_str(), "user.origin", "mine", 4, 0) != 0 ||
        setxattr((theirs + "/patch.pch").c_str(), "user.secret", "theirs", 6, 0) != 0) {
      GTEST_SKIP() << "no user attributes on this file system";
    }
    const std::map<std::string, std::string> attributes = Attributes(target);
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> during;
    FailingFileSystem file_system(test.failing);
    file_system.Before(test.swapped, 1, [&] {
      Must(rename(mine.c_str(), (mine + ".away").c_str()) == 0, "rename " + mine);
      Must(symlink("theirs", mine.c_str()) == 0, "symlink " + mine);
      // The other folder has a file of the new file's name, once that has one.
      const std::string named = file_system.temporary_path();
      if (!named.empty()) WriteBytes(theirs + named.substr(named.rfind('/')), "theirs");
      before = Snapshots(theirs);
    });
    const auto swap_back = [&] {
      during = Snapshots(theirs);
      Must(unlink(mine.c_str()) == 0, "unlink " + mine);
      Must(rename((mine + ".away").c_str(), mine.c_str()) == 0, "rename back " + mine);
    };
    if (test.back != Step::kNone) file_system.Before(test.back, 1, swap_back);
    const std::vector<std::string> outcomes = library.Run({target}, &file_system);
    if (test.back == Step::kNone) swap_back();
    const bool rewritten = test.failing == Step::kNone;
    EXPECT_EQ(std::vector<std::string>{rewritten ? "rewritten " + target
                                                 : "write error " + target +
                                                       ": the new file cannot take the old "
                                                       "one's place: Input/output error"},
              outcomes);
    EXPECT_EQ(before, during);
    EXPECT_EQ(rewritten, library.original != ReadBytes(target));
    EXPECT_EQ(attributes, Attributes(target));
    EXPECT_EQ(std::set<std::string>{"patch.pch"}, library.folder.Entries("mine"));
  }
}

// In a shared folder anyone may add a name beside another user's patch. Restore puts back
// only a backup proper, forced or not, and changes nothing when there is none.
TEST(HostileFolderTest, RestoreTakesOnlyABackupProper) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to make files of other users";
  enum class Backup { kPlanted, kLink, kSecondLink };
  const struct {
    const char* name;
    uid_t patch_owner;
    Backup backup;
  } kCases[] = {
      {"another user's file beside root's patch", 0, Backup::kPlanted},
      {"another user's file beside a third user's patch", kThirdUser, Backup::kPlanted},
      {"a link to a backup", 0, Backup::kLink},
      {"a backup with a second hard link", 0, Backup::kSecondLink},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Library library;
    Must(chmod(library.folder.path().c_str(), 01777) == 0, "chmod " + library.folder.path());
    const std::string patch = library.Target("victim.pch");
    OwnedBy(patch, test.patch_owner);
    BackUp(patch);
    const std::string backup = BackupPath(patch);
    switch (test.backup) {
      case Backup::kPlanted:
        Must(unlink(backup.c_str()) == 0, "unlink " + backup);
        WriteBytes(backup, library.original);
        Must(chmod(backup.c_str(), 0666) == 0, "chmod " + backup);
        OwnedBy(backup, kOtherUser);
        break;
      case Backup::kLink:
        Must(rename(backup.c_str(), library.folder.File("kept").c_str()) == 0, "rename");
        Must(symlink("kept", backup.c_str()) == 0, "symlink " + backup);
        break;
      case Backup::kSecondLink:
        Must(link(backup.c_str(), library.folder.File("second name").c_str()) == 0, "link");
        break;
    }
    const std::map<std::string, std::string> before = Snapshots(library.folder.path());
    for (const bool force : {false, true}) {
      SCOPED_TRACE(force ? "forced" : "not forced");
      std::string reason;
      EXPECT_FALSE(RestoreBackup(SystemFileSystem(), patch, force, {}, &reason));
      EXPECT_EQ("the backup " + kNotABackup, reason);
      EXPECT_EQ(before, Snapshots(library.folder.path()));
    }
  }
}

// Any change after the backup is someone's work, whatever date it carries.
TEST(HostileFolderTest, RestoreSeesLaterWorkWhateverItsDate) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> work;
  } kCases[] = {
      {"edited in place, its modification time put back",
       [](const std::string& path) { EditKeepingTheTime(path); }},
      {"saved over by another program, with an older date", SaveWithAnOlderDate},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Library library;
    const std::string patch = library.Target("target.pch");
    BackUp(patch);
    const std::string backup = Snapshot(BackupPath(patch));
    AwaitLaterChangeTime(BackupPath(patch));
    test.work(patch);
    const std::string worked = Snapshot(patch);
    std::string reason;
    EXPECT_FALSE(RestoreBackup(SystemFileSystem(), patch, false, {}, &reason));
    EXPECT_EQ("the file was changed after its backup was made", reason);
    EXPECT_EQ(worked, Snapshot(patch));
    EXPECT_EQ(backup, Snapshot(BackupPath(patch)));
    EXPECT_TRUE(RestoreBackup(SystemFileSystem(), patch, true, {}, &reason)) << reason;
    EXPECT_EQ(library.original, ReadBytes(patch));
    EXPECT_EQ((std::set<std::string>{"template.pch", "target.pch"}), library.folder.Entries());
  }
}

// The record of what a run wrote is kept on its backup itself: never through a link at the
// backup's name, never on another file that took the name, and a FIFO there never waits.
TEST(HostileFolderTest, TheRecordOfARunIsKeptOnlyOnTheBackupItself) {
  Library library;
  const std::string patch = library.Target("target.pch");
  BackUp(patch);
  const std::string backup = BackupPath(patch);
  FileSystem& file_system = SystemFileSystem();
  std::string digest;
  ASSERT_EQ(WrittenRecord::kFound, file_system.ReadWrittenDigest(backup, &digest, nullptr));
  EXPECT_EQ(ContentDigest(ReadBytes(patch)), digest);
  FileIdentity made;
  ASSERT_TRUE(file_system.IdentifyPath(backup, &made, nullptr));
  const std::string kept = library.folder.File("kept");
  Must(rename(backup.c_str(), kept.c_str()) == 0, "rename " + backup);
  const auto attribute_of = [](const std::string& file) {
    std::string value(128, '\0');
    const ssize_t got =
        lgetxattr(file.c_str(), "user.quillmere.written", value.data(), value.size());
    value.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return value;
  };
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* why;     // after the backup's name, why the record is not kept there
    WrittenRecord read;  // what reading the record there finds
  } kCases[] = {
      {"a link to the backup", [&] { Must(symlink("kept", backup.c_str()) == 0, "symlink"); },
       ": a link", WrittenRecord::kFailed},
      {"another file", [&] { WriteBytes(backup, ReadBytes(kept)); },
       ": another file took the backup's name", WrittenRecord::kNone},
      {"a FIFO", [&] { Must(mkfifo(backup.c_str(), 0644) == 0, "mkfifo"); }, ": not a regular file",
       WrittenRecord::kFailed},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    test.plant();
    std::string error;
    EXPECT_FALSE(file_system.KeepWrittenDigest(backup, made, ContentDigest("forged"), &error));
    EXPECT_EQ(backup + test.why, error);
    EXPECT_EQ(digest, attribute_of(kept));
    EXPECT_EQ("", attribute_of(backup));
    std::string found;
    EXPECT_EQ(test.read, file_system.ReadWrittenDigest(backup, &found, &error));
    Must(unlink(backup.c_str()) == 0, "unlink " + backup);
  }
}

// Another program edits the target in place after it was read and puts the old modification
// time back: the edit shows in the change time, at the last check and at the rename alike.
TEST(HostileFolderTest, AnEditThatPutsTheTimeBackIsSeen) {
  for (const Step step : {Step::kRewriteRefusal, Step::kReplace}) {
    SCOPED_TRACE(step == Step::kReplace ? "just before the rename" : "just before the check");
    Library library;
    const std::string target = library.Target("target.pch");
    FailingFileSystem file_system;
    std::string edited;
    file_system.Before(step, 1, [&] { edited = EditKeepingTheTime(target); });
    EXPECT_EQ(
        std::vector<std::string>{"write error " + target + ": the file changed after it was read"},
        library.Run({target}, &file_system));
    EXPECT_NE(library.original, edited);
    EXPECT_EQ(edited, ReadBytes(target));
    EXPECT_EQ(2u, library.folder.Entries().size()) << "a temporary file is left";
  }
}

// What a run that keeps backups finds at a target's backup name, and a file reached twice: a
// dry run reports each exactly as the run that writes then does, and changes nothing. An
// earlier backup, or anything else at its name, is never replaced.
TEST(HostileFolderTest, ADryRunForeseesWhatTheRunDoes) {
  struct Case {
    std::vector<std::string> targets;
    std::vector<std::string> outcomes;  // of both runs
    std::vector<std::string> kept;      // left exactly as they are by both runs
    bool rewritten = true;              // the first target, by the run that writes
    std::string backup;                 // the name its old content gets, if any new
  };
  const auto not_a_backup = [](const std::string& target) {
    return ": " + BackupPath(target) + " " + kNotABackup;
  };
  const struct {
    const char* name;
    bool needs_root;
    bool keep_backups;
    std::function<Case(Library&)> lay_out;
  } kCases[] = {
      {"an earlier backup", false, true,
       [](Library& library) {
         const std::string target = library.Target("target.pch");
         WriteBytes(BackupPath(target), "an earlier backup");
         return Case{{target},
                     {"rewritten " + target + ", earlier backup kept"},
                     {BackupPath(target)},
                     true,
                     ""};
       }},
      {"a folder at the backup's name", false, true,
       [&](Library& library) {
         const std::string target = library.Target("target.pch");
         Must(mkdir(BackupPath(target).c_str(), 0755) == 0, "mkdir");
         return Case{{target},
                     {"rewritten " + target + ", earlier backup kept" + not_a_backup(target)},
                     {BackupPath(target)},
                     true,
                     ""};
       }},
      {"another user's file at the backup's name in a shared folder", true, true,
       [&](Library& library) {
         Must(chmod(library.folder.path().c_str(), 01777) == 0, "chmod");
         const std::string target = library.Target("target.pch");
         WriteBytes(BackupPath(target), library.original);
         Must(chmod(BackupPath(target).c_str(), 0666) == 0, "chmod");
         OwnedBy(BackupPath(target), kOtherUser);
         return Case{{target},
                     {"rewritten " + target + ", earlier backup kept" + not_a_backup(target)},
                     {BackupPath(target)},
                     true,
                     ""};
       }},
      {"a link at the backup's name", false, true,
       [&](Library& library) {
         const std::string target = library.Target("target.pch");
         const std::string elsewhere = library.Target("elsewhere");
         Must(symlink("elsewhere", BackupPath(target).c_str()) == 0, "symlink");
         return Case{{target},
                     {"rewritten " + target + ", earlier backup kept" + not_a_backup(target)},
                     {BackupPath(target), elsewhere},
                     true,
                     ""};
       }},
      {"a backup with a second hard link", false, true,
       [&](Library& library) {
         const std::string target = library.Target("target.pch");
         const std::string second = library.folder.File("second name");
         WriteBytes(BackupPath(target), library.original);
         Must(link(BackupPath(target).c_str(), second.c_str()) == 0, "link");
         return Case{{target},
                     {"rewritten " + target + ", earlier backup kept" + not_a_backup(target)},
                     {BackupPath(target), second},
                     true,
                     ""};
       }},
      {"a name with no room for the backup's", false, true,
       [](Library& library) {
         const std::string target = library.Target(std::string(251, 'n') + ".pch");
         return Case{
             {target},
             {"write error " + target + ": no backup can be kept beside it: File name too long"},
             {target},
             false,
             ""};
       }},
      {"one file twice", false, false,
       [](Library& library) {
         const std::string target = library.Target("target.pch");
         return Case{
             {target, target}, {"rewritten " + target, "unchanged " + target}, {}, true, ""};
       }},
      {"one file by its name and by a link, with backups", false, true,
       [](Library& library) {
         const std::string target = library.Target("target.pch");
         const std::string link = library.folder.File("link.pch");
         Must(symlink("target.pch", link.c_str()) == 0, "symlink");
         return Case{{target, link},
                     {"rewritten " + target, "unchanged " + link},
                     {link},
                     true,
                     "target.pch~"};
       }},
  };
  bool skipped = false;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    if (test.needs_root && !IsRoot()) {
      skipped = true;
      continue;
    }
    Library library;
    const Case laid_out = test.lay_out(library);
    const std::string template_path = library.folder.File("template.pch");
    RunOptions options;
    options.keep_backups = test.keep_backups;
    options.write_targets = false;
    const std::map<std::string, std::string> before = Snapshots(library.folder.path());
    EXPECT_EQ(laid_out.outcomes, Outcomes({template_path}, laid_out.targets, options));
    EXPECT_EQ(before, Snapshots(library.folder.path())) << "the dry run changed something";

    options.write_targets = true;
    EXPECT_EQ(laid_out.outcomes, Outcomes({template_path}, laid_out.targets, options));
    for (const std::string& path : laid_out.kept) {
      EXPECT_EQ(before.at(std::filesystem::path(path).filename().string()), Snapshot(path)) << path;
    }
    EXPECT_EQ(laid_out.rewritten, ReadBytes(laid_out.targets.front()) != library.original);
    // No temporary file, and no backup but the one made.
    std::set<std::string> names;
    for (const auto& [name, snapshot] : before) names.insert(name);
    if (!laid_out.backup.empty()) {
      names.insert(laid_out.backup);
      EXPECT_EQ(library.original, ReadBytes(library.folder.File(laid_out.backup)));
    }
    EXPECT_EQ(names, library.folder.Entries());
  }
  if (skipped) GTEST_SKIP() << "the rows that need root to make another user's files were left out";
}

// The backup of a target reached through a link lies beside the file that the link names,
// and the report says so.
TEST(HostileFolderTest, TheReportNamesTheBackupWhereItIs) {
  for (const bool dry_run : {true, false}) {
    SCOPED_TRACE(dry_run ? "dry run" : "real run");
    Library library;
    const std::string links = library.folder.File("links");
    const std::string real = library.folder.File("real");
    Must(mkdir(links.c_str(), 0755) == 0 && mkdir(real.c_str(), 0755) == 0, "mkdir");
    WriteBytes(real + "/r.pch", library.original);
    const std::string link = links + "/l.pch";
    Must(symlink("../real/r.pch", link.c_str()) == 0, "symlink " + link);
    const RunOptions options = WithBackups(!dry_run);
    RunLog log;
    RunReport report(log, options);
    RunAssignment({library.folder.File("template.pch")}, {link}, options, report);
    EXPECT_EQ(std::vector<std::string>{"rewritten " + link}, log.Outcomes());
    const std::string backup = RealPath(real) + "/r.pch~";
    const std::string line =
        (dry_run ? "  backup would be kept as " : "  backup kept as ") + backup;
    std::istringstream text(report.text());
    std::vector<std::string> lines;
    for (std::string next; std::getline(text, next);) lines.push_back(next);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << report.text();
    EXPECT_EQ(std::string::npos, report.text().find("l.pch~")) << report.text();
    EXPECT_EQ(std::set<std::string>{"l.pch"}, library.folder.Entries("links"));
    if (dry_run) {
      EXPECT_FALSE(std::filesystem::exists(backup));
    } else {
      EXPECT_EQ(library.original, ReadBytes(backup));
    }
  }
}

// A run stopped between linking the backup and the rename (on a file system without the
// exchange) leaves the backup as the target's second name. That name is the file itself:
// the target is rewritten, and restoring it only takes the name away.
TEST(HostileFolderTest, ABackupLeftAsTheTargetsSecondNameIsTakenForWhatItIs) {
  for (const bool keep_backups : {false, true}) {
    SCOPED_TRACE(keep_backups ? "keeping backups" : "without backups");
    Library library;
    const std::string target = library.Target("target.pch");
    Must(link(target.c_str(), BackupPath(target).c_str()) == 0, "link");
    const ino_t inode = StatOf(target).st_ino;
    RunOptions options;
    options.keep_backups = keep_backups;
    EXPECT_EQ(std::vector<std::string>{"rewritten " + target +
                                       (keep_backups ? ", earlier backup kept" : "")},
              Outcomes({library.folder.File("template.pch")}, {target}, options));
    EXPECT_NE(library.original, ReadBytes(target));
    EXPECT_EQ(library.original, ReadBytes(BackupPath(target)));
    EXPECT_EQ(inode, StatOf(BackupPath(target)).st_ino);
    EXPECT_EQ(1u, StatOf(target).st_nlink);
    EXPECT_EQ(1u, StatOf(BackupPath(target)).st_nlink);
    EXPECT_EQ(3u, library.folder.Entries().size()) << "a temporary file is left";
  }
  Library library;
  const std::string target = library.Target("target.pch");
  Must(link(target.c_str(), BackupPath(target).c_str()) == 0, "link");
  const ino_t inode = StatOf(target).st_ino;
  std::string reason;
  ASSERT_TRUE(RestoreBackup(SystemFileSystem(), target, false, {}, &reason)) << reason;
  EXPECT_EQ(library.original, ReadBytes(target));
  EXPECT_EQ(inode, StatOf(target).st_ino);
  EXPECT_EQ(1u, StatOf(target).st_nlink);
  EXPECT_EQ((std::set<std::string>{"template.pch", "target.pch"}), library.folder.Entries());
}

// A link to a FIFO or a device, as template or target, is refused without the file it names
// ever being opened: an open could wait for a writer, or act (a terminal's does).
TEST(HostileFolderTest, ALinkToASpecialFileIsNeverOpened) {
  const struct {
    const char* name;
    mode_t type;
    dev_t device;
  } kCases[] = {
      {"a FIFO", S_IFIFO, 0},
      {"a terminal", S_IFCHR, makedev(5, 0)},                      // what /dev/tty is
      {"a device that opens for anyone", S_IFCHR, makedev(1, 3)},  // what /dev/null is
  };
  bool skipped = false;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Library library;
    const std::string special = library.folder.File("special");
    if (mknod(special.c_str(), test.type | 0666, test.device) != 0) {
      skipped = true;  // a device needs root, and a file system that takes one
      continue;
    }
    const std::string link = library.folder.File("link.pch");
    Must(symlink("special", link.c_str()) == 0, "symlink " + link);
    const std::string after = library.Target("after.pch");
    // Every open of the special file is an event here; telling its type is none.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    Must(watch >= 0 && inotify_add_watch(watch, special.c_str(), IN_OPEN) >= 0, "inotify");
    EXPECT_EQ(std::vector<std::string>{"read error " + link + ": not a regular file"},
              Outcomes({link, library.folder.File("template.pch")}, {link, after}));
    EXPECT_EQ((std::vector<std::string>{
                  "read error " + link + ": not a regular file",
                  "rewritten " + after,
              }),
              Outcomes({library.folder.File("template.pch")}, {link, after}));
    std::string bytes;
    EXPECT_EQ(ReadResult::kNotRegular, SystemFileSystem().ReadFile(link, &bytes, nullptr, nullptr));
    char events[4096];
    const ssize_t got = read(watch, events, sizeof events);
    const int error = errno;
    close(watch);
    EXPECT_EQ(-1, got) << "the special file was opened";
    EXPECT_EQ(EAGAIN, error);
  }
  if (skipped) GTEST_SKIP() << "no device can be made here";
}

}  // namespace
}  // namespace quillmere
