// quillmere-cli as a user runs it: the built program in a child process, on copies of small
// patches, its files compared with those the batch run writes when driven as the window does.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "error_log.h"
#include "patch.h"
#include "run.h"
#include "scratch_folder.h"
#include "version.h"

namespace quillmere {
namespace {

// The macro must expand to a string literal, since it is joined to the next literal at compile
// time. The closing slash lets a fixture's name be appended as it is.
const std::string kData = QUILLMERE_TEST_DATA "/cli/";
// The reason given for not_a_patch.pch, a patch of an older version.
constexpr const char* kVersion2 =
    "a Nord Modular patch of version 2.0; only 3.0 patches can be read";
// Every Library copies all of these, so an added fixture changes the file counts that tests expect
// of a whole folder, such as the summary in NamesEachFolderItCannotRead. "missing.pch", which some
// cases name, must stay out of the list, because those cases need a path with no file behind it.
const std::string kFixtures[] = {"template_a.pch", "template_b.pch", "target.pch", "no_anchor.pch",
                                 "not_a_patch.pch"};
// Indexed by the `mode` number of the cases. WritesTheFilesTheWindowsRunWrites casts the same
// number to AssignMode, so the order here has to follow that enum's values.
const char* const kModeNames[] = {"controllers", "knobs", "both"};
// Both messages end with the blank before the path, so a test appends the path as printed and
// compares the whole line.
const std::string kReadError = "File is not a valid Nord Modular 3.0 patch: ";
const std::string kWriteError = "Unable to write new controller and knob assignments to file: ";

// `first` is taken by value and grows into the result, so the caller's vector is left as it was.
// Either argument can be a braced list, since T is then deduced from the other one; with two
// braced lists T must be spelled out.
template <typename T>
std::vector<T> Joined(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The program's own path is the first word, as RunProgram expects of its list. Tests that need an
// index into the words have to count it.
std::vector<std::string> CliWords(const std::vector<std::string>& args) {
  return Joined<std::string>({QUILLMERE_CLI}, args);
}

CliResult RunCli(const std::vector<std::string>& args) { return RunProgram(CliWords(args)); }

// Runs a copy of quillmere-cli put in `folder` (the build tree may be closed to others), as
// user 65534 when the test runs as root, so that permissions count.
CliResult RunCliUnprivileged(const ScratchFolder& folder, const std::vector<std::string>& args) {
  // The copy goes into the top of `folder`, so a test that counts files must count those of a
  // subfolder. Overwriting is allowed because a test may call this several times with the same
  // folder.
  const std::string program = folder.File("quillmere-cli");
  std::filesystem::copy_file(QUILLMERE_CLI, program,
                             std::filesystem::copy_options::overwrite_existing);
  // Without search permission for others on the scratch folder, user 65534 could reach neither the
  // program nor the patches below it.
  chmod(folder.path().c_str(), 0755);
  chmod(program.c_str(), 0755);
  std::vector<std::string> words;
  // `--clear-groups` drops root's supplementary groups, which could otherwise still grant access,
  // and `--` ends setpriv's own options so that those after the program go to the program. When
  // the test does not run as root the list stays empty and the program starts directly as the
  // current user.
  if (geteuid() == 0) {
    words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  words.push_back(program);
  return RunProgram(Joined(words, args));
}

// Runs quillmere-cli on a terminal and returns all it wrote there; nothing when no terminal
// can be had.
std::optional<std::string> RunCliOnTerminal(const std::vector<std::string>& args) {
  return RunProgramOnTerminal(CliWords(args));
}

// A closing line break adds no empty line at the end, while blank lines in between are kept:
// "a\n\nb\n" gives "a", "" and "b". Empty text gives no lines at all, so callers check the size
// before they index.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The run's summary is its last line of output, which is how the tests pick it out. Output with no
// line at all gives an empty string, so the comparison fails with a message and `back` is not
// called on an empty vector.
std::string LastLine(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  return lines.empty() ? "" : lines.back();
}

// Names with a blank and an 8-bit byte, as users' patch libraries have them.
std::string CopyName(const std::string& fixture) { return "copy \xE9 " + fixture; }

// How quillmere-cli prints such a name: the byte that is not UTF-8 escaped.
std::string Shown(std::string path) {
  // Only the first such byte is replaced, which is enough because CopyName puts in exactly one.
  // The single byte becomes the four characters \xE9, and a path without the byte comes back
  // unchanged, so plain paths may be passed too.
  const std::size_t at = path.find('\xE9');
  return at == std::string::npos ? path : path.replace(at, 1, "\\xE9");
}

// A folder holding a copy of every fixture; `Path` names a copy (or a file never made).
class Library {
 public:
  // Missing parents are made and an existing folder is accepted, so a library can sit directly in
  // a scratch folder or in a new folder below it.
  explicit Library(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    for (const std::string& fixture : kFixtures) {
      WriteBytes(Path(fixture), ReadBytes(kData + fixture));
    }
  }
  // The name is not checked against the fixtures: Path("missing.pch") is a well-formed path to a
  // file that does not exist, which is what the cases of missing files pass.
  std::string Path(const std::string& fixture) const { return folder_ + "/" + CopyName(fixture); }
  std::vector<std::string> Paths(const std::vector<std::string>& fixtures) const {
    std::vector<std::string> paths;
    for (const std::string& fixture : fixtures) paths.push_back(Path(fixture));
    return paths;
  }
  // This compares contents with the source fixture, not times or inodes, so a file rewritten with
  // the same bytes counts as unchanged. It is meant for the names in kFixtures, as it reads both
  // files.
  bool Unchanged(const std::string& fixture) const {
    return ReadBytes(Path(fixture)) == ReadBytes(kData + fixture);
  }

 private:
  std::string folder_;
};

// `mode` is an index from 0 to 2 into kModeNames. The templates keep their order, which matters
// because a later template wins over an earlier one. Nothing is added for `keep_old`, since
// keeping is the program's default. Callers append further options and then the targets.
std::vector<std::string> AssignArgs(const Library& library,
                                    const std::vector<std::string>& templates, int mode,
                                    bool keep_old) {
  std::vector<std::string> args = {"assign", "--mode", kModeNames[mode]};
  for (const std::string& path : library.Paths(templates)) {
    args.insert(args.end(), {"-t", path});
  }
  if (!keep_old) args.push_back("--remove-old");
  return args;
}

TEST(CliTest, WritesTheFilesTheWindowsRunWrites) {
  // In each case `mode` serves both as the index of the word given to --mode and as the AssignMode
  // of the run in this process. `status` is what the program should exit with: 0 when each file
  // was handled, 1 when a file failed.
  const struct {
    const char* name;
    std::vector<std::string> templates;
    std::vector<std::string> targets;
    int mode;
    bool keep_old;
    int status;
  } kCases[] = {
      {"controllers", {"template_a.pch"}, {"target.pch"}, 0, false, 0},
      {"knobs", {"template_a.pch"}, {"target.pch"}, 1, false, 0},
      {"both", {"template_a.pch"}, {"target.pch"}, 2, false, 0},
      {"controllers, keeping old", {"template_a.pch"}, {"target.pch"}, 0, true, 0},
      {"knobs, keeping old", {"template_a.pch"}, {"target.pch"}, 1, true, 0},
      {"both, keeping old", {"template_a.pch"}, {"target.pch"}, 2, true, 0},
      {"two templates", {"template_a.pch", "template_b.pch"}, {"target.pch"}, 2, false, 0},
      {"two templates the other way, keeping old",
       {"template_b.pch", "template_a.pch"},
       {"target.pch"},
       2,
       true,
       0},
      {"files both template and target",
       {"target.pch", "template_b.pch"},
       {"template_b.pch", "target.pch"},
       2,
       true,
       0},
      // A template that matches no module: the target only loses its own assignments.
      {"a template that matches nothing", {"no_anchor.pch"}, {"target.pch"}, 1, false, 0},
      {"failing files among good ones",
       {"template_a.pch"},
       {"no_anchor.pch", "target.pch", "not_a_patch.pch", "missing.pch"},
       0,
       false,
       1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    // Two libraries with equal contents let each run rewrite its own copies, so that neither sees
    // what the other has written.
    const Library by_cli(folder.File("cli"));
    const Library by_run(folder.File("run"));
    const CliResult result = RunCli(
        Joined(AssignArgs(by_cli, c.templates, c.mode, c.keep_old), by_cli.Paths(c.targets)));
    EXPECT_EQ(c.status, result.status) << result.err;
    RunOptions options;
    // Fields not set here keep their RunOptions defaults, so the comparison also ties the
    // program's behaviour without further options to those defaults. Note that `remove_old` is the
    // opposite of the case's `keep_old`.
    options.assign_mode = static_cast<AssignMode>(c.mode);
    options.remove_old = !c.keep_old;
    ErrorLog observer;
    RunAssignment(by_run.Paths(c.templates), by_run.Paths(c.targets), options, observer);
    // If neither run wrote anything, the comparison below would pass without proving anything.
    // Every case has target.pch among its targets, so it must have changed.
    EXPECT_FALSE(by_cli.Unchanged("target.pch"));
    // All fixtures are compared and not just the targets, so a template or a failing file that one
    // of the two runs touched shows up as well.
    for (const std::string& fixture : kFixtures) {
      EXPECT_EQ(ReadBytes(by_run.Path(fixture)), ReadBytes(by_cli.Path(fixture))) << fixture;
    }
  }
}

// The golden files of each mode that the run is held to (golden_rewrite_test.cpp), written
// by the program from its options.
TEST(CliTest, WritesTheGoldenFileOfEachMode) {
  const std::string run_data = QUILLMERE_TEST_DATA "/run/";
  const struct {
    const char* golden;
    std::vector<std::string> options;
  } kCases[] = {
      {"controllers_kept", {"--mode", "controllers", "--keep-old"}},
      {"controllers_kept", {"--mode", "controllers"}},  // keeping is the default
      {"controllers_removed", {"--mode", "controllers", "--remove-old"}},
      {"knobs_kept", {"--mode", "knobs", "--keep-old"}},
      {"knobs_kept", {"--mode", "knobs"}},
      {"knobs_removed", {"--mode", "knobs", "--remove-old"}},
      {"both_kept", {"--mode", "both", "--keep-old"}},
      {"both_kept", {"--mode", "both"}},
      {"both_removed", {"--mode", "both", "--remove-old"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.golden);
    ScratchFolder folder;
    const std::string target = folder.File("target.pch");
    // Only the target is copied. The templates are read where they lie, because a run does not
    // write to a file that is given only with -t.
    WriteBytes(target, ReadBytes(run_data + "target.pch"));
    const CliResult result = RunCli(
        Joined(Joined<std::string>({"assign"}, c.options),
               {"-t", kData + "template_a.pch", "-t", kData + "template_b.pch", "--", target}));
    EXPECT_EQ(0, result.status) << result.err;
    // The golden files are shared by cases: an explicit --keep-old and no option at all are held
    // to the same bytes, which pins down the default.
    EXPECT_EQ(ReadBytes(run_data + c.golden + ".expected"), ReadBytes(target));
  }
}

TEST(CliTest, WritesTheRunsFilesForRealPatches) {
  const std::filesystem::path corpus = QUILLMERE_REAL_CORPUS;
  // The folder of real patches is optional, so its absence skips the test and does not fail it.
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no folder " << corpus;
  const struct {
    const char* match;
    MatchRule rule;
  } kRules[] = {{"names", MatchRule::kNames},
                {"types", MatchRule::kNamesThenTypes},
                {"roles", MatchRule::kNamesThenRoles}};
  std::vector<std::filesystem::path> patches;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() == ".pch") patches.push_back(entry.path());
  }
  // A directory is listed in no particular order. Sorting fixes which two valid patches become the
  // templates, so that a failure can be repeated.
  std::sort(patches.begin(), patches.end());
  std::vector<std::string> by_rule[std::size(kRules)];
  for (std::size_t r = 0; r < std::size(kRules); ++r) {
    SCOPED_TRACE(kRules[r].match);
    ScratchFolder folder;
    std::vector<std::string> by_cli;
    std::vector<std::string> by_run;
    std::vector<std::size_t> templates;  // the first two valid patches
    for (const std::filesystem::path& patch : patches) {
      const std::string name = patch.filename().string();
      // This has to come before the push_back below: the size at this moment is the index the
      // patch is about to get. With an invalid first patch and two valid ones after it,
      // `templates` becomes 1 and 2.
      if (templates.size() < 2 && IsValidPatch(patch.string())) templates.push_back(by_cli.size());
      by_cli.push_back(folder.File("cli " + name));
      // Both copies of a patch lie in one folder, and the prefixes "cli " and "run " keep their
      // names apart.
      by_run.push_back(folder.File("run " + name));
      WriteBytes(by_cli.back(), ReadBytes(patch.string()));
      WriteBytes(by_run.back(), ReadBytes(patch.string()));
    }
    // The code below indexes `templates` with 0 and 1, so the test must stop here when the folder
    // holds fewer than two valid patches.
    ASSERT_EQ(2u, templates.size());
    // Every patch is a target.
    const CliResult result = RunCli(Joined<std::string>(
        {"assign", "--remove-old", "--mode", "both", "--match", kRules[r].match, "-t",
         by_cli[templates[0]], "-t",
         by_cli[templates[1]], "--"},
        by_cli));
    // The folder may hold files that are not valid patches, and those end a run with status 1.
    // Status 2 would mean that the command line itself was refused.
    EXPECT_LE(result.status, 1) << result.err;
    // `remove_old` is not set, so its default in RunOptions has to agree with the --remove-old
    // given to the program. The program's own default is the opposite, to keep the old
    // assignments.
    RunOptions options;
    options.assign_mode = AssignMode::kBoth;
    options.match_rule = kRules[r].rule;
    ErrorLog observer;
    RunAssignment({by_run[templates[0]], by_run[templates[1]]}, by_run, options, observer);
    for (std::size_t i = 0; i < by_cli.size(); ++i) {
      // EXPECT_TRUE over a comparison keeps a failure short, where EXPECT_EQ would print the
      // contents of both patches.
      EXPECT_TRUE(ReadBytes(by_run[i]) == ReadBytes(by_cli[i])) << by_cli[i];
      by_rule[r].push_back(ReadBytes(by_cli[i]));
    }
  }
  // The rules differ on real patches, whose names seldom agree.
  std::size_t differing = 0;
  // Each entry adds 1 when its bytes differ between the "names" and the "types" run. The index
  // means the same patch in both lists, as each round goes through `patches` in order. The "roles"
  // results are not compared here.
  for (std::size_t i = 0; i < patches.size(); ++i) differing += by_rule[0][i] != by_rule[1][i];
  EXPECT_GT(differing, 0u);
}

TEST(CliTest, NamesEachFailingFileAndSumsUp) {
  // The kind of error picks the first line that is expected for a file, kReadError or kWriteError.
  // The reason follows on a line of its own, indented by two blanks.
  enum class Error { kRead, kWrite };
  const struct {
    const char* name;
    std::vector<std::string> templates;
    std::vector<std::string> targets;
    struct Failure {
      Error error;
      std::string fixture;
      std::string reason;  // the indented line under the error, if any
    };
    std::vector<Failure> errors;
    // Only the tail of the summary, because the words before the first number differ between a dry
    // and a real run. It is null when the templates are refused, and must then not be joined to a
    // string; `targets_handled` guards that.
    const char* counts;  // how many rewritten, unchanged, not valid, not written
    int status;
    bool targets_handled = true;  // false: the summary says no target was
  } kCases[] = {
      {"valid targets",
       {"template_a.pch"},
       {"target.pch", "template_b.pch"},
       {},
       "2, unchanged: 0, not valid patches: 0, could not be written: 0",
       0},
      {"invalid and missing targets",
       {"template_a.pch"},
       {"not_a_patch.pch", "target.pch", "missing.pch"},
       {{Error::kRead, "not_a_patch.pch", kVersion2},
        {Error::kRead, "missing.pch", "the file cannot be opened: No such file or directory"}},
       "1, unchanged: 0, not valid patches: 2, could not be written: 0",
       1},
      {"a target with no place for the blocks",
       {"template_a.pch"},
       {"no_anchor.pch", "target.pch"},
       {{Error::kWrite, "no_anchor.pch", "the file has no [CustomDump] or [NameDump] line"}},
       "1, unchanged: 0, not valid patches: 0, could not be written: 1",
       1},
      // Every template is checked, and then no target is read.
      {"invalid templates",
       {"not_a_patch.pch", "template_a.pch", "missing.pch"},
       {"target.pch", "no_anchor.pch"},
       {{Error::kRead, "not_a_patch.pch", kVersion2},
        {Error::kRead, "missing.pch", "the file cannot be opened: No such file or directory"}},
       nullptr,
       1,
       false},
  };
  // Both kinds of run are held to the same errors and the same status, so a dry run has to notice
  // even a target that could not be written.
  for (const bool dry_run : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (dry_run ? ", dry run" : ""));
      ScratchFolder folder;
      const Library library(folder.path());
      std::vector<std::string> args = AssignArgs(library, c.templates, 0, false);
      if (dry_run) args.push_back("--dry-run");
      const CliResult result = RunCli(Joined(args, library.Paths(c.targets)));
      EXPECT_EQ(c.status, result.status);
      // The whole error output is compared, so an extra line or another order fails too. The
      // entries of `errors` therefore stand in the order in which the files are given.
      std::vector<std::string> expected_errors;
      for (const auto& failure : c.errors) {
        expected_errors.push_back((failure.error == Error::kRead ? kReadError : kWriteError) +
                                  Shown(library.Path(failure.fixture)));
        if (!failure.reason.empty()) expected_errors.push_back("  " + failure.reason);
      }
      EXPECT_EQ(expected_errors, Lines(result.err));
      if (c.targets_handled) {
        EXPECT_EQ(std::string(dry_run ? "Dry run, no file changed. Targets that would be "
                                        "rewritten: "
                                      : "Targets rewritten: ") +
                      c.counts,
                  LastLine(result.out));
      } else {
        EXPECT_EQ(kTemplateNotValidText, LastLine(result.out));
      }
      for (const std::string& fixture : kFixtures) {
        const bool target =
            std::find(c.targets.begin(), c.targets.end(), fixture) != c.targets.end();
        const bool failed = std::any_of(c.errors.begin(), c.errors.end(),
                                        [&](const auto& e) { return e.fixture == fixture; });
        // A file has to stay as it was if any of these holds, and must have changed otherwise. In
        // the real run with invalid and missing targets, template_a.pch is no target and
        // not_a_patch.pch failed, so both stay; target.pch meets none of the conditions, so it
        // must differ.
        EXPECT_EQ(dry_run || !target || failed || !c.targets_handled, library.Unchanged(fixture))
            << fixture;
      }
    }
  }
}

// As root the fixtures become user 65534's own, so that only the case at hand refuses.
void GiveToUnprivileged(const std::string& path) {
  if (geteuid() == 0) {
    // A failed ASSERT leaves only this helper and not the test that called it. The test is marked
    // as failed but goes on.
    ASSERT_EQ(0, chown(path.c_str(), 65534, 65534)) << path;
  }
}

TEST(CliTest, NamesTargetsItMayNotWrite) {
  // Only root can give files to another user and then start the program as user 65534.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
  ScratchFolder folder;
  const Library locked(folder.File("locked"));
  const Library open(folder.File("open"));
  for (const std::string& fixture : kFixtures) {
    // The modes are set outright so that the umask of whoever runs the tests has no say. The
    // exceptions below must come after this loop, which would otherwise undo them.
    chmod(locked.Path(fixture).c_str(), 0644);
    chmod(open.Path(fixture).c_str(), 0644);
    GiveToUnprivileged(locked.Path(fixture));
    GiveToUnprivileged(open.Path(fixture));
  }
  // In "locked" the files themselves are writable by their owner, but the folder takes no new
  // file, and a rewrite needs one that is then renamed over the target. "open" still belongs to
  // root, so it needs 0777 for user 65534 to create files in it.
  chmod(folder.File("locked").c_str(), 0555);
  chmod(folder.File("open").c_str(), 0777);
  // User 65534 owns this file and may create files beside it, so the missing write permission is
  // the only thing that can refuse it.
  chmod(open.Path("template_b.pch").c_str(), 0444);
  // Another user's file that anyone may write: rewriting it would hand it to this user.
  chown(open.Path("template_a.pch").c_str(), 0, 0);
  // The file is both the template and a target in this test. This mode lets user 65534 read it and
  // open it for writing, which leaves its owner as the only reason to refuse it.
  chmod(open.Path("template_a.pch").c_str(), 0666);
  // The dry run first, on untouched files: its forecast is what the real run then does.
  for (const bool dry_run : {true, false}) {
    SCOPED_TRACE(dry_run ? "dry run" : "real run");
    // The order of the four targets is the order of the errors expected below. The last one,
    // target.pch in "open", is the only one without an obstacle, hence 1 rewritten and 3 not
    // written.
    std::vector<std::string> args = {"assign",
                                     "-t",
                                     open.Path("template_a.pch"),
                                     locked.Path("target.pch"),
                                     open.Path("template_b.pch"),
                                     open.Path("template_a.pch"),
                                     open.Path("target.pch")};
    if (dry_run) args.push_back("--dry-run");
    const CliResult result = RunCliUnprivileged(folder, args);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ((std::vector<std::string>{
                  kWriteError + Shown(locked.Path("target.pch")),
                  "  the folder does not take new files: Permission denied",
                  kWriteError + Shown(open.Path("template_b.pch")),
                  "  the file cannot be opened for writing: Permission denied",
                  kWriteError + Shown(open.Path("template_a.pch")),
                  "  the file belongs to another user",
              }),
              Lines(result.err));
    EXPECT_EQ(std::string(dry_run ? "Dry run, no file changed. Targets that would be rewritten: "
                                  : "Targets rewritten: ") +
                  "1, unchanged: 0, not valid patches: 0, could not be written: 3",
              LastLine(result.out));
    EXPECT_TRUE(locked.Unchanged("target.pch"));
    EXPECT_TRUE(open.Unchanged("template_b.pch"));
    EXPECT_TRUE(open.Unchanged("template_a.pch"));
    EXPECT_EQ(dry_run, open.Unchanged("target.pch"));
    // The folder must hold exactly the five copies it began with, also after the three refusals
    // and the one rewrite. The copy of the program lies one level up and is not counted.
    EXPECT_EQ(std::size(kFixtures), folder.Entries("open").size()) << "a temporary file is left";
  }
}

TEST(CliTest, DryRunNamesChangesAndDroppedDuplicates) {
  // `report_lines` need not be complete: each line has to appear somewhere in the report, and
  // others may stand around it. In `args` the fixtures are given by bare name and turned into
  // paths of the library below.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> report_lines;
  } kCases[] = {
      {"template numbers over the target's own",
       {"--mode", "both", "--keep-old", "-t", "template_a.pch"},
       {"  Pitch Env (Mod-Env) sustain: none -> Knob 4",
        "  Vibrato (LFOA) rate: Knob 2 -> none",
        "  Filter (FilterF) frequency: none -> CC 74",
        "  Morph 1: none -> CC 7",
        "  Knob 2 taken from Vibrato (LFOA) rate for Filter (FilterF) frequency",
        "  CC 74 taken from Vibrato (LFOA) rate for Filter (FilterF) "
        "frequency"}},
      {"the later template wins",
       {"-t", "template_a.pch", "-t", "template_b.pch"},
       {"  Filter (FilterF) frequency: none -> CC 75", "  Vibrato (LFOA) rate: CC 74 -> none"}},
      {"a kind whose block goes away",
       {"--mode", "both", "--remove-old", "-t", "no_anchor.pch"},  // it matches no module
       {"  Vibrato (LFOA) range: Knob 6 -> none", "  Vibrato (LFOA) range: CC 30 -> none",
        "  Morph 4: CC 99 -> none"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const Library library(folder.path());
    std::vector<std::string> args = {"assign", "--dry-run"};
    for (const std::string& arg : c.args) {
      // A word that contains ".pch" is taken for a fixture and replaced by the path of its copy;
      // options and their values pass through as they are.
      args.push_back(arg.find(".pch") == std::string::npos ? arg : library.Path(arg));
    }
    args.push_back(library.Path("target.pch"));
    const CliResult dry = RunCli(args);
    EXPECT_EQ(0, dry.status) << dry.err;
    const std::vector<std::string> lines = Lines(dry.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Shown(library.Path("target.pch")), lines.front());
    for (const std::string& line : c.report_lines) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    for (const std::string& fixture : kFixtures) EXPECT_TRUE(library.Unchanged(fixture));
    // A real run reports exactly what the dry run foretold.
    args[1] = "--verbose";
    const CliResult real = RunCli(args);
    EXPECT_EQ(0, real.status) << real.err;
    EXPECT_EQ(Lines(dry.out).size(), Lines(real.out).size());
    // Everything before the summary has to be the same. The line break in the text searched for
    // ties it to the start of a line, and `rfind` takes the last one. The check on the number of
    // lines above covers what this cuts off.
    EXPECT_EQ(dry.out.substr(0, dry.out.rfind("\nDry run")),
              real.out.substr(0, real.out.rfind("\nTargets rewritten")));
    EXPECT_FALSE(library.Unchanged("target.pch"));
  }
}

// A module renamed in the target gets the template's by type only with --match types, and
// the report names the pair under the target, in the dry run and the real one alike.
TEST(CliTest, ReportNamesEachPairMadeByType) {
  ScratchFolder folder;
  const std::string target = folder.File("renamed.pch");
  std::string bytes = ReadBytes(kData + "target.pch");
  // The line breaks on both sides keep the search from hitting a longer number or name, such as
  // "12 Filter". The text found is 10 characters long, the count the replacement below uses. The
  // module keeps its number 2 and only its name changes.
  const std::size_t name = bytes.find("\n2 Filter\n");
  ASSERT_NE(std::string::npos, name);
  bytes.replace(name, 10, "\n2 LP\n");
  for (const char* run : {"--dry-run", "--verbose"}) {
    SCOPED_TRACE(run);
    // The target is put back before each run, because with --verbose the run really rewrites it
    // and the next one would start from a changed patch.
    WriteBytes(target, bytes);
    const CliResult names =
        RunCli({"assign", run, "--no-history", "-t", kData + "template_a.pch", target});
    EXPECT_EQ(0, names.status) << names.err;
    EXPECT_EQ(std::string::npos, names.out.find("by type"));
    EXPECT_EQ(std::string::npos, names.out.find("LP (FilterF) frequency: none -> CC 74"));
    WriteBytes(target, bytes);
    const CliResult types = RunCli({"assign", run, "--no-history", "--match", "types", "-t",
                                    kData + "template_a.pch", target});
    EXPECT_EQ(0, types.status) << types.err;
    const std::vector<std::string> lines = Lines(types.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Shown(target), lines[0]);
    // The report opens with the target's path, then names the pairs, then the changes. The module
    // is shown by its new name "LP", and the template's by its own name "Filter".
    EXPECT_EQ("  LP (FilterF) <- template \"Filter\" (FilterF), by type", lines[1]);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  LP (FilterF) frequency: none -> CC 74"),
              lines.end());
  }
}

// Two envelopes whose names match nothing: by type the template's first takes the target's
// first; by role each takes the one that does its job, and the report says so.
TEST(CliTest, ReportNamesEachPairMadeByRole) {
  // Builds a patch from the lines of four sections, each of which must end in \r\n because the
  // closing tag follows directly. The [NameDump] section also gives the program a place for its
  // blocks; a patch with neither that line nor [CustomDump] cannot be rewritten.
  const auto patch = [](const std::string& modules, const std::string& cables,
                        const std::string& knobs, const std::string& names) {
    return "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n[ModuleDump]\r\n1\r\n" +
           modules + "[/ModuleDump]\r\n[CableDump]\r\n1\r\n" + cables +
           "[/CableDump]\r\n[KnobMapDump]\r\n" + knobs + "[/KnobMapDump]\r\n[NameDump]\r\n1\r\n" +
           names + "[/NameDump]\r\n";
  };
  ScratchFolder folder;
  const std::string source = folder.File("template.pch");
  // The template has its two envelopes in the order amplifier, filter. In the target the filter
  // envelope comes first, so matching by order and matching by role must give opposite pairs.
  WriteBytes(source, patch("1 20 0 0\r\n2 20 0 0\r\n", "", "1 1 1 0\r\n1 2 1 1\r\n",
                           "1 Amp env\r\n2 Filter env\r\n"));
  // An oscillator (3) through a filter (4) and the second envelope (2) to an output (5); the
  // first envelope (1) sweeps the filter.
  const std::string target_bytes =
      patch("1 20 0 0\r\n2 20 0 0\r\n3 7 0 0\r\n4 92 0 0\r\n5 4 0 0\r\n",
            "0 4 2 0 3 0 1\r\n0 2 0 0 4 0 1\r\n0 5 0 0 2 1 1\r\n0 4 0 0 1 0 1\r\n", "",
            "1 ENV1\r\n2 ENV2\r\n3 Osc\r\n4 VCF\r\n5 Out\r\n");
  const std::string target = folder.File("target.pch");
  const struct {
    const char* match;
    std::vector<std::string> pairs;
  } kCases[] = {
      {"types",
       {"  ENV1 (ADSR-Env) <- template \"Amp env\" (ADSR-Env), by type",
        "  ENV2 (ADSR-Env) <- template \"Filter env\" (ADSR-Env), by type"}},
      {"roles",
       {"  ENV1 (ADSR-Env) <- template \"Filter env\" (ADSR-Env), by role: filter envelope",
        "  ENV2 (ADSR-Env) <- template \"Amp env\" (ADSR-Env), by role: amp envelope"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.match);
    WriteBytes(target, target_bytes);
    const CliResult result = RunCli(
        {"assign", "--dry-run", "--mode", "knobs", "--match", c.match, "-t", source, target});
    EXPECT_EQ(0, result.status) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Shown(target), lines[0]);
    EXPECT_EQ(c.pairs, std::vector<std::string>(lines.begin() + 1, lines.begin() + 3));
  }
}

TEST(CliTest, RejectsAWrongCommandLine) {
  // In `args` the words "target" and "folder" are placeholders, replaced below by a real patch and
  // its folder, so that a case fails for the mistake it names and not for a missing file.
  // `message` only has to occur somewhere in the error output.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {"no command", {}, "A subcommand is required"},
      {"unknown command", {"copy", "target"}, "copy"},
      {"no template", {"assign", "-r", "folder"}, "--template is required"},
      {"no target", {"assign", "-t", "target"}, "TARGET is required"},
      {"templates only", {"assign", "-t", "target", "--"}, "TARGET is required"},
      {"unknown mode", {"assign", "-t", "target", "--mode", "all", "target"}, "--mode"},
      {"unknown match rule", {"assign", "-t", "target", "--match", "fuzzy", "target"}, "--match"},
      {"unknown option", {"assign", "-t", "target", "--remove-all", "target"}, "--remove-all"},
      {"keeping and removing the old at once",
       {"assign", "-t", "target", "--keep-old", "--remove-old", "target"},
       "excludes"},
      {"template without a name", {"assign", "target", "-t"}, "-t"},
      {"nothing to show", {"show"}, "FILE is required"},
      {"unknown format", {"show", "--format", "xml", "target"}, "--format"},
      {"a folder to assign to without -r",
       {"assign", "-t", "target", "target", "folder"},
       "-r, --recursive"},
      {"a folder to show without -r", {"show", "folder"}, "-r, --recursive"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const Library library(folder.path());
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      // Only a word that equals the placeholder is replaced. Every other word, such as "copy" or
      // "fuzzy", reaches the program as written.
      if (arg == "target") arg = library.Path("target.pch");
      if (arg == "folder") arg = folder.path();
    }
    const CliResult result = RunCli(args);
    // Status 2 stands for a command line that was refused and differs from the 1 of a run in which
    // files failed, so a script can tell them apart.
    EXPECT_EQ(2, result.status);
    EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("Usage:")) << result.err;
    EXPECT_EQ("", result.out);
    // Several cases name a valid target next to the mistake, and the refusal has to come before
    // anything is written to it.
    EXPECT_TRUE(library.Unchanged("target.pch"));
  }
}

