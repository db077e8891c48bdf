// The patch files found below a folder, over one table of small trees.
#include "patch_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// One entry of a tree: a file, a folder (a name ending in "/"), or a link to `target`.
struct Entry {
  // Left implicit and with a default target, so that the tables can write a plain file as
  // {"a.pch"} and a link as {"link.pch", "real/a.pch"}.
  Entry(const char* entry_name, const char* link_target = "")
      : name(entry_name), target(link_target) {}
  std::string name;
  std::string target;  // empty: no link
};

// Builds `entries` below `root`; false when this system may not make links.
bool Build(const fs::path& root, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    const fs::path path = root / fs::u8path(entry.name);
    // Parents are made first, so "sub/deeper/c.pch" alone creates both folders, and a tree need
    // not list them.
    fs::create_directories(path.parent_path());
    if (!entry.target.empty()) {
      std::error_code error;
      // The target is stored as written and is resolved from the link's own folder: "sub/up" to
      // ".." leads back to the root and makes a loop. It need not exist, which allows a broken
      // link. Passing an error code turns a refusal into a false result instead of an exception.
      fs::create_symlink(fs::u8path(entry.target), path, error);
      if (error) return false;
    } else if (entry.name.back() == '/') {
      fs::create_directories(path);
    } else {
      // The content is no patch at all, so the search has to go by the name.
      WriteBytes(path.u8string(), "not read\n");
    }
  }
  return true;
}

