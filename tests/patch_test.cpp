#include "patch.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace quillmere {
namespace {

static_assert(!std::is_copy_constructible_v<Patch> && !std::is_copy_assignable_v<Patch>,
              "a record is never copied");
static_assert(NotSet == 255, "NotSet is 255, not 65535");

TEST(PatchTest, FreshRecordIsEmpty) {
  const auto patch = std::make_unique<Patch>();
  int not_set_types = 0;
  int empty_names = 0;
  int not_set_ctrl = 0;
  int not_set_knobs = 0;
  for (int s = 0; s < kSections; ++s) {
    for (int m = 0; m < kModules; ++m) {
      not_set_types += patch->ModuleType[s][m] == NotSet;
      empty_names += patch->ModuleName[s][m].empty();
      for (int p = 0; p < kParameters; ++p) {
        not_set_ctrl += patch->CtrlMap[s][m][p] == NotSet;
        not_set_knobs += patch->KnobMap[s][m][p] == NotSet;
      }
    }
  }
  EXPECT_EQ(256, not_set_types);
  EXPECT_EQ(256, empty_names);
  EXPECT_EQ(5632, not_set_ctrl);
  EXPECT_EQ(5632, not_set_knobs);
  for (int i = 0; i < kSection2Slots; ++i) {
    EXPECT_EQ(NotSet, patch->CtrlSection2[i]) << i;
    EXPECT_EQ(NotSet, patch->KnobSection2[i]) << i;
  }
  EXPECT_EQ(0, patch->CtrlChanged);
  EXPECT_EQ(0, patch->KnobChanged);
}

}  // namespace
}  // namespace quillmere
