#include "set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

std::vector<short> Stored(const Set<short>& set) { return {set.begin(), set.end()}; }

TEST(SetTest, KeepsFirstInsertionOrderAndDropsRepeats) {
  Set<short> set;
  set.Add(7).Add(-3).Add(0).Add(7).Add(-3).Add(12);
  EXPECT_EQ((std::vector<short>{7, -3, 0, 12}), Stored(set));
  EXPECT_EQ(4, set.size());
}

TEST(SetTest, ContainsOnlyWhatWasAdded) {
  Set<short> set;
  EXPECT_FALSE(set.Contains(0));
  set.Add(0).Add(-32768).Add(32767);
  EXPECT_TRUE(set.Contains(0));
  EXPECT_TRUE(set.Contains(-32768));
  EXPECT_TRUE(set.Contains(32767));
  EXPECT_FALSE(set.Contains(1));
  EXPECT_FALSE(set.Contains(-1));
}

// Room for 3 values at first, doubled only when a new value finds the set full (a repeat
// never grows it), and every value kept in its place through each growth.
TEST(SetTest, DoublesOnlyWhenANewValueFindsItFull) {
  Set<short> set;
  std::vector<std::pair<int, int>> growths = {{set.size(), set.capacity()}};  // size, capacity
  for (short value = 100; value < 140; ++value) {
    set.Add(value).Add(100);
    if (set.capacity() != growths.back().second) growths.emplace_back(set.size(), set.capacity());
  }
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 3}, {4, 6}, {7, 12}, {13, 24}, {25, 48}}),
            growths);
  ASSERT_EQ(40, set.size());
  for (short value = 100; value < 140; ++value) {
    EXPECT_EQ(value, set.begin()[value - 100]);
  }
}

TEST(SetTest, AnswersTheSameOnceItHoldsEnoughValuesToBeIndexed) {
  Set<short> set;
  std::vector<short> added;
  // Extremes, negatives and neighbours, past the size from which the set keeps its bits.
  for (int n = 0; added.size() < static_cast<std::size_t>(Set<short>::kIndexedFrom) + 20; ++n) {
    const short value = static_cast<short>(n % 2 == 0 ? -32768 + n * 37 : 32767 - n * 41);
    set.Add(value).Add(value);
    if (std::find(added.begin(), added.end(), value) == added.end()) added.push_back(value);
    ASSERT_EQ(added, Stored(set));
    for (const short stored : added) ASSERT_TRUE(set.Contains(stored)) << stored;
    for (const short neighbour : {static_cast<short>(value + 1), static_cast<short>(value - 1)}) {
      const bool was_added = std::find(added.begin(), added.end(), neighbour) != added.end();
      ASSERT_EQ(was_added, set.Contains(neighbour)) << neighbour;
    }
  }
  EXPECT_FALSE(set.Contains(0));
}

}  // namespace
}  // namespace quillmere
