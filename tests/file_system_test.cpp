/*
 * Checks reading patch files and rewriting them in place, by comparing bytes, mode bits, owner and
 * folder listings on a real scratch folder before and after. The rewrite tests put a known patch
 * on disk, run WritePatchFile or the pair ReadForRewrite and ReplaceFileContent, and then look for
 * either the exact new bytes or an untouched original with no leftover file beside it.
 * FailingFileSystem stands between the code and the system to fail a chosen step, run a hook
 * before it, or count its calls. Permission refusals run in a forked child that has given up root.
 */
#include "file_system.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "failing_file_system.h"
#include "patch.h"
#include "scratch_folder.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

const char kPatch[] =
    "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n[/KeyboardAssignment]\r\n"
    "[KnobMapDump]\r\n0 1 1 3\r\n[/KnobMapDump]\r\n[CustomDump]\r\n[/CustomDump]\r\n";
// Differs from kPatch in the knob line alone. "0 4 2 9" is what RecordWithAKnob sets:
// KnobMap[0][4][2] = 9, written as the three indexes followed by the number. The two must change
// together.
const char kRewritten[] =
    "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n[/KeyboardAssignment]\r\n"
    "[KnobMapDump]\r\n0 4 2 9\r\n[/KnobMapDump]\r\n[CustomDump]\r\n[/CustomDump]\r\n";

std::unique_ptr<Patch> RecordWithAKnob() {
  auto patch = std::make_unique<Patch>();
  patch->KnobChanged = 1;
  patch->KnobMap[0][4][2] = 9;
  return patch;
}

// Uses lstat, so a link would report its own mode and not its target's. The mask 07777 drops the
// file type but keeps the set-user, set-group and sticky bits.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
  return info.st_mode & 07777;
}

// A file is read whole in as few calls as its size allows, at every size a read meets:
// empty, within one page, past the reader's first guess, at the limit and just past it.
TEST(ReadFileTest, ReadsEveryByteUpToTheLimitAndRefusesMore) {
  const ScratchFolder folder;
  const std::size_t kSizes[] = {0, 1, 4126, 65536, 65537, (1u << 20) + 3, kMaxPatchBytes};
  for (const std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    // The letters repeat every 26 bytes, which does not divide a power of two, so a block read
    // twice or put at the wrong offset shows up. Byte 65536 must be 'q' (65536 % 26 = 16), while a
    // buffer that started over would give 'a'.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    const std::string path = folder.File("file" + std::to_string(size) + ".pch");
    WriteBytes(path, bytes);
    std::string read;
    FileIdentity identity;
    ASSERT_EQ(ReadResult::kRead, SystemFileSystem().ReadFile(path, &read, &identity, nullptr));
    // Compared as a bool, so a mismatch does not print both strings, which can be very long.
    EXPECT_TRUE(read == bytes);
    EXPECT_EQ(size, identity.size);
  }
  const std::string large = folder.File("large.pch");
  WriteBytes(large, std::string(kMaxPatchBytes + 1, 'x'));
  std::string read;
  EXPECT_EQ(ReadResult::kTooLarge, SystemFileSystem().ReadFile(large, &read, nullptr, nullptr));
}

TEST(ReplaceFileTest, EachFailingStepLeavesTheOriginal) {
  for (const Step step : kRewriteSteps) {
    SCOPED_TRACE("failing step " + std::to_string(static_cast<int>(step)));
    ScratchFolder folder;
    const std::string path = folder.File("target.pch");
    WriteBytes(path, kPatch);
    // A mode other than the common default 0644, so a file recreated with default permissions
    // would be noticed below.
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    FailingFileSystem file_system(step);
    EXPECT_FALSE(WritePatchFile(*RecordWithAKnob(), path, file_system));
    // Proves that the rewrite got as far as the chosen step. Without it, a failure at some earlier
    // point would satisfy the other checks too.
    EXPECT_EQ(1, file_system.Calls(step));
    EXPECT_EQ(kPatch, ReadBytes(path));
    EXPECT_EQ(0640u, ModeOf(path));
    EXPECT_EQ((std::set<std::string>{"target.pch"}), folder.Entries());
  }
}

