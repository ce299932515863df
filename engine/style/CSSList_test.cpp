/*
 * Checks the pointer list through its public calls: order and capacity while it grows, index
 * errors, the handover of an array and characters kept as entries. The entries are addresses of
 * static slots that are compared but never read, so nothing has to be deleted.
 */
#include <gtest/gtest.h>

#include "CSSList.h"

namespace {

int gSlots[8];

void* p(int i)
{
    return &gSlots[i];
}

} // namespace

TEST(CSSListTest, KeepsOrderWhileGrowing)
{
    CSSList list;
    EXPECT_EQ(list.item(0), nullptr);
    EXPECT_EQ(list.getLength(), 0u);
    EXPECT_EQ(list.getCapacity(), 0u);

    // The order goes from 1 to 0 1, then 0 1 3, 0 1 2 3 and 0 1 2 3 4.
    list.insert(p(1), 0);
    EXPECT_EQ(list.getCapacity(), 4u);
    list.insert(p(0), 0);  // in front
    list.insert(p(3), 2);  // at count: appends
    list.insert(p(2), 2);  // in the middle
    list.insert(p(4), 4);  // the fifth entry
    EXPECT_EQ(list.getCapacity(), 8u);
    ASSERT_EQ(list.getLength(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.item(static_cast<unsigned long>(i)), p(i)) << i;
    EXPECT_EQ(list.item(5), nullptr);

    // From here the slots are 0 2 3 4, then 5 2 3 4 after the replacement, and 5 2 4 at the end.
    EXPECT_EQ(list.remove(1ul), p(1));
    EXPECT_EQ(list.item(1), p(2));
    EXPECT_EQ(list.getCapacity(), 8u);  // never shrinks
    EXPECT_EQ(list.replace(0, p(5)), p(0));
    EXPECT_EQ(list.item(0), p(5));
    EXPECT_TRUE(list.contains(p(3)));
    list.remove(p(3));
    EXPECT_FALSE(list.contains(p(3)));
    list.remove(p(7));  // absent: nothing happens
    EXPECT_EQ(list.getLength(), 3u);
}

TEST(CSSListTest, CapacityStartsAtFourThenGrowsByHalf)
{
    // capacity + max(4, capacity / 2): small lists keep their small arrays.
    const unsigned long expected[] = {4, 8, 12, 18, 27, 40, 60};
    CSSList list;
    for (unsigned long capacity : expected) {
        // Fills the array to the brim, so that the next append grows it exactly once: 18 + 9 is
        // 27, 27 + 13 is 40.
        while (list.getLength() < list.getCapacity())
            list.append(p(0));
        list.append(p(0));
        EXPECT_EQ(list.getCapacity(), capacity) << "after " << list.getLength() << " entries";
    }
}

TEST(CSSListTest, HoldsAVeryLongListInOrder)
{
    // As long as a hostile sheet's selector chain or value list can get.
    const uintptr_t count = 200000;
    CSSList list;
    for (uintptr_t i = 0; i < count; ++i)
        list.append(reinterpret_cast<void*>(i + 1));
    // Entries are i + 1 so that none is null, which is what item() answers out of range.
    ASSERT_EQ(list.getLength(), count);
    EXPECT_GE(list.getCapacity(), count);
    EXPECT_LT(list.getCapacity(), count * 2);
    for (uintptr_t i = 0; i < count; i += 9973)
        EXPECT_EQ(list.item(i), reinterpret_cast<void*>(i + 1)) << i;
    EXPECT_EQ(list.item(count - 1), reinterpret_cast<void*>(count));
}

TEST(CSSListTest, IndexErrorsLeaveTheListUnchanged)
{
    CSSList list;
    list.append(p(0));
    list.append(p(1));

    try {
        // With two entries, index 2 would still append, so 3 is the first bad index for insert();
        // for remove() and replace() it is 2.
        list.insert(p(2), 3);
        FAIL() << "insert beyond the end did not throw";
    } catch (const CSSListIndexError& error) {
        EXPECT_EQ(error.code, 1);
    }
    EXPECT_THROW(list.remove(2ul), CSSListIndexError);
    EXPECT_THROW(list.replace(2, p(2)), CSSListIndexError);

    ASSERT_EQ(list.getLength(), 2u);
    EXPECT_EQ(list.item(0), p(0));
    EXPECT_EQ(list.item(1), p(1));
}

TEST(CSSListTest, TransferTakesOverTheOtherArray)
{
    CSSList source;
    source.append(p(0));
    source.append(p(1));
    CSSList target;
    target.append(p(5));

    target.transferAllItemsFrom(source);
    EXPECT_EQ(source.getLength(), 0u);
    EXPECT_EQ(source.getCapacity(), 0u);
    EXPECT_EQ(source.item(0), nullptr);
    ASSERT_EQ(target.getLength(), 2u);
    EXPECT_EQ(target.item(0), p(0));
    EXPECT_EQ(target.item(1), p(1));
    EXPECT_FALSE(target.contains(p(5)));

    source.append(p(3));  // the emptied list is usable again
    EXPECT_EQ(source.item(0), p(3));
}

TEST(CSSListTest, CharactersRoundTripAsEntries)
{
    // The last character is negative where char is signed, and would not fit one byte of the entry
    // without the unsigned cast.
    for (char c : {' ', '>', '+', ',', '\xff'})
        EXPECT_EQ(CSSList::entryChar(CSSList::charEntry(c)), c);
}
