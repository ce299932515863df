/*
 * Pins down the growth steps, the single-pass removal and the bounds checks of List. The addresses
 * of three globals serve as distinct items; their values are never read.
 */
#include <gtest/gtest.h>

#include "List.h"

namespace {

int gA, gB, gC;

TEST(List, GrowsToTwiceTheCapacityPlusOne)
{
    List<int*> list(0);
    EXPECT_EQ(list.Capacity(), 0);
    // The third append fits into capacity 3, so only the first, second and fourth grow the array.
    for (int expected : {1, 3, 3, 7}) {
        list.Append(&gA);
        EXPECT_EQ(list.Capacity(), expected);
    }
    EXPECT_EQ(list.Count(), 4);
}

TEST(List, RemoveScansOnceUpwards)
{
    List<int*> list(2);
    list.Append(&gA);
    list.Append(&gA);
    list.Append(&gB);
    list.Append(&gA);
    // The A that slides into a vacated index is not examined again.
    list.Remove(&gA);
    // From A, A, B, A the pass removes index 0, meets B at 1 and removes the last A at 2.
    ASSERT_EQ(list.Count(), 2);
    int* item = nullptr;
    EXPECT_TRUE(list.Get(0, item));
    EXPECT_EQ(item, &gA);
    EXPECT_TRUE(list.Get(1, item));
    EXPECT_EQ(item, &gB);
    EXPECT_FALSE(list.Includes(&gC));
}

TEST(List, IndexAccessIsChecked)
{
    List<int*> list(4);
    int* item = &gC;
    EXPECT_FALSE(list.First(item));
    EXPECT_EQ(item, &gC);
    list.Append(&gA);
    list.Append(&gB);
    list.RemoveAt(-1);
    // Index 2 equals the count, the first position out of range.
    list.RemoveAt(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.Get(2, item));
    EXPECT_FALSE(list.Get(-1, item));
    list.RemoveAt(0);
    EXPECT_TRUE(list.First(item));
    EXPECT_EQ(item, &gB);
}

} // namespace