// A reason that several steps share says which call failed, or which check, and on what:
// another program's save while the attributes are copied, the folder moved away before the
// rename.
TEST(ReplaceFileTest, AFailedStepNamesItsCallAndFile) {
  // Both functions take the paths as arguments because the scratch folder's name is known only
  // once the test runs.
  const struct {
    const char* name;
    Step step;
    std::function<void(const std::string& file, const std::string& folder)> before;
    std::function<std::string(const std::string& file, const std::string& folder)> reason;
  } kCases[] = {
      {"saved while its attributes are copied", Step::kCopyAttributes,
       [](const std::string& file, const std::string&) {
         WriteBytes(file + ".saved", kPatch);
         // The rename puts a different file with the same bytes under the name, so comparing
         // content could not reveal the swap.
         ASSERT_EQ(0, rename((file + ".saved").c_str(), file.c_str()));
       },
       [](const std::string& file, const std::string&) {
         return "the owner, permissions or attributes cannot be kept: " + file +
                ": another file took its name";
       }},
      {"its folder moved away", Step::kReplace,
       [](const std::string&, const std::string& folder) {
         ASSERT_EQ(0, rename(folder.c_str(), (folder + "-moved").c_str()));
       },
       [](const std::string&, const std::string& folder) {
         return "the new file cannot take the old one's place: open(" + folder +
                "/): No such file or directory";
       }},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder scratch;
    // The patch sits one level down so that its folder can be renamed to a sibling that is still
    // inside the scratch folder.
    ASSERT_EQ(0, mkdir(scratch.File("folder").c_str(), 0755));
    const std::string path = scratch.File("folder/target.pch");
    WriteBytes(path, kPatch);
    // An attribute of its own, so that the copy reads the original's.
    ASSERT_EQ(0, setxattr(path.c_str(), "user.comment", "x", 1, 0));
    FailingFileSystem file_system;
    ReadTarget target;
    std::string reason;
    ASSERT_TRUE(ReadForRewrite(file_system, path, &target, &reason)) << reason;
    // Taken from target.file and not from path, because the expected messages are built from the
    // name that ReadForRewrite stored. The slash is cut off here, and the second case adds it
    // again in "open(<folder>/)".
    const std::string folder = target.file.substr(0, target.file.rfind('/'));
    // Registered only after ReadForRewrite has succeeded, so the target describes the original
    // file and the disturbance falls between reading and replacing. The hook holds references to
    // locals of this loop pass, so file_system must not outlive them.
    file_system.Before(test.step, 1, [&] { test.before(target.file, folder); });
    EXPECT_FALSE(ReplaceFileContent(file_system, target, kRewritten, "", &reason));
    EXPECT_EQ(test.reason(target.file, folder), reason);
  }
}

// The counterpart of EachFailingStepLeavesTheOriginal: it shows that the same rewrite succeeds
// when no step is made to fail, and that each step in kRewriteSteps runs exactly once.
TEST(ReplaceFileTest, WithoutAFailureEveryStepRunsAndTheFileIsReplaced) {
  ScratchFolder folder;
  const std::string path = folder.File("target.pch");
  WriteBytes(path, kPatch);
  FailingFileSystem file_system(Step::kNone);
  EXPECT_TRUE(WritePatchFile(*RecordWithAKnob(), path, file_system));
  for (const Step step : kRewriteSteps) {
    EXPECT_EQ(1, file_system.Calls(step)) << static_cast<int>(step);
  }
  EXPECT_EQ(kRewritten, ReadBytes(path));
  EXPECT_EQ((std::set<std::string>{"target.pch"}), folder.Entries());
}

// What a crash leaves behind must say what it is and whose it is.
TEST(ReplaceFileTest, TheTemporaryFileNamesItsFile) {
  ScratchFolder folder;
  const std::string path = folder.File("target.pch");
  WriteBytes(path, kPatch);
  // Failing at the replacing step means the temporary file has already been created and named by
  // then.
  FailingFileSystem file_system(Step::kReplace);
  EXPECT_FALSE(WritePatchFile(*RecordWithAKnob(), path, file_system));
  const std::string prefix = folder.File(".target.pch.quillmere-");
  const std::string& temporary = file_system.temporary_path();
  // The name is the prefix plus six further characters, which differ from run to run, so only
  // their number can be checked.
  ASSERT_EQ(prefix.size() + 6, temporary.size()) << temporary;
  EXPECT_EQ(prefix, temporary.substr(0, prefix.size()));
}

