#include "patch.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <type_traits>

#include "record_dump.h"

namespace quillmere {
namespace {

static_assert(!std::is_copy_constructible_v<Patch> && !std::is_copy_assignable_v<Patch>,
              "a record is never copied");
static_assert(NotSet == 255, "NotSet is 255, not 65535");

// The dump lists each field that is not NotSet, each name that is not empty and each flag
// that is not 0, so a fresh record dumps as nothing.
TEST(PatchTest, FreshRecordIsEmpty) {
  const auto patch = std::make_unique<Patch>();
  EXPECT_EQ(std::set<std::string>{}, DumpRecord(*patch));
}

}  // namespace
}  // namespace quillmere
