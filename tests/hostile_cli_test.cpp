// quillmere-cli in folders that other users share: the built program in a child process, as
// root over links that another user planted and names that another user took, and as user
// 65534 over a third user's link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
#include "child_process.h"
#include "error_log.h"
#include "run.h"
#include "planted_files.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

const std::string kData = QUILLMERE_TEST_DATA "/cli/";
const std::string kReadError = "File is not a valid Nord Modular 3.0 patch: ";
const std::string kRestoreError = "Unable to restore the backup of file: ";
const std::string kUntrusted = "  a link owned by another user\n";
// Other users, by number: 65534 is `nobody`; neither needs an entry in the user database.

CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), QUILLMERE_CLI);
  return RunProgram(std::move(args));
}

std::string LastLine(const std::string& text) {
  std::istringstream in(text);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return last;
}

// A copy of the target fixture at `path`, rewritten with template_b by a run that keeps its
// backup beside it.
void BackedUp(const std::string& path) {
  WriteBytes(path, ReadBytes(kData + "target.pch"));
  RunOptions options;
  options.keep_backups = true;
  RunLog log;
  RunAssignment({kData + "template_b.pch"}, {path}, options, log);
  Must(log.Outcomes() == std::vector<std::string>{"rewritten " + path}, "backing up " + path);
}

// As root, over a folder that user 65534 may write and has planted links in, to root's
// patch and its backup in a folder only root enters: each command refuses the links, does
// the rest, and leaves that patch and its backup exactly as they are.
TEST(HostileCliTest, EveryCommandRefusesTheLinksAnotherUserPlanted) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make links of another user";
  const struct {
    const char* name;
    std::vector<std::string> args;  // the tree follows
    std::string error;              // the planted link's path and the reason follow
    const char* summary;            // the last line of standard output; null: not checked
    bool rewrites_the_rest;
  } kCases[] = {
      {"restore", {"restore", "-r"}, kRestoreError, "Patches restored: 0, failed: 1", false},
      {"assign",
       {"assign", "-r", "--backup", "-t", kData + "template_a.pch"},
       kReadError,
       "Targets rewritten: 1, unchanged: 0, not valid patches: 1, could not be written: 0",
       true},
      {"show", {"show", "-r", "--format", "tsv"}, kReadError, nullptr, false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string outside = folder.File("outside");
    Must(mkdir(outside.c_str(), 0700) == 0, "mkdir " + outside);
    const std::string secret = outside + "/secret.pch";
    BackedUp(secret);
    const std::string tree = folder.File("tree");
    Must(mkdir(tree.c_str(), 0777) == 0 && chmod(tree.c_str(), 0777) == 0, "mkdir " + tree);
    const std::string other = tree + "/other.pch";
    WriteBytes(other, ReadBytes(kData + "target.pch"));
    const std::string planted = tree + "/planted.pch";
    PlantLink(secret, planted, kOtherUser);
    PlantLink(BackupPath(secret), BackupPath(planted), kOtherUser);
    const std::map<std::string, std::string> before = Snapshots(outside);

    std::vector<std::string> args = test.args;
    args.push_back(tree);
    const CliResult result = RunCli(args);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(test.error + planted + "\n" + kUntrusted, result.err);
    if (test.summary != nullptr) {
      EXPECT_EQ(test.summary, LastLine(result.out));
    }
    EXPECT_EQ(std::string::npos, result.out.find("secret")) << result.out;
    EXPECT_EQ(before, Snapshots(outside));
    EXPECT_EQ(test.rewrites_the_rest, ReadBytes(other) != ReadBytes(kData + "target.pch"));
    EXPECT_EQ(test.rewrites_the_rest, std::filesystem::exists(BackupPath(other)));
  }
}

