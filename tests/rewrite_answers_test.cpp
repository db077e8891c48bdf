// What a rewrite takes from its read and from the folder's answers instead of asking again:
// the file's mode and attributes come out exact whatever the process's mask and the folder
// pass on, a folder's answers last one batch, and a path given relative to the working
// folder is resolved as the read found it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backup.h"
#include "error_log.h"
#include "failing_file_system.h"
#include "file_system.h"
#include "planted_files.h"
#include "run_library.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";

std::vector<std::string> AllRewritten(const std::vector<std::string>& targets) {
  std::vector<std::string> outcomes;
  for (const std::string& target : targets) outcomes.push_back("rewritten " + target);
  return outcomes;
}

// Sets the process's mask for new files while it lives.
class Mask {
 public:
  explicit Mask(mode_t mask) : before_(umask(mask)) {}
  Mask(const Mask&) = delete;
  Mask& operator=(const Mask&) = delete;
  ~Mask() { umask(before_); }

 private:
  mode_t before_;
};

TEST(RewriteAnswersTest, EveryModeIsKeptExactlyWhateverTheMask) {
  const struct {
    mode_t mode;
    mode_t mask;
  } kCases[] = {
      {0644, 022}, {0600, 022}, {0444, 022}, {0640, 077}, {0666, 022},
      {0755, 0},   {0700, 0777}, {04755, 022}, {02750, 022}, {01644, 022},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", mask " + std::to_string(c.mask));
    // Only root rewrites a file without its owner's write bit; anyone else is refused.
    if ((c.mode & S_IWUSR) == 0 && geteuid() != 0) continue;
    Library library;
    const std::vector<std::string> targets = library.ThreeTargets();
    for (const std::string& target : targets) ASSERT_EQ(0, chmod(target.c_str(), c.mode));
    const struct stat before = StatOf(targets[0]);
    {
      const Mask mask(c.mask);
      EXPECT_EQ(AllRewritten(targets), library.Run(targets));
    }
    for (const std::string& target : targets) {
      const struct stat after = StatOf(target);
      EXPECT_EQ(c.mode, after.st_mode & 07777) << target;
      EXPECT_EQ(before.st_uid, after.st_uid) << target;
      EXPECT_EQ(before.st_gid, after.st_gid) << target;
      EXPECT_NE(library.original, ReadBytes(target)) << target;
    }
  }
}

// Every new file of a batch in a folder with a default ACL is given that ACL, which a file
// that had none must not keep, and a file with one of its own keeps its own exactly.
TEST(RewriteAnswersTest, AFolderDefaultAclIsTakenFromEveryNewFileOfABatch) {
  Library library;
  const std::string own = library.Target("own.pch");
  const std::string plain = library.Target("plain.pch");
  const std::string other = library.Target("other.pch");
  if (!Shell("setfacl -m u:65534:r--,m::rw- '" + own + "' 2>/dev/null") ||
      !Shell("setfattr -n user.origin -v 'from the synthesizer' '" + own + "' 2>/dev/null") ||
      !Shell("setfacl -d -m u:65534:rwx '" + library.folder.path() + "' 2>/dev/null")) {
    GTEST_SKIP() << "no setfacl/setfattr, or no ACLs and attributes on this file system";
  }
  const std::map<std::string, std::string> own_before = Attributes(own);
  ASSERT_EQ(1u, own_before.count("system.posix_acl_access"));
  EXPECT_EQ((std::vector<std::string>{"rewritten " + plain, "rewritten " + own,
                                      "rewritten " + other}),
            library.Run({plain, own, other}));
  EXPECT_EQ(own_before, Attributes(own));
  EXPECT_TRUE(Attributes(plain).empty());
  EXPECT_TRUE(Attributes(other).empty());
}

// The folder's answers are asked again for each batch: a default ACL the folder gains after
// the first batch is taken from the next batch's new files too.
TEST(RewriteAnswersTest, AFolderIsAskedAgainForEachBatch) {
  Library library;
  const std::vector<std::string> targets = library.ThreeTargets();
  if (!Shell("setfacl -m u:65534:r-- '" + library.folder.File("template.pch") + "' 2>/dev/null")) {
    GTEST_SKIP() << "no setfacl, or no ACLs on this file system";
  }
  FailingFileSystem file_system;
  bool gained = false;
  file_system.Before(Step::kCreateTemporary, 2, [&] {
    gained = Shell("setfacl -d -m u:65534:rwx '" + library.folder.path() + "'");
  });
  EXPECT_EQ(AllRewritten(targets), library.Run(targets, &file_system, 1));
  ASSERT_TRUE(gained);
  for (const std::string& target : targets) {
    EXPECT_TRUE(Attributes(target).empty()) << target;
    EXPECT_NE(library.original, ReadBytes(target)) << target;
  }
}