TEST(CliTest, PrintsHelpAndVersion) {
  const struct {
    std::vector<std::string> args;
    const char* text;
  } kCases[] = {
      {{"--help"}, "show"},
      {{"assign", "--help"}, "--remove-old"},
      {{"show", "--help"}, "--format"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.size() == 1 ? "main" : c.args[0]);
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(0, result.status);
    EXPECT_NE(std::string::npos, result.out.find("Usage:"));
    EXPECT_NE(std::string::npos, result.out.find(c.text)) << result.out;
  }
  const CliResult version = RunCli({"--version"});
  EXPECT_EQ(0, version.status);
  // The version is compared in full, so nothing but kVersion and a line break may be printed on
  // standard output.
  EXPECT_EQ(std::string(kVersion) + "\n", version.out);
}

// A library tree: two targets below it, a template among them, and what -r leaves out.
class LibraryTree {
 public:
  explicit LibraryTree(const ScratchFolder& folder) : root_(folder.File("library")) {
    // The spellings matter: TARGET.PCH shows that the ending counts in capitals too, and ".hidden"
    // is a folder that -r passes over. notes.txt, added below, holds a valid patch, so only its
    // name can keep it out.
    for (const char* name : {"a/target.pch", "b/c/TARGET.PCH", ".hidden/target.pch"}) {
      Add(name, "target.pch");
    }
    Add("template_a.pch", "template_a.pch");
    Add("notes.txt", "target.pch");
  }
  std::string root() const { return root_; }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // The files -r finds, in their order.
  std::vector<std::string> Targets() const {
    // template_a.pch is not in this list, though it lies in the tree: assigning skips it because
    // it serves as the template. `show -r` does list it, after these two, so
    // ShowsTheLibraryBelowAFolder appends it.
    return {Path("a/target.pch"), Path("b/c/TARGET.PCH")};
  }

