/*
 * Checks the shared table algorithm through SVGHashtable and XPHashtable. Capacities are small and
 * many keys are single letters, so that expected slots follow from the character code masked with
 * capacity - 1. Tables that borrow keys get literals or local arrays that outlive them, while keys
 * built in temporaries go to tables that own their copies.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SVGHashtable.h"
#include "XPHashtable.h"
#include "XPString.h"

namespace {

// Makes a recognisable pointer from a number. The table only stores and returns it, so it is never
// dereferenced.
void* value(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

TEST(StringHashtable, HashAddsBytesAsSignedTimes33)
{
    EXPECT_EQ(StringHashtable::hash("", StringHashtable::kWholeKey), 0u);
    EXPECT_EQ(StringHashtable::hash("a", StringHashtable::kWholeKey), 97u);
    EXPECT_EQ(StringHashtable::hash("ab", StringHashtable::kWholeKey), 97u * 33 + 98);
    // High bytes count as negative amounts.
    EXPECT_EQ(StringHashtable::hash("\xff", StringHashtable::kWholeKey), 0xFFFFFFFFu);
    // 3201 - 128 = 3073; an unsigned reading of the byte would give 3201 + 128 instead.
    EXPECT_EQ(StringHashtable::hash("a\x80", StringHashtable::kWholeKey), 97u * 33 - 128);
    // A length stops early; a NUL stops before the length.
    EXPECT_EQ(StringHashtable::hash("abc", 2), StringHashtable::hash("ab", StringHashtable::kWholeKey));
    // The literal's NUL at index 2 ends the hash although the length allows five bytes.
    EXPECT_EQ(StringHashtable::hash("ab\0cd", 5), StringHashtable::hash("ab", StringHashtable::kWholeKey));
    EXPECT_EQ(StringHashtable::hash(nullptr, 3), 0u);
}

TEST(StringHashtable, CollisionsProbeDownwardsAndWrap)
{
    SVGHashtable table(4, false);
    // "d" (100) and "h" (104) both start at slot 0 of 4; the second wraps to 3.
    table.put("d", value(1));
    // 100 and 104 both leave 0 when masked with 3, so "h" finds slot 0 taken and steps below it to
    // the top.
    table.put("h", value(2));
    ASSERT_EQ(table.getSize(), 4u);
    EXPECT_STREQ(table.getKey(0), "d");
    EXPECT_STREQ(table.getKey(3), "h");
    EXPECT_EQ(table.getKey(1), nullptr);
    EXPECT_EQ(table.get("d"), value(1));
    EXPECT_EQ(table.get("h"), value(2));

    // Starts at a number outside the table, so the check below shows that lookup wrote the slot.
    unsigned long slot = 99;
    EXPECT_TRUE(table.lookup("h", &slot, StringHashtable::kWholeKey));
    EXPECT_EQ(slot, 3u);
    // "l" (108) also starts at 0: the walk passes 0 and 3 and stops at 2.
    EXPECT_FALSE(table.lookup("l", &slot, StringHashtable::kWholeKey));
    EXPECT_EQ(slot, 2u);
}

TEST(StringHashtable, GrowthMovesKeysInOldSlotOrder)
{
    // 97 and 105 both leave 1 under mask 3 and under mask 7, so the pair collides before and after
    // growth and its order reveals which key moved first.
    XPHashtable table(4, false);
    // "a" (97) and "i" (105) share slot 1 in 4 slots and in 8 slots.
    table.put("a", value(1));  // slot 1
    table.put("i", value(2));  // slot 0
    ASSERT_EQ(table.getSize(), 4u);
    // The third key finds the table at half load and doubles it first. Old
    // slot 0 ("i") moves first and takes slot 1, so "a" falls to slot 0.
    table.put("c", value(3));
    ASSERT_EQ(table.getSize(), 8u);
    EXPECT_STREQ(table.getKey(0), "a");
    EXPECT_STREQ(table.getKey(1), "i");
    // 99 & 7 is 3, a free slot, so "c" needs no probing.
    EXPECT_STREQ(table.getKey(3), "c");
    EXPECT_EQ(table.getCount(), 3u);
    // The remaining slots must be empty: growth moves each key once and leaves no second entry.
    for (unsigned long s : {2ul, 4ul, 5ul, 6ul, 7ul})
        EXPECT_EQ(table.getKey(s), nullptr) << s;
    // Slot 8 is one past the last slot, so the range test answers null.
    EXPECT_EQ(table.getKey(8), nullptr);
    EXPECT_EQ(table.get("a"), value(1));
    EXPECT_EQ(table.get("i"), value(2));
    EXPECT_EQ(table.get("c"), value(3));
}

TEST(StringHashtable, DefaultCapacityDoublesWhenThe33rdKeyArrives)
{
    // 0 selects the default of 64 slots, giving a threshold of 32. Keys are owned because the
    // strings built in the loops die at the end of each statement.
    SVGHashtable table(0, true);
    EXPECT_EQ(table.getSize(), 0u);
    unsigned long slot = 0;
    EXPECT_FALSE(table.lookup("a", &slot, StringHashtable::kWholeKey));
    EXPECT_EQ(slot, 97u & 63u);  // before the first put: the slot in a fresh array

    for (int i = 0; i < 32; ++i)
        table.put(("key" + std::to_string(i)).c_str(), value(i + 1));
    EXPECT_EQ(table.getSize(), 64u);
    // Replacing an existing key at half load does not grow.
    EXPECT_EQ(table.put("key0", value(100)), value(1));
    EXPECT_EQ(table.getSize(), 64u);
    EXPECT_EQ(table.getCount(), 32u);

    // m_used is 32 and the key is new, so the array doubles before it is stored.
    table.put("key32", value(33));
    EXPECT_EQ(table.getSize(), 128u);
    EXPECT_EQ(table.getCount(), 33u);
    EXPECT_EQ(table.get("key0"), value(100));
    for (int i = 1; i <= 32; ++i)
        EXPECT_EQ(table.get(("key" + std::to_string(i)).c_str()), value(i + 1)) << i;
}

TEST(StringHashtable, InitialCapacityIsRoundedUpToAPowerOfTwo)
{
    // The size is read after a put because getSize is 0 until the array exists.
    SVGHashtable table(10, false);
    table.put("x", value(1));
    EXPECT_EQ(table.getSize(), 16u);
}

TEST(StringHashtable, PutReplacesAndAnswersThePreviousValue)
{
    SVGHashtable table(8, true);
    EXPECT_EQ(table.put("k", value(1)), nullptr);
    EXPECT_EQ(table.put("k", value(2)), value(1));
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(table.get("k"), value(2));
    EXPECT_EQ(table.get("missing"), nullptr);
}

TEST(StringHashtable, KeyLengthMatchesOnlyAKeyThatEndsThere)
{
    SVGHashtable withShortKey(8, false);
    withShortKey.put("ab", value(1));
    EXPECT_EQ(withShortKey.get("abc", 2), value(1));
    // Without a length the probe runs on to 'c', where the stored "ab" has already ended.
    EXPECT_EQ(withShortKey.get("abc"), nullptr);
    // The probe's own NUL stops the comparison at index 1, where the stored key still has 'b'.
    EXPECT_EQ(withShortKey.get("a", 5), nullptr);

    SVGHashtable withLongKey(8, false);
    withLongKey.put("abc", value(2));
    // A length does not make a prefix search: the stored key goes on after two bytes.
    EXPECT_EQ(withLongKey.get("abc", 2), nullptr);
    EXPECT_EQ(withLongKey.get("abc", 3), value(2));
    EXPECT_EQ(withLongKey.get("abcdef", 3), value(2));
}

TEST(StringHashtable, KeyOwnership)
{
    char borrowed[] = "key";
    SVGHashtable sharing(8, false);
    sharing.put(borrowed, value(1));
    unsigned long slot = 0;
    ASSERT_TRUE(sharing.lookup("key", &slot, StringHashtable::kWholeKey));
    // Compares addresses, not text: a borrowing table must hand back the caller's own buffer.
    EXPECT_EQ(sharing.getKey(slot), borrowed);

    char copied[] = "key";
    SVGHashtable owning(8, true);
    owning.put(copied, value(2));
    // Changing the source after the put would turn the stored key into "xey" if the table had kept
    // the pointer.
    copied[0] = 'x';
    EXPECT_EQ(owning.get("key"), value(2));
    EXPECT_EQ(owning.get("xey"), nullptr);
}

TEST(StringHashtable, NullKeysAndStringKeys)
{
    SVGHashtable table(8, true);
    // The cast selects the const char* overload.
    EXPECT_EQ(table.put(static_cast<const char*>(nullptr), value(1)), nullptr);
    // The null key is refused before anything is allocated.
    EXPECT_EQ(table.getSize(), 0u);
    EXPECT_EQ(table.get(static_cast<const char*>(nullptr)), nullptr);

    // A null string is the empty key.
    table.put(XPString(), value(2));
    EXPECT_EQ(table.get(""), value(2));
    table.put(XPString("name"), value(3));
    EXPECT_EQ(table.get(XPString("name")), value(3));
    EXPECT_EQ(table.get(XPString("nam")), nullptr);
}

// removeAll is for derived tables that own their values.
class EmptiableTable : public SVGHashtable {
public:
    // Starting at 4 slots, twenty keys force growth at the 3rd, 5th, 9th and 17th, up to 64 slots,
    // so the later return to 4 is a real change.
    EmptiableTable() : SVGHashtable(4, true) {}
    using SVGHashtable::removeAll;
};

TEST(StringHashtable, RemoveAllStartsTheTableAfresh)
{
    EmptiableTable table;
    for (int i = 0; i < 20; ++i)
        table.put(std::to_string(i).c_str(), value(i + 1));
    table.removeAll();
    EXPECT_EQ(table.getCount(), 0u);
    EXPECT_EQ(table.getSize(), 0u);
    EXPECT_EQ(table.get("7"), nullptr);
    // A second call meets a table with no array and must be harmless.
    table.removeAll();

    // The next put makes a table of the initial capacity again.
    table.put("7", value(70));
    EXPECT_EQ(table.getSize(), 4u);
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(table.get("7"), value(70));
}

TEST(XPHashtable, RemoveEmptiesSlotsForTearDown)
{
    XPHashtable table(8, true);
    table.put("one", value(1));
    table.put("two", value(2));
    // With 8 slots the last valid index is 7, so 8 tests the exact limit and 1000 a distant one.
    EXPECT_EQ(table.remove(8), nullptr);
    EXPECT_EQ(table.remove(1000), nullptr);

    int removed = 0;
    intptr_t sum = 0;
    // Removal by index keeps getSize unchanged, so the loop bound holds while slots are emptied.
    for (unsigned long slot = 0; slot < table.getSize(); ++slot) {
        if (table.getKey(slot) != nullptr) {
            sum += reinterpret_cast<intptr_t>(table.remove(slot));
            ++removed;
            EXPECT_EQ(table.getKey(slot), nullptr);
            EXPECT_EQ(table.getValue(slot), nullptr);
        }
    }
    EXPECT_EQ(removed, 2);
    // 1 + 2 shows that each value came back once, whatever slots the keys took.
    EXPECT_EQ(sum, 3);
}

TEST(XPHashtable, EmptyTableRemovesNothing)
{
    XPHashtable table(4, false);
    // Slot 0 lies within the requested capacity, but no array exists before the first put.
    EXPECT_EQ(table.remove(0), nullptr);
    EXPECT_EQ(table.getKey(0), nullptr);
}

} // namespace