// Within a batch the folder's first answer stands: a default ACL it loses meanwhile leaves
// nothing to take away from the later new files, which is no failure.
TEST(RewriteAnswersTest, ADefaultAclTheFolderLosesWithinABatchFailsNoFile) {
  Library library;
  const std::vector<std::string> targets = library.ThreeTargets();
  if (!Shell("setfacl -d -m u:65534:rwx '" + library.folder.path() + "' 2>/dev/null")) {
    GTEST_SKIP() << "no setfacl, or no ACLs on this file system";
  }
  FailingFileSystem file_system;
  bool lost = false;
  file_system.Before(Step::kCreateTemporary, 2,
                     [&] { lost = Shell("setfacl -k '" + library.folder.path() + "'"); });
  EXPECT_EQ(AllRewritten(targets), library.Run(targets, &file_system));
  ASSERT_TRUE(lost);
  for (const std::string& target : targets) {
    EXPECT_TRUE(Attributes(target).empty()) << target;
  }
}

// A file that the system lets no one change is refused before anything is written, by the
// run that writes and by the dry run alike.
TEST(RewriteAnswersTest, AnImmutableFileIsRefusedAsNotWritable) {
  Library library;
  const std::string target = library.Target("target.pch");
  if (geteuid() != 0 || !Shell("chattr +i '" + target + "' 2>/dev/null")) {
    GTEST_SKIP() << "needs root and a file system that keeps the immutable flag";
  }
  const std::string refused =
      "write error " + target + ": the file cannot be opened for writing: Operation not permitted";
  const std::vector<std::string> dry_run = library.Run({target}, nullptr, 256, false);
  const std::vector<std::string> run = library.Run({target});
  const bool cleared = Shell("chattr -i '" + target + "'");
  EXPECT_EQ(std::vector<std::string>{refused}, dry_run);
  EXPECT_EQ(std::vector<std::string>{refused}, run);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(library.original, ReadBytes(target));
  EXPECT_EQ((std::set<std::string>{"template.pch", "target.pch"}), library.folder.Entries());
}

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    static_cast<void>(entry);
    ++count;
  }
  return count;
}

// A batch keeps what its reads opened and its new files to its end, to close them together:
// every one of them is closed then, whatever became of its target.
TEST(RewriteAnswersTest, EveryFileABatchKeptOpenIsClosedAtItsEnd) {
  Library library;
  std::vector<std::string> targets;
  for (int i = 0; i < 40; ++i) targets.push_back(library.Target("t" + std::to_string(i) + ".pch"));
  WriteBytes(targets[7], "not a patch");
  const std::size_t before = OpenDescriptors();
  FailingFileSystem copy_fails(Step::kCopyAttributes, 3);
  FailingFileSystem replace_fails(Step::kReplace, 5);
  const struct {
    const char* run;
    FileSystem* file_system;
    std::size_t batch_targets;
    bool write_targets;
  } kRuns[] = {
      {"rewrites, a batch of 16 at a time", nullptr, 16, true},
      {"finds them unchanged", nullptr, 256, true},
      {"fails a copy of attributes", &copy_fails, 256, true},
      {"fails a replace", &replace_fails, 256, true},
      {"writes nothing", nullptr, 256, false},
  };
  for (const auto& run : kRuns) {
    if (run.file_system != nullptr) {
      for (const std::string& target : targets) WriteBytes(target, library.original);
    }
    library.Run(targets, run.file_system, run.batch_targets, run.write_targets);
    EXPECT_EQ(before, OpenDescriptors()) << "a run that " << run.run;
  }
}