 private:
  // The folders above the file are made first, since writing to a path does not create them.
  // `root_` must already be set, which holds because the constructor initialises it before its
  // body runs.
  void Add(const std::string& name, const std::string& fixture) {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    WriteBytes(Path(name), ReadBytes(kData + fixture));
  }
  std::string root_;
};

TEST(CliTest, AssignsToTheLibraryBelowAFolder) {
  ScratchFolder folder;
  const LibraryTree tree(folder);
  const Library expected(folder.File("expected"));
  // The reference is made by naming a single file outright, so this test checks only which files
  // -r finds and that they are treated the same way.
  ASSERT_EQ(0,
            RunCli({"assign", "-t", expected.Path("template_a.pch"), expected.Path("target.pch")})
                .status);

  const CliResult result =
      RunCli({"assign", "-r", "--verbose", "-t", tree.Path("template_a.pch"), tree.root()});

  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  std::vector<std::string> reported;
  for (const std::string& line : Lines(result.out)) {
    // `rfind` with position 0 tests whether the line starts with the scratch folder's path. Those
    // lines are the headings of the targets; details under them are indented and the summary
    // starts with a word.
    if (line.rfind(folder.path(), 0) == 0) reported.push_back(line);
  }
  EXPECT_EQ(tree.Targets(), reported);
  EXPECT_EQ("Targets rewritten: 2, unchanged: 0, not valid patches: 0, could not be written: 0",
            LastLine(result.out));
  for (const std::string& target : tree.Targets()) {
    EXPECT_EQ(ReadBytes(expected.Path("target.pch")), ReadBytes(target)) << target;
  }
  // The template inside the tree, the hidden folder and the other file are left alone.
  EXPECT_EQ(ReadBytes(kData + "template_a.pch"), ReadBytes(tree.Path("template_a.pch")));
  EXPECT_EQ(ReadBytes(kData + "target.pch"), ReadBytes(tree.Path(".hidden/target.pch")));
  EXPECT_EQ(ReadBytes(kData + "target.pch"), ReadBytes(tree.Path("notes.txt")));
}

