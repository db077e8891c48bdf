// Backups kept by a run and put back by RestoreBackup: the backup is the original file itself
// (its bytes, inode, permissions and modification time), and restoring makes it the patch
// again; a patch whose content is not what the run wrote is refused unless forced.
#include "backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "error_log.h"
#include "failing_file_system.h"
#include "file_system.h"
#include "run.h"
#include "scratch_folder.h"
#include "content_digest.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

const std::string kData = QUILLMERE_TEST_DATA "/cli/";

// What a round trip must keep of a file besides its bytes.
struct Kept {
  std::uint64_t inode = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  fs::perms permissions = fs::perms::none;
  std::string bytes;

  bool operator==(const Kept& other) const {
    return inode == other.inode && seconds == other.seconds &&
           nanoseconds == other.nanoseconds && permissions == other.permissions &&
           bytes == other.bytes;
  }
};

Kept KeptOf(const std::string& path) {
  Kept kept;
  FileIdentity identity;
  EXPECT_EQ(ReadResult::kRead,
            SystemFileSystem().ReadFile(path, &kept.bytes, &identity, nullptr))
      << path;
  kept.inode = identity.inode;
  kept.seconds = identity.modified_seconds;
  kept.nanoseconds = identity.modified_nanoseconds;
  kept.permissions = fs::status(path).permissions();
  return kept;
}

// A copy of a fixture patch with its own mode and a modification time an hour ago, so that
// anything that would give it a new one shows.
std::string LayOut(const ScratchFolder& folder, const std::string& fixture,
                   const std::string& name) {
  const std::string path = folder.File(name);
  WriteBytes(path, ReadBytes(kData + fixture));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  return path;
}

// Runs template_a over `targets`; returns the run's outcomes.
std::vector<std::string> RunOver(const std::vector<std::string>& targets, bool keep_backups,
                             bool write_targets = true, const char* fixture = "template_a.pch") {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.keep_backups = keep_backups;
  options.write_targets = write_targets;
  RunLog log;
  RunAssignment({kData + fixture}, targets, options, log);
  return log.Outcomes();
}

bool Restore(const std::string& path, bool force, std::string* reason,
             FileSystem& file_system = SystemFileSystem(),
             const WrittenDigestSource& history = {}) {
  return RestoreBackup(file_system, path, force, history, reason);
}

// Stands for the run's history, which tells what the run wrote where the backup keeps no
// record of it (a file system without extended attributes, Windows).
WrittenDigestSource HistoryOf(const std::string& written) {
  return [written](const std::string& /*file*/) { return ContentDigest(written); };
}

TEST(BackupTest, BackupIsTheOriginalAndRestoreMakesItThePatchAgain) {
  ScratchFolder folder;
  const std::string path = LayOut(folder, "target.pch", "target.pch");
  const Kept original = KeptOf(path);

  ASSERT_EQ(std::vector<std::string>{"rewritten " + path}, RunOver({path}, true));
  EXPECT_EQ(original, KeptOf(BackupPath(path)));
  const Kept rewritten = KeptOf(path);
  EXPECT_NE(original.bytes, rewritten.bytes);
  EXPECT_NE(original.inode, rewritten.inode);
  EXPECT_EQ(original.permissions, rewritten.permissions);

  std::string reason;
  ASSERT_TRUE(Restore(path, false, &reason, SystemFileSystem(), HistoryOf(rewritten.bytes)))
      << reason;
  EXPECT_EQ(original, KeptOf(path));
  EXPECT_EQ(std::set<std::string>{"target.pch"}, folder.Entries());
}

// A backup is never replaced: whatever stood at NAME~ before the run stays, and restore
// gives back what was there before the first run that kept a backup.
TEST(BackupTest, AnEarlierBackupIsKeptAndRestored) {
  const struct {
    const char* name;
    bool earlier_by_run;  // NAME~ kept by an earlier run, or left there by hand
  } kCases[] = {{"by an earlier run", true}, {"left by hand", false}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string path = LayOut(folder, "target.pch", "target.pch");
    if (test.earlier_by_run) {
      ASSERT_EQ(std::vector<std::string>{"rewritten " + path}, RunOver({path}, true));
    } else {
      WriteBytes(BackupPath(path), "an earlier backup");
    }
    const Kept earlier = KeptOf(BackupPath(path));
    AwaitLaterChangeTime(BackupPath(path));

    ASSERT_EQ(std::vector<std::string>{"rewritten " + path + ", earlier backup kept"},
              RunOver({path}, true, true, "template_b.pch"));
    EXPECT_EQ(earlier, KeptOf(BackupPath(path)));

    std::string reason;
    ASSERT_TRUE(Restore(path, false, &reason, SystemFileSystem(), HistoryOf(ReadBytes(path))))
        << reason;
    EXPECT_EQ(earlier, KeptOf(path));
    EXPECT_EQ(std::set<std::string>{"target.pch"}, folder.Entries());
  }
}

