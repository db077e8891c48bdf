// `quillmere-cli restore` as a user runs it: the built program in a child process, over
// patches that a run with backups rewrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backup.h"
#include "child_process.h"
#include "error_log.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";
const std::string kRestoreError = "Unable to restore the backup of file: ";

// Runs quillmere-cli with `args`.
CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), QUILLMERE_CLI);
  return RunProgram(std::move(args));
}

// A copy of the target fixture at `path`, rewritten by a run that keeps backups; returns
// its bytes from before.
std::string BackedUp(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string original = ReadBytes(kData + "target.pch");
  WriteBytes(path, original);
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.keep_backups = true;
  ErrorLog log;
  RunAssignment({kData + "template_a.pch"}, {path}, options, log);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_NE(original, ReadBytes(path));
  EXPECT_EQ(original, ReadBytes(BackupPath(path)));
  return original;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

constexpr uid_t kNobody = 65534;

// Runs quillmere-cli as another user when this one is root, which reads every folder.
CliResult RunCliUnprivileged(const ScratchFolder& folder, std::vector<std::string> args) {
  if (geteuid() != 0) return RunCli(std::move(args));
  const std::string program = folder.File("quillmere-cli");
  std::filesystem::copy_file(QUILLMERE_CLI, program);
  chmod(folder.path().c_str(), 0755);
  chmod(program.c_str(), 0755);
  std::vector<std::string> words = {
      "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
  words.insert(words.end(), args.begin(), args.end());
  return RunProgram(std::move(words));
}

// Gives `path` and everything below it to that other user, when this one is root, in the
// order the folders list them: a change of owner is no change of content.
void GiveToUnprivileged(const std::string& path) {
  if (geteuid() != 0) return;
  std::vector<std::string> paths = {path};
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      paths.push_back(entry.path().string());
    }
  }
  for (const std::string& name : paths) {
    ASSERT_EQ(0, lchown(name.c_str(), kNobody, kNobody)) << name;
  }
}

TEST(CliRestoreTest, RestoresEachPathAndNamesOneWithoutABackup) {
  ScratchFolder folder;
  const std::string first = folder.File("first.pch");
  const std::string second = folder.File("second.pch");
  const std::string lone = folder.File("lone\n.pch");
  const std::string first_bytes = BackedUp(first);
  const std::string second_bytes = BackedUp(second);
  WriteBytes(lone, "never backed up");

  const CliResult result = RunCli({"restore", first, lone, second});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(kRestoreError + folder.File("lone\\x0A.pch") +
                "\n  the file has no backup beside it\n",
            result.err);
  EXPECT_EQ("Patches restored: 2, failed: 1\n", result.out);
  EXPECT_EQ(first_bytes, ReadBytes(first));
  EXPECT_EQ(second_bytes, ReadBytes(second));
  EXPECT_EQ("never backed up", ReadBytes(lone));
  EXPECT_EQ((std::set<std::string>{"first.pch", "second.pch", "lone\n.pch"}), folder.Entries());
}

TEST(CliRestoreTest, RefusesAPatchChangedAfterItsBackupUnlessForced) {
  ScratchFolder folder;
  const std::string path = folder.File("target.pch");
  const std::string original = BackedUp(path);
  AwaitLaterChangeTime(BackupPath(path));
  WriteBytes(path, "edited by hand");

  const CliResult refused = RunCli({"restore", path});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(kRestoreError + path + "\n  the file was changed after its backup was made\n",
            refused.err);
  EXPECT_EQ("Patches restored: 0, failed: 1\n", refused.out);
  EXPECT_EQ("edited by hand", ReadBytes(path));
  EXPECT_TRUE(Exists(BackupPath(path)));

  const CliResult forced = RunCli({"restore", "--force", path});
  EXPECT_EQ(0, forced.status) << forced.err;
  EXPECT_EQ("", forced.err);
  EXPECT_EQ("Patches restored: 1, failed: 0\n", forced.out);
  EXPECT_EQ(original, ReadBytes(path));
  EXPECT_FALSE(Exists(BackupPath(path)));
}

// Which of a backed-up patch and its backup a change of metadata reaches.
enum class Reach { kBoth, kPatch, kBackup };