// The dry run's summary has every count of the window's forecast, and for a folder how many
// bank folders below it hold targets: a fixture library with a case for each count.
TEST(CliTest, DryRunSummaryGivesTheForecastsCountsAndTheBankFolders) {
  ScratchFolder folder;
  const std::string fixtures = QUILLMERE_TEST_DATA "/forecast/";
  std::filesystem::copy(fixtures + "library", folder.File("library"),
                        std::filesystem::copy_options::recursive);
  const CliResult result = RunCli({"assign", "-r", "--dry-run", "--mode", "both", "-t",
                                   fixtures + "template.pch", folder.File("library")});

  EXPECT_EQ(1, result.status);  // one file of the library is not a patch
  const std::vector<std::string> lines = Lines(result.out);
  // The totals are the last eight lines, after the reports on the single targets. The check keeps
  // `end() - 8` within the vector when the output is shorter than expected.
  ASSERT_LE(8u, lines.size());
  EXPECT_EQ((std::vector<std::string>{
                "Folder chosen: " + folder.File("library") +
                    "; bank folders below it that hold targets: 2",
                "Targets that share no module with any template: 2",
                "Own assignments dropped: 1",
                "1 own assignments give way to the templates' numbers",
                "Template assignments that do not land: 2",
                "Parameters the templates address left with no number: 1",
                "Targets whose only change is in their morph assignments: 1",
                "Dry run, no file changed. Targets that would be rewritten: 3, unchanged: 1, not "
                "valid patches: 1, could not be written: 0",
            }),
            std::vector<std::string>(lines.end() - 8, lines.end()));
}