TEST(BackupTest, NoBackupWithoutARewrite) {
  const struct {
    const char* name;
    bool keep_backups;
    bool write_targets;
    bool unchanged_first;  // a run before makes the target what this run would write
  } kCases[] = {
      {"dry run", true, false, false},
      {"unchanged target", true, true, true},
      {"backups not asked for", false, true, false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string path = LayOut(folder, "target.pch", "target.pch");
    if (test.unchanged_first) RunOver({path}, false);
    const Kept before = KeptOf(path);
    const std::vector<std::string> outcomes = RunOver({path}, test.keep_backups, test.write_targets);
    EXPECT_EQ(std::vector<std::string>{(test.unchanged_first ? "unchanged " : "rewritten ") +
                                       path},
              outcomes);
    EXPECT_EQ(std::set<std::string>{"target.pch"}, folder.Entries());
    if (!test.write_targets) {
      EXPECT_EQ(before, KeptOf(path));
    }
  }
}

// Any change of content after the run counts, whatever times it leaves: an older
// modification time put back (a copy with its times, a save with an old date), or the
// time it had, on an edit of the same size, with the backup touched after.
TEST(BackupTest, APatchChangedAfterItsBackupIsRestoredOnlyWhenForced) {
  enum class Edit { kAppended, kOldTimePutBack, kSameSizeTimeKeptBackupTouched };
  const struct {
    const char* name;
    Edit edit;
  } kCases[] = {
      {"edited", Edit::kAppended},
      {"old modification time put back", Edit::kOldTimePutBack},
      {"same size, its time kept, the backup touched after", Edit::kSameSizeTimeKeptBackupTouched},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string path = LayOut(folder, "target.pch", "target.pch");
    const Kept original = KeptOf(path);
    ASSERT_EQ(std::vector<std::string>{"rewritten " + path}, RunOver({path}, true));
    const std::string written = ReadBytes(path);
    const fs::file_time_type rewritten_at = fs::last_write_time(path);
    AwaitLaterChangeTime(BackupPath(path));
    if (test.edit == Edit::kSameSizeTimeKeptBackupTouched) {
      std::string bytes = written;
      bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'x' ? 'y' : 'x';
      WriteBytes(path, bytes);
      fs::last_write_time(path, rewritten_at);
      AwaitLaterChangeTime(path);
      fs::last_write_time(BackupPath(path), fs::file_time_type::clock::now());
    } else {
      WriteBytes(path, written + "; edited");
    }
    if (test.edit == Edit::kOldTimePutBack) {
      fs::last_write_time(path, rewritten_at - std::chrono::hours(24));
    }
    const Kept edited = KeptOf(path);
    if (test.edit == Edit::kSameSizeTimeKeptBackupTouched) {
      ASSERT_EQ(written.size(), edited.bytes.size());
    }

    std::string reason;
    EXPECT_FALSE(Restore(path, false, &reason, SystemFileSystem(), HistoryOf(written)));
    EXPECT_EQ("the file was changed after its backup was made", reason);
    EXPECT_EQ(edited, KeptOf(path));
    Kept backup = original;
    if (test.edit == Edit::kSameSizeTimeKeptBackupTouched) {
      backup.seconds = KeptOf(BackupPath(path)).seconds;
      backup.nanoseconds = KeptOf(BackupPath(path)).nanoseconds;
    }
    EXPECT_EQ(backup, KeptOf(BackupPath(path)));

    ASSERT_TRUE(Restore(path, true, &reason)) << reason;
    EXPECT_EQ(backup, KeptOf(path));
    EXPECT_EQ(std::set<std::string>{"target.pch"}, folder.Entries());
  }
}

// Where the backup keeps no record (no extended attributes), what the run wrote is asked
// elsewhere, the run's history; with no answer there either, only --force restores.
TEST(BackupTest, WithoutARecordOnTheBackupTheHistoryDecidesOrForceDoes) {
  const std::string no_record =
      "no record of what the run wrote is kept (the file system has no extended attributes "
      "and the run kept no history): --force restores it anyway";
  const struct {
    const char* name;
    bool force;
    bool history;             // a history answers
    bool history_says_other;  // it names other content than the patch's
    const char* reason;       // null: restored
  } kCases[] = {
      {"no history", false, false, false, nullptr},
      {"no history, forced", true, false, false, nullptr},
      {"the history names the patch's content", false, true, false, nullptr},
      {"the history names other content", false, true, true,
       "the file was changed after its backup was made"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string path = LayOut(folder, "target.pch", "target.pch");
    const Kept original = KeptOf(path);
    FailingFileSystem file_system;
    file_system.WithoutAttributes();
    RunOptions options;
    options.assign_mode = AssignMode::kBoth;
    options.keep_backups = true;
    options.file_system = &file_system;
    RunLog log;
    RunAssignment({kData + "template_a.pch"}, {path}, options, log);
    ASSERT_EQ(std::vector<std::string>{"rewritten " + path}, log.Outcomes());
    const Kept written = KeptOf(path);
    std::vector<std::string> asked;
    const WrittenDigestSource history = [&](const std::string& file) {
      asked.push_back(file);
      return ContentDigest(test.history_says_other ? original.bytes : written.bytes);
    };

    const bool restores = test.reason == nullptr && (test.force || test.history);
    std::string reason;
    EXPECT_EQ(restores, Restore(path, test.force, &reason, file_system,
                                test.history ? history : WrittenDigestSource()))
        << reason;
    if (restores) {
      EXPECT_EQ(original, KeptOf(path));
      EXPECT_EQ(std::set<std::string>{"target.pch"}, folder.Entries());
    } else {
      EXPECT_EQ(test.reason != nullptr ? test.reason : no_record, reason);
      EXPECT_EQ(written, KeptOf(path));
      EXPECT_EQ(original, KeptOf(BackupPath(path)));
    }
    ASSERT_EQ(test.history && !test.force ? 1U : 0U, asked.size());
    if (!asked.empty()) {
      EXPECT_TRUE(fs::equivalent(fs::u8path(asked[0]), fs::u8path(path))) << asked[0];
    }
  }
}

TEST(BackupTest, ARefusedOrFailedRestoreChangesNothing) {
  const struct {
    const char* name;
    bool make_backup;
    Step failing;
    bool second_link;  // the patch gets another name after its rewrite
    const char* reason;
  } kCases[] = {
      {"no backup", false, Step::kNone, false, "the file has no backup beside it"},
      {"backup not examinable", true, Step::kInspectBackup, false,
       "the backup cannot be examined: "},
      {"its record not readable", true, Step::kReadWrittenDigest, false,
       "the backup cannot be examined: Input/output error"},
      {"other hard links", true, Step::kNone, true, "the file has other hard links"},
      {"rename fails", true, Step::kReplace, false, "the backup cannot take the file's place: "},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    const std::string path = LayOut(folder, "target.pch", "target.pch");
    if (test.make_backup) RunOver({path}, true);
    if (test.second_link) fs::create_hard_link(path, folder.File("other.pch"));
    const std::set<std::string> entries = folder.Entries();
    const Kept before = KeptOf(path);
    FailingFileSystem file_system(test.failing);
    std::string reason;
    EXPECT_FALSE(Restore(path, false, &reason, file_system, HistoryOf(before.bytes)));
    EXPECT_EQ(test.reason, reason.substr(0, std::string(test.reason).size()));
    EXPECT_EQ(before, KeptOf(path));
    EXPECT_EQ(entries, folder.Entries());
  }
}

// Another program saves the patch between the check and the rename: its save stays.
TEST(BackupTest, ASaveJustBeforeTheRestoreStays) {
  ScratchFolder folder;
  const std::string path = LayOut(folder, "target.pch", "target.pch");
  ASSERT_EQ(std::vector<std::string>{"rewritten " + path}, RunOver({path}, true));
  const Kept backup = KeptOf(BackupPath(path));
  FailingFileSystem file_system;
  file_system.Before(Step::kReplace, 1, [&] { WriteBytes(path, "saved meanwhile"); });
  std::string reason;
  EXPECT_FALSE(Restore(path, true, &reason, file_system));
  EXPECT_EQ("the file changed while its backup was put back", reason);
  EXPECT_EQ("saved meanwhile", ReadBytes(path));
  EXPECT_EQ(backup, KeptOf(BackupPath(path)));
}

}  // namespace
}  // namespace quillmere
