#include "set.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(SetTest, AddReturnsTheSetItself) {
  Set<short> set;
  EXPECT_EQ(&set, &set.Add(1));
  EXPECT_EQ(&set, &set.Add(1));  // also when nothing was added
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

TEST(SetTest, StartsWithRoomForThreeAndDoublesWhenFull) {
  Set<short> set;
  EXPECT_EQ(0, set.size());
  std::vector<int> capacities = {set.capacity()};
  for (short value = 100; value < 140; ++value) {
    set.Add(value);
    if (set.capacity() != capacities.back()) capacities.push_back(set.capacity());
  }
  EXPECT_EQ((std::vector<int>{3, 6, 12, 24, 48}), capacities);
  ASSERT_EQ(40, set.size());
  for (short value = 100; value < 140; ++value) {
    EXPECT_EQ(value, set.begin()[value - 100]);  // every value survived each growth
  }
}

TEST(SetTest, GrowsOnlyWhenANewValueFindsItFull) {
  Set<short> set;
  set.Add(1).Add(2).Add(3);
  EXPECT_EQ(3, set.capacity());
  set.Add(3).Add(2);
  EXPECT_EQ(3, set.capacity());
  set.Add(4);
  EXPECT_EQ(6, set.capacity());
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