TEST(CliTest, NamesAFolderWithoutPatchesAndDoesTheRest) {
  ScratchFolder folder;
  const Library library(folder.File("files"));
  // The folder has a subfolder with a file of another kind, so the search has something to go
  // through and still ends without a patch.
  std::filesystem::create_directories(folder.File("empty/sub"));
  WriteBytes(folder.File("empty/sub/readme.txt"), "no patch\n");

  const CliResult result = RunCli({"assign", "-r", "-t", library.Path("template_a.pch"),
                                   folder.File("empty"), library.Path("target.pch")});

  // The empty folder alone makes the status 1, although target.pch is rewritten as asked and no
  // file failed.
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(
      (std::vector<std::string>{"No patch files (*.pch) below folder: " + folder.File("empty")}),
      Lines(result.err));
  EXPECT_EQ("Targets rewritten: 1, unchanged: 0, not valid patches: 0, could not be written: 0",
            LastLine(result.out));
  EXPECT_FALSE(library.Unchanged("target.pch"));
}

// Each folder that cannot be listed is named with its reason; the rest of the tree is done.
TEST(CliTest, NamesEachFolderItCannotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to close a folder to another user";
  ScratchFolder folder;
  const Library library(folder.File("library/bank 1"));
  std::filesystem::create_directories(folder.File("library/bank 2/closed"));
  WriteBytes(folder.File("library/bank 2/closed/hidden.pch"), "out of reach\n");
  chmod(folder.File("library").c_str(), 0755);
  chmod(folder.File("library/bank 1").c_str(), 0755);
  chmod(folder.File("library/bank 2").c_str(), 0755);
  // The folder stays root's and is closed to all others, so user 65534 can see its name in "bank
  // 2" but cannot list it. The hidden.pch inside must not turn up in any count.
  chmod(folder.File("library/bank 2/closed").c_str(), 0700);
  // The readable bank and its files go to user 65534, because even a dry run checks whether the
  // targets could be written, and root's files would be refused as another user's.
  GiveToUnprivileged(folder.File("library/bank 1"));
  for (const std::string& fixture : kFixtures) GiveToUnprivileged(library.Path(fixture));

  const CliResult result = RunCliUnprivileged(
      folder, {"assign", "-r", "--dry-run", "-t", library.Path("template_a.pch"),
               folder.File("library")});

  EXPECT_EQ(1, result.status);
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_LE(2u, lines.size());
  // Only the first two lines are compared. The errors for not_a_patch.pch and no_anchor.pch, which
  // lie in the readable bank, follow them.
  EXPECT_EQ((std::vector<std::string>{
                "Unable to read folder: " + folder.File("library/bank 2/closed"),
                "  Permission denied",
            }),
            std::vector<std::string>(lines.begin(), lines.begin() + 2));
  // Every fixture of the readable bank was handled: two patches, one without an anchor,
  // one that is no patch.
  EXPECT_EQ("Dry run, no file changed. Targets that would be rewritten: 2, unchanged: 0, "
            "not valid patches: 1, could not be written: 1",
            LastLine(result.out));
}