TEST(PatchFilesTest, FindsThePatchFilesBelowAFolder) {
  const struct {
    const char* name;
    std::vector<Entry> tree;
    // Names are listed in byte order of the whole path: a blank sorts before a dot and a dot
    // before a slash, which gives "a b.pch", "a.pch", "a/x.pch", and capitals come before small
    // letters.
    std::vector<std::string> found;
  } kCases[] = {
      {"nested",
       {{"z.pch"}, {"sub/deeper/c.pch"}, {"a.pch"}, {"sub/b.pch"}},
       {"a.pch", "sub/b.pch", "sub/deeper/c.pch", "z.pch"}},
      {"byte order of the whole path",
       {{"a/x.pch"}, {"a.pch"}, {"a b.pch"}, {"B.pch"}},
       {"B.pch", "a b.pch", "a.pch", "a/x.pch"}},
      {"hidden files and folders left out",
       {{".hidden.pch"}, {".folder/a.pch"}, {"ok.pch"}, {"sub/.quillmere-1234.pch"}},
       {"ok.pch"}},
      {"any case of the suffix, nothing else",
       {{"A.PCH"}, {"b.Pch"}, {"c.pch~"}, {"d.pchx"}, {"e.txt"}, {"pch"}, {"dir.pch/f.pch"}},
       {"A.PCH", "b.Pch", "dir.pch/f.pch"}},
      {"empty folders and no patch", {{"empty/"}, {"notes.txt"}}, {}},
      {"links to files followed",
       {{"real/a.pch"}, {"link.pch", "real/a.pch"}, {"broken.pch", "missing.pch"}},
       {"link.pch", "real/a.pch"}},
      {"links to folders not followed", {{"real/a.pch"}, {"linked", "real"}}, {"real/a.pch"}},
      {"a loop", {{"sub/a.pch"}, {"sub/up", ".."}}, {"sub/a.pch"}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    ScratchFolder folder;
    const fs::path root = fs::u8path(folder.File("library"));
    // Made here and not left to Build, so that the root exists whatever the tree holds.
    fs::create_directory(root);
    // A case that needs links is passed over with a message. GTEST_SKIP would return from the test
    // and drop the cases after it.
    if (!Build(root, test_case.tree)) {
      std::cout << "[ SKIPPED  ] " << test_case.name << ": no links on this system\n";
      continue;
    }
    // The entry put in beforehand must still stand first afterwards: FindFilesBelow adds to the
    // list and does not clear it.
    std::vector<std::string> found = {"kept"};
    EXPECT_TRUE(FindFilesBelow(root.u8string(), kPatchSuffix, &found));
    std::vector<std::string> expected = {"kept"};
    for (const std::string& name : test_case.found) {
      // The folder as given, then the names below it in the system's own separators.
      expected.push_back((root / fs::u8path(name).make_preferred()).u8string());
    }
    EXPECT_EQ(found, expected);
  }
}

// The false result sets a missing folder apart from one without patches, for which the table above
// expects true and nothing added.
TEST(PatchFilesTest, AMissingFolderIsNotListed) {
  ScratchFolder folder;
  std::vector<std::string> found;
  EXPECT_FALSE(FindFilesBelow(folder.File("missing"), kPatchSuffix, &found));
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(IsFolder(folder.File("missing")));
  EXPECT_TRUE(IsFolder(folder.path()));
}

// Many names in one folder are answered from its listing, a few by asking of each: either
// way as IsFolder answers, links and names that no listing holds among them.
TEST(PatchFilesTest, AreFoldersAnswersAsIsFolderForEachName) {
  ScratchFolder folder;
  std::vector<std::string> names;
  // Twenty plain files make the list long; the special names follow them, so that the tail of the
  // list can serve as the short one.
  for (int i = 0; i < 20; ++i) {
    names.push_back(folder.File("p" + std::to_string(i) + ".pch"));
    WriteBytes(names.back(), "p");
  }
  fs::create_directory(fs::u8path(folder.File("bank.pch")));
  WriteBytes(folder.File("bank.pch/a.pch"), "a");
  std::error_code error;
  fs::create_directory_symlink("bank.pch", fs::u8path(folder.File("to-bank.pch")), error);
  // Taken from the first link alone. If the two links below cannot be made, their names are simply
  // missing, and the answer for them is no folder either way.
  const bool links = !error;
  fs::create_symlink("p1.pch", fs::u8path(folder.File("to-p1.pch")), error);
  fs::create_symlink("missing", fs::u8path(folder.File("dangling.pch")), error);
  for (const char* name : {"bank.pch", "to-bank.pch", "to-p1.pch", "dangling.pch", "missing.pch",
                           "bank.pch/", "bank.pch/.", "bank.pch/..", "bank.pch/a.pch"}) {
    names.push_back(folder.File(name));
  }
  // With twenty files, nine special names and this one there are 30 names, and the last ten are
  // the special names plus the repeat.
  names.push_back(names.front());  // a name given twice
  std::vector<bool> expected;
  for (const std::string& name : names) expected.push_back(IsFolder(name));
  // Fixes how many folders IsFolder must see, so that two functions answering false throughout
  // cannot agree their way through. They are "bank.pch", its spellings ending in "/", "/." and
  // "/..", and the link to it where links exist.
  ASSERT_EQ(std::count(expected.begin(), expected.end(), true), links ? 5 : 4);
  EXPECT_EQ(expected, AreFolders(names));
  // The same names again in a short list, which has to give the same answers as the long one.
  const std::vector<std::string> few(names.end() - 10, names.end());
  EXPECT_EQ(std::vector<bool>(expected.end() - 10, expected.end()), AreFolders(few));
}

TEST(PatchFilesTest, SameFileSeesThroughOtherSpellings) {
  ScratchFolder folder;
  WriteBytes(folder.File("a.pch"), "a");
  // The bytes equal those of a.pch, so comparing contents would wrongly call the two the same
  // file.
  WriteBytes(folder.File("b.pch"), "a");
  // The folder has to exist for "sub/.." to lead anywhere.
  fs::create_directory(folder.File("sub"));
  EXPECT_TRUE(SameFile(folder.File("a.pch"), folder.File("sub/../a.pch")));
  EXPECT_FALSE(SameFile(folder.File("a.pch"), folder.File("b.pch")));
  EXPECT_FALSE(SameFile(folder.File("a.pch"), folder.File("missing.pch")));
}

// The templates are left out however they are named: through another spelling or a link.
TEST(PatchFilesTest, TargetsBelowAFolderLeaveOutTheTemplates) {
  ScratchFolder folder;
  if (!Build(fs::u8path(folder.path()),
             {{"a.pch"}, {"bank/t.pch"}, {"bank/u.pch"}, {"t-link.pch", "bank/t.pch"}})) {
    GTEST_SKIP() << "This system may not make links";
  }
  // The first template is spelled in a roundabout way, and the second does not exist and changes
  // nothing.
  const FolderTargets targets =
      FindTargetsBelow(folder.path(), {folder.File("bank/../bank/t.pch"), folder.File("other.pch")});
  EXPECT_EQ(targets.files, (std::vector<std::string>{folder.File("a.pch"), folder.File("bank/u.pch")}));
  // Names are counted, not templates: bank/t.pch and the link to it are two names of one template.
  EXPECT_EQ(targets.templates_left_out, 2);
  EXPECT_TRUE(targets.unreadable.empty());
  const FolderTargets none = FindTargetsBelow(folder.File("missing"), {});
  EXPECT_TRUE(none.files.empty());
  // A folder that cannot be listed is reported as unreadable, which tells it from a folder with no
  // targets.
  EXPECT_EQ(none.unreadable.size(), 1u);
}

// The bank folders are those that hold targets themselves, the folder chosen among them.
TEST(PatchFilesTest, TargetsBelowAFolderCountTheBankFoldersHoldingThem) {
  struct BankCase {
    const char* name;
    std::vector<Entry> entries;
    // Folders that merely lead to a bank do not count: with a.pch and x/y/b.pch the two are the
    // chosen folder and x/y, while x holds just a text file.
    int bank_folders;
  };
  const BankCase cases[] = {
      {"banks side by side", {{"one/a.pch"}, {"one/b.pch"}, {"two/c.pch"}}, 2},
      {"the folder itself, and a bank deep below", {{"a.pch"}, {"x/y/b.pch"}, {"x/notes.txt"}}, 2},
      {"a bank of nothing but the template, one of other files, one hidden",
       {{"tpl/template.pch"}, {"docs/readme.txt"}, {".old/a.pch"}, {"kept/b.pch"}, {"empty/"}},
       1},
      {"no targets at all", {{"tpl/template.pch"}}, 0},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    ASSERT_TRUE(Build(fs::u8path(folder.path()), c.entries));
    // The same template path is given for each tree, though two of them alone contain it; for the
    // others it names nothing and must not disturb the count.
    EXPECT_EQ(c.bank_folders,
              FindTargetsBelow(folder.path(), {folder.File("tpl/template.pch")}).bank_folders);
  }
}

// A template with another name below the folder, a hard link of it, is the template too.
TEST(PatchFilesTest, TargetsBelowAFolderLeaveOutATemplatesOtherNames) {
  ScratchFolder folder;
  // The template itself lies outside the library, so it can be met there under its other name
  // alone.
  WriteBytes(folder.File("template.pch"), "t");
  fs::create_directory(fs::u8path(folder.File("library")));
  WriteBytes(folder.File("library/a.pch"), "a");
  std::error_code error;
  // A hard link has no target path to follow, so comparing resolved paths would not find the
  // match; the identity of the file has to.
  fs::create_hard_link(fs::u8path(folder.File("template.pch")),
                       fs::u8path(folder.File("library/linked.pch")), error);
  if (error) GTEST_SKIP() << "This file system keeps no hard links";
  const FolderTargets targets =
      FindTargetsBelow(folder.File("library"), {folder.File("template.pch")});
  EXPECT_EQ(targets.files,
            std::vector<std::string>{(fs::u8path(folder.File("library")) / "a.pch").u8string()});
  EXPECT_EQ(targets.templates_left_out, 1);
}

}  // namespace
}  // namespace quillmere