TEST(ReplaceFileTest, AMissingFileIsNotCreated) {
  ScratchFolder folder;
  EXPECT_FALSE(WritePatchFile(*RecordWithAKnob(), folder.File("missing.pch")));
  // An empty folder rules out a leftover temporary file as well as a newly created target.
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(ReplaceFileTest, ALinkToAMissingFileCreatesNothing) {
  ScratchFolder folder;
  ASSERT_EQ(0, symlink("missing.pch", folder.File("link.pch").c_str()));
  EXPECT_FALSE(WritePatchFile(*RecordWithAKnob(), folder.File("link.pch")));
  EXPECT_EQ((std::set<std::string>{"link.pch"}), folder.Entries());
}

TEST(ReplaceFileTest, ALinkStaysALinkAndItsFileIsRewritten) {
  ScratchFolder folder;
  ASSERT_EQ(0, mkdir(folder.File("files").c_str(), 0755));
  ASSERT_EQ(0, mkdir(folder.File("links").c_str(), 0755));
  WriteBytes(folder.File("files/target.pch"), kPatch);
  const std::string link = folder.File("links/link.pch");
  // The link is relative, so it resolves from "links" and not from the working directory. With
  // link and file in separate folders, the listings below show a stray file on either side.
  ASSERT_EQ(0, symlink("../files/target.pch", link.c_str()));

  EXPECT_TRUE(WritePatchFile(*RecordWithAKnob(), link));
  EXPECT_EQ(kRewritten, ReadBytes(folder.File("files/target.pch")));
  char target[256] = {};
  // readlink adds no terminating zero, so the last byte of the zeroed buffer is held back for it.
  // On a regular file it returns -1, which is how a link overwritten by a file is caught.
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << "no longer a link";
  EXPECT_STREQ("../files/target.pch", target);
  EXPECT_EQ((std::set<std::string>{"link.pch"}), folder.Entries("links"));
  EXPECT_EQ((std::set<std::string>{"target.pch"}), folder.Entries("files"));
}

TEST(ReplaceFileTest, KeepsThePermissionBits) {
  // Includes modes that a usual umask would alter: under 022 a file created as 0660 ends up as
  // 0640, so the bits have to be set explicitly to survive.
  const mode_t kModes[] = {0600, 0640, 0604, 0660, 0750, 0711};
  for (const mode_t mode : kModes) {
    // The trace prints the mode in decimal: 0640 appears as 416.
    SCOPED_TRACE(mode);
    ScratchFolder folder;
    const std::string path = folder.File("target.pch");
    WriteBytes(path, kPatch);
    ASSERT_EQ(0, chmod(path.c_str(), mode));
    EXPECT_TRUE(WritePatchFile(*RecordWithAKnob(), path));
    EXPECT_EQ(kRewritten, ReadBytes(path));
    EXPECT_EQ(mode, ModeOf(path));
  }
}

TEST(ReplaceFileTest, RootKeepsTheOwnerOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchFolder folder;
  const std::string path = folder.File("target.pch");
  WriteBytes(path, kPatch);
  ASSERT_EQ(0, chown(path.c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod(path.c_str(), 04640));  // a change of owner would clear the set-user bit
  EXPECT_TRUE(WritePatchFile(*RecordWithAKnob(), path));
  struct stat info {};
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(65534u, info.st_uid);
  EXPECT_EQ(65534u, info.st_gid);
  EXPECT_EQ(04640u, info.st_mode & 07777);
}

// Root may write any file, so the refusals below run in a child process as user nobody.
constexpr uid_t kNobody = 65534;
// The exit status is all that comes back from the child, since a test failure recorded there would
// be lost with its copy of the process. Codes 0 to 2 are results; 10 and 11 mean the test cannot
// run here and lead to a skip.
constexpr int kRefusedAndControlWritten = 0;
constexpr int kNotRefused = 1;
constexpr int kControlNotWritten = 2;
constexpr int kCannotBecomeNobody = 10;
constexpr int kFolderUnreachable = 11;

// When not root, the file already belongs to the caller and only the mode is set. A failed ASSERT
// here leaves this function but not the calling test.
void GiveToNobody(const std::string& path, mode_t mode) {
  if (geteuid() == 0) {
    ASSERT_EQ(0, chown(path.c_str(), kNobody, kNobody)) << path;
  }
  ASSERT_EQ(0, chmod(path.c_str(), mode)) << path;
}

// Runs `body` in a child process that has dropped root for user nobody (a user that is not
// root already keeps who it is) and returns the child's exit status.
int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      // _exit skips the exit handlers and buffered output inherited from the parent, which would
      // otherwise run or be printed twice.
      _exit(kCannotBecomeNobody);
    }
    _exit(body());
  }
  int status = 0;
  // -1 covers a failed fork, a failed wait and a child ended by a signal. It cannot collide with
  // an exit status, which lies between 0 and 255.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ReplaceFileTest, RefusesWhatTheUserMayNotChange) {
  // In the first case the folder alone would permit a rename over the file, so the refusal has to
  // come from the file's own mode. In the last the file is writable, but no temporary file can be
  // created beside it.
  const struct {
    const char* name;
    mode_t file_mode;
    mode_t folder_mode;
  } kCases[] = {
      {"a read-only file in a writable folder", 0444, 0755},
      {"a file without read access", 0200, 0755},
      {"a folder that takes no new file", 0644, 0555},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    // Lets user nobody pass through the scratch folder to the two folders inside it.
    ASSERT_EQ(0, chmod(folder.path().c_str(), 0755));
    for (const char* sub : {"refused", "control"}) {
      ASSERT_EQ(0, mkdir(folder.File(sub).c_str(), 0755));
    }
    const std::string refused = folder.File("refused/target.pch");
    const std::string control = folder.File("control/target.pch");
    WriteBytes(refused, kPatch);
    WriteBytes(control, kPatch);
    GiveToNobody(refused, c.file_mode);
    // The folder's mode comes after its file has been written, because a user other than root
    // could not create the file in a 0555 folder.
    GiveToNobody(folder.File("refused"), c.folder_mode);
    GiveToNobody(control, 0644);
    GiveToNobody(folder.File("control"), 0755);

    const int status = RunUnprivileged([&] {
      // access checks the real user, which setuid has changed too when called by root. It also
      // fails if a folder further up is closed to nobody, which would otherwise pass for a
      // refusal.
      if (access(folder.File("control").c_str(), W_OK | X_OK) != 0) return kFolderUnreachable;
      const auto patch = RecordWithAKnob();
      if (WritePatchFile(*patch, refused)) return kNotRefused;
      // The same user can rewrite a file it may change, so the refusal above is the rule's.
      if (!WritePatchFile(*patch, control)) return kControlNotWritten;
      return kRefusedAndControlWritten;
    });
    if (status == kCannotBecomeNobody) GTEST_SKIP() << "cannot switch to user nobody here";
    if (status == kFolderUnreachable) {
      GTEST_SKIP() << "user nobody cannot reach " << folder.path() << "; set TMPDIR";
    }
    EXPECT_EQ(kRefusedAndControlWritten, status);
    // Read before the chmod below, which overwrites the mode being checked.
    EXPECT_EQ(c.file_mode, ModeOf(refused));
    ASSERT_EQ(0, chmod(refused.c_str(), 0600));  // to read it back as any user
    EXPECT_EQ(kPatch, ReadBytes(refused));
    EXPECT_EQ(kRewritten, ReadBytes(control));
    EXPECT_EQ((std::set<std::string>{"target.pch"}), folder.Entries("refused"));
    EXPECT_EQ((std::set<std::string>{"target.pch"}), folder.Entries("control"));
  }
}

}  // namespace
}  // namespace quillmere
