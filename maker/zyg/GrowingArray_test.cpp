// Values kept in the array itself until they outgrow it, then in a block
// of their own: none lost on the way, and copies that share nothing.
#include "GrowingArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyg {
namespace {

using Small = GrowingArray<int, 4>;

std::vector<int> valuesOf(const Small& array)
{
    return std::vector<int>(array.begin(), array.end());
}

TEST(GrowingArray, KeepsEveryValueAsItOutgrowsItsOwnRoom)
{
    Small array;
    EXPECT_EQ(array.capacity(), 4u);
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i) {
        array.push_back(i);
        expected.push_back(i);
    }
    EXPECT_EQ(array.blockBytes(), 0u) << "four values fit in the array";
    array.append({4, 5, 6});
    expected.insert(expected.end(), {4, 5, 6});
    EXPECT_GE(array.capacity(), 7u);
    EXPECT_EQ(array.blockBytes(), array.capacity() * sizeof(int));
    EXPECT_EQ(valuesOf(array), expected);
    // Growing again reallocates the block, keeping the values.
    for (int i = 7; i < 100; ++i) {
        array.push_back(i);
        expected.push_back(i);
    }
    EXPECT_EQ(valuesOf(array), expected);
    array.shrinkTo(3);
    EXPECT_EQ(valuesOf(array), (std::vector<int>{0, 1, 2}));
}

TEST(GrowingArray, CopiesShareNothingWithTheOriginal)
{
    for (const int count : {0, 3, 4, 5, 40}) {
        Small original;
        for (int i = 0; i < count; ++i)
            original.push_back(i * 10);
        Small copy(original);
        EXPECT_EQ(valuesOf(copy), valuesOf(original)) << count << " values";
        EXPECT_EQ(copy.blockBytes() == 0, count <= 4) << count << " values";
        copy.push_back(-1);
        if (count > 0)
            copy[0] = 7;
        EXPECT_EQ(original.size(), size_t(count));
        if (count > 0) {
            EXPECT_EQ(original[0], 0);
            EXPECT_EQ(copy.back(), -1);
        }
    }
}

} // namespace
} // namespace zyg