// A change of metadata after the run, a user's `chmod -R`, `touch` and the like, given one
// file at a time: it never keeps the backup from going back, while an edit of the content
// made before it always does. The change reaches the files in either order, so that either
// can have the later change time.
void ExpectMetadataNeverBlocks(Reach reach, const std::function<void(const std::string&)>& change) {
  for (const bool edited : {false, true}) {
    for (const bool backup_first : {false, true}) {
      if (reach != Reach::kBoth && backup_first) continue;
      SCOPED_TRACE(std::string(edited ? "after an edit" : "alone") +
                   (backup_first ? ", the backup first" : ""));
      ScratchFolder folder;
      const std::string path = folder.File("target.pch");
      const std::string backup = BackupPath(path);
      const std::string original = BackedUp(path);
      std::string now = ReadBytes(path);
      if (edited) {
        // The same size, at the same modification time: only the bytes tell.
        now[now.size() / 2] = now[now.size() / 2] == 'x' ? 'y' : 'x';
        const auto written_at = std::filesystem::last_write_time(path);
        WriteBytes(path, now);
        std::filesystem::last_write_time(path, written_at);
      }
      std::vector<std::string> files;
      if (reach != Reach::kBackup) files.push_back(path);
      if (reach != Reach::kPatch) files.insert(backup_first ? files.begin() : files.end(), backup);
      for (const std::string& file : files) {
        AwaitLaterChangeTime(path);
        AwaitLaterChangeTime(backup);
        change(file);
      }

      const CliResult result = RunCli({"restore", path});
      if (edited) {
        EXPECT_EQ(1, result.status);
        EXPECT_EQ(kRestoreError + path + "\n  the file was changed after its backup was made\n",
                  result.err);
        EXPECT_EQ("Patches restored: 0, failed: 1\n", result.out);
        EXPECT_EQ(now, ReadBytes(path));
        EXPECT_EQ(original, ReadBytes(backup));
      } else {
        EXPECT_EQ(0, result.status) << result.err;
        EXPECT_EQ("", result.err);
        EXPECT_EQ("Patches restored: 1, failed: 0\n", result.out);
        EXPECT_EQ(original, ReadBytes(path));
        EXPECT_FALSE(Exists(backup));
      }
    }
  }
}

// `touch` sets both times to now.
void Touch(const std::string& file) { ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), nullptr, 0)); }

TEST(CliRestoreTest, ModesAndTimesNeverBlockARestoreAndEditsAlwaysDo) {
  const struct {
    const char* name;
    Reach reach;
    std::function<void(const std::string&)> change;
  } kCases[] = {
      {"chmod -R g+w", Reach::kBoth,
       [](const std::string& file) {
         struct stat info {};
         ASSERT_EQ(0, stat(file.c_str(), &info));
         ASSERT_EQ(0, chmod(file.c_str(), (info.st_mode & 07777) | S_IWGRP));
       }},
      {"touch of the backup", Reach::kBackup, Touch},
      {"touch of the patch", Reach::kPatch, Touch},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ExpectMetadataNeverBlocks(test.reach, test.change);
  }
}

TEST(CliRestoreTest, OwnersNeverBlockARestoreAndEditsAlwaysDo) {
  if (geteuid() != 0) GTEST_SKIP() << "only root gives files to another user";
  ExpectMetadataNeverBlocks(Reach::kBoth, [](const std::string& file) {
    ASSERT_EQ(0, lchown(file.c_str(), kNobody, kNobody)) << file;
  });
}

TEST(CliRestoreTest, AclsNeverBlockARestoreAndEditsAlwaysDo) {
  if (access("/usr/bin/setfacl", X_OK) != 0) GTEST_SKIP() << "no setfacl";
  ExpectMetadataNeverBlocks(Reach::kBoth, [](const std::string& file) {
    const CliResult set = RunProgram({"/usr/bin/setfacl", "-m", "u:65534:rw", file});
    ASSERT_EQ(0, set.status) << set.err;
  });
}

// A second run keeps the first one's backup: restore puts it back over what the second run
// wrote, unless the patch was edited between the two, which the first run's record shows.
TEST(CliRestoreTest, AfterTwoRunsRestoresOnlyWhenNoOneEditedBetween) {
  for (const bool edited_between : {false, true}) {
    SCOPED_TRACE(edited_between ? "edited between the runs" : "two runs alone");
    ScratchFolder folder;
    const std::string path = folder.File("target.pch");
    const std::string original = BackedUp(path);
    if (edited_between) {
      std::string bytes = ReadBytes(path);
      bytes.replace(bytes.find("Osc A"), 5, "Osc Z");
      WriteBytes(path, bytes);
    }
    RunOptions options;
    options.assign_mode = AssignMode::kBoth;
    options.keep_backups = true;
    RunLog log;
    RunAssignment({kData + "template_b.pch"}, {path}, options, log);
    ASSERT_EQ(std::vector<std::string>{"rewritten " + path + ", earlier backup kept"},
              log.Outcomes());
    const std::string second = ReadBytes(path);

    const CliResult result = RunCli({"restore", path});
    if (edited_between) {
      EXPECT_EQ(1, result.status);
      EXPECT_EQ(kRestoreError + path + "\n  the file was changed after its backup was made\n",
                result.err);
      EXPECT_EQ(second, ReadBytes(path));
      EXPECT_EQ(original, ReadBytes(BackupPath(path)));
    } else {
      EXPECT_EQ(0, result.status) << result.err;
      EXPECT_EQ(original, ReadBytes(path));
      EXPECT_FALSE(Exists(BackupPath(path)));
    }
  }
}