TEST(CliTest, ShowsTheLibraryBelowAFolder) {
  ScratchFolder folder;
  const LibraryTree tree(folder);
  // Nothing is rewritten here, so the template is shown with the rest.
  const CliResult listed = RunCli(Joined<std::string>(
      {"show", "--format", "tsv"}, Joined(tree.Targets(), {tree.Path("template_a.pch")})));
  const CliResult found = RunCli({"show", "--recursive", "--format", "tsv", tree.root()});
  EXPECT_EQ(0, found.status) << found.err;
  // Equal output means the same files in the same order, as the first run was given them one by
  // one in the order that -r should find them.
  EXPECT_EQ(listed.out, found.out);
  EXPECT_NE(std::string::npos, found.out.find(tree.Path("b/c/TARGET.PCH")));
}

// The report names the backup of each target rewritten, and only with --backup.
TEST(CliTest, ReportNamesTheBackupOfEachRewrittenTarget) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    // The expected line is this text, the target's path as printed and a "~", which is also the
    // name of the backup file.
    const char* backup_line;  // before the target's path and "~"; null: none
  } kCases[] = {
      {"dry run", {"--dry-run", "--backup"}, "  backup would be kept as "},
      {"real run", {"--verbose", "--backup"}, "  backup kept as "},
      {"no backups", {"--verbose"}, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const Library library(folder.path());
    // Of the three targets only the middle one can be rewritten: the first is no valid patch and
    // the last has no place for the blocks. So a single backup line is expected, and the status is
    // 1 in every case.
    const CliResult result =
        RunCli(Joined(Joined(AssignArgs(library, {"template_a.pch"}, 0, false), c.options),
                      library.Paths({"not_a_patch.pch", "target.pch", "no_anchor.pch"})));
    EXPECT_EQ(1, result.status);
    std::vector<std::string> backup_lines;
    for (const std::string& line : Lines(result.out)) {
      // Every line with the word counts, so a backup reported for one of the failing targets would
      // show up here as an extra entry.
      if (line.find("backup") != std::string::npos) backup_lines.push_back(line);
    }
    std::vector<std::string> expected;
    if (c.backup_line) expected.push_back(c.backup_line + Shown(library.Path("target.pch")) + "~");
    EXPECT_EQ(expected, backup_lines) << result.out;
    const std::vector<std::string> lines = Lines(result.out);
    // This looks at the first option alone, so a case for a dry run must have "--dry-run" in
    // front.
    if (c.options.front() == "--dry-run") {  // nothing written or linked
      for (const std::string& fixture : kFixtures) EXPECT_TRUE(library.Unchanged(fixture));
      EXPECT_FALSE(std::filesystem::exists(library.Path("target.pch") + "~"));
    }
    if (c.backup_line) {  // right under the target's own report
      const auto at = std::find(lines.begin(), lines.end(), expected.front());
      ASSERT_NE(at, lines.end());
      EXPECT_NE(at->find("~"), std::string::npos);
      EXPECT_EQ(std::string::npos, std::prev(at)->find("backup"));
    }
  }
}