// An ordinary user follows no link of a third user either, even one to the user's own
// patch: that user could have planted it to have the patch changed.
TEST(HostileCliTest, AUserFollowsNoLinkOfAThirdUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as user 65534 and to make links";
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/setpriv";
  ScratchFolder folder;
  // The program and the template where user 65534 may read them.
  const std::string program = folder.File("quillmere-cli");
  std::filesystem::copy_file(QUILLMERE_CLI, program);
  const std::string template_path = folder.File("template.pch");
  WriteBytes(template_path, ReadBytes(kData + "template_a.pch"));
  Must(chmod(folder.path().c_str(), 0755) == 0 && chmod(program.c_str(), 0755) == 0 &&
           chmod(template_path.c_str(), 0644) == 0,
       "chmod");
  const std::string library = folder.File("library");
  Must(mkdir(library.c_str(), 0755) == 0, "mkdir " + library);
  const std::string own = library + "/own.pch";
  BackedUp(own);
  OwnedBy(library, kOtherUser);
  OwnedBy(own, kOtherUser);
  OwnedBy(BackupPath(own), kOtherUser);  // last, so it stays the later change
  const std::string theirs = library + "/theirs.pch";
  PlantLink("own.pch", theirs, kThirdUser);
  const std::string mine = library + "/mine.pch";
  PlantLink("own.pch", mine, kOtherUser);
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                               "--clear-groups", "--", program});
    return RunProgram(std::move(args));
  };
  const std::map<std::string, std::string> before = Snapshots(library);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } kCases[] = {
      {"assign",
       {"assign", "--backup", "-t", template_path, theirs},
       kReadError + theirs + "\n" + kUntrusted},
      {"show", {"show", theirs}, kReadError + theirs + "\n" + kUntrusted},
      {"restore", {"restore", theirs}, kRestoreError + theirs + "\n" + kUntrusted},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const CliResult result = run(test.args);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(test.err, result.err);
    EXPECT_EQ(before, Snapshots(library));
  }
  // The user's own link to the same patch is followed.
  const CliResult shown = run({"show", mine});
  EXPECT_EQ(0, shown.status) << shown.err;
  EXPECT_EQ("", shown.err);
}

// Something at a target's backup name that is not its backup stays as it is; the target is
// still rewritten, and the run names the backup it could not keep and ends with status 1,
// in a dry run as in the real one.
TEST(HostileCliTest, AnEarlierBackupThatIsNotOneIsNamed) {
  const struct {
    const char* name;
    bool needs_root;
    std::function<void(const ScratchFolder&, const std::string&)> take_the_name;
  } kCases[] = {
      {"a folder", false,
       [](const ScratchFolder&, const std::string& backup) {
         Must(mkdir(backup.c_str(), 0755) == 0, "mkdir " + backup);
       }},
      {"another user's file in a shared folder", true,
       [](const ScratchFolder& folder, const std::string& backup) {
         Must(chmod(folder.path().c_str(), 01777) == 0, "chmod " + folder.path());
         WriteBytes(backup, "another user's");
         Must(chmod(backup.c_str(), 0666) == 0, "chmod " + backup);
         OwnedBy(backup, kOtherUser);
       }},
  };
  bool skipped = false;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    if (test.needs_root && geteuid() != 0) {
      skipped = true;
      continue;
    }
    ScratchFolder folder;
    const std::string original = ReadBytes(kData + "target.pch");
    const std::string target = folder.File("target.pch");
    WriteBytes(target, original);
    const std::string backup = BackupPath(target);
    test.take_the_name(folder, backup);
    const std::string taken = Snapshot(backup);
    // The dry run first, on the untouched target: the real run then does what it foretold.
    for (const bool dry_run : {true, false}) {
      SCOPED_TRACE(dry_run ? "dry run" : "real run");
      std::vector<std::string> args = {"assign", "--backup", "-t", kData + "template_a.pch",
                                       target};
      if (dry_run) args.insert(args.begin() + 1, "--dry-run");
      const CliResult result = RunCli(args);
      EXPECT_EQ(1, result.status);
      EXPECT_EQ("Unable to keep a backup of file: " + target + "\n  " + backup +
                    " is not a regular file of the patch's owner and group with one link\n",
                result.err);
      EXPECT_EQ(std::string(dry_run ? "Dry run, no file changed. Targets that would be rewritten: "
                                    : "Targets rewritten: ") +
                    "1, unchanged: 0, not valid patches: 0, could not be written: 0",
                LastLine(result.out));
      EXPECT_EQ(taken, Snapshot(backup));
      EXPECT_EQ(dry_run, ReadBytes(target) == original);
      EXPECT_EQ((std::set<std::string>{"target.pch", "target.pch~"}), folder.Entries());
    }
  }
  if (skipped) GTEST_SKIP() << "the row that needs root to make another user's file was left out";
}

}  // namespace
}  // namespace quillmere