TEST(CliRestoreTest, RecursiveRestoresTheBackedUpPatchesBelowAFolder) {
  ScratchFolder folder;
  const std::string top = folder.File("library/top.pch");
  const std::string deep = folder.File("library/bank/deep.PCH");
  const std::string top_bytes = BackedUp(top);
  const std::string deep_bytes = BackedUp(deep);
  const std::string plain = folder.File("library/bank/plain.pch");
  WriteBytes(plain, "no backup");
  const std::string library = folder.File("library");

  const CliResult flat = RunCli({"restore", library});
  EXPECT_EQ(1, flat.status);
  EXPECT_EQ(kRestoreError + library + "\n  a folder: -r restores the backed-up patches below it\n",
            flat.err);
  EXPECT_TRUE(Exists(BackupPath(top)));

  const CliResult recursive = RunCli({"restore", "-r", library});
  EXPECT_EQ(0, recursive.status) << recursive.err;
  EXPECT_EQ("Patches restored: 2, failed: 0\n", recursive.out);
  EXPECT_EQ(top_bytes, ReadBytes(top));
  EXPECT_EQ(deep_bytes, ReadBytes(deep));
  EXPECT_EQ("no backup", ReadBytes(plain));
  EXPECT_EQ((std::set<std::string>{"deep.PCH", "plain.pch"}), folder.Entries("library/bank"));

  const CliResult again = RunCli({"restore", "-r", library});
  EXPECT_EQ(1, again.status);
  EXPECT_EQ(kRestoreError + library + "\n  no patch below it has a backup\n", again.err);
}

// -r takes the patches that `assign -r` takes: hidden names and links to folders left out,
// and a folder that cannot be read named while the rest is still restored.
TEST(CliRestoreTest, RecursiveTakesThePatchesThatAssignTakes) {
  const struct {
    const char* name;
    const char* left;  // a backed-up patch that -r must leave as it is
    // Done once the library is given to the other user; null: nothing.
    std::function<void(const ScratchFolder&)> prepare;
    const char* unreadable;  // the folder named as unread; null: none
  } kCases[] = {
      {"a hidden folder", "library/.bank/a.pch", nullptr, nullptr},
      {"a hidden file", "library/.a.pch", nullptr, nullptr},
      {"a link to a folder", "elsewhere/a.pch",
       [](const ScratchFolder& folder) {
         std::filesystem::create_directory_symlink("../elsewhere", folder.File("library/link"));
       },
       nullptr},
      {"a folder that cannot be read", "library/closed/a.pch",
       [](const ScratchFolder& folder) {
         // Root's own folder, closed to others; a user who is not root closes their own.
         const std::string closed = folder.File("library/closed");
         if (geteuid() == 0) {
           ASSERT_EQ(0, chown(closed.c_str(), 0, 0));
         }
         ASSERT_EQ(0, chmod(closed.c_str(), geteuid() == 0 ? 0700 : 0));
       },
       "library/closed"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    ScratchFolder folder;
    const std::string library = folder.File("library");
    const std::string kept = folder.File("library/bank/kept.pch");
    const std::string left = folder.File(test_case.left);
    const std::string kept_bytes = BackedUp(kept);
    const std::string left_bytes = BackedUp(left);
    const std::string left_rewritten = ReadBytes(left);
    for (const std::string& name : folder.Entries()) GiveToUnprivileged(folder.File(name));
    if (test_case.prepare) test_case.prepare(folder);

    const CliResult result = RunCliUnprivileged(folder, {"restore", "-r", library});
    chmod(folder.File("library/closed").c_str(), 0755);  // so the folder can be removed

    if (test_case.unreadable == nullptr) {
      EXPECT_EQ(0, result.status) << result.err;
      EXPECT_EQ("", result.err);
    } else {
      EXPECT_EQ(1, result.status);
      EXPECT_EQ(
          "Unable to read folder: " + folder.File(test_case.unreadable) + "\n  Permission denied\n",
          result.err);
    }
    EXPECT_EQ("Patches restored: 1, failed: 0\n", result.out);
    EXPECT_EQ(kept_bytes, ReadBytes(kept));
    EXPECT_FALSE(Exists(BackupPath(kept)));
    EXPECT_EQ(left_rewritten, ReadBytes(left));
    EXPECT_EQ(left_bytes, ReadBytes(BackupPath(left)));
  }
}

TEST(CliRestoreTest, RejectsALineWithoutAPath) {
  const CliResult result = RunCli({"restore", "--force"});
  EXPECT_EQ(2, result.status);
  EXPECT_NE(std::string::npos, result.err.find("PATH")) << result.err;
  EXPECT_EQ("", result.out);
}

}  // namespace
}  // namespace quillmere