TEST(CliTest, TakesNamesAfterTheMarkAsTargets) {
  ScratchFolder folder;
  // A relative name that starts with "-": only the mark keeps it from being an option.
  const std::string name = "-target \xFC.pch";
  WriteBytes(folder.File(name), ReadBytes(kData + "target.pch"));
  const std::filesystem::path here = std::filesystem::current_path();
  // The child starts in this process's working folder, so that is changed for the run. The macros
  // for the program and the test data must therefore hold absolute paths. The folder is put back
  // right after the run, because it applies to the whole test process and the scratch folder does
  // not outlast the test.
  std::filesystem::current_path(folder.path());
  const CliResult result = RunCli({"assign", "-t", kData + "template_a.pch", "--", name});
  std::filesystem::current_path(here);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_NE(ReadBytes(kData + "target.pch"), ReadBytes(folder.File(name)));
}

TEST(CliTest, DrawsProgressOnlyOnATerminal) {
  ScratchFolder folder;
  std::vector<std::string> args = {"assign", "-t", kData + "template_a.pch"};
  for (int i = 0; i < 30; ++i) {
    args.push_back(folder.File("target " + std::to_string(i) + ".pch"));
    WriteBytes(args.back(), ReadBytes(kData + "target.pch"));
  }
  const CliResult redirected = RunCli(args);
  EXPECT_EQ(0, redirected.status);
  EXPECT_EQ("", redirected.err);
  // Without --verbose the summary is all there is on standard output, so the complete text is
  // compared.
  EXPECT_EQ("Targets rewritten: 30, unchanged: 0, not valid patches: 0, could not be written: 0\n",
            redirected.out);

  const std::optional<std::string> terminal = RunCliOnTerminal(args);
  if (!terminal) GTEST_SKIP() << "no terminal to be had";
  // The bar counts the template along with the targets: 1 + 30 = 31.
  EXPECT_NE(std::string::npos, terminal->find("] 31/31")) << *terminal;
  // The same run again finds nothing to change.
  EXPECT_NE(std::string::npos, terminal->find("Targets rewritten: 0, unchanged: 30")) << *terminal;

  // Five words are "assign", "-t", the template and two targets. The "] " looked for is the end of
  // the bar, which stands before its count.
  args.resize(5);  // a short run: no bar even on a terminal
  EXPECT_EQ(std::string::npos, RunCliOnTerminal(args).value_or("").find("] "));
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// `count` copies of the target in `folder`, and the words of a verbose run over them.
std::vector<std::string> ManyTargets(const ScratchFolder& folder, int count) {
  // These five words come before the first target, so the targets begin at words[5]. The tests
  // below rely on that index and on "assign" being the second word, so a word added here means
  // changing them as well.
  std::vector<std::string> words = {QUILLMERE_CLI, "assign", "--verbose", "-t",
                                    kData + "template_a.pch"};
  for (int i = 0; i < count; ++i) {
    words.push_back(folder.File("target " + std::to_string(i) + ".pch"));
    WriteBytes(words.back(), ReadBytes(kData + "target.pch"));
  }
  return words;
}

TEST(CliTest, AStopSignalEndsTheRunBetweenTargetsWithItsSummary) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchFolder folder;
    // There have to be enough targets for the run to be still at work when the signal arrives; the
    // check that fewer than 800 were rewritten fails if it was not.
    const std::vector<std::string> words = ManyTargets(folder, 800);
    // The first report line shows the run under way; the signal comes in the middle of it.
    ChildOptions options;
    options.through_pipes = true;
    bool signalled = false;
    // Waits for a complete line and then sends the signal once; `signalled` keeps later output
    // from sending it again. The lambda refers to local variables, so it must not be called after
    // RunProgram has returned.
    options.on_output = [&](pid_t child, const std::string& out) {
      if (signalled || out.find('\n') == std::string::npos) return;
      kill(child, signal);
      signalled = true;
    };
    const CliResult result = RunProgram(words, options);
    ASSERT_TRUE(signalled) << "no report line came";
    ASSERT_NE(-1, result.status) << "ended by the signal itself";
    // The usual shell convention for a program ended by a signal, here returned by the program
    // itself after its summary: 130 for SIGINT, which is 2, and 143 for SIGTERM, which is 15.
    EXPECT_EQ(128 + signal, result.status);

    const std::string summary = LastLine(result.out);
    ASSERT_EQ(0u, summary.find("Targets rewritten: ")) << summary;
    // `stoi` stops at the comma after the number, so the rest of the summary does no harm: "120,
    // unchanged: 0" gives 120.
    const int rewritten = std::stoi(summary.substr(std::strlen("Targets rewritten: ")));
    int changed = 0;
    std::set<std::string> contents;
    for (std::size_t i = 5; i < words.size(); ++i) {  // the targets
      const std::string bytes = ReadBytes(words[i]);
      if (bytes != ReadBytes(kData + "target.pch")) ++changed;
      contents.insert(bytes);
    }
    EXPECT_EQ(rewritten, changed);
    EXPECT_LT(rewritten, 800) << "the run ended before the signal";
    // All targets start out equal and get the same template, so only two contents are possible:
    // the old one and the finished new one. A file cut off in the middle of writing would be a
    // third. The check also needs at least one target of each kind.
    EXPECT_EQ(2u, contents.size()) << "every target old or new, whole";
    // The program's temporary files have ".quillmere-" in their names, and none may be left after
    // a stop.
    for (const std::string& name : folder.Entries()) {
      EXPECT_EQ(std::string::npos, name.find(".quillmere-")) << name;
    }
  }
}

