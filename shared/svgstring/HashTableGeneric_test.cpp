/*
 * Checks chain order, removal and ownership with items whose bucket and key are picked by hand.
 * Lookups use temporary probes, and an optional counter records destructions, which shows whether
 * the table or the test deleted an item.
 */
#include <gtest/gtest.h>

#include "HashTableGeneric.h"

namespace {

// An item with a chosen bucket, so that chains can be built on purpose.
class TestItem : public HashItem {
public:
    TestItem(unsigned bucket, int key, int* deaths = nullptr)
        : m_bucket(bucket), m_key(key), m_deaths(deaths)
    {
    }
    ~TestItem() override
    {
        if (m_deaths != nullptr)
            ++*m_deaths;
    }
    // Ignores the bucket count it is given, so a test can also answer out of range.
    unsigned Hash(unsigned) const override { return m_bucket; }
    bool operator==(const HashItem& other) const override
    {
        // The cast relies on the tables here holding nothing but TestItem objects. The bucket
        // plays no part in equality.
        return m_key == static_cast<const TestItem&>(other).m_key;
    }

private:
    unsigned m_bucket;
    int m_key;
    int* m_deaths;
};

TEST(HashTableGeneric, FindsAndRemovesAnywhereInAChain)
{
    // Declared before the tables so that it outlives them: their destructors still count into it.
    int deaths = 0;
    HashTableGeneric table;
    auto* first = new TestItem(7, 1, &deaths);
    auto* second = new TestItem(7, 2, &deaths);
    auto* third = new TestItem(7, 3, &deaths);
    table.Insert(first);
    table.Insert(second);
    table.Insert(third);  // chain: 3, 2, 1

    EXPECT_EQ(table.Find(TestItem(7, 1)), first);
    EXPECT_EQ(table.Find(TestItem(7, 4)), nullptr);
    // Equal keys in another bucket are not found.
    EXPECT_EQ(table.Find(TestItem(8, 1)), nullptr);

    // Middle of the chain, then its head: the rest stays reachable.
    EXPECT_EQ(table.Remove(TestItem(7, 2)), second);
    // Reached through item 3, whose link now skips item 2.
    EXPECT_EQ(table.Find(TestItem(7, 1)), first);
    EXPECT_EQ(table.Find(TestItem(7, 3)), third);
    EXPECT_EQ(table.Remove(TestItem(7, 3)), third);
    EXPECT_EQ(table.Find(TestItem(7, 1)), first);
    EXPECT_EQ(table.Remove(TestItem(7, 3)), nullptr);

    // Removed items belong to the caller: a second table can take one.
    HashTableGeneric other;
    // Insert overwrites the item's link, so nothing of the first chain comes along.
    other.Insert(second);
    EXPECT_EQ(other.Find(TestItem(7, 2)), second);
    EXPECT_EQ(other.Find(TestItem(7, 1)), nullptr);

    // No table holds this item any more, so the test deletes it; the other two go with their
    // tables after the count is read.
    delete third;
    EXPECT_EQ(deaths, 1);
}

TEST(HashTableGeneric, NewestEqualItemIsFoundFirst)
{
    HashTableGeneric table;
    auto* older = new TestItem(3, 5);
    auto* newer = new TestItem(3, 5);
    table.Insert(older);
    table.Insert(newer);
    EXPECT_EQ(table.Find(TestItem(3, 5)), newer);
    EXPECT_EQ(table.Remove(TestItem(3, 5)), newer);
    EXPECT_EQ(table.Find(TestItem(3, 5)), older);
    delete newer;
}

TEST(HashTableGeneric, DestructorDeletesEveryItem)
{
    int deaths = 0;
    {
        HashTableGeneric table;
        table.Insert(new TestItem(0, 1, &deaths));
        table.Insert(new TestItem(0, 2, &deaths));
        // 1020 is the last bucket, so the destructor's loop has to reach the end of the array.
        table.Insert(new TestItem(1020, 3, &deaths));
        table.Insert(nullptr);
    }
    EXPECT_EQ(deaths, 3);
}

TEST(HashTableGeneric, OutOfRangeBucketStaysInsideTheTable)
{
    HashTableGeneric table;
    // 1025 % 1021 is 4, so a probe that answers 4 lands in the same bucket.
    auto* item = new TestItem(1021 + 4, 9);
    table.Insert(item);
    EXPECT_EQ(table.Find(TestItem(4, 9)), item);
}

} // namespace
