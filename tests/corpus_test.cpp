// Real patch files written by users and editors, read from outside the repository.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "file_system.h"
#include "patch.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Not Nord Modular 3.0 patches by the version-line rule.
const std::set<std::string> kInvalid = {
    "aolney_nord-modular-book_WindUpToy.pch",
};

class CorpusTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(QUILLMERE_REAL_CORPUS)) GTEST_SKIP() << "no real patch corpus";
  }

  // The file's path, or empty when the corpus lacks it.
  std::string PathOf(const std::string& name) {
    const fs::path path = fs::path(QUILLMERE_REAL_CORPUS) / name;
    return fs::exists(path) ? path.string() : std::string();
  }

  std::unique_ptr<Patch> Load(const std::string& path) {
    auto patch = std::make_unique<Patch>();
    ReadWholePatchFile(path, patch.get());
    return patch;
  }
};

int ModuleCount(const Patch& patch, int section) {
  int count = 0;
  for (const std::uint16_t type : patch.ModuleType[section]) count += type != NotSet;
  return count;
}

TEST_F(CorpusTest, EveryValidFileLoadsAndTheInvalidOnesAreRejected) {
  int valid = 0;
  for (const auto& entry : fs::directory_iterator(QUILLMERE_REAL_CORPUS)) {
    if (entry.path().extension() != ".pch") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const bool expect_valid = kInvalid.count(name) == 0;
    EXPECT_EQ(expect_valid, IsValidPatch(entry.path().string()));
    if (!expect_valid) continue;
    ++valid;
    const auto patch = Load(entry.path().string());
    // jMod's empty patch has no module at all.
    if (name != "wesen_nmedit_empty.pch") {
      EXPECT_GT(ModuleCount(*patch, 0) + ModuleCount(*patch, 1), 0);
    }
  }
  EXPECT_GT(valid, 0);
}

TEST_F(CorpusTest, TwoBlocksOfEachWithNamesPaddedAfterTheirIndex) {
  const std::string path = PathOf("wesen_nmedit_all.pch");
  if (path.empty()) GTEST_SKIP() << "file absent";
  const auto patch = Load(path);
  EXPECT_EQ(108, ModuleCount(*patch, 1));
  EXPECT_EQ(1, ModuleCount(*patch, 0));
  EXPECT_EQ(32, patch->ModuleType[1][54]);
  // The name is the rest of the line after the index, so it starts with the type column.
  EXPECT_EQ("32 Filter Bank1", patch->ModuleName[1][54]);
  EXPECT_EQ(127, patch->ModuleType[0][1]);
  EXPECT_EQ("PolyAreaIn1", patch->ModuleName[0][1]);
  EXPECT_EQ(0, patch->CtrlChanged);  // the file has no map sections
  EXPECT_EQ(0, patch->KnobChanged);
}

TEST_F(CorpusTest, ModuleBlockNumberOnTheFirstDataLineWithCrLf) {
  const std::string path = PathOf("aolney_nord-modular-book_Juno6.pch");
  if (path.empty()) GTEST_SKIP() << "file absent";
  const auto patch = Load(path);
  EXPECT_EQ(1, patch->ModuleType[1][1]);
  EXPECT_EQ(92, patch->ModuleType[1][14]);
  EXPECT_EQ("VCF", patch->ModuleName[1][14]);
  EXPECT_EQ("PWM Manual", patch->ModuleName[1][30]);
  EXPECT_EQ("Bergmuller", patch->ModuleName[1][1]);
  EXPECT_EQ("2 outputs1", patch->ModuleName[1][2]);  // the line "2 2 outputs1"
  EXPECT_EQ("", patch->ModuleName[1][9]);            // no name line for module 9
  EXPECT_EQ(13, patch->KnobMap[1][14][3]);
  EXPECT_EQ(6, patch->KnobMap[1][22][0]);
  EXPECT_EQ(1, patch->CtrlSection2[0]);
  EXPECT_EQ(1, patch->CtrlChanged);
  EXPECT_EQ(1, patch->KnobChanged);
}

TEST_F(CorpusTest, NamesWithBlanksAndSectionTwoRows) {
  const std::string path = PathOf("wesen_nmedit_Bahia.pch");
  if (path.empty()) GTEST_SKIP() << "file absent";
  const auto patch = Load(path);
  EXPECT_EQ(97, patch->ModuleType[1][10]);
  EXPECT_EQ("marko ettlich", patch->ModuleName[1][10]);
  EXPECT_EQ(8, patch->KnobMap[1][7][2]);
  EXPECT_EQ(1, patch->CtrlSection2[0]);
  EXPECT_EQ(NotSet, patch->CtrlSection2[1]);
}

TEST_F(CorpusTest, EmptyNamesAndTrailingBlanks) {
  const std::string path = PathOf("wesen_nmedit_future303.pch");
  if (path.empty()) GTEST_SKIP() << "file absent";
  const auto patch = Load(path);
  EXPECT_EQ("by Clement ", patch->ModuleName[1][41]);
  // "37 ", "55  " and "82 " hold only their index: empty names, the next lines their own.
  for (const int empty : {37, 55, 82}) EXPECT_EQ("", patch->ModuleName[1][empty]) << empty;
  EXPECT_EQ("GainControl1", patch->ModuleName[1][38]);
  EXPECT_EQ("ControlMixer2", patch->ModuleName[1][39]);
  EXPECT_EQ("Previous Pitch", patch->ModuleName[1][56]);
  EXPECT_EQ("X-Fade2", patch->ModuleName[1][83]);
  EXPECT_EQ(8, patch->KnobMap[1][97][0]);
  EXPECT_EQ(4, patch->KnobSection2[3]);
  EXPECT_EQ(0, patch->CtrlChanged);  // no controller section
}

// Another editor writes an "[Info]" section before the header; a rewrite keeps it as it is.
TEST_F(CorpusTest, AnotherEditorsInfoSectionBeforeTheHeader) {
  const std::string path = PathOf("wesen_nmedit_patch.pch");
  if (path.empty()) GTEST_SKIP() << "file absent";
  std::string bytes;
  ASSERT_EQ(ReadResult::kRead, SystemFileSystem().ReadFile(path, &bytes, nullptr, nullptr));
  ASSERT_TRUE(IsValidPatchText(bytes));
  EXPECT_EQ("", NotValidPatchReason(bytes));
  const auto patch = Load(path);
  EXPECT_EQ(40, patch->ModuleType[1][17]);
  patch->KnobMap[1][17][0] = 9;
  patch->KnobChanged = 1;
  std::string rewritten;
  ASSERT_TRUE(patch->RewriteText(bytes, &rewritten));
  const std::string kInfo = "[Info]\r\nCreator=jMod, version v0.5, release beta r2\r\n[/Info]\r\n";
  EXPECT_EQ(kInfo, rewritten.substr(0, kInfo.size()));
  auto reread = std::make_unique<Patch>();
  reread->ReadKnobMapText(rewritten);
  EXPECT_EQ(9, reread->KnobMap[1][17][0]);
}

}  // namespace
}  // namespace quillmere