// Another file takes the new file's name between its naming and the replace: the target
// stays as it was, and that file keeps the name.
TEST(RewriteAnswersTest, AFileThatTookTheNewFilesNameMeanwhileKeepsIt) {
  Library library;
  const std::string target = library.Target("target.pch");
  FailingFileSystem file_system;
  std::string taken;
  file_system.Before(Step::kReplace, 1, [&] {
    taken = file_system.temporary_path();
    const std::string other = library.folder.File("other");
    WriteBytes(other, "another program's");
    ASSERT_EQ(0, rename(other.c_str(), taken.c_str()));
  });
  const std::vector<std::string> outcomes = library.Run({target}, &file_system);
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(std::vector<std::string>{"write error " + target +
                                     ": another file took the new file's name meanwhile and was "
                                     "kept as " +
                                     taken},
            outcomes);
  EXPECT_EQ(library.original, ReadBytes(target));
  EXPECT_EQ("another program's", ReadBytes(taken));
  EXPECT_EQ(3u, library.folder.Entries().size());
}

// The same for a backup put back: the patch stays as it is, and the backup's name keeps the
// file that took it.
TEST(RewriteAnswersTest, ABackupReplacedWhileItIsPutBackIsLeftAlone) {
  Library library;
  const std::string target = library.Target("target.pch");
  RunOptions options;
  options.keep_backups = true;
  RunLog log;
  RunAssignment({library.folder.File("template.pch")}, {target}, options, log);
  ASSERT_EQ(std::vector<std::string>{"rewritten " + target}, log.Outcomes());
  const std::string rewritten = ReadBytes(target);
  const std::string backup = BackupPath(target);
  FailingFileSystem file_system;
  file_system.Before(Step::kReplace, 1, [&] {
    const std::string other = library.folder.File("other");
    WriteBytes(other, "another program's");
    ASSERT_EQ(0, rename(other.c_str(), backup.c_str()));
  });
  std::string reason;
  EXPECT_FALSE(RestoreBackup(file_system, target, true, {}, &reason));
  EXPECT_EQ("the backup changed while it was put back", reason);
  EXPECT_EQ(rewritten, ReadBytes(target));
  EXPECT_EQ("another program's", ReadBytes(backup));
}

// Runs in `folder` while it lives, then goes back.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) {
    char before[PATH_MAX];
    Must(getcwd(before, sizeof before) != nullptr, "getcwd");
    before_ = before;
    Must(chdir(folder.c_str()) == 0, "chdir " + folder);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder() { static_cast<void>(chdir(before_.c_str())); }

 private:
  std::string before_;
};

TEST(RewriteAnswersTest, ARelativePathIsReadAsTheFileItNamesNow) {
  ScratchFolder folder;
  char resolved[PATH_MAX];
  ASSERT_NE(nullptr, realpath(folder.path().c_str(), resolved));
  const std::string file = std::string(resolved) + "/target.pch";
  WriteBytes(file, "bytes");
  ASSERT_EQ(0, mkdir(folder.File("sub").c_str(), 0755));
  const WorkingFolder working(resolved);
  for (const char* path : {"target.pch", "./target.pch", "sub/../target.pch", "sub/./../target.pch",
                           "./sub//../target.pch"}) {
    SCOPED_TRACE(path);
    ReadTarget target;
    std::string reason;
    ASSERT_TRUE(ReadForRewrite(SystemFileSystem(), path, &target, &reason)) << reason;
    EXPECT_EQ(file, target.file);
    EXPECT_EQ("bytes", target.bytes);
    EXPECT_EQ(StatOf(file).st_ino, target.identity.inode);
  }
}

TEST(WriteAllTest, WritesEveryPieceInOrderPastWhatOneCallTakes) {
  ScratchFolder folder;
  std::vector<std::string> pieces;
  std::string whole;
  for (int i = 0; i < 2500; ++i) {
    pieces.push_back(std::string(static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 26)));
    whole += pieces.back();
  }
  const std::vector<std::string_view> views(pieces.begin(), pieces.end());
  TemporaryFile file;
  std::string error;
  ASSERT_TRUE(SystemFileSystem().CreateNew(folder.File("all"), &file, &error)) << error;
  ASSERT_TRUE(SystemFileSystem().WriteAll(file, views, &error)) << error;
  ASSERT_TRUE(SystemFileSystem().Close(&file, &error)) << error;
  file.Release();
  EXPECT_EQ(whole, ReadBytes(folder.File("all")));
}

}  // namespace
}  // namespace quillmere