TEST(CliTest, OutputThatCannotBeWrittenEndsTheRunWithStatusOne) {
  ScratchFolder folder;
  // More targets than a batch holds: the run ends after the first batch.
  const std::vector<std::string> words = ManyTargets(folder, 300);
  ChildOptions options;
  // Every write to /dev/full fails as if the disk were full, while standard error still works and
  // can carry the message checked below.
  options.out_path = "/dev/full";
  const CliResult result = RunProgram(words, options);
  ASSERT_NE(-1, result.status);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("quillmere-cli: cannot write to standard output or standard error\n", result.err);
  // The report of the first target could not be shown, so the run ended with its batch.
  EXPECT_NE(ReadBytes(kData + "target.pch"), ReadBytes(words[5]));
  // The last of the 300 targets belongs to a later batch than the first, so it must still have its
  // old contents.
  EXPECT_EQ(ReadBytes(kData + "target.pch"), ReadBytes(words.back()));
}

// Runs the program `words` name under a limit of `resource` set to `limit`; its output goes
// to pipes, which no file-size limit can cut short.
CliResult RunUnderLimit(std::vector<std::string> words, int resource, rlim_t limit) {
  ChildOptions options;
  options.resource = resource;
  options.limit = limit;
  options.through_pipes = true;
  return RunProgram(std::move(words), options);
}

TEST(CliTest, AFileSizeLimitFailsTheWriteAndNotTheRun) {
  ScratchFolder folder;
  const std::vector<std::string> words = ManyTargets(folder, 2);
  // Below any target's size, above the history's description of the run (which names the
  // template, so its length follows the path of the clone).
  const CliResult result = RunUnderLimit(words, RLIMIT_FSIZE, 400);
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. An exit with status
  // 1, a summary and "File too large" as the reason shows that the write merely failed and the run
  // went on to the second target.
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("Targets rewritten: 0, unchanged: 0, not valid patches: 0, could not be written: 2",
            LastLine(result.out));
  EXPECT_EQ((std::vector<std::string>{kWriteError + words[5],
                                      "  writing the new file failed: File too large",
                                      kWriteError + words[6],
                                      "  writing the new file failed: File too large"}),
            Lines(result.err));
  EXPECT_EQ(ReadBytes(kData + "target.pch"), ReadBytes(words[5]));
  // The template is read from the test data, so the folder should hold the two targets and nothing
  // else.
  EXPECT_EQ(std::size_t{2}, folder.Entries().size()) << "a temporary file is left";
}

// A batch holds each target's new file open until it is renamed, and what it read until
// then, so a low limit on open files must make batches smaller, not fail the targets past
// it: in a run that writes nothing, one that rewrites them all, and one that finds them all
// unchanged, whose reads are never followed by a replace.
TEST(CliTest, ALowOpenFileLimitStillRewritesEveryTarget) {
  ScratchFolder folder;
  const std::vector<std::string> words = ManyTargets(folder, 300);
  std::vector<std::string> dry_run = words;
  // Position 2 is right after the program and "assign". The option goes into a copy of the list,
  // so words[5] is still the first target for the checks below.
  dry_run.insert(dry_run.begin() + 2, "--dry-run");
  const CliResult foreseen = RunUnderLimit(dry_run, RLIMIT_NOFILE, 100);
  EXPECT_EQ(0, foreseen.status) << foreseen.err;
  EXPECT_EQ("Dry run, no file changed. Targets that would be rewritten: 300, unchanged: 0, not "
            "valid patches: 0, could not be written: 0",
            LastLine(foreseen.out));
  EXPECT_EQ(ReadBytes(kData + "target.pch"), ReadBytes(words.back()));
  // The order of the three runs matters: the dry run needs untouched files, this one rewrites
  // them, and the last needs them already rewritten. Each has 300 targets against a limit of 100
  // open files.
  const CliResult result = RunUnderLimit(words, RLIMIT_NOFILE, 100);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("Targets rewritten: 300, unchanged: 0, not valid patches: 0, could not be written: 0",
            LastLine(result.out));
  // All targets had the same contents and the same template, so the first and the last must come
  // out equal, although they lie in different batches.
  EXPECT_EQ(ReadBytes(words[5]), ReadBytes(words.back()));
  EXPECT_NE(ReadBytes(kData + "target.pch"), ReadBytes(words.back()));
  const CliResult again = RunUnderLimit(words, RLIMIT_NOFILE, 100);
  EXPECT_EQ(0, again.status) << again.err;
  EXPECT_EQ("Targets rewritten: 0, unchanged: 300, not valid patches: 0, could not be written: 0",
            LastLine(again.out));
}

TEST(CliTest, ShowRefusesSpecialFilesWithoutWaiting) {
  ScratchFolder folder;
  // Opening a FIFO for reading normally waits until someone opens it for writing, and /dev/zero
  // never ends. A program that simply opened and read them would hang here.
  const std::string fifo = folder.File("fifo.pch");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
  const std::string target = kData + "target.pch";
  const CliResult result = RunCli({"show", fifo, "/dev/zero", target});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ((std::vector<std::string>{kReadError + fifo, "  not a regular file",
                                      kReadError + "/dev/zero", "  not a regular file"}),
            Lines(result.err));
  // The regular file after the two refused ones is still shown, with its path as the first line of
  // the output.
  EXPECT_EQ(target, Lines(result.out).front());
}

TEST(CliTest, ANameWithALineBreakStaysOnItsLine) {
  ScratchFolder folder;
  // The part of the name after the line break looks like an error message for a file y.pch that
  // does not exist. Printed as it is, it would pass for a second failure.
  const std::string forged = folder.File("x\nFile is not a valid Nord Modular 3.0 patch: y.pch");
  WriteBytes(forged, ReadBytes(kData + "not_a_patch.pch"));
  const CliResult result = RunCli({"assign", "-t", kData + "template_a.pch", forged});
  EXPECT_EQ(1, result.status);
  // The line break must appear as the four characters \x0A. If it were printed raw, Lines would
  // split the name and return three entries where two are expected.
  EXPECT_EQ((std::vector<std::string>{kReadError + folder.File("x") +
                                          "\\x0AFile is not a valid Nord Modular 3.0 patch: y.pch",
                                      std::string("  ") + kVersion2}),
            Lines(result.err));
}

}  // namespace
}  // namespace quillmere
